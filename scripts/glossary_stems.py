#!/usr/bin/env python3
"""Checks that the romanised words the code uses have their rows in docs/glossary.md.

    python3 scripts/glossary_stems.py [source root]

For every stem of STEMS that is a word (or a run of words) of some identifier
of the sources, the glossary needs a table row whose first cell names the stem
in backticks.  The sources are the *.cpp and *.h files outside build folders;
comments and strings are not read, except a string that is a name on its own
(a control's object name such as "mnuKibanTizu").  A stem no identifier uses
needs no row.  Add a stem here when a new romanised word comes into the code.
Every word of the glossary's tables but the last (the prefixes of window and
control names) is a stem here too, so that a row added to the glossary is
checked from then on.
"""
import os
import re
import sys

# Romanised Japanese words and kept spellings of the code.
STEMS = [
    "Ido", "Kedo", "Keido", "Zahyo", "Heimen", "HeimenTyokkaku", "Sokutikei", "Keiisen", "Gazo", "Settei",
    "Menseki", "Kokudo", "Gyousei", "Gyosei", "Kai", "Daihyoten", "Daen", "Waku", "Kakudo", "Hankei", "Kugiri",
    "Tanpen", "Hasu", "TateYoko", "Koma", "Hankaku", "SinKyu", "Suchi", "SuchiTizu", "Tizu", "Kiban", "Toti",
    "Tochi", "Joken", "Tokei", "SiroKuro", "Kasen", "Kukan", "Tetsudo", "Tetudou", "Eki", "Doro", "Suibu", "Mizu",
    "Tatemono", "Gaiku", "Tyome", "Hyoko", "KijunTen", "Kokyo", "Shisetsu", "Chimei", "Timei", "Ksj", "Kyoyu",
    "MED", "HAIRETU", "tikeizu", "watizu", "Jinnsoku", "densikokudo", "IdoKedo", "Keii", "Sokuti", "Kijyunten",
    "sisetu", "Moji", "Career", "Rosen", "Shicho",
    # kept spellings
    "Regist", "Past_", "Redim_", "Majar", "Sapce", "Smooting", "Chenge", "TIme", "Muli", "Succesion",
]

IDENTIFIER = re.compile(r"\b[A-Za-z_][A-Za-z0-9_]*\b")
# Comments and string literals hold words, not identifiers; a string that is a
# name on its own ("mnuKibanTizu", a control's object name) counts.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
NAME_STRING = re.compile(r'^"([A-Za-z_][A-Za-z0-9_]*)(?:\[[^\]"]*\])?"$')  # control arrays: "name[i]"


def code_of(text):
    def keep(m):
        name = NAME_STRING.match(m.group(0))
        return " " + name.group(1) + " " if name else " "
    return NOT_CODE.sub(keep, text)


WORD = re.compile(r"[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+|[0-9]+")


def words_of(name):
    """The words of an identifier: split at underscores, at a capital after a small
    letter, before the last capital of a run of capitals, and around digits
    (frmMEDTokeiGIS: frm, MED, Tokei, GIS)."""
    return WORD.findall(name)


def contains(words, stem_words):
    n = len(stem_words)
    return n > 0 and any(words[i:i + n] == stem_words for i in range(len(words) - n + 1))


def identifiers(root):
    found = set()
    for base, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d != "node_modules"]
        for f in files:
            if f.endswith((".cpp", ".h")):
                with open(os.path.join(base, f), encoding="utf-8", errors="replace") as src:
                    found.update(IDENTIFIER.findall(code_of(src.read())))
    return found


PREFIXES_HEADING = "## Prefixes"


def glossary_words(path, before_prefixes=False):
    """The words in backticks of the first cells of the glossary's rows (with
    before_prefixes, only those above the table of prefixes)."""
    words = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if before_prefixes and line.startswith(PREFIXES_HEADING):
                break
            if line.startswith("|") and not line.startswith("|---"):
                first = line.split("|")[1]
                words.update(re.findall(r"`([^`]+)`", first))
    return words


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    names = identifiers(root)
    words = glossary_words(os.path.join(root, "docs", "glossary.md"))
    parts = {n: words_of(n) for n in names}
    users = {s: sorted(n for n in names if contains(parts[n], words_of(s))) for s in STEMS}
    used = [s for s in STEMS if users[s]]
    missing = [s for s in used if s not in words]
    for s in missing:
        example = users[s][0]
        print(f"`{s}` (in {example}) has no row in docs/glossary.md")
    unchecked = sorted(w for w in glossary_words(os.path.join(root, "docs", "glossary.md"), True) if w not in STEMS)
    for w in unchecked:
        print(f"`{w}` has a row in docs/glossary.md but is not a stem of glossary_stems.py")
    print(f"{len(used)} of {len(STEMS)} stems in use, {len(missing)} without a row")
    return 1 if missing or unchecked else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
