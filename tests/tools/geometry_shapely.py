#!/usr/bin/python3
"""Reference answers for the polygon geometry tests, computed with GEOS
through shapely.

Usage: geometry_shapely.py COMMAND < input

Commands (one case per input line unless said otherwise):
  segcross   "ax1 ay1 ax2 ay2 bx1 by1 bx2 by2" -> "P x y" (single point),
             "N" (no common point) or "O" (overlap)
  area       a WKT polygon or multipolygon -> its area
  union_check groups separated by lines holding "--" of lines "S <WKT>"
             (source polygons) and "R <WKT>" (rings of a result, filled by
             the even-odd rule) -> per group: "U E D", the area of the
             unary_union of the sources, of the result and of their
             symmetric difference
  within     "x y<TAB>WKT" -> "1" inside, "0" outside, "B" on the boundary
  covers     "x y<TAB>WKT" -> "1" when the shape covers the point, else "0"
  polygonize groups of WKT linestrings separated by lines holding "--"
             -> per group: the number of polygons polygonize builds and the
             number of their interior rings
  ring_area  "x1 y1 x2 y2 ..." (a closed ring) -> its area
  union_equal "WKT<TAB>WKT" -> "1" when the unions of the two are equal
             point sets, else "0"
  overlaps   a WKT multilinestring -> the number of pairs of its lines that
             share a piece of positive length
  merge_same "WKT<TAB>WKT" (lines, joined lines) -> "1" when line_merge of
             the first gives the lines of the second (each line up to
             direction, a ring also up to its first vertex), else
             "0 <merged count> <given count>"
  vertex_gap "WKT<TAB>WKT" (line, thinned line) -> the largest distance of a
             vertex of the first from the second
  split_check groups separated by lines holding "--" of a line "R x1 y1
             x2 y2 ..." (a closed ring) and lines "P x1 y1 ..." (the rings
             it was cut into) -> per group: "<simple> <same> <area>": how
             many of the P rings are valid simple polygons, "1" when the
             even-odd fill of the P rings is the even-odd fill of the R
             ring (their symmetric difference no more than 1e-6 of its
             area: crossing points are rounded to single precision), and
             the area of the R ring's fill
  fill       groups separated by lines holding "--" of lines "R x1 y1 x2
             y2 ..." (closed rings) -> per group: the WKT of their even-odd
             fill, "EMPTY" when it has no area
  ring_side  "x1 y1 ...<TAB>x1 y1 ..." (closed rings a and b) -> how GEOS
             relates the valid form (make_valid) of a's area to b's: "1"
             within it, "-1" their interiors apart, "X" crossing it, "N"
             when a has no area
  layer_check PATH [TOL]: the features of the first layer of the file at
             PATH as GDAL/OGR reads it, one expected WKT per feature on
             input ("EMPTY" for a feature without geometry) -> per feature
             "<validity> <equal> <area>": "Valid" or GEOS's reason without
             blanks, "1" when the feature's geometry is valid and its
             symmetric difference with the expected one has no more area
             than TOL (default 1e-9) times the expected area, else "0"
"""
import sys

from shapely import wkt
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import linemerge, polygonize, unary_union


def canonical(line):
    """The vertices of a line up to direction (and, for a ring, up to its
    first vertex), as a tuple."""
    c = list(line.coords)
    if len(c) > 2 and c[0] == c[-1]:
        ring = c[:-1]
        k = ring.index(min(ring))
        fwd = ring[k:] + ring[:k]
        back = list(reversed(fwd))
        back = back[-1:] + back[:-1]
        best = min(fwd, back)
        return tuple(best + best[:1])
    return tuple(min(c, list(reversed(c))))


def inside_ring(p, ring):
    """Ray casting: whether the point lies inside the closed ring."""
    x, y = p.x, p.y
    inside = False
    for (x1, y1), (x2, y2) in zip(ring, ring[1:]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def even_odd(rings):
    """The even-odd fill of the rings, which may touch or cross themselves
    and each other: the faces of the noded rings that lie inside an odd
    number of them."""
    faces = polygonize(unary_union([LineString(r) for r in rings]))
    return unary_union([f for f in faces
                        if sum(inside_ring(f.representative_point(), r) for r in rings) % 2 == 1])


def tagged_groups(lines, read):
    """Groups of lines separated by lines holding "--", each line a tag
    character, a blank and what `read` makes of the rest: [(tag, value)]."""
    groups, cur = [], []
    for line in lines + ["--"]:
        if line.strip() == "--":
            if cur:
                groups.append(cur)
            cur = []
        elif line.strip():
            cur.append((line[0], read(line[2:])))
    return groups


def ring_of(text):
    v = [float(t) for t in text.split()]
    return list(zip(v[0::2], v[1::2]))


def areal(g):
    """The polygons of a geometry (make_valid may give lines beside them)."""
    if g.geom_type in ("Polygon", "MultiPolygon"):
        return g
    return unary_union([p for p in getattr(g, "geoms", []) if p.geom_type in ("Polygon", "MultiPolygon")])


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
    elif cmd == "union_check":
        for g in tagged_groups(lines, wkt.loads):
            union = unary_union([p for k, p in g if k == "S"])
            rings = [list(p.exterior.coords) for k, p in g if k == "R"]
            result = even_odd(rings)
            out.append("%r %r %r" % (union.area, result.area, union.symmetric_difference(result).area))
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
    elif cmd == "covers":
        for line in lines:
            xy, shape = line.split("\t")
            x, y = (float(t) for t in xy.split())
            out.append("1" if wkt.loads(shape).covers(Point(x, y)) else "0")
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
    elif cmd == "union_equal":
        for line in lines:
            a, b = (unary_union(wkt.loads(t)) for t in line.split("\t"))
            out.append("1" if a.equals(b) or (a.is_empty and b.is_empty) else "0")
    elif cmd == "overlaps":
        for line in lines:
            g = list(wkt.loads(line).geoms)
            box = [x.bounds for x in g]
            n = 0
            for i in range(len(g)):
                for j in range(i + 1, len(g)):
                    a, b = box[i], box[j]
                    if a[0] > b[2] or b[0] > a[2] or a[1] > b[3] or b[1] > a[3]:
                        continue
                    if g[i].intersection(g[j]).length > 0:
                        n += 1
            out.append(str(n))
    elif cmd == "merge_same":
        for line in lines:
            a, b = (wkt.loads(t) for t in line.split("\t"))
            merged = linemerge(a)
            ref = [merged] if merged.geom_type == "LineString" else list(merged.geoms)
            mine = list(b.geoms)
            same = sorted(canonical(g) for g in ref) == sorted(canonical(g) for g in mine)
            out.append("1" if same else "0 %d %d" % (len(ref), len(mine)))
    elif cmd == "vertex_gap":
        for line in lines:
            a, b = (wkt.loads(t) for t in line.split("\t"))
            out.append(repr(max(Point(c).distance(b) for c in a.coords)))
    elif cmd == "split_check":
        for g in tagged_groups(lines, ring_of):
            original = [r for k, r in g if k == "R"]
            pieces = [r for k, r in g if k == "P"]
            simple = sum(1 for r in pieces if Polygon(r).is_valid)
            fill = even_odd(original)
            diff = fill.symmetric_difference(even_odd(pieces)).area if pieces else 1
            out.append("%d %d %r" % (simple, 1 if diff <= 1e-6 * fill.area else 0, fill.area))
    elif cmd == "fill":
        for g in tagged_groups(lines, ring_of):
            f = even_odd([r for k, r in g if k == "R"])
            out.append(f.wkt if f.area > 0 else "EMPTY")
    elif cmd == "ring_side":
        from shapely.validation import make_valid
        for line in lines:
            a, b = (areal(make_valid(Polygon(ring_of(t)))) for t in line.split("\t"))
            if a.is_empty:
                out.append("N")
            elif a.relate_pattern(b, "T*F**F***"):
                out.append("1")
            elif a.relate_pattern(b, "F********"):
                out.append("-1")
            else:
                out.append("X")
    elif cmd == "layer_check":
        from osgeo import ogr
        from shapely.validation import explain_validity
        ogr.UseExceptions()
        ds = ogr.Open(sys.argv[2])  # kept while its layer is read
        layer = ds.GetLayer(0)
        expected = [line for line in lines if line.strip()]
        for k, f in enumerate(layer):
            g = f.GetGeometryRef()
            got = wkt.loads(g.ExportToWkt()) if g is not None and not g.IsEmpty() else None
            want = wkt.loads(expected[k]) if k < len(expected) and expected[k] != "EMPTY" else None
            if got is None:
                out.append("Empty %d 0" % (1 if want is None else 0))
                continue
            why = "Valid" if got.is_valid else explain_validity(got).split("[")[0].strip().replace(" ", "_")
            tol = float(sys.argv[3]) if len(sys.argv) > 3 else 1e-9
            same = want is not None and got.is_valid and got.symmetric_difference(want).area <= tol * want.area
            out.append("%s %d %r" % (why, 1 if same else 0, got.area))
    else:
        sys.exit("unknown command " + cmd)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
