"""Prints, a line per feature of a layer as GDAL/OGR reads it, whether GEOS
takes its geometry as valid and its area ("1 100.000000"), or "none" for a
feature without geometry.  With a third argument "valid" the geometries are
made valid by GEOS first; with "xor" each is the symmetric difference of its
rings, each made valid alone (the areas their even-odd fill shows, where
two rings alike cancel).  Used by the tests as the outside reading.

    ogr_areas.py <file> <layer> [valid|xor]"""
import sys
from osgeo import ogr

ogr.UseExceptions()
ds = ogr.Open(sys.argv[1])
layer = ds.GetLayerByName(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else ds.GetLayer()
make_valid = len(sys.argv) > 3 and sys.argv[3] == "valid"
even_odd = len(sys.argv) > 3 and sys.argv[3] == "xor"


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


for f in layer:
    g = f.GetGeometryRef()
    if g is None or g.IsEmpty():
        print("none")
        continue
    if make_valid:
        g = g.MakeValid()
    elif even_odd:
        g = even_odd_fill(g)
    print("%d %.6f" % (1 if g.IsValid() else 0, g.GetArea()))
