// Writes the intermediate text of the elevation import's index maps from
// the npm package world-atlas (Natural Earth land, TopoJSON): the coast
// rings of the Japanese grid-square area from the 1:10m land (for the
// grid-square index) and every coast ring of the 1:110m land (for the world
// range map).  The index tool (tools/make_index_maps) turns it into
// mesh.dat and worldmesh.dat.
//
//   node make_index_maps_text.js <node_modules folder> <output text>
//
// Lines (UTF-8, Tab-separated): "JAPAN" or "WORLD", then lon,lat pairs
// separated by blanks, one ring a line.
"use strict";
const fs = require("fs");
const path = require("path");
const decodeArcs = require("./topo_arcs.js");

const modules = process.argv[2];
const out = process.argv[3];
const need = (p) => JSON.parse(fs.readFileSync(path.join(modules, p), "utf8"));

// The rings of a TopoJSON land object in degrees.
function rings(topo) {
  const arcs = decodeArcs(topo, 5);
  const result = [];
  for (const g of topo.objects.land.geometries) {
    const polygons = g.type === "Polygon" ? [g.arcs] : g.type === "MultiPolygon" ? g.arcs : [];
    for (const p of polygons)
      for (const r of p) {
        const ring = [];
        for (const a of r) {
          const pts = a >= 0 ? arcs[a] : arcs[~a].slice().reverse();
          for (let k = ring.length ? 1 : 0; k < pts.length; ++k) ring.push(pts[k]);
        }
        result.push(ring);
      }
  }
  return result;
}

// The grid-square area: primary meshes 3000 .. 6854 lie within these bounds.
const inJapan = (ring) => ring.some(([x, y]) => x >= 122 && x <= 154 && y >= 20 && y <= 46);
const lines = [];
for (const r of rings(need("world-atlas/land-10m.json")))
  if (inJapan(r)) lines.push("JAPAN\t" + r.map((p) => p.join(",")).join(" "));
for (const r of rings(need("world-atlas/land-110m.json"))) lines.push("WORLD\t" + r.map((p) => p.join(",")).join(" "));
fs.writeFileSync(out, lines.join("\n") + "\n");
