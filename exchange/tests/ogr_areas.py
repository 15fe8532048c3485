"""Prints, a line per feature of a layer as GDAL/OGR reads it, whether GEOS
takes its geometry as valid and its area ("1 100.000000"), or "none" for a
feature without geometry.  With a third argument "valid" the geometries are
made valid by GEOS first (the areas their even-odd fill shows).  Used by
the tests as the outside reading.

    ogr_areas.py <file> <layer> [valid]"""
import sys
from osgeo import ogr

ogr.UseExceptions()
ds = ogr.Open(sys.argv[1])
layer = ds.GetLayerByName(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else ds.GetLayer()
make_valid = len(sys.argv) > 3 and sys.argv[3] == "valid"
for f in layer:
    g = f.GetGeometryRef()
    if g is None or g.IsEmpty():
        print("none")
        continue
    if make_valid:
        g = g.MakeValid()
    print("%d %.6f" % (1 if g.IsValid() else 0, g.GetArea()))
