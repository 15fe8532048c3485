// The viewer of the web map page, over Leaflet: it reads the data script
// (overMap and layIniData) and builds the map with its background layers,
// one overlay per layer (painted classes, proportional circles, lines and
// points from the encoded paths), the side bar with each layer's choices,
// the legends, the pop-ups with the objects' data and the
// latitude/longitude box.
'use strict';

function overMapInfo() {}
function layIniInfo() {}

var zvViewer = {map: null, layers: [], legendControl: null};

// The encoded polyline format at 1e-5 degree, latitude first.
function zvDecodePath(text) {
  var points = [], index = 0, lat = 0, lng = 0;
  while (index < text.length) {
    var values = [];
    for (var k = 0; k < 2; ++k) {
      var shift = 0, result = 0, b;
      do {
        b = text.charCodeAt(index++) - 63;
        result |= (b & 0x1f) << shift;
        shift += 5;
      } while (b >= 0x20 && index < text.length);
      values.push(result & 1 ? ~(result >> 1) : result >> 1);
    }
    lat += values[0];
    lng += values[1];
    points.push([lat / 1e5, lng / 1e5]);
  }
  return points;
}

// Twice the signed area of a ring of [lat, lng] points (longitude as x).
function zvRingArea(ring) {
  var a = 0;
  for (var i = 0, j = ring.length - 1; i < ring.length; j = i++)
    a += (ring[j][1] - ring[i][1]) * (ring[j][0] + ring[i][0]);
  return a;
}

function zvEscape(text) {
  return String(text).replace(/[&<>"']/g, function (c) {
    return {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;'}[c];
  });
}

// An item descriptor: title, unit (or CAT/STR) and, for mapping items, the mode.
function zvItem(descriptor) {
  var f = descriptor.split('\t');
  return {title: f[0], unit: f[1] === 'CAT' || f[1] === 'STR' ? '' : f[1], kind: f[1], mode: f[2] || ''};
}

function zvLegendEntry(body, mode) {
  var f = body.split('\t');
  if (mode === 'paint') {
    var colours = [], k = 0;
    while (k < f.length && /^#[0-9A-F]{6}$/.test(f[k])) colours.push(f[k++]);
    return {colours: colours, captions: f.slice(k)};
  }
  var n = parseInt(f[5], 10) || 0;
  return {refValue: parseFloat(f[0]), refSize: parseFloat(f[1]), colour: f[2], negative: f[3] === 'true',
          negColour: f[4], samples: f.slice(6, 6 + n)};
}

// One layer of the data script made ready for drawing.
function zvLayer(d) {
  var l = {data: d, items: (d.selectedMappingData || []).map(zvItem), info: (d.selectedInfoData || []).map(zvItem),
           legends: [], objects: [], group: L.featureGroup(), current: d.mappingData || 0,
           visible: d.visible !== false, legendVisible: d.legendVisible !== false, opacity: d.opacity};
  l.items.forEach(function (it, k) { l.legends.push(zvLegendEntry((d.legend || [])[k] || '', it.mode)); });
  var classes = (d.objClass || []).map(function (s) { return s === '' ? [] : s.split('\t').map(Number); });
  var paths = (d.encodedPoints || []).map(zvDecodePath);
  (d.objData || []).forEach(function (row, e) {
    var f = row.split('\t'), at = 1, o = {name: f[0], index: e};
    if (d.shape !== 'point') { o.first = +f[1]; o.count = +f[2]; at = 3; }
    var hasPos = d.shape === 'point' || (d.shape === 'polygon' && l.items.some(function (it) { return it.mode === 'mark'; }));
    if (hasPos) { o.lng = +f[at]; o.lat = +f[at + 1]; at += 2; }
    o.values = f.slice(at, at + l.items.length).map(function (v) { return v === '\n' ? null : +v; });
    o.infos = f.slice(at + l.items.length, at + l.items.length + l.info.length);
    o.classes = classes.map(function (c) { return c.length > e ? c[e] : -1; });
    if (d.shape !== 'point') o.paths = paths.slice(o.first, o.first + o.count);
    l.objects.push(o);
  });
  return l;
}

function zvValueText(v, unit) {
  return v === null || v === '\n' ? overMap.screenMissingValueStrings : v + (unit || '');
}

function zvPopup(l, o) {
  var html = '<b>' + zvEscape(o.name) + '</b>';
  var it = l.items[l.current];
  if (it) html += '<br>' + zvEscape(it.title) + ': ' + zvEscape(zvValueText(o.values[l.current], it.unit));
  l.info.forEach(function (info, k) {
    html += '<br>' + zvEscape(info.title) + ': ' + zvEscape(zvValueText(o.infos[k], info.unit));
  });
  return html;
}

function zvDraw(l) {
  l.group.clearLayers();
  var d = l.data, it = l.items[l.current], legend = l.legends[l.current];
  if (!it) return;
  l.objects.forEach(function (o) {
    var shape = null, v = o.values[l.current];
    var fill = null;
    if (it.mode === 'paint') {
      var c = o.classes[l.current];
      fill = c >= 0 && c < legend.colours.length ? legend.colours[c] : null;
    }
    if (it.mode === 'mark') {
      if (v === null || !(legend.refValue > 0)) return;
      var at = o.lat !== undefined ? [o.lat, o.lng] : null;
      if (!at && o.paths && o.paths.length) at = L.latLngBounds(o.paths[0]).getCenter();
      if (!at) return;
      shape = L.circleMarker(at, {radius: Math.max(1, legend.refSize * Math.sqrt(Math.abs(v) / legend.refValue)),
                                  color: d.lineColor, weight: 1, fillColor: v < 0 ? legend.negColour : legend.colour,
                                  fillOpacity: l.opacity, opacity: l.opacity});
    } else if (d.shape === 'polygon') {
      var parts = [];
      o.paths.forEach(function (ring) {
        if (zvRingArea(ring) < 0 && parts.length) parts[parts.length - 1].push(ring);
        else parts.push([ring]);
      });
      shape = L.polygon(parts, {color: d.lineColor, weight: d.lineWidth, stroke: d.lineWidth > 0,
                                fillColor: fill || '#FFFFFF', fill: true, fillOpacity: fill ? l.opacity : 0,
                                opacity: l.opacity});
    } else if (d.shape === 'line') {
      shape = L.polyline(o.paths, {color: fill || d.lineColor, weight: Math.max(1, d.lineWidth), opacity: l.opacity});
    } else {
      shape = L.circleMarker([o.lat, o.lng], {radius: Math.max(3, d.pointObjectRadius * 2), color: d.lineColor,
                                               weight: 1, fillColor: fill || '#FFFFFF', fillOpacity: fill ? l.opacity : 0,
                                               opacity: l.opacity});
    }
    if (!shape) return;
    shape.zvObject = o;
    shape.bindPopup(function () { return zvPopup(l, o); });
    shape.addTo(l.group);
  });
}

function zvLegendHtml() {
  var html = '';
  zvViewer.layers.forEach(function (l) {
    var it = l.items[l.current], g = l.legends[l.current];
    if (!it || !l.visible || !l.legendVisible) return;
    html += '<div class="zv-legend-layer"><b>' + zvEscape(l.data.name) + '</b><br>' + zvEscape(it.title) +
            (it.unit ? ' ' + zvEscape(it.unit) : '') + '<table>';
    if (it.mode === 'paint') {
      g.colours.forEach(function (c, k) {
        html += '<tr><td><span class="zv-legend-box" style="display:inline-block;width:18px;height:12px;border:1px solid #555;background:' +
                c + '"></span></td><td>' + zvEscape(g.captions[k] !== undefined ? g.captions[k] : '') + '</td></tr>';
      });
    } else {
      g.samples.forEach(function (s) {
        var v = parseFloat(String(s).replace(/,/g, '')), r = Math.max(1, g.refSize * Math.sqrt(Math.abs(v) / g.refValue));
        html += '<tr><td><span class="zv-legend-circle" style="display:inline-block;width:' + 2 * r + 'px;height:' + 2 * r +
                'px;border-radius:50%;border:1px solid #555;background:' + g.colour + '"></span></td><td>' +
                zvEscape(s) + '</td></tr>';
      });
      if (g.negative)
        html += '<tr><td><span class="zv-legend-circle" style="display:inline-block;width:10px;height:10px;border-radius:50%;background:' +
                g.negColour + '"></span></td><td>' + zvEscape(overMap.circleMDminusText) + '</td></tr>';
    }
    html += '</table></div>';
  });
  return html;
}

function zvRefreshLegend() {
  var box = document.getElementById('zv-legend');
  if (box) box.innerHTML = zvLegendHtml();
}

function zvShowLayer(l) {
  if (l.visible) l.group.addTo(zvViewer.map); else l.group.remove();
}

function zvSideBar() {
  var side = document.getElementById('leftside');
  side.innerHTML = '';
  zvViewer.layers.slice().reverse().forEach(function (l) {
    var div = document.createElement('div');
    div.className = 'zv-layer';
    div.style.padding = '3px';
    div.style.borderBottom = '1px solid #999';
    var title = document.createElement('div');
    title.textContent = overMap.screenLayerStrings + l.data.name;
    div.appendChild(title);
    var vis = document.createElement('label');
    var cb = document.createElement('input');
    cb.type = 'checkbox';
    cb.checked = l.visible;
    cb.onchange = function () { l.visible = cb.checked; zvShowLayer(l); zvRefreshLegend(); };
    vis.appendChild(cb);
    vis.appendChild(document.createTextNode(overMap.screenOneLayerStrings));
    div.appendChild(vis);
    var sel = document.createElement('select');
    sel.className = 'zv-item';
    l.items.forEach(function (it, k) {
      var opt = document.createElement('option');
      opt.value = k;
      opt.textContent = it.title;
      sel.appendChild(opt);
    });
    sel.value = l.current;
    sel.onchange = function () { l.current = +sel.value; zvDraw(l); zvRefreshLegend(); };
    div.appendChild(document.createElement('br'));
    div.appendChild(sel);
    var op = document.createElement('select');
    for (var k = 0; k <= 10; ++k) {
      var opt = document.createElement('option');
      opt.value = k / 10;
      opt.textContent = (k * 10) + '%';
      op.appendChild(opt);
    }
    op.value = String(Math.round(l.opacity * 10) / 10);
    op.onchange = function () { l.opacity = +op.value; zvDraw(l); };
    div.appendChild(document.createElement('br'));
    div.appendChild(document.createTextNode(overMap.screenOpacityStrings));
    div.appendChild(op);
    var leg = document.createElement('label');
    var lc = document.createElement('input');
    lc.type = 'checkbox';
    lc.checked = l.legendVisible;
    lc.onchange = function () { l.legendVisible = lc.checked; zvRefreshLegend(); };
    leg.appendChild(lc);
    leg.appendChild(document.createTextNode(overMap.screenLegendVisibilityStrings));
    div.appendChild(document.createElement('br'));
    div.appendChild(leg);
    side.appendChild(div);
  });
}

function zvPlace(id, left, top, width, height) {
  var e = document.getElementById(id);
  if (!e) return;
  e.style.left = left + 'px';
  e.style.top = top + 'px';
  if (width !== undefined) e.style.width = width + 'px';
  if (height !== undefined) e.style.height = height + 'px';
}

function initialize() {
  var om = overMap, s = window.zvViewerSettings || {base: null, mapTypes: {}};
  var top = om.top + om.titleHeight, mapLeft = om.left + om.sideBarWidth + 5;
  zvPlace('titlebox', mapLeft, om.top, om.mapWidth);
  zvPlace('leftside', om.left, top, om.sideBarWidth, om.mapHeight);
  zvPlace('mapcanvas', mapLeft, top, om.mapWidth, om.mapHeight);
  zvPlace('overlayvisible', mapLeft, top + om.mapHeight + 5);
  zvPlace('latlngbox', mapLeft + 200, top + om.mapHeight + 5);
  zvPlace('notebox', mapLeft, top + om.mapHeight + 60);
  document.getElementById('latlngbox').style.display = om.latlngVisible ? '' : 'none';
  var options = {};
  if (om.maxZoom > 0) options.maxZoom = om.maxZoom;
  var map = L.map('mapcanvas', options);
  zvViewer.map = map;
  var bases = {};
  if (s.base) {
    var base = L.tileLayer(s.base.url, {attribution: s.base.credit, maxZoom: s.base.maxZoom});
    bases[s.base.name] = base;
    base.addTo(map);
  }
  var names = {CJ4: '地理院地図', CJ4ORTHO: '電子国土オルソ画像', NLII1: '国土画像情報(1974-78年)',
               NLII4: '国土画像情報(1988-90年)', TOHO1: '東日本大震災被災地直後オルソ画像',
               TOHO2: '東日本大震災復興オルソ画像', GSIMap: '地理院地図（色別標高地図）', OSMap: 'オープンストリートマップ'};
  Object.keys(names).forEach(function (key) {
    var t = s.mapTypes[key];
    if (!om['addMapType' + key] || !t) return;
    bases[names[key]] = L.tileLayer(t.url, {attribution: t.credit || s.gsiCredit, maxZoom: t.maxZoom});
  });
  if (Object.keys(bases).length > 1) L.control.layers(bases, {}, {collapsed: true}).addTo(map);
  var data = (typeof layIniData !== 'undefined' ? layIniData : []).slice();
  data.sort(function (a, b) { return a.zindex - b.zindex; });
  var bounds = L.latLngBounds([]);
  data.forEach(function (d) {
    var l = zvLayer(d);
    zvViewer.layers.push(l);
    zvDraw(l);
    zvShowLayer(l);
    if (l.group.getLayers().length) bounds.extend(l.group.getBounds());
  });
  if (bounds.isValid()) map.fitBounds(bounds); else map.setView([36, 138], 5);
  var legend = L.control({position: 'bottomright'});
  legend.onAdd = function () {
    var div = L.DomUtil.create('div', 'zv-legend');
    div.id = 'zv-legend';
    div.style.background = 'rgba(255,255,255,0.85)';
    div.style.padding = '4px';
    div.style.font = om.legendFont;
    return div;
  };
  legend.addTo(map);
  zvViewer.legendControl = legend;
  zvRefreshLegend();
  zvSideBar();
  map.on('mousemove', function (e) {
    var kedo = document.getElementById('kedo'), ido = document.getElementById('ido');
    if (kedo) kedo.value = e.latlng.lng.toFixed(6);
    if (ido) ido.value = e.latlng.lat.toFixed(6);
  });
}

function visiblePolygon(flag) {
  zvViewer.layers.forEach(function (l) {
    l.visible = flag;
    zvShowLayer(l);
  });
  zvSideBar();
  zvRefreshLegend();
}
