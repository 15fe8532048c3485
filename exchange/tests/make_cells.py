"""Area sets made and checked by GDAL/GEOS for the topology import tests.

make_cells.py make OUT.shp SEED
    Writes 47 areas (latitude/longitude, JGD2011), each GEOS's union of two
    grid cells one above the other.  A cell starts 6e-15 degrees after the
    edge of the cell before it or exactly on it, at random: shared edges lie
    6e-15 degrees apart or touch, and an area is one polygon or two that
    touch.  Prints the number of areas GEOS finds valid.

make_cells.py check IN.shp OUT.shp
    Prints, for the features of OUT, how many are areas GEOS finds valid and
    how many of those cover the area of the feature of IN with the same
    number (to 1e-4 of it)."""
import random
import sys
from osgeo import ogr, osr

ogr.UseExceptions()


def cell(x0, y0, x1, y1):
    ring = ogr.Geometry(ogr.wkbLinearRing)
    for x, y in ((x0, y0), (x0, y1), (x1, y1), (x1, y0), (x0, y0)):
        ring.AddPoint_2D(x, y)
    g = ogr.Geometry(ogr.wkbPolygon)
    g.AddGeometry(ring)
    return g


def make(path, seed):
    random.seed(seed)
    eps = 6e-15
    xs = [135 + 0.25 * i for i in range(13)]
    ys = [33 + 0.25 * j for j in range(9)]
    ds = ogr.GetDriverByName("ESRI Shapefile").CreateDataSource(path)
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(6668)
    layer = ds.CreateLayer("cells", srs, ogr.wkbPolygon)
    layer.CreateField(ogr.FieldDefn("NAME", ogr.OFTString))
    valid = 0
    def c(i, j):
        return cell(xs[i] + random.choice([0, eps]), ys[j] + random.choice([0, eps]), xs[i + 1], ys[j + 1])

    for k in range(47):
        # Rows of two-cell areas side by side, then columns of areas one above the other.
        if k < 24:
            i, j = 2 * (k % 6), k // 6
            a, b = c(i, j), c(i + 1, j)
        else:
            i, j = (k - 24) % 12, 4 + 2 * ((k - 24) // 12)
            a, b = c(i, j), c(i, j + 1)
        u = a.Union(b)
        valid += 1 if u.IsValid() else 0
        f = ogr.Feature(layer.GetLayerDefn())
        f.SetField("NAME", "p%d" % k)
        f.SetGeometry(u)
        layer.CreateFeature(f)
    ds = None
    print(valid)


def check(src, out):
    src_ds, out_ds = ogr.Open(src), ogr.Open(out)  # kept open while their layers are read
    before = {f.GetFID(): f.GetGeometryRef().GetArea() for f in src_ds.GetLayer()}
    valid = same = 0
    for f in out_ds.GetLayer():
        g = f.GetGeometryRef()
        if g is None or ogr.GT_Flatten(g.GetGeometryType()) not in (ogr.wkbPolygon, ogr.wkbMultiPolygon):
            continue
        if not g.IsValid():
            continue
        valid += 1
        want = before.get(f.GetFID())
        if want and abs(g.GetArea() - want) <= 1e-4 * want:
            same += 1
    print("%d %d" % (valid, same))


if sys.argv[1] == "make":
    make(sys.argv[2], int(sys.argv[3]))
else:
    check(sys.argv[2], sys.argv[3])
