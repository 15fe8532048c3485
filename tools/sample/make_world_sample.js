// Writes the intermediate text of the bundled world sample from the npm
// packages world-atlas (Natural Earth 1:110m countries, TopoJSON),
// i18n-iso-countries (Japanese country names) and country-json (country
// statistics).  The map tool (tools/make_world_map) turns it into the map
// file and the data file.
//
//   node make_world_sample.js <node_modules folder> <output text>
//
// Lines (UTF-8, Tab-separated):
//   ARC     lon,lat lon,lat ...          one per TopoJSON arc, in arc order
//   COUNTRY ja  en  lon  lat  rings  population  area  density  life
// rings: the polygons' rings ("|" between polygons, ";" between the rings of
// a polygon, the outer ring first), each a list of signed arc numbers joined
// by "," (~n, written -n-1, is arc n backwards).  The point (lon, lat) lies
// inside the largest polygon.  Missing statistics are empty.
"use strict";
const fs = require("fs");
const path = require("path");

const modules = process.argv[2];
const out = process.argv[3];
const need = (p) => JSON.parse(fs.readFileSync(path.join(modules, p), "utf8"));

const topo = need("world-atlas/countries-110m.json");
const iso = require(path.join(path.resolve(modules), "i18n-iso-countries"));
iso.registerLocale(need("i18n-iso-countries/langs/en.json"));
const ja = need("i18n-iso-countries/langs/ja.json").countries;
const codes = need("i18n-iso-countries/codes.json");  // [alpha2, alpha3, numeric]
const numericToAlpha2 = {};
for (const [a2, , num] of codes) numericToAlpha2[num] = a2;
const jaName = (a2) => (Array.isArray(ja[a2]) ? ja[a2][0] : ja[a2]);

// Statistics by ISO numeric code: country-json's names through its own
// name-to-code table, or else through the English names (and their other
// forms) that i18n-iso-countries knows.
const isoOf = {};
for (const r of need("country-json/src/country-by-iso-numeric.json")) if (r.iso != null) isoOf[r.country] = r.iso;
const numericOf = (name) => {
  if (isoOf[name] != null) return isoOf[name];
  const a2 = iso.getAlpha2Code(name, "en");
  return a2 ? parseInt(iso.alpha2ToNumeric(a2), 10) : undefined;
};
const stats = {};
const put = (file, field, key) => {
  for (const r of need("country-json/src/" + file)) {
    const code = numericOf(r.country);
    if (code == null || r[field] == null || r[field] === "") continue;
    (stats[code] = stats[code] || {})[key] = r[field];
  }
};
put("country-by-population.json", "population", "pop");
put("country-by-surface-area.json", "area", "area");
put("country-by-population-density.json", "density", "density");
put("country-by-life-expectancy.json", "expectancy", "life");

// Arcs in degrees (delta-encoded, quantised).
const arcs = require("./topo_arcs.js")(topo, 6);
// Russia and Fiji reach over the 180th meridian: their arcs east of it
// (which no other country uses) continue beyond 180 degrees, so that no
// line crosses the whole map.  Antarctica's edge along the meridian stays.
const owners = arcs.map(() => new Set());
for (const g of topo.objects.countries.geometries) {
  const polygons = g.type === "Polygon" ? [g.arcs] : g.type === "MultiPolygon" ? g.arcs : [];
  for (const p of polygons) for (const r of p) for (const a of r) owners[a >= 0 ? a : ~a].add(g.properties.name);
}
const crossing = new Set();
arcs.forEach((a, i) => {
  for (let k = 1; k < a.length; k++)
    if (Math.abs(a[k][0] - a[k - 1][0]) > 180 && !owners[i].has("Antarctica")) for (const o of owners[i]) crossing.add(o);
});
arcs.forEach((a, i) => {
  if (![...owners[i]].every((o) => crossing.has(o)) || !owners[i].size) return;
  for (const p of a) if (p[0] < 0) p[0] = +(p[0] + 360).toFixed(6);
});
const ringPoints = (ring) => {
  const pts = [];
  for (const a of ring) {
    const p = a >= 0 ? arcs[a] : arcs[~a].slice().reverse();
    pts.push(...(pts.length ? p.slice(1) : p));
  }
  return pts;
};
const ringArea = (pts) => {
  let s = 0;
  for (let i = 0; i + 1 < pts.length; i++) s += pts[i][0] * pts[i + 1][1] - pts[i + 1][0] * pts[i][1];
  return Math.abs(s / 2);
};
// A point inside the polygon: the middle of the widest inside stretch of
// the horizontal line through the outer ring's middle latitude.
const insidePoint = (polygon) => {
  const rings = polygon.map(ringPoints);
  const ys = rings[0].map((p) => p[1]);
  let y = (Math.min(...ys) + Math.max(...ys)) / 2;
  const xs = [];
  for (const r of rings)
    for (let i = 0; i + 1 < r.length; i++) {
      const [x1, y1] = r[i], [x2, y2] = r[i + 1];
      if ((y1 <= y) !== (y2 <= y)) xs.push(x1 + ((y - y1) * (x2 - x1)) / (y2 - y1));
    }
  xs.sort((a, b) => a - b);
  let best = [xs[0], xs[1]];
  for (let i = 0; i + 1 < xs.length; i += 2) if (xs[i + 1] - xs[i] > best[1] - best[0]) best = [xs[i], xs[i + 1]];
  return [+((best[0] + best[1]) / 2).toFixed(6), +y.toFixed(6)];
};

const lines = [];
for (const a of arcs) lines.push("ARC\t" + a.map((p) => p.join(",")).join(" "));
const used = new Set();
for (const g of topo.objects.countries.geometries) {
  const polygons = g.type === "Polygon" ? [g.arcs] : g.type === "MultiPolygon" ? g.arcs : [];
  if (!polygons.length) continue;
  const en = g.properties.name;
  const a2 = g.id != null ? numericToAlpha2[g.id] : iso.getAlpha2Code(en, "en");
  let name = (a2 && jaName(a2)) || en;
  if (used.has(name)) name = name + "(" + en + ")";
  used.add(name);
  let largest = polygons[0];
  for (const p of polygons) if (ringArea(ringPoints(p[0])) > ringArea(ringPoints(largest[0]))) largest = p;
  const [cx, cy] = insidePoint(largest);
  const code = g.id != null ? parseInt(g.id, 10) : a2 ? parseInt(iso.alpha2ToNumeric(a2), 10) : undefined;
  const s = (code != null && stats[code]) || {};
  const v = (k) => (s[k] == null ? "" : String(s[k]));
  const rings = polygons.map((p) => p.map((r) => r.join(",")).join(";")).join("|");
  // The map file holds Shift_JIS, which has no accented Latin letters: the
  // English name is written without its accents (Côte d'Ivoire as Cote
  // d'Ivoire); any other character Shift_JIS lacks stops make_world_map.
  const plain = en.normalize("NFD").replace(/[\u0300-\u036f]/g, "");
  lines.push(["COUNTRY", name, plain, cx, cy, rings, v("pop"), v("area"), v("density"), v("life")].join("\t"));
}
fs.writeFileSync(out, lines.join("\n") + "\n");
