// Evaluates web map data scripts with stand-ins for the viewer's
// constructors and prints, for each, overMap and layIniData as JSON (one
// line per script), each layer's encoded paths decoded by @mapbox/polyline
// beside them.
//   node eval_data.js <data script>...
'use strict';
const fs = require('fs');
const vm = require('vm');
const polyline = require('@mapbox/polyline');
const lines = process.argv.slice(2).map(file => {
  let text = fs.readFileSync(file, 'utf8');
  if (text.charCodeAt(0) === 0xfeff) text = text.slice(1);
  const sandbox = {overMapInfo: function () {}, layIniInfo: function () {}};
  vm.createContext(sandbox);
  vm.runInContext(text + '\nthis.overMap = overMap; this.layIniData = layIniData;', sandbox);
  const layers = sandbox.layIniData.map(l => Object.assign({}, l, {
    decoded: (l.encodedPoints || []).map(p => polyline.decode(p, 5)),
  }));
  return JSON.stringify({overMap: Object.assign({}, sandbox.overMap), layIniData: layers});
});
process.stdout.write(lines.join('\n'));
