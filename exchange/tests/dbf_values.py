"""Prints what GDAL/OGR reads from the first field of a dBase table in the
code page given, a line per record: the text, a number as '%f', or an
empty line for a null.  Used by the tests as the outside reading."""
import sys
from osgeo import gdal, ogr

gdal.UseExceptions()
ds = gdal.OpenEx(sys.argv[1], open_options=["ENCODING=" + sys.argv[2]])
for f in ds.GetLayer():
    if f.IsFieldNull(0):
        print("")
    elif f.GetFieldType(0) == ogr.OFTString:
        print(f.GetField(0))
    else:
        print("%f" % f.GetFieldAsDouble(0))
