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
    ("tests do not make a folder straddle", {"mapdata/a.h": "", "draw/b.h": '#include "mapdata/a.h"\n',
                                            "mapdata/tests/t.cpp": '#include "draw/b.h"\n'}, 0, ""),
]

sys.exit(run_cases(SCRIPT, CASES))
