#!/usr/bin/env python3
"""Writes one map file (*.mpf) for each format version 1 to 11 and, beside
each, the map that a reader must make of it as a text dump.

The files are built from the record layouts of the map file format alone
(little-endian, no padding, texts as an Int16 byte count plus CP932 bytes,
dynamic arrays as dims / count / lower bound), independently of the
program's own reader and writer.

usage: make_map_fixtures.py OUTPUT_FOLDER
  writes v01.mpf .. v11.mpf and v01.txt .. v11.txt
"""
import os
import struct
import sys

# ---- encoding ---------------------------------------------------------------


class W:
    def __init__(self):
        self.b = bytearray()

    def i16(self, v):
        self.b += struct.pack('<h', v)

    def i32(self, v):
        self.b += struct.pack('<i', v)

    def f32(self, v):
        self.b += struct.pack('<f', v)

    def bool(self, v):
        self.i16(-1 if v else 0)

    def text(self, s):
        e = s.encode('cp932')
        self.i16(len(e))
        self.b += e

    def arr(self, n):
        if n == 0:
            self.i16(0)
        else:
            self.i16(1)
            self.i32(n)
            self.i32(0)


def f32(v):
    """The value as a 32-bit float holds it."""
    return struct.unpack('<f', struct.pack('<f', v))[0]


def g(v):
    return '%.9g' % f32(v)


# ---- dates ------------------------------------------------------------------


def leap(y):
    return y % 4 == 0 and (y % 100 != 0 or y % 400 == 0)


def make_date(y, m, d):
    days = [31, 29 if leap(y) else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    m = max(m, 1)
    d = max(d, 1)
    return y * 10000 + sum(days[:m - 1]) + d


def yyyymmdd(v):
    return -1 if v == -1 else make_date(v // 10000, (v % 10000) // 100, v % 100)


# ---- style records ----------------------------------------------------------
# A line pattern is {main stroke} {cross set} {parallel set} {edge}; every
# record here is blank except the fields given.


def stroke(w, style=0, color=0, width=0.0):
    w.i16(style)
    w.i32(color)
    w.f32(width)
    for _ in range(6):
        w.bool(False)
        w.bool(False)
        w.f32(0)
        w.f32(0)
        w.i32(0)


def cross_mark(w, word=''):
    w.i16(0)
    w.i16(0)
    w.text(word)
    w.text('')
    w.i32(0)
    w.f32(0)
    w.i32(0)


def line_pattern(w, style=0, color=0, width=0.0, cap=0, word=''):
    stroke(w, style, color, width)
    w.bool(False)
    for k in range(6):
        w.bool(False)
        w.i16(0)
        w.f32(0)
        w.f32(0)
        w.i32(0)
        w.f32(0)
        cross_mark(w, word if k == 2 else '')
    w.bool(False)
    w.f32(0)
    w.bool(False)
    w.i32(0)
    w.bool(False)
    w.bool(False)
    stroke(w)
    w.i32(cap)
    w.i32(0)
    w.f32(0)


def tile_pattern(w):
    w.i16(0)
    line_pattern(w)
    w.f32(0)
    w.bool(False)
    w.i32(0)
    cross_mark(w)


def font_info(w, color=0, size=0.0, face='', angle=0):
    w.i32(color)
    w.f32(size)
    w.i16(0)
    w.i16(0)
    w.i16(0)
    w.text(face)
    w.i32(angle)
    tile_pattern(w)
    line_pattern(w)


def mark_info(w, shape=0, size=0.0, angle=0, frame_color=0):
    w.i16(0)
    w.i16(shape)
    tile_pattern(w)
    line_pattern(w, color=frame_color)
    w.text('')
    font_info(w, size=size, angle=angle)
    w.i32(-1)


# ---- the map ----------------------------------------------------------------
# Three lines, two line kinds, two object groups (three in version 11) and
# three objects (four in version 11), with as much of the time model as each
# version can hold.

POINTS = [[(0, 0), (10, 0), (10, 10)], [(10, 10), (0, 10), (0, 0)], [(5, 5), (6, 6)]]
LINE_KIND_OF = [0, 0, 1]
NORTH = 12.0
SCALE = 1000.0


def rect_of(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys))


def preset_main(preset):
    """(style, parallel on, parallel distance) of the presets used here."""
    return {0: (0, 0, 0.4), 1: (1, 0, 0.4), 8: (0, 1, 0.3)}[preset]


def build(v):
    """Returns (file bytes, expected dump lines) for version v."""
    w = W()
    exp = []
    G = 3 if v >= 11 else 2
    O = 4 if v >= 11 else 3
    K, L = 2, 3
    time_mode = v >= 9
    w.f32(float(v))

    # --- objects as the reader must see them (filled per version below)
    names = [[('東京市', '', -1, 19430181), ('東京都', '', 19430182, -1)],
             [('国道１号', '', -1, -1)],
             [('駅', 'えき', -1, -1)]]
    centers = [[(1, 2, 19990001, -1)], [(5.5, 5.5, 0, 0)], [(3, 4, 0, 0)]]
    elements = [[(0, []), (1, [(19990001, 20050365)])],
                [(2, [(-1, 19990365), (20000002, -1)])],
                []]
    successions = [[], [(0, 20000001)], []]
    shapes = [2, 1, 0]
    kinds = [0, 1, 0]
    stored_rects = [rect_of(POINTS[0] + POINTS[1]), rect_of(POINTS[2]), (0, 0, 0, 0)]
    if v >= 11:
        names.append([('集成', '', -1, -1)])
        centers.append([(7, 7, -1, -1)])
        elements.append([(0, [])])
        successions.append([(-1, 19990001)])
        shapes.append(2)
        kinds.append(2)
        stored_rects.append((1, 1, 2, 2))
    if v <= 4:
        names = [[(n[0][0], '', -1, -1)] for n in names]
    elif v <= 7:
        names = [[(n[0][0], '', make_date(1999, 4, 1) if i == 0 else -1, -1)] for i, n in enumerate(names)]
    if v <= 7:
        centers = [[(c[0][0], c[0][1], -1, -1)] for c in centers]
        successions = [[] for _ in successions]
        elements = [[(e[0], []) for e in el] for el in elements]
    if v == 8:  # no time-space mode: open bounds were stored as 0
        centers = [[(x, y, -1 if s == 0 else s, -1 if e == 0 else e) for (x, y, s, e) in c] for c in centers]

    # --- header
    if v <= 1:
        for n in (G, O, K, L):
            w.i16(n)
        w.i16(sum(len(e) for e in elements))
        w.i32(sum(len(p) for p in POINTS))
    elif v <= 7:
        if v <= 6:
            w.i16(G); w.i16(O); w.i32(sum(len(e) for e in elements)); w.i16(K); w.i16(L)
        else:
            w.i32(G); w.i32(O); w.i32(sum(len(e) for e in elements)); w.i32(K); w.i32(L)
        w.i32(sum(len(p) for p in POINTS))
        w.f32(NORTH); w.f32(SCALE); w.text('km'); w.text('コメント')
    elif v <= 10:
        w.i32(G); w.i32(O)
        w.i32(sum(len(n) for n in names)); w.i32(sum(len(c) for c in centers))
        w.i32(sum(len(s) for s in successions)); w.i32(sum(len(e) for e in elements))
        w.i32(4); w.i32(K); w.i32(L); w.i32(sum(len(p) for p in POINTS))
        w.f32(NORTH); w.f32(SCALE); w.text('km'); w.text('コメント'); w.bool(time_mode)
        if v == 10:
            for x in (-1, -2, 20, 30):
                w.f32(x)
            w.i32(0); w.i32(1); w.i16(9); w.i32(2); w.f32(139.5); w.f32(35.25)
    else:
        for n in (G, O, K, L):
            w.i32(n)
        w.f32(NORTH); w.f32(SCALE); w.text('km'); w.text('コメント'); w.bool(True)
        for x in (-1, -2, 20, 30):
            w.f32(x)
        w.i32(0); w.i32(1); w.i16(9); w.i32(2); w.f32(139.5); w.f32(35.25)

    # --- compass and precision
    if v <= 1:
        w.i16(0); w.f32(NORTH); w.f32(100); w.f32(200); w.i16(3); w.f32(SCALE); w.text('km')
        exp.append('compass 1 100 200 10 15 12 0 0 %s' % g(0.3))
    elif v <= 8:
        w.i16(-1); w.f32(100); w.f32(200); w.i16(2)
        w.i16(1); w.f32(0.25); w.i32(255)
        w.i32(20)
        exp.append('compass 1 100 200 9 20 12 1 255 %s' % g(0.25))
    else:
        w.bool(True); w.f32(100); w.f32(200)
        mark_info(w, shape=4, size=18.0, angle=12, frame_color=77)
        for t in ('北', '南', '西', '東'):
            w.text(t)
        font_info(w, color=5, size=3.0, face='ＭＳ 明朝')
        exp.append('compass 1 100 200 4 18 12 0 77 0')
    if v >= 3:
        w.i32(1); w.i32(0)
        exp.append('precision 1 0')
    else:
        exp.append('precision 0 0')

    # --- header expectations
    comment = '' if v <= 1 else 'コメント'
    tm = (v >= 9) or (5 <= v <= 7) or v >= 11
    if v == 8:
        tm = False
    exp.insert(0, 'header %d %d %d %d %s %s km %s %d' % (G, O, K, L, g(NORTH), g(SCALE), comment, 1 if tm else 0))
    if v >= 10:
        exp.insert(1, 'extent -1 -2 20 30')
        exp.insert(2, 'coord 0 1 9 2 139.5 35.25')
    else:
        # the rectangle of the whole map: line rectangles and every representative point
        xs, ys = [], []
        for p in POINTS:
            r = rect_of(p)
            xs += [r[0], r[2]]
            ys += [r[1], r[3]]
        for c in centers:
            for (x, y, _, _) in c:
                xs.append(x)
                ys.append(y)
        exp.insert(1, 'extent %s %s %s %s' % (g(min(xs)), g(min(ys)), g(max(xs)), g(max(ys))))
        exp.insert(2, 'coord -1 -1 0 -1 0 0')

    # --- object groups
    group_names = ['市町村', '道路', '集成']
    stored_shape = [2, 1, 2]
    use = [[1, 0], [0, 1], [0, 0]]
    for i in range(G):
        if v >= 11:
            w.i32(1 if i == 2 else 0); w.text(group_names[i]); w.i16(stored_shape[i]); w.i32(3 if i == 0 else -1)
            w.i32(255 + i); w.bool(i == 0)
            w.i32(1 if i == 0 else 0)
            if i == 0:
                w.arr(1); w.text('人口'); w.text('人')
            else:
                w.arr(0)
            w.arr(K)
            for f in use[i]:
                w.bool(f)
            if i == 2:
                w.arr(G)
                for f in (1, 0, 0):
                    w.bool(f)
            else:
                w.arr(0)
            continue
        w.text(group_names[i])
        if 6 <= v <= 7:
            w.i32(-1 if i == 1 else 0)
        elif v >= 8:
            w.i16(stored_shape[i])
            if v == 10:
                w.i32(3 if i == 0 else -1)
            w.i32(255 + i)
            w.bool(i == 0)
    if 8 <= v <= 10:
        for i in range(G):
            for f in use[i]:
                w.bool(f)
    for i in range(G):
        if v <= 5:
            shape, mesh, color, edit, flags = -1, -1, [65280, 16711680][i], 0, '11'
        elif v <= 7:
            shape, mesh, color, edit, flags = (1 if i == 1 else -1), -1, [65280, 16711680][i], 0, '11'
        else:
            shape = stored_shape[i]
            mesh = (3 if i == 0 else -1) if v >= 10 else -1
            color, edit, flags = 255 + i, 1 if i == 0 else 0, ''.join(str(f) for f in use[i])
        gtype = 1 if (v >= 11 and i == 2) else 0
        defattr = 1 if (v >= 11 and i == 0) else 0
        og = '100' if (v >= 11 and i == 2) else ''
        exp.append('group %d %d %s %d %d %d %d %d %s %s' % (i, gtype, group_names[i], shape, mesh, color, edit,
                                                          defattr, flags, og))

    # --- objects
    name_pos = point_pos = succ_pos = elem_pos = 0
    for i in range(O):
        x, y = centers[i][0][0], centers[i][0][1]
        r = stored_rects[i]
        ne = len(elements[i])
        if v >= 11:
            w.i32(kinds[i]); w.i32(len(names[i])); w.i32(len(centers[i])); w.i32(len(successions[i]))
            w.i32(ne); w.i16(shapes[i]); w.bool(False)
            for c in r:
                w.f32(c)
            w.text('100' if i == 0 else '')
            w.arr(len(successions[i]))
            for (num, d) in successions[i]:
                w.i32(num); w.i32(d)
            w.arr(len(names[i]))
            for (n1, n2, s, e) in names[i]:
                w.text(n1); w.text(n2); w.i32(s); w.i32(e)
            w.arr(len(centers[i]))
            for (cx, cy, s, e) in centers[i]:
                w.f32(cx); w.f32(cy); w.i32(s); w.i32(e)
            w.arr(ne)
            for (num, spans) in elements[i]:
                w.i32(num); w.i32(len(spans)); w.arr(len(spans))
                for (s, e) in spans:
                    w.i32(s); w.i32(e)
            continue
        if v <= 7:
            w.text(names[i][0][0])
            if v == 7:
                w.i32(kinds[i])
            else:
                w.i16(kinds[i])
            w.i16(shapes[i])
            if v <= 1:
                w.f32(x); w.f32(y); w.i16(ne); w.i16(elem_pos)
            else:
                w.i32(ne) if v == 7 else w.i16(ne)
                w.i16(elem_pos) if v <= 3 else w.i32(elem_pos)
                w.f32(x); w.f32(y)
                if v >= 5:
                    w.i32(19990401 if i == 0 else -1); w.i32(-1)
                w.i16(0)
            for c in r:
                w.f32(c)
        else:
            w.i32(kinds[i]); w.i32(len(names[i])); w.i32(len(centers[i])); w.i32(len(successions[i])); w.i32(ne)
            w.i32(name_pos); w.i32(point_pos); w.i32(succ_pos); w.i32(elem_pos)
            w.i16(shapes[i]); w.i16(0)
            for c in r:
                w.f32(c)
        name_pos += len(names[i])
        point_pos += len(centers[i])
        succ_pos += len(successions[i])
        elem_pos += ne
    if 8 <= v <= 10:
        for i in range(O):
            for (n1, n2, s, e) in names[i]:
                w.text(n1); w.text(n2); w.i32(s); w.i32(e)
        for i in range(O):
            for (cx, cy, s, e) in centers[i]:
                if v == 8:  # stored 0 for open bounds
                    s, e = (0 if s == -1 else s), (0 if e == -1 else e)
                w.f32(cx); w.f32(cy); w.i32(s); w.i32(e)
        for i in range(O):
            for (num, d) in successions[i]:
                w.i32(num); w.i32(d)
    for i in range(O):
        r = stored_rects[i]
        if v <= 7 and shapes[i] == 0:
            r = (centers[i][0][0], centers[i][0][1], centers[i][0][0], centers[i][0][1])
        exp.append('object %d %d %d 0 %s %s' % (i, kinds[i], shapes[i], ' '.join(g(c) for c in r),
                                              '100' if (v >= 11 and i == 0) else ''))
        exp.append(' names %d ' % len(names[i]) + ' ; '.join('%s,%s,%d,%d' % n for n in names[i]))
        exp.append(' centers %d ' % len(centers[i]) +
                   ' ; '.join('%s,%s,%d,%d' % (g(c[0]), g(c[1]), c[2], c[3]) for c in centers[i]))
        exp.append(' elements %d ' % len(elements[i]) +
                   ' ; '.join('%d/%d' % (num, len(sp)) + ''.join(',%d,%d' % s for s in sp)
                              for (num, sp) in elements[i]))
        exp.append(' successions %d ' % len(successions[i]) + ' ; '.join('%d,%d' % s for s in successions[i]))

    # --- lines part: element pool (old versions)
    if v <= 10:
        for i in range(O):
            for (num, spans) in elements[i]:
                if v <= 1:
                    w.i16(num)
                elif v <= 7:
                    w.i32(num)
                else:
                    w.i32(num); w.i32(len(spans))
                    vals = []
                    for (s, e) in spans:
                        vals += [s, e]
                    # one bound is stored with a fraction that rounds half to even
                    txt = '\t'.join('20000001.5' if x == 20000002 else str(x) for x in vals)
                    w.text(txt)

    # --- line kinds
    kind_names = ['境界', '国道']
    for k in range(K):
        if v >= 11:
            w.text(kind_names[k])
            if k == 0:
                w.i32(2); w.arr(2); w.i32(0); w.bool(False); w.i32(2); w.bool(True)
                w.arr(2); line_pattern(w, 1, 123, 0.25, 2, '〒'); line_pattern(w, 0, 9, 1.0)
            else:
                w.i32(1); w.arr(0); w.arr(1); line_pattern(w, 0, 456, 0.5)
            w.i32(2 if k == 0 else -1); w.bool(True)
            continue
        w.text(kind_names[k])
        if v <= 1:
            w.i16([3, 8][k]); w.i16([12, 9][k])
        elif v <= 8:
            w.i16([1, 8][k]); w.f32([0.5, 0.2][k]); w.i32([255, 65280][k]); w.i16(0)
        else:
            if k == 0:
                line_pattern(w, 1, 123, 0.25, 2, '〒')
            else:
                line_pattern(w, 0, 456, 0.5)
            if v == 10:
                w.i32(2 if k == 0 else -1)
            w.i16(0)
    for k in range(K):
        if v <= 1:
            preset, width, color = [(0, (5 - 3) * 0.3, 255), (8, 0.0, 16711680)][k]
        elif v <= 8:
            preset, width, color = [(1, 0.5, 255), (8, 0.2, 65280)][k]
        if v <= 8:
            style, par, dist = preset_main(preset)
            pat = '%d %d %s %d %s' % (style, color, g(width), par, g(dist))
        else:
            pat = ['1 123 %s 0 0' % g(0.25), '0 456 %s 0 0' % g(0.5)][k]
        mesh = (2 if k == 0 else -1) if v >= 10 else -1
        edit = 1 if v >= 11 else 0
        pnum = 2 if (v >= 11 and k == 0) else 1
        exp.append('kind %d %s %d %d %d %s' % (k, kind_names[k], pnum, mesh, edit, pat))

    # --- lines
    vert_pos = 0
    lk_pos = 0
    line_kinds = [[(0, -1, 19991231 // 10000 * 10000 + 365), (1, 20000001, -1)], [(0, -1, -1)], [(1, -1, -1)]]
    if v <= 7:
        line_kinds = [[(LINE_KIND_OF[i], -1, -1)] for i in range(L)]
    for i in range(L):
        pts = POINTS[i]
        r = rect_of(pts)
        if v >= 11:
            w.i32(len(pts)); w.i16(2); w.i32(1)
            for c in r:
                w.f32(c)
            w.i32(len(line_kinds[i])); w.bool(False); w.bool(False)
            w.arr(len(line_kinds[i]))
            for (kk, s, e) in line_kinds[i]:
                w.i32(kk); w.i32(s); w.i32(e)
            w.arr(len(pts))
            for (px, py) in pts:
                w.f32(px); w.f32(py)
        elif v <= 6:
            w.i16(LINE_KIND_OF[i]); w.i16(len(pts)); w.i32(vert_pos); w.i16(2); w.i16(1)
            for c in r:
                w.f32(c)
            if v >= 2:
                w.i32(0)
        elif v == 7:
            w.i32(LINE_KIND_OF[i]); w.i32(len(pts)); w.i32(vert_pos); w.i16(2); w.i32(1)
            for c in r:
                w.f32(c)
            w.i32(0)
        else:
            w.i32(len(pts)); w.i32(vert_pos); w.i16(2); w.i32(1)
            for c in r:
                w.f32(c)
            w.i32(len(line_kinds[i])); w.i32(lk_pos); w.i32(0)
        vert_pos += len(pts)
        lk_pos += len(line_kinds[i])
        exp.append('line %d %d 2 1 %s | %s | %s' % (
            i, len(pts), ' '.join(g(c) for c in r),
            ' ; '.join('%d,%d,%d' % e for e in line_kinds[i]),
            ' '.join('%s,%s' % (g(px), g(py)) for (px, py) in pts)))
    if 8 <= v <= 10:
        for i in range(L):
            for (kk, s, e) in line_kinds[i]:
                w.i32(kk); w.i32(s); w.i32(e)
    if v <= 10:
        for pts in POINTS:
            for (px, py) in pts:
                w.f32(px); w.f32(py)
    return bytes(w.b), exp


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for v in range(1, 12):
        data, exp = build(v)
        with open(os.path.join(out, 'v%02d.mpf' % v), 'wb') as f:
            f.write(data)
        with open(os.path.join(out, 'v%02d.txt' % v), 'w', encoding='utf-8') as f:
            f.write('\n'.join(exp) + '\n')


if __name__ == '__main__':
    main()
