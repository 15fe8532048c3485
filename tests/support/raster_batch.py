"""Answers many questions to GDAL about rasters in one process
(tests/support/gdal_batch.h), so that a test asks them all at once instead
of starting gdal_translate or gdalinfo once per question.  The requests:

    translate <source> <out> <gdal_translate options>
        gdal_translate -q <options> <source> <out>, the options as the
        shell would split them; answers nothing, or why it failed.
    info <file> [json]
        what gdalinfo (gdalinfo -json) prints of the file.
    window <file> <column> <row> <width> <height>
        the values GDAL reads of the window of band 1, row by row ("%.17g"
        a line), as gdal_translate -of XYZ -srcwin writes them."""
import json
import shlex
import struct

from osgeo import gdal

import gdal_batch

gdal.UseExceptions()


def answer(fields):
    kind = fields[0]
    if kind == "translate":
        done = gdal.Translate(fields[2], fields[1], options=shlex.split(fields[3]))
        done = None  # closed: written whole
        return ""
    if kind == "info":
        if len(fields) > 2 and fields[2] == "json":
            return json.dumps(gdal.Info(fields[1], format="json"), indent=2) + "\n"
        return gdal.Info(fields[1])
    if kind == "window":
        x, y, w, h = (int(v) for v in fields[2:6])
        ds = gdal.Open(fields[1])
        raw = ds.GetRasterBand(1).ReadRaster(x, y, w, h, buf_type=gdal.GDT_Float64)
        return "".join("%.17g\n" % v for v in struct.unpack("<%dd" % (w * h), raw))
    raise ValueError("unknown request " + kind)


gdal_batch.serve(answer)
