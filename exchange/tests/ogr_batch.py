"""Answers many questions to GDAL/OGR in one process (tests/support/
gdal_batch.h), so that a test asks them all at once instead of starting
ogr2ogr or python once per question.  The requests:

    make <out.shp> <source> <ogr2ogr options>
        ogr2ogr -f 'ESRI Shapefile' <out.shp> <source> <options>, the options
        as the shell would split them; answers nothing, or why it failed.
    dump <shp>
        what ogr_dump.py prints of the set.
    convert <shp> <from> <to>
        ogr2ogr of the set into <to> (from <from>, or its own .prj when
        empty), written as a shapefile in memory, then what ogr_dump.py
        prints of that.
    srs <file or code> [wkt1|wkt_esri]
        gdalsrsinfo -o wkt1 (or -o wkt_esri) <file or code>."""
import os
import shlex
import sys

from osgeo import gdal, osr

import ogr_dump

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
import gdal_batch  # noqa: E402

gdal.UseExceptions()


def translate(out, source, args):
    """ogr2ogr's own work: its open options (-oo) open the source."""
    open_options, rest = [], []
    it = iter(args)
    for a in it:
        if a == "-oo":
            open_options.append(next(it))
        else:
            rest.append(a)
    src = gdal.OpenEx(source, gdal.OF_VECTOR, open_options=open_options)
    done = gdal.VectorTranslate(out, src, options=["-f", "ESRI Shapefile"] + rest)
    done = None  # closed: written whole


def answer(fields):
    kind = fields[0]
    if kind == "make":
        translate(fields[1], fields[2], shlex.split(fields[3]))
        return ""
    if kind == "dump":
        return ogr_dump.dump(fields[1])
    if kind == "convert":
        out = "/vsimem/ogr_batch_convert.shp"
        args = (["-s_srs", fields[2]] if fields[2] else []) + ["-t_srs", fields[3]]
        translate(out, fields[1], args)
        text = ogr_dump.dump(out)
        for name in gdal.ReadDir("/vsimem") or []:
            gdal.Unlink("/vsimem/" + name)
        return text
    if kind == "srs":
        srs = osr.SpatialReference()
        srs.SetFromUserInput(fields[1])
        if len(fields) > 2 and fields[2] == "wkt_esri":
            return srs.ExportToWkt(["FORMAT=WKT1_ESRI", "MULTILINE=YES"]) + "\n"
        return srs.ExportToPrettyWkt() + "\n"
    raise ValueError("unknown request " + kind)


gdal_batch.serve(answer)
