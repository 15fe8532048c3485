#!/usr/bin/python3
"""Reference answers for the polygon geometry tests, computed with GEOS
through shapely.

Usage: geometry_shapely.py COMMAND < input

Commands (one case per input line unless said otherwise):
  segcross   "ax1 ay1 ax2 ay2 bx1 by1 bx2 by2" -> "P x y" (single point),
             "N" (no common point) or "O" (overlap)
  area       a WKT polygon or multipolygon -> its area
  within     "x y<TAB>WKT" -> "1" inside, "0" outside, "B" on the boundary
  polygonize groups of WKT linestrings separated by lines holding "--"
             -> per group: the number of polygons polygonize builds and the
             number of their interior rings
  ring_area  "x1 y1 x2 y2 ..." (a closed ring) -> its area
"""
import sys

from shapely import wkt
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize


def main():
    cmd = sys.argv[1]
    lines = sys.stdin.read().splitlines()
    out = []
    if cmd == "segcross":
        for line in lines:
            v = [float(t) for t in line.split()]
            a = LineString([(v[0], v[1]), (v[2], v[3])])
            b = LineString([(v[4], v[5]), (v[6], v[7])])
            g = a.intersection(b)
            if g.is_empty:
                out.append("N")
            elif g.geom_type == "Point":
                out.append("P %.9g %.9g" % (g.x, g.y))
            else:
                out.append("O")
    elif cmd == "area":
        for line in lines:
            out.append(repr(wkt.loads(line).area))
    elif cmd == "within":
        for line in lines:
            xy, shape = line.split("\t")
            x, y = (float(t) for t in xy.split())
            g = wkt.loads(shape)
            p = Point(x, y)
            if g.boundary.distance(p) < 1e-9:
                out.append("B")
            else:
                out.append("1" if g.contains(p) else "0")
    elif cmd == "polygonize":
        groups, cur = [], []
        for line in lines:
            if line.strip() == "--":
                groups.append(cur)
                cur = []
            elif line.strip():
                cur.append(wkt.loads(line))
        if cur:
            groups.append(cur)
        for g in groups:
            polys = list(polygonize(g))
            holes = sum(len(p.interiors) for p in polys)
            out.append("%d %d" % (len(polys), holes))
    elif cmd == "ring_area":
        for line in lines:
            v = [float(t) for t in line.split()]
            out.append(repr(Polygon(list(zip(v[0::2], v[1::2]))).area))
    else:
        sys.exit("unknown command " + cmd)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
