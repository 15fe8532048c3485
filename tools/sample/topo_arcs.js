// The arcs of a quantised TopoJSON topology in degrees: the delta-encoded
// positions summed and scaled, rounded to `digits` decimals.
"use strict";
module.exports = function decodeArcs(topo, digits) {
  const [sx, sy] = topo.transform.scale;
  const [tx, ty] = topo.transform.translate;
  return topo.arcs.map((arc) => {
    let x = 0, y = 0;
    return arc.map(([dx, dy]) => {
      x += dx;
      y += dy;
      return [+(x * sx + tx).toFixed(digits), +(y * sy + ty).toFixed(digits)];
    });
  });
};
