"""Prints what GDAL/OGR reads from a shapefile set, one line per item:
F <fid> <parts>, then per part P <x y ...> (the doubles as read), then
A <field>=<value> per field (empty for a null).  With --types first a line
T <field> <type> per field.  Used by the tests as the outside reading."""
import sys
from osgeo import ogr

ogr.UseExceptions()


def parts(g):
    t = ogr.GT_Flatten(g.GetGeometryType())
    if t in (ogr.wkbPoint,):
        return [[(g.GetX(), g.GetY())]]
    if t in (ogr.wkbLineString, ogr.wkbLinearRing):
        return [[g.GetPoint_2D(i) for i in range(g.GetPointCount())]]
    res = []
    for i in range(g.GetGeometryCount()):
        res += parts(g.GetGeometryRef(i))
    return res


def dump(path, types=False):
    """The lines of the reading of `path`, newline-terminated."""
    ds = ogr.Open(path)
    layer = ds.GetLayer()
    defn = layer.GetLayerDefn()
    out = []
    if types:
        for i in range(defn.GetFieldCount()):
            d = defn.GetFieldDefn(i)
            out.append("T %s %s" % (d.GetName(), d.GetTypeName()))
    for f in layer:
        g = f.GetGeometryRef()
        ps = parts(g) if g is not None and not g.IsEmpty() else []
        out.append("F %d %d" % (f.GetFID(), len(ps)))
        for p in ps:
            out.append("P " + " ".join("%.17g %.17g" % (x, y) for x, y in p))
        for i in range(defn.GetFieldCount()):
            v = f.GetFieldAsString(i) if f.IsFieldSetAndNotNull(i) else ""
            out.append("A %s=%s" % (defn.GetFieldDefn(i).GetName(), v))
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    sys.stdout.write(dump(sys.argv[1], "--types" in sys.argv[2:]))
