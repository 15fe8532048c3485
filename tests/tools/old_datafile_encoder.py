#!/usr/bin/env python3
"""Writes a small Zorvela data file (*.ZVL) of an old format version, 1234 to
1263, field by field from the record layouts of those versions, so that the
old-version reader is tested against files it did not write itself.

Usage: old_datafile_encoder.py [--short-cells N] VERSION OUTPUT [MAPFILE]

MAPFILE (when given) is the map file the data names; versions 1238 to 1247
store its modification time, which is written as the reader renders it.
--short-cells N (versions 1258 to 1263) stores N value cells fewer than the
layers hold: the totals say so and the last N cells are left out.

The file names the map "日本地図" (objects 東京, 大阪, 名古屋, 札幌, 福岡,
仙台 after one user point "基準点") and holds:
- layer 0 "人口", points 東京, 大阪, 名古屋, 札幌, dummy object 仙台, items
  "人口" (人: 100, 200, 300, 400, the third missing from 1241 on) and
  "種別" (CAT: up to 1236 the values 5, 3, 5, 7 without the category flag,
  later 0, 1, 0, 2 with it), a share graph of items 1 and 2, overlay choices;
- layer 1 "面積", areas 札幌, 福岡 (from 1255 also the synthetic object
  "合成"), item "面積" (km2: 12.5, 7, 3);
- a curve on cell 1 with control points (0, 0) and (10, 4) from 1249 on;
- figures: up to 1236 two texts, later one of each kind with a 2 x 4 picture;
- the output window and accessory settings of the version.
"""
import os
import struct
import sys
import time

MAP = '日本地図'
UP = 1  # user points before the map's objects
SHORT_CELLS = 0  # value cells left out at the end (--short-cells)
BLUE, RED = 0xFF0000, 0x0000FF


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datafile_encoder  # noqa: E402  (the number and text writers)


class Out(datafile_encoder.Out):
    def raw(self, data):
        self.b += data

    # the old style records
    def line(self, code=0, width=0.0, colour=0):
        self.i16(code), self.f32(width), self.i32(colour)

    def tile(self, kind=8, colour=0, density=None):
        if density is None:
            density = 150 if self.v >= 1263 else 2
        self.i16(kind), self.line(0, 0.0, colour), self.i16(density, 0), self.i32(0xFFFFFF)

    def font(self, size=4.0, face='ＭＳ 明朝', colour=0):
        self.i32(colour), self.f32(size), self.i16(0, -1, 0), self.s(face)

    def mark(self, shape=3, word='', density=None):
        self.f32(2.5), self.i16(0, shape), self.tile(8, 0x00FF00, density), self.line(0, 0.0, 0), self.s(word)
        self.s('ＭＳ ゴシック')

    def variant_double(self, x):
        self.i16(5), self.f64(x)

    def variant_empty(self):
        self.i16(0)


LAYERS = [
    # name, kind, map object numbers (after the user point), items
    ('人口', 0, [1, 2, 3, 4], [('人口', '人', [100.0, 200.0, 300.0, 400.0]), ('種別', 'CAT', None)]),
    ('面積', 2, [4, 5], [('面積', 'km2', [12.5, 7.0])]),
]
NAMES = {1: '東京', 2: '大阪', 3: '名古屋', 4: '札幌', 5: '福岡', 6: '仙台'}


def layer_rows(v, li):
    rows = list(LAYERS[li][2])
    if li == 1 and v >= 1255:
        rows.append(-100)  # the synthetic object 0
    return rows


def item_values(v, li, j):
    title, unit, values = LAYERS[li][3][j]
    if values is None:
        values = [5.0, 3.0, 5.0, 7.0] if v <= 1236 else [0.0, 1.0, 0.0, 2.0]
    values = list(values)
    if li == 1 and v >= 1255:
        values.append(3.0)
    return values


def missing_of(v, li, j):
    """Rows whose value is missing."""
    return [2] if (li == 0 and j == 0 and v >= 1241) else []


def is_cat(v, li, j):
    return LAYERS[li][3][j][1] == 'CAT' and v >= 1237


def class_base(li, j):
    return [[3, 2], [0]][li][j]


def class_count(v, li, j):
    return class_base(li, j) + (1 if is_cat(v, li, j) else 2)


def user_points(o):
    v = o.v
    if v <= 1250:
        o.i16(UP)
    o.s('基準点')
    if v <= 1245:
        o.zeros(8), o.f32(7.0, 8.0), o.zeros(2), o.zeros(16)
    elif v == 1246:
        o.zeros(6), o.zeros(4), o.f32(7.0, 8.0), o.zeros(10), o.zeros(16)
    else:
        o.f32(7.0, 8.0)


def map_time_text(path):
    t = time.localtime(os.stat(path).st_mtime)
    return '%04d/%02d/%02d %d:%02d:%02d' % (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec)


def header(o, map_path):
    v = o.v
    if v <= 1237:
        o.i16(0)
    if v <= 1250:
        o.s(MAP)
        if 1238 <= v <= 1247:
            o.s(map_time_text(map_path) if map_path else '2001/01/01 0:00:00')
        if v >= 1248:
            user_points(o)
        o.i16(2, 0, 1, 0)  # layers, current layer, current item, display mode
    elif v <= 1256:
        o.i32(2, 0, 1), o.i16(0), o.s(MAP), o.i32(UP)
        if v >= 1255:
            o.i32(1, 1)
        if v >= 1253:
            o.s('旧版のコメント')
    elif v == 1257:
        o.i32(2, 0), o.i16(0), o.s(MAP), o.i32(UP), o.i32(1, 1), o.s('旧版のコメント')
    elif v <= 1261:
        o.i32(2, 0), o.i16(2), o.s(MAP), o.i32(UP), o.i32(0), o.s('旧版のコメント')
    else:
        o.i32(2, 0), o.i16(2), o.s(MAP), o.i32(UP), o.i32(1, 0, 1, 0), o.s('旧版のコメント')


def cells_total(v):
    return sum(len(item_values(v, li, j)) for li in range(2) for j in range(len(LAYERS[li][3])))


def totals(o):
    v = o.v
    cells = cells_total(v) - SHORT_CELLS
    items, sets, dummies, objs = 3, 2, 1, len(layer_rows(v, 0)) + len(layer_rows(v, 1))
    classes = sum(class_count(v, li, j) for li in range(2) for j in range(len(LAYERS[li][3])))
    if v == 1263:
        o.i32(cells, items, sets, 2, 1, 1, 1, dummies, classes, objs, 1, 1)
    elif v == 1262:
        o.i32(cells, items, sets, 2, 1, 1, 1, dummies, classes, objs)
    else:
        o.i32(cells, items, sets, 1, 1, 1, dummies, classes, objs)


def old_mark_size(o, j):
    v = o.v
    if v >= 1238:
        o.i32(BLUE), o.i16(1), o.f64(500.0), o.f64(400, 300, 200, 100, 0), o.mark(5, '記')
        if v >= 1251:
            o.i16(-1), o.i32(0), o.i16(1)
        else:
            o.i16(-1, 0, 1)
    else:
        o.i32(0x00FF00, BLUE, 0x000080), o.i16(1), o.f64(500.0), o.f64(400, 300, 200, 100, 0)
        o.f32(2.5), o.i16(0, 5), o.s('記'), o.s('ＭＳ ゴシック')


def old_mark_block(o):
    v = o.v
    if v >= 1238:
        o.i32(RED), o.f64(50.0), o.i16(1, 0), o.mark(4)
    else:
        o.i32(0x00FF00, RED, 0x000080), o.f64(50.0), o.f32(2.5), o.i16(1, 0), o.i16(0, 4), o.s(''), o.s('ＭＳ ゴシック')


def contour(o):
    o.i32(1), o.i16(-1, 0), o.i32(3)
    o.f64(0, 10, 100), o.line(0, 0.2, 0), o.f64(0, 50, 100), o.line(1, 0.4, BLUE)
    o.variant_double(42.0), o.line(0, 0.6, RED)
    for k in range(10):
        if k == 2:
            o.variant_double(7.0)
        else:
            o.variant_empty()
    for k in range(10):
        o.line(0, 0.1 * k, k)


def old_contour(o):
    if o.v >= 1243:
        contour(o)
    else:
        o.zeros(16)


def class_hatches(o):
    v = o.v
    if v >= 1251:
        return
    if v >= 1238:
        for k in range(10):
            o.tile(k % 7, 0x010101 * k)
    else:
        o.i16(*[k % 7 for k in range(10)]), o.i32(*[0x010101 * k for k in range(10)])
        o.i16(*[k for k in range(10)]), o.i16(*[1] * 10)


def class_texts(o):
    v = o.v
    if v >= 1251:
        return
    for k in range(10):
        o.s('階%d' % k)
    if v >= 1241:
        for k in range(10):
            o.font(3.0 + k)
    else:
        for k in range(10):
            o.s('ＭＳ 明朝')
        o.i16(*[3 + k for k in range(10)]), o.zeros(40)


def line_shape(o):
    v = o.v
    if v >= 1249:
        o.i32(0, 1), o.i16(-1)
        if v <= 1250:
            for k in range(10):
                o.line(0, 0.5, 0x000100 * k)


def class_record(o, k, colour):
    o.f64(10.0 * k), o.s('階級%d' % k), o.i32(colour), o.tile(1, colour), o.s('字%d' % k), o.font(3.0), o.line(0, 0.3, colour)


def old_item(o, li, j, rows):
    v = o.v
    title, unit, _ = LAYERS[li][3][j]
    cat = is_cat(v, li, j)
    vals = item_values(v, li, j)
    miss = missing_of(v, li, j)
    o.s(title), o.s(unit), o.i16(-1 if cat else 0)
    if v <= 1250:
        for k in range(9):
            o.s('名%d' % k)
    mx, mn = max(vals), min(vals)
    o.f64(mx, mn, sum(vals) / len(vals), 1.0, sum(vals), mx - mn)
    if v >= 1241:
        o.i32(len(vals) - len(miss), len(miss))
    o.f64(255.0, 16711680.0, 65280.0), o.i16(1), o.i16(class_base(li, j))
    if v <= 1250:
        o.f64(*[5.0 * k for k in range(9)]), o.i32(*[0x10 * (k + 1) for k in range(10)])
    old_mark_size(o, j)
    old_mark_block(o)
    old_contour(o)
    class_hatches(o)
    class_texts(o)
    line_shape(o)
    o.s('11111111'), o.i16(7 if j == 0 else 0)
    if v >= 1251:
        for k in range(5):  # the stored class records (highest index 4)
            class_record(o, k, 0x20 * (k + 1))


def layer_section(o):
    v = o.v
    if v >= 1249:
        o.i32(8)
    if 1251 <= v <= 1257:
        o.i32(4)
    if v >= 1252:
        o.i32(2)
    first = {'cell': 0, 'item': 0, 'obj': 0}
    for li, (name, kind, _, items) in enumerate(LAYERS):
        rows = layer_rows(v, li)
        nd = 1 if li == 0 else 0
        if v >= 1258:
            o.s(name), o.i16(kind), o.i32(20050091, first['cell'], 1 if li == 0 else 0, first['item'], len(items))
            o.i32(len(rows), first['obj'], 0, 1 if li == 1 else 0, nd, 0, 0, li, 1)
            o.mark(li + 1)
            o.i16(0, -1 if li == 0 else 0)
            first['cell'] += len(rows) * len(items)
            first['item'] += len(items)
            first['obj'] += len(rows)
            continue
        if v <= 1237:
            o.s(name), o.i16(kind, nd, 0), o.i16(len(items)), o.i32(len(rows))
        elif v <= 1245:
            o.s(name), o.i16(kind, nd, len(rows), len(items), 0)
        elif v <= 1250:
            o.s(name), o.i16(kind, nd, len(rows), len(items)), o.i32(20050401)
        else:
            o.s(name), o.i16(kind), o.i32(nd, len(rows), len(items))
            o.i32(20050401 if v == 1251 else 20050091)  # 2005, day 91 = 1 April
            if v >= 1255:
                o.i32(0, 1 if li == 1 else 0)
            if v == 1257:
                o.i32(1 if li == 0 else 0)
        if v <= 1237:
            o.f32(3.0)
        else:
            o.mark(li + 1)
        if v >= 1252:
            o.i16(0, -1 if li == 0 else 0)
        if li == 0:  # the dummy object 仙台
            if v <= 1250:
                o.i16(6)
            elif v == 1251:
                o.i32(6)
            else:
                o.i32(6), o.s('仙台')
        for j in range(len(items)):
            old_item(o, li, j, rows)
        for k, n in enumerate(rows):
            if v <= 1250:
                o.i16(n)
            else:
                o.i32(n)
            nm = NAMES.get(n, '合成')
            if v >= 1248:
                o.s(nm)
            if v >= 1238:
                o.s('地図' if k == 0 else ''), o.s('https://example.jp/' if k == 0 else '')
            for j in range(len(items)):
                o.f64(item_values(v, li, j)[k])
            if v >= 1241:
                for j in range(len(items)):
                    o.i16(-1 if k in missing_of(v, li, j) else 0)
        graph_settings(o, li)
        overlay_strings(o, li)


def graph_settings(o, li):
    v = o.v
    used = [1, 2] if li == 0 else []
    items12 = used + [0] * (12 - len(used))
    if v <= 1237:
        for rep in range(12 if v <= 1235 else 1):
            # share graph, form A or B
            o.i16(*items12)
            if v >= 1236:
                o.i16(*[8] * 12), o.i32(*[0x111111 * (k % 15) for k in range(12)]), o.i16(*[2] * 12)
                o.i16(*[2] * 12)
            else:
                o.i32(*[0x111111 * (k % 15) for k in range(12)])
            o.i16(1), o.f32(15.0), o.f64(1, 2, 3), o.i32(0x808080), o.f32(0.5), o.i16(1), o.f64(4, 5)
            o.s('構成' if used else ''), o.i16(len(used)), o.i16(1, 0), o.f64(600.0)
            # value graph, form V
            o.i16(*[0] * 12), o.i32(*[0x0F0F0F] * 12), o.f32(20.0), o.i32(0x404040), o.f32(1.5)
            o.f64(100, 0, 10), o.s(''), o.i16(0), o.i16(1), o.f32(2.0), o.zeros(8)
        return
    wide = v >= 1251

    def numbers(xs):
        if wide:
            o.i32(*xs)
        else:
            o.i16(*xs)
    numbers(items12)
    for k in range(12):
        o.tile(8, 0x111111 * (k % 15))
    o.i16(1), o.f32(15.0), o.f64(1, 2, 3), o.line(0, 0.1, 0x808080), o.f32(0.5), o.i16(1), o.f64(4, 5)
    o.s('構成' if used else ''), o.i16(len(used)), o.i16(1, 0), o.f64(600.0)
    numbers([0] * 12)
    for k in range(12):
        o.tile(8, 0x0F0F0F)
    o.f32(20.0), o.line(0, 0.2, 0x404040), o.f32(1.5), o.f64(100, 0, 10), o.s(''), o.i16(0), o.i16(1)
    o.tile(8, 0xFFFFFF), o.line()


def overlay_strings(o, li):
    v = o.v
    o.s('重ね合わせ%d' % li)
    n = 8 if v >= 1249 else 6
    # slot -1: graph type 0; mode 0: item 1; mode 3: item 0 (layer 0 only)
    slots = {-1: 0, 0: 1, 3: 0} if li == 0 else {}
    for slot in range(-1, n):
        if v == 1234:
            o.i16(slots.get(slot, -1))
        else:
            o.s('%4d' % slots[slot] if slot in slots else '')


def curves_old(o):
    v = o.v
    if 1249 <= v <= 1257:
        n = cells_total(v)
        o.i32(n - 1)
        for c in range(n):
            curve_record(o, c == 1)


def curve_record(o, present):
    o.i16(-1 if present else 0), o.f32(0, 0, 10, 4) if present else o.f32(0, 0, 0, 0)


def synthetics(o):
    if o.v >= 1255:
        o.i32(0, 1, 0), o.s('合成'), o.i32(-1, -1), o.f32(2.5, 3.5), o.i16(0), o.f32(0, 0, 1, 1)
        o.i32(1), o.s('東京')
        if o.v >= 1256:
            o.i16(-1)


def new_lists(o):
    """Versions 1258 to 1263: datasets to cells."""
    v = o.v
    # datasets: layer 0 a share graph of items 1 and 2, layer 1 an empty one
    for li in range(2):
        used = [1, 2] if li == 0 else []
        o.s('構成' if used else ''), o.i32(0), o.i16(len(used)), o.i32(*(used + [0] * (12 - len(used))))
        for k in range(12):
            o.tile(8, 0x111111 * (k % 15))
        o.i16(1), o.f32(15.0), o.f64(1, 2, 3), o.line(0, 0.1, 0x808080), o.f32(0.5), o.i16(1), o.f64(4, 5)
        o.s('共有'), o.i16(1, 0), o.f64(600.0)
        o.f32(20.0), o.line(0, 0.2, 0x404040), o.f32(1.5), o.f64(100, 0, 10), o.s('値'), o.i16(1)
        o.tile(8, 0xFFFFFF), o.line()
        if v >= 1260:
            o.f64(1.5, 2.5), o.i32(1, 2, 3, 4, 5, 6), o.i16(0), o.s('')
    # overlays: (layer 0, item 0, mode 1) and (layer 0, set 0)
    entries = [(0, 0, 0, 1), (0, 1, 0, 0)]
    if v == 1263:
        o.s('重ね'), o.i32(2, 0), o.i16(-1)
        for e in entries:
            o.i32(e[0]), o.i16(e[1]), o.i32(e[2], e[3]), o.i16(-1)
    elif v == 1262:
        o.s('重ね'), o.i32(2, 0)
        for e in entries:
            o.i32(e[0]), o.i16(e[1]), o.i32(e[2], e[3])
    else:
        o.s('重ね')
        for k in range(10):
            if k < len(entries):
                e = entries[k]
                o.i32(e[0]), o.i16(e[1]), o.i32(e[2], e[3])
            else:
                o.i32(0), o.i16(-1), o.i32(0, 0)
    if v >= 1262:
        o.s('連続'), o.i32(1, 0)
        o.i32(1, 0), o.i16(0), o.i32(0)
    # dummy objects, classes, layer objects
    o.i32(6), o.s('仙台')
    for li in range(2):
        for j in range(len(LAYERS[li][3])):
            for k in range(class_count(v, li, j)):
                class_record(o, k, 0x20 * (k + 1))
    for li in range(2):
        for k, n in enumerate(layer_rows(v, li)):
            o.i32(n), o.s(NAMES.get(n, '合成')), o.f32(float(k), 1.5)
            o.s('地図' if k == 0 else ''), o.s('https://example.jp/' if k == 0 else '')
    # data items
    first_class = first_cell = first_missing = 0
    for li in range(2):
        rows = layer_rows(v, li)
        for j in range(len(LAYERS[li][3])):
            title, unit, _ = LAYERS[li][3][j]
            cat = is_cat(v, li, j)
            vals = item_values(v, li, j)
            miss = missing_of(v, li, j)
            mx, mn = max(vals), min(vals)
            o.s(title), o.s(unit), o.i16(-1 if cat else 0)
            o.f64(mx, mn, sum(vals) / len(vals), 1.0, sum(vals), mx - mn)
            o.i32(len(vals) - len(miss), len(miss), class_count(v, li, j), first_class)
            if v == 1263:
                o.i32(first_missing, first_cell)
            first_class += class_count(v, li, j)
            first_cell += len(vals)
            first_missing += len(miss)
            o.i32(255, 16711680, 65280), o.i16(1)
            o.i32(BLUE), o.i16(1), o.f64(500.0), o.f64(400, 300, 200, 100, 0), o.mark(5, '記'), o.i16(-1), o.i32(0)
            o.i16(1)
            o.i32(RED), o.f64(50.0), o.i16(1, 0), o.mark(4)
            contour(o)
            o.i32(0, 1), o.i16(-1)
            if v == 1263:
                o.i16(0, 0, 0), o.mark(), o.f32(0)
                for _ in range(2):
                    o.i16(0, 0), o.font(), o.i16(0), o.tile(), o.line()
            o.s('11111111'), o.i32(7 if j == 0 else 0)
    # cells
    stored = cells_total(v) - SHORT_CELLS
    if v == 1263:
        values = [x for li in range(2) for j in range(len(LAYERS[li][3])) for x in item_values(v, li, j)]
        o.f64(*values[:stored])
        o.i32(0, 1, 0), o.f32(0, 0, 10, 4)
        o.i32(2)
    else:
        c = 0
        for li in range(2):
            for j in range(len(LAYERS[li][3])):
                for k, x in enumerate(item_values(v, li, j)):
                    if c < stored:
                        o.f64(x), o.i16(-1 if k in missing_of(v, li, j) else 0)
                        curve_record(o, c == 1)
                    c += 1


# 2 x 4 pixels, blue green red, top row first
PIXELS = bytes([10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0])


def packed(data):
    """A packed stream of literals only: length, then 1..255 as themselves and 0 as 00 00."""
    out = bytearray(struct.pack('<i', len(data)))
    for b in data:
        out += bytes([0, 0]) if b == 0 else bytes([b])
    return bytes(out)


def figures(o):
    v = o.v
    if v <= 1236:
        o.i16(2)
        for k, t in enumerate(['注記一', '注記二']):
            o.s(t), o.f32(1.0 + k, 2.0), o.i16(0, 0), o.i32(RED), o.f32(5.0), o.i16(-1, 0), o.s('ＭＳ 明朝')
            o.i16(0), o.i16(-1 if k == 0 else 0)
        return
    counts = (5, -1, 1, 1, 2, 1, 1, 1, 1)
    if v >= 1251:
        o.i32(counts[0]), o.i16(counts[1]), o.i32(*counts[2:])
    else:
        o.i16(*counts)
    for k in range(5):
        if v >= 1251:
            o.i16(k), o.i32(0, 0, 0), o.i16(0)
        else:
            o.i16(k, 0, 0, 0, 0)
    # text
    o.s('注記'), o.f32(1.0, 2.0)
    if v >= 1238:
        o.font(5.0), o.i16(-1), o.tile(8, 0xFFFFFF), o.line(5)
    else:
        o.i32(RED), o.f32(5.0), o.i16(0, -1), o.s('ＭＳ 明朝'), o.i16(0), o.i16(-1), o.i32(0xFFFFFF)
    # line: field c = 3, both arrows
    if v >= 1238:
        o.i16(2), o.i32(0), o.i16(3, 0, -1, 0), o.f32(1, 2, 3, 4), o.line(0, 0.5, RED), o.tile(8, BLUE)
    else:
        o.i16(2), o.i32(0), o.i16(3), o.i16(8, 0xFF), o.i16(0), o.i32(BLUE), o.f32(1, 2, 3, 4)
    o.f32(1, 2, 3, 4)
    # circle
    o.f32(2, 3, 1, 0.5, 30)
    if v >= 1238:
        o.i16(-1), o.mark(2), o.i16(-1), o.line(0, 0.3, 0), o.tile(8, 0xAAAAAA)
    else:
        o.i16(7, 0), o.i16(-1), o.i16(0), o.i32(0x00FF00), o.f32(2.5), o.i16(2), o.s(''), o.s('ＭＳ ゴシック')
        o.i16(-1), o.i32(0xAAAAAA)
    # point
    o.i16(1), o.i32(0)
    if v >= 1238:
        o.mark(6)
    else:
        o.i32(0x00FF00, 0), o.f32(2.5), o.i16(0, 6), o.s(''), o.s('ＭＳ ゴシック')
    o.f32(2, 2)
    # image of 2 x 4 pixels, 10 % of the base size, at (1, 1)
    if v >= 1245:
        o.f32(1, 1, 10), o.line(0, 0, 0), o.i16(0)
        o.i32(2, 4)
        if v >= 1261:
            p = packed(PIXELS)
            o.i32(len(p)), o.raw(p)
        else:
            for k in range(8):
                o.raw(PIXELS[3 * k:3 * k + 3] + b'\0')
    else:
        if v >= 1240:
            o.f32(1, 1, 10), o.line(0, 0, 0), o.i16(0)
        elif v >= 1238:
            o.f32(1, 1, 10), o.zeros(4), o.line(0, 0, 0)
        else:
            o.f32(1, 1, 10), o.zeros(4), o.i16(6, 0)
        o.i32(0, 2, 4, 6), o.i16(1, 24), o.i32(0)
        o.raw(PIXELS)


def generic_acc(o, shown, x, y, size=4.0, face='ＭＳ 明朝'):
    o.i16(shown), o.f32(x, y), o.i32(0), o.f32(size), o.i16(0, -1), o.s(face), o.i16(0)


def view_settings(o):
    v = o.v
    # window placement: width 0, height 300, left -10, top 50 (fitted to the screen)
    if v >= 1257:
        o.f32(-10, 50, 0, 300)
    else:
        o.f32(0, 300, -10, 50)
    if v == 1263:
        o.i16(-1)
    o.i16(30, 20, 10, 150, 0, 0)  # 12 bytes
    # legend
    if v <= 1237:
        for k in range(10):
            generic_acc(o, -1, 0.1 * k, 0.2 * k, 3.0)
    elif v <= 1262:
        o.i16(-1), o.f32(*[0.1 * k for k in range(10)]), o.f32(*[0.2 * k for k in range(10)]), o.font(3.0)
        if v == 1238:
            o.i16(0), o.tile(8, 0xFFFFFF), o.line(0, 0, 0)
        else:
            o.tile(8, 0xFFFFFF), o.line(0, 0, 0), o.line(0, 0.1, 1)
            if v >= 1244:
                o.i32(1)
            o.line(0, 0.2, 2), o.s('１個')
            if v >= 1250:
                o.i16(0), o.i16(-1)
            if v >= 1259:
                o.s('正'), o.s('負')
    else:
        o.i16(-1), o.i32(3), o.font(3.0), o.tile(8, 0xFFFFFF), o.line(0, 0, 0)
        o.line(0, 0.1, 1), o.i32(1)
        o.i16(0), o.s('正'), o.s('負'), o.line(0, 0.2, 2), o.s('１個')
        o.i16(-1, 0), o.tile(8, 0xEEEEEE), o.line(0, 0, 3)
        for k in range(3):
            o.f32(0.1 * k, 0.2 * k)
    # text accessories and compass
    if v >= 1238:
        o.i16(-1), o.f32(1, 2), o.font(4.0)
        o.i16(-1), o.f32(3, 4), o.font(6.0, 'タイトル'), o.i16(-1), o.tile(8, 0xFFFFFF), o.line(0, 0, 0)
        o.i16(-1), o.f32(4, 8), o.i16(2), o.line(0, 0.3, 0), o.f32(5.0)
    else:
        generic_acc(o, 1, 1, 2)
        generic_acc(o, 1, 3, 4, 6.0, 'タイトル')
        o.i16(1), o.f32(4, 8), o.i16(2), o.zeros(4), o.f32(5.0)
    # block A
    if v == 1237:
        o.i16(0), o.zeros(12), o.s(''), o.zeros(8)
        o.i16(-1, 8, 0xFF, -1), o.i32(0xCCCCCC, 0xDDDDDD)
    elif v >= 1238:
        if v <= 1262:
            o.i16(0), o.font(), o.i16(0), o.tile(), o.line()
        o.i16(-1), o.line(0, 0.5, 0xFF), o.i16(-1), o.tile(8, 0xCCCCCC), o.tile(8, 0xDDDDDD)
    # missing-value legend
    if v >= 1241:
        if v >= 1259:
            o.i16(0)
        o.s('欠測'), o.tile(6, 0), o.tile(8, 0xFFFFFF), o.mark(6), o.mark(6), o.s('NA'), o.font(3.0)
        if v == 1263:
            o.s('欠測ラベル')
    if 1252 <= v <= 1262:
        o.mark(9)
    if v >= 1258:
        o.i16(-1), o.line(0, 0.4, 0x777777)
    if v >= 1260:
        o.line(0, 0.5, 1), o.line(0, 0.6, 2), o.f32(40.0), o.i16(-1), o.line(0, 0.7, 3), o.i32(1)
        o.font(3.0), o.i16(-1), o.mark(1), o.mark(2), o.i16(0, 0), o.mark(3), o.line(0, 0.8, 4)
        o.i16(-1, 0), o.line(0, 0.9, 5)
    if v == 1263:
        o.i32(2), o.i16(-1)
    if v >= 1254:
        o.f32(5.0, 6.0, 7.0, 8.0)
    if v == 1263:
        o.i32(1), o.mark(11)


def encode(v, map_path):
    o = Out(v)
    o.i16(v)
    header(o, map_path)
    if v >= 1258:
        totals(o)
    if v >= 1251:
        user_points(o)
    if 1242 <= v <= 1249:
        o.i16(-1)
    layer_section(o)
    if v <= 1247:
        user_points(o)
    curves_old(o)
    if v >= 1238:
        if v <= 1250:
            o.i16(1)
        else:
            o.i32(1)
        o.s('道路'), o.line(2, 0.5, RED), o.i16(0)
    o.f32(0, 0, 5, 10)
    synthetics(o)
    if v >= 1258:
        new_lists(o)
    figures(o)
    view_settings(o)
    return bytes(o.b)


def main():
    global SHORT_CELLS
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == '--short-cells':
        SHORT_CELLS = int(args[1])
        args = args[2:]
    v = int(args[0])
    if not 1234 <= v <= 1263:
        sys.exit('version 1234 to 1263')
    if SHORT_CELLS and v < 1258:
        sys.exit('--short-cells: versions 1258 to 1263')
    map_path = args[2] if len(args) > 2 else None
    with open(args[1], 'wb') as f:
        f.write(encode(v, map_path))


if __name__ == '__main__':
    main()
