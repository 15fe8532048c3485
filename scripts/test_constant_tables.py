#!/usr/bin/env python3
"""Checks that constant_tables.py fails on the copies it is there to catch."""
import os
import sys

from script_cases import run_cases

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "constant_tables.py")

DIVISIONS = "constexpr std::array<int16_t, 11> Divisions = {0, 2, 2, 3, 4, 2, 3, 2, 4, 3, 2};\n"

# (what, {file: text}, expected status, text expected on stderr)
CASES = [
    ("one table read in two places", {"accessories/a.h": DIVISIONS,
                                      "mainwindow/b.cpp": '#include "accessories/a.h"\nint d = Divisions[4];\n'}, 0,
     ""),
    ("a copy in another folder", {"accessories/a.h": DIVISIONS,
                                  "mainwindow/b.h": "// why\nconstexpr int16_t Copy[] = {0, 2, 2, 3, 4, 2, 3, 2, 4};\n"},
     1, "accessories/a.h:1 ~ mainwindow/b.h:2 (9 values: 0.0, 2.0, 2.0, 3.0"),
    ("a copy in the same file, as a local table", {
        "attrdata/a.cpp": "double F(int k) {\n    static constexpr double P[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5};\n"
                          "    return P[k];\n}\nconstexpr double Q[16] = {1, 10, 100, 1000, 10000, 100000, 1e6};\n"},
     1, "attrdata/a.cpp:2 ~ attrdata/a.cpp:5 (6 values"),
    ("the same values written otherwise", {
        "mapdata/a.cpp": "const Origin Zone[3] = {{0, 0}, {33, 129 + 30.0 / 60}, {36, 132 + 10.0 / 60}};\n",
        "exchange/b.cpp": "static const double origin[3][2] = {{0, 0}, {33, 129.5}, {36, 132 + 10.0 / 60}};\n"},
     1, "exchange/b.cpp:1 ~ mapdata/a.cpp:1 (6 values: 0.0, 0.0, 33.0, 129.5, 36.0, 132.166666667)"),
    ("texts", {"common/a.h": 'inline constexpr std::array<const char*, 7> N = {"", "I", "II", "III", "IV", "V", "VI"};\n',
               "output/b.cpp": 'static const char* const roman[] = {"I", "II", "III", "IV", "V", "VI"};\n'}, 1,
     'common/a.h:1 ~ output/b.cpp:1 (6 values: "I", "II"'),
    ("a short run, or one of too few values", {
        "draw/a.cpp": "const int A[] = {1, 2, 3, 4, 5, 9, 9};\nconst int B[] = {0, 0, 0, 0, 0, 0, 0};\n",
        "output/b.cpp": "const int C[] = {1, 2, 3, 4, 5, 8, 8};\nconst int D[] = {0, 0, 0, 0, 0, 0, 0};\n"}, 0, ""),
    ("names and calls end a run", {
        "draw/a.cpp": "const int A[] = {1, 2, 3, K, 4, 5, 6};\n",
        "output/b.cpp": "const int B[] = {1, 2, 3, f(1), 4, 5, 6};\n"}, 0, ""),
    ("tests are not read", {"accessories/a.h": DIVISIONS, "mainwindow/tests/t.cpp": DIVISIONS}, 0, ""),
    ("a pair kept for its meaning", {
        "geominput/digitiser.cpp": "constexpr int Ring_DX[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};\n"
                                   "constexpr int Ring_DY[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};\n"}, 0, ""),
]

sys.exit(run_cases(SCRIPT, CASES))
