"""Prints, a line per feature of a layer as GDAL/OGR reads it, whether GEOS
takes its geometry as valid and its area ("1 100.000000"), or "none" for a
feature without geometry.  With a third argument "valid" the geometries are
made valid by GEOS first; with "xor" each is the symmetric difference of its
rings, each made valid alone (the areas their even-odd fill shows, where
two rings alike cancel); with "named" each line starts with the first
character of the feature's Name field and the area is printed in full
("港 1 0.0036000000000000003").  The layer may be several, separated by
commas, read in turn; none (an empty argument) is the file's first.  The
file "-" reads the paths of several files from standard input, one a line,
and prints a line "--" after each file's features.  Used by the tests as the
outside reading.

    ogr_areas.py <file>|- <layer>[,<layer>...] [valid|xor|named]"""
import sys
from osgeo import ogr

ogr.UseExceptions()
make_valid = len(sys.argv) > 3 and sys.argv[3] == "valid"
even_odd = len(sys.argv) > 3 and sys.argv[3] == "xor"
named = len(sys.argv) > 3 and sys.argv[3] == "named"


def even_odd_fill(g):
    polygons = [g] if g.GetGeometryType() == ogr.wkbPolygon else [g.GetGeometryRef(k) for k in range(g.GetGeometryCount())]
    fill = None
    for p in polygons:
        for k in range(p.GetGeometryCount()):
            ring = ogr.Geometry(ogr.wkbPolygon)
            ring.AddGeometry(p.GetGeometryRef(k))
            ring = ring.MakeValid()
            fill = ring if fill is None else fill.SymDifference(ring)
    return fill


def print_features(path):
    ds = ogr.Open(path)
    names = sys.argv[2].split(",") if len(sys.argv) > 2 and sys.argv[2] else []
    for layer in [ds.GetLayerByName(n) for n in names] if names else [ds.GetLayer()]:
        for f in layer:
            g = f.GetGeometryRef()
            name = (f.GetField("Name") or "")[:1] + " " if named else ""
            if g is None or g.IsEmpty():
                print(name + "none")
                continue
            if make_valid:
                g = g.MakeValid()
            elif even_odd:
                g = even_odd_fill(g)
            print(name + ("%d %r" if named else "%d %.6f") % (1 if g.IsValid() else 0, g.GetArea()))


if sys.argv[1] == "-":
    for path in sys.stdin.read().splitlines():
        print_features(path)
        print("--")
else:
    print_features(sys.argv[1])
