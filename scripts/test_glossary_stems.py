#!/usr/bin/env python3
"""Checks that glossary_stems.py fails on a romanised word of the code without its glossary row."""
import os
import sys

from script_cases import run_cases

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "glossary_stems.py")
GLOSSARY = "| word | Japanese | meaning |\n|---|---|---|\n| `Kasen` | 河川 | river |\n"

# (what, {file: text}, expected status, text expected on stdout)
CASES = [
    ("a used word with its row", {"importers/a.h": "int Kasen_File;\n", "docs/glossary.md": GLOSSARY}, 0,
     "0 without a row"),
    ("a used word without a row", {"importers/a.h": "int Get_Eki_Data();\n", "docs/glossary.md": GLOSSARY}, 1,
     "`Eki` (in Get_Eki_Data) has no row"),
    ("a word named only in a later cell", {"importers/a.h": "int Doro;\n",
                                           "docs/glossary.md": GLOSSARY + "| `Road` | `Doro` | road |\n"}, 1,
     "`Doro` (in Doro) has no row"),
    ("build folders are not read", {"build/a.h": "int Get_Eki_Data();\n", "docs/glossary.md": GLOSSARY}, 0,
     "0 without a row"),
    ("a stem inside another word", {"editor/a.h": "void mnuMapKaiten_Click();\n", "docs/glossary.md": GLOSSARY}, 0,
     "0 without a row"),
    ("comments and texts are not read", {"editor/a.cpp": '// Eki\nconst char* t = "Eki and Doro";\n',
                                         "docs/glossary.md": GLOSSARY}, 0, "0 without a row"),
    ("a row whose word is not a stem", {"importers/a.h": "int Kasen_File;\n",
                                        "docs/glossary.md": GLOSSARY + "| `Hoge` | ほげ | a word |\n"}, 1,
     "`Hoge` has a row in docs/glossary.md but is not a stem"),
    ("the prefixes are no stems", {"importers/a.h": "int Kasen_File;\n",
                                   "docs/glossary.md": GLOSSARY + "## Prefixes\n| `frm` | a form |\n"}, 0,
     "0 without a row"),
    ("a control's object name", {"editor/a.cpp": 'Put(this, "chkEki");\n', "docs/glossary.md": GLOSSARY}, 1,
     "`Eki` (in chkEki) has no row"),
]

sys.exit(run_cases(SCRIPT, CASES, "stdout"))
