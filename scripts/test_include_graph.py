#!/usr/bin/env python3
"""Checks that include_graph.py fails on the faults it is there to catch."""
import os
import sys

from script_cases import run_cases

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include_graph.py")

# (what, {file: text}, expected status, text expected on stderr)
CASES = [
    ("downward arrows pass", {"common/a.h": "", "draw/b.h": '#include "common/a.h"\n'}, 0, ""),
    ("upward arrow", {"common/a.h": '#include "draw/b.h"\n', "draw/b.h": ""}, 1, "upward arrow: common -> draw"),
    ("cycle in one layer", {"styles/a.h": '#include "qpak/b.h"\n', "qpak/b.h": '#include "styles/a.h"\n'}, 1,
     "cycle between: qpak, styles"),
    ("library including a test fixture", {"draw/a.cpp": '#include "draw/tests/f.h"\n', "draw/tests/f.h": ""}, 1,
     "library includes tests"),
    ("tests may include any library", {"common/tests/t.cpp": '#include "mainwindow/ui/w.h"\n',
                                       "mainwindow/ui/w.h": ""}, 0, ""),
    ("folder without a layer", {"newfolder/a.h": ""}, 1, "folder without a layer"),
    # mapdata/ui lies above draw and includes it, while draw includes mapdata: the
    # folder mapdata straddles draw's layer although every arrow runs down.
    ("a folder straddling another's layer", {"mapdata/a.h": "", "draw/b.h": '#include "mapdata/a.h"\n',
                                             "mapdata/ui/c.h": '#include "draw/b.h"\n'}, 1,
     "folders straddle each other's layers: draw, mapdata (draw -> mapdata; mapdata/ui -> draw)"),
    ("windows over a lower folder's windows", {"mapdata/a.h": "", "accessories/b.h": '#include "mapdata/a.h"\n',
                                               "mapdata/ui/c.h": '#include "mapdata/a.h"\n',
                                               "accessories/ui/d.h": '#include "mapdata/ui/c.h"\n'}, 0, ""),
    # draw links mapdata PUBLIC but none of its files includes a header of mapdata.
    ("unused PUBLIC link", {"mapdata/CMakeLists.txt": "zv_add_library(zv_mapdata)\n", "mapdata/a.h": "",
                            "draw/CMakeLists.txt": "zv_add_library(zv_draw PUBLIC zv_mapdata\n  PRIVATE zv_common)\n",
                            "draw/b.cpp": ""}, 1,
     "unused PUBLIC link: zv_draw -> zv_mapdata"),
    ("used links, and links outside the tree", {
        "mapdata/CMakeLists.txt": "zv_add_library(zv_mapdata)\n", "mapdata/a.h": "",
        "draw/CMakeLists.txt": "# links zv_styles\nzv_add_library(zv_draw LIBS zv_mapdata Qt6::Gui)\n",
        "draw/b.h": '#include "mapdata/a.h"\n'}, 0, ""),
    # A fixture header is its fixture target's, not its folder library's: a fixture
    # that links the library but includes only the library's fixture links it unused.
    ("a fixture's header is not its folder library's", {
        "mapdata/CMakeLists.txt": "zv_add_library(zv_mapdata)\nzv_add_headers(zv_mapdata_fixtures HEADERS tests/f.h)\n",
        "mapdata/a.h": "", "mapdata/tests/f.h": "",
        "draw/CMakeLists.txt": "zv_add_headers(zv_draw_fixtures HEADERS tests/g.h LIBS zv_mapdata zv_mapdata_fixtures)\n",
        "draw/tests/g.h": '#include "mapdata/tests/f.h"\n'}, 1, "unused PUBLIC link: zv_draw_fixtures -> zv_mapdata ("),
    # draw includes a header of mapdata and links only zv_viewrecords, which links mapdata:
    # it leans on the inherited link.  A windows' library may.
    ("missing link", {"mapdata/CMakeLists.txt": "zv_add_library(zv_mapdata)\n", "mapdata/a.h": "",
                      "viewrecords/CMakeLists.txt": "zv_add_library(zv_viewrecords PUBLIC zv_mapdata)\n",
                      "viewrecords/v.h": '#include "mapdata/a.h"\n',
                      "draw/CMakeLists.txt": "zv_add_library(zv_draw PUBLIC zv_viewrecords)\n",
                      "draw/b.cpp": '#include "viewrecords/v.h"\n#include "mapdata/a.h"\n'}, 1,
     "missing link: zv_draw -> zv_mapdata (draw/b.cpp"),
    ("a PRIVATE link is a link, and windows may inherit theirs", {
        "mapdata/CMakeLists.txt": "zv_add_library(zv_mapdata)\n", "mapdata/a.h": "",
        "viewrecords/CMakeLists.txt": "zv_add_library(zv_viewrecords PUBLIC zv_mapdata)\n",
        "viewrecords/v.h": '#include "mapdata/a.h"\n',
        "draw/CMakeLists.txt": "zv_add_library(zv_draw PUBLIC zv_viewrecords PRIVATE zv_mapdata)\n",
        "draw/b.cpp": '#include "viewrecords/v.h"\n#include "mapdata/a.h"\n',
        "accessories/ui/CMakeLists.txt": "zv_add_library(zv_accessories_ui PUBLIC zv_viewrecords)\n",
        "accessories/ui/w.cpp": '#include "viewrecords/v.h"\n#include "mapdata/a.h"\n'}, 0, ""),
    ("tests do not make a folder straddle", {"mapdata/a.h": "", "draw/b.h": '#include "mapdata/a.h"\n',
                                            "mapdata/tests/t.cpp": '#include "draw/b.h"\n'}, 0, ""),
]

sys.exit(run_cases(SCRIPT, CASES))
