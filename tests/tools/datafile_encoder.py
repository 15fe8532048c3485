#!/usr/bin/env python3
"""Writes a small Zorvela data file (*.ZVL) of a given format version, 1264 to
1275, field by field from the format tables, so that the data file reader
can be tested against files it did not write itself.

Usage: datafile_encoder.py VERSION OUTPUT

Style records are written with every field 0 and every text empty (Line
pattern 482 bytes, tile pattern 514, font 1016, mark 2022); the records
around them carry recognisable values.  The layer has a number, a string
and a category item (before 1268 the category flag -1 with Double values;
from 1268 on Byte cells); the isoline values are stored as Variants of
several types (Double, Int16, Single).  The file names the map "日本地図"
with the object groups "駅" and "市区町村" (both points) and the line kind
"道路".
"""
import struct
import sys

LINE, TILE, FONT, MARK = 482, 514, 1016, 2022


class Out:
    def __init__(self, v):
        self.v = v
        self.b = bytearray()

    def i16(self, *xs):
        for x in xs:
            self.b += struct.pack('<h', x)

    def i32(self, *xs):
        for x in xs:
            self.b += struct.pack('<i', x)

    def f32(self, *xs):
        for x in xs:
            self.b += struct.pack('<f', x)

    def f64(self, *xs):
        for x in xs:
            self.b += struct.pack('<d', x)

    def s(self, t):
        raw = t.encode('cp932')
        self.i16(len(raw))
        self.b += raw

    def zeros(self, n):
        self.b += bytes(n)

    def line(self): self.zeros(LINE)
    def tile(self): self.zeros(TILE)
    def font(self): self.zeros(FONT)

    def mark(self, kind=0):
        self.i16(kind)
        self.zeros(MARK - 2)

    def array(self, items, each):
        if not items:
            self.i16(0)
            return
        self.i16(1)
        self.i32(len(items), 0)
        for x in items:
            each(x)


def inner(o):
    o.i16(0), o.i32(0), o.i16(0)


def legend(o, screen):
    v = o.v
    o.i16(-1), o.i32(1), o.font(), o.tile(), o.line()           # first record
    o.line(), o.i32(0)                                            # second record
    if v >= 1265:
        o.f32(1.5)
    if v >= 1273:
        o.i16(0), o.i32(1)
    o.i16(-1), o.s('正の値'), o.s('負の値'), o.line(), o.s('１個あたり')  # third
    if v >= 1265 or screen:                                       # fourth
        o.i16(0), o.s('1'), o.i32(1), o.i16(-1), o.tile(), o.line()
    else:
        o.i16(0), o.s('1'), o.i16(-1), o.tile(), o.line()
    if v >= 1265 or screen:
        o.i32(1)


def scale_bar(o):
    o.i16(-1), o.f32(1, 2), o.font()
    if o.v >= 1265:
        o.i32(1), o.i16(0), o.i32(0), o.i32(4), o.tile(), o.line()


def title(o):
    o.i16(-1), o.f32(3, 4), o.font()


def compass(o):
    o.i16(0), o.f32(0, 0), o.mark()
    for t in 'NSWE':
        o.s(t)
    o.font()


def encode(v):
    o = Out(v)
    old = v <= 1267
    o.i16(v)
    # 2 header
    o.i32(1, 0, 0), o.s('日本地図'), o.i32(0, 1, 0, 1, 0), o.s('旧版'), o.i16(0)
    # 3 totals
    if not old:
        # S B I L Sgl D items graph trip label ov ser syn cls lobj curve miss pic search screen
        o.i32(2, 2, 0, 2, 0, 0, 3, 1, 1, 1, 1, 1, 1, 3, 2, 1, 0, 1, 1, 1)
    else:
        # D items graph trip label ov ser syn members dummies cls lobj curve miss pic search screen
        o.i32(6, 3, 1, 1, 1, 1, 1, 1, 1, 1, 5, 2, 1, 0, 1, 1, 1)
    # 6 object groups
    o.i32(2)
    if not old:
        o.s('駅'), o.i16(0), o.s('市区町村'), o.i16(0)
    # 7 layer
    o.s('旧レイヤ'), o.i16(0), o.i32(20000101), o.i32(0, 0, 3), o.i32(0), o.i32(2, 0, 0, 1), o.i32(1)
    if old:
        o.i32(0)            # first dummy entry
    o.mark(1)
    o.i32(0, 0, 1, 0, 0, 1, 0, 0, 1)
    if old:
        o.i16(0, -1)        # one flag per stored group
    else:
        o.array([0, -1], lambda f: o.i16(f))
        o.array([1], lambda d: (o.i32(1), o.s('大阪'), o.f32(1, 9)))
        if v >= 1275:
            o.i16(-1)
    # 8 group marks
    o.mark(1), o.mark(2)
    # 9 line kinds
    o.i32(1)
    o.s('道路')
    if v >= 1268:
        o.i32(1)
        o.array([0], lambda x: (o.i32(0), o.i16(0)))
        o.array([0], lambda x: o.line())
        o.i32(-1), o.i16(0)
    elif v == 1264:
        o.line(), o.i16(-1)
    else:
        o.line(), o.i32(-1), o.i16(0)
    # 10 extent
    o.f32(0, 0, 5, 10)
    # 11 synthetic objects
    if not old:
        o.i32(1, 1), o.s('合成'), o.i32(-1, -1), o.f32(0, 0), o.i16(0), o.f32(0, 0, 1, 1)
        o.array([0], lambda m: (o.i32(0), o.s('東京'), o.i16(-1)))
    else:
        o.i32(1, 1, 0), o.s('合成'), o.i32(-1, -1), o.f32(0, 0), o.i16(0), o.f32(0, 0, 1, 1)
        o.i32(0), o.s('東京'), o.i16(-1)
    # 12 graph dataset
    o.s('グラフ'), o.i32(0), o.i16(1), o.i32(1, *([0] * 11))
    for _ in range(12):
        o.tile()
    o.i16(0), o.zeros(28), o.line(), o.zeros(6), o.zeros(16), o.s(''), o.zeros(12)
    o.zeros(4), o.line(), o.zeros(28), o.s(''), o.i16(0), o.tile(), o.line()
    # 13 movement dataset
    o.s('移動'), o.zeros(46), o.s('')
    # 14 label dataset
    o.s('ラベル'), o.i16(0), o.mark(), o.zeros(4), o.font(), o.zeros(8), o.s('0'), o.font(), o.zeros(4)
    o.font(), o.i16(0), o.font(), o.zeros(6), o.tile(), o.tile(), o.line()
    if v >= 1271:
        o.i32(2, 0x00FF00)
    # 15-18 overlay and series
    o.s('重ね'), o.i32(1, 0), o.i16(0)
    o.i32(0, 0, 0, 0), o.i16(0)
    o.s('連続'), o.i32(1, 0)
    o.i32(0, 0, 0, 0, 0)
    if old:                 # dummy object list
        o.i32(1), o.s('大阪'), o.f32(1, 9)
    # 19 classes
    names = ['階級0', '階級1', '階級2', '甲', '乙'] if old else ['階級0', '甲', '乙']
    for k, name in enumerate(names):
        o.f64(0), o.s(name), o.i32(0xFF), o.tile(), o.mark(), o.line()
    # 20 layer objects
    if not old:
        o.i32(0), o.s('東京'), o.i32(0), o.f32(0, 10), o.f32(0, 10), o.s(''), o.s('')
        o.i32(0), o.s('合成'), o.i32(1), o.f32(2, 3), o.f32(7, 7), o.s(''), o.s('')
    else:
        o.i32(0), o.s('東京'), o.f32(0, 10), o.f32(0, 10), o.s(''), o.s('')
        o.i32(-100), o.s('合成'), o.f32(2, 3), o.f32(7, 7), o.s(''), o.s('')
    # 21 data items
    # title, unit, kind, storage, statistics, classes, first class, first cell
    items = [('人口', '人', 0, 2, (200, 3, 101.5, 98.5, 203, 197), 1, 0, 0),
             ('名称', 'STR', 2, -1, (0, 0, 0, 0, 0, 0), 2 if old else 0, 1, 2 if old else 0),
             ('区分', 'CAT', 1, 0, (1, 0, 0.5, 0.5, 1, 1), 2, 3 if old else 1, 4 if old else 0)]
    for title_, unit, kind, storage, stats, classes, first_class, first_cell in items:
        o.s(title_), o.s(unit)
        if not old:
            o.i32(kind, storage)
        else:
            o.i16(-1 if kind == 1 else 0)   # the category flag
        o.f64(*stats)
        o.i32(2, 0)
        if not old:
            o.i32(0)
        o.i32(classes, first_class, 0, first_cell)
        o.i32(0, 0, 0), o.i16(0)                                       # paint
        o.tile(), o.i16(0), o.f64(0), o.f64(0, 0, 0, 0, 0), o.mark(), inner(o)   # symbol size
        o.tile(), o.f64(1), o.i16(0), o.i16(0), o.mark(), inner(o)      # symbol count
        if v >= 1273:
            o.i32(3)
        o.i32(0), o.i16(0), o.i16(0), o.i32(0), o.f64(0, 10, 100), o.line(), o.f64(0, 50, 100), o.line()
        o.i16(5), o.f64(2.5), o.line()
        o.i16(2, 7)                                                     # Int16 7
        o.i16(4), o.f32(1.5)                                            # Single 1.5
        o.i16(*([0] * 8))
        for _ in range(10):
            o.line()
        o.zeros(26)                                                     # line shape
        inner(o)                                                        # class symbol
        if v >= 1272:
            o.i32(0), o.mark(), o.f64(90), inner(o)                     # symbol rotation
        o.s('11111100'), o.i32(0)
    # 22-27 cells
    if not old:
        o.b += bytes([1, 0])            # Byte cells
        o.i32(3, 200)                   # Long cells
        o.s('甲'), o.s('乙')            # String cells
    else:
        o.f64(3, 200, 0, 1, 1, 0)
    # 28 curves, 29 missing list (none), 30 search condition set
    o.i32(0, 1, 0), o.f32(1.5, 2.5)
    o.i16(-1), o.i32(0), o.s('検索')
    for _ in range(5):
        o.i32(0, 0)
        for _ in range(10):
            o.i16(0, 0), o.i32(0), o.s('')
    # 31 picture: 2 x 1 raw
    o.i32(2, 1), o.i16(0), o.i32(0), o.i16(0), o.i32(0), o.i32(0)
    o.b += bytes([1, 2, 3, 4, 5, 6])
    # 32-40 figures
    o.i32(5), o.i16(-1), o.i32(1, 1, 2, 1, 1, 1, 1)
    for k in range(5):
        o.i16(k), o.i32(0, 0, 0), o.i16(0)
    o.s('文字'), o.i16(0), o.s('1'), o.s('2'), o.font()
    if v >= 1271:
        o.i32(1, 255)
    o.i16(2), o.i32(0), o.zeros(6), o.zeros(12), o.i32(0), o.f32(0, 0, 1, 1), o.line(), o.tile()
    o.f32(0, 0, 1, 1)
    o.zeros(22), o.mark(), o.line(), o.tile()
    o.i16(1), o.i32(0), o.mark()
    if v >= 1265:
        o.f32(1, 1), o.i16(-1), o.s('点'), o.font()
    o.f32(4, 4)
    o.f32(1, 1), o.i32(0), o.f32(10), o.line(), o.zeros(12)
    # 41 view
    o.f32(10, 20, 300, 400), o.f32(0, 0, 1), o.f32(0, 0, 5, 10), o.f32(4, 4, 4, 4)
    # 42 accessory flags
    o.i16(0)
    if v >= 1268:
        o.i16(-1)
    # 43 3-D view
    o.i16(0, 65, 0, 0, 100)
    # 44, 45 legends
    legend(o, False)
    o.f32(2, 2)
    # 46-49
    scale_bar(o)
    title(o)
    compass(o)
    o.line(), o.tile(), o.tile()
    # 50 missing values
    o.i16(-1), o.s('欠損値'), o.tile(), o.tile()
    for _ in range(4):
        o.mark()
    o.s('－')
    if v >= 1273:
        o.line()
    # 51 leader line, 52 movement display
    o.i16(0), o.line()
    o.line(), o.line(), o.f32(40), o.i16(-1), o.line(), o.i32(1), o.font(), o.i16(-1), o.mark(), o.mark()
    o.i32(0), o.mark(), o.line(), o.i32(0), o.line()
    # 53, 54
    o.i32(1), o.i16(0)
    if v >= 1265:
        o.i16(0)                                    # 55
        o.i16(-1), o.i32(1), o.f32(0.5, 0.5), o.line()  # 56
    if v >= 1266:
        o.i16(-1), o.f32(1, 2), o.i16(0)            # 57
    if v >= 1267:
        o.i16(0), o.f32(12.5)                       # 58
    if v >= 1269:
        o.i16(-1), o.i32(3, 20, 0, 1, 0, 0)         # 59
        if v >= 1274:
            o.s('背景')
    if v >= 1270:
        o.i16(-1), o.line()                         # 60
    # 61 screen settings
    o.s('画面'), o.f32(1, 2, 3, 4), o.i16(0, 65, 0, 0, 100), o.f32(0, 0, 5, 10), o.f32(1, 1, 1, 1), o.i16(0)
    scale_bar(o)
    title(o)
    compass(o)
    legend(o, True)
    o.s('2'), o.s('2')
    return bytes(o.b)


if __name__ == '__main__':
    version = int(sys.argv[1])
    if not 1264 <= version <= 1275:
        sys.exit('version must be 1264..1275')
    with open(sys.argv[2], 'wb') as f:
        f.write(encode(version))
