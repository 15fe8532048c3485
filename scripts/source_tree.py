"""What the checks of the tree share: the product's sources, and their text without comments."""
import os
import re

# Tests and benchmarks are not the product; build folders are skipped by name.
SKIP_DIRS = {".git", "tests", "bench", "node_modules"}


def sources(root):
    """The .cpp and .h files of the product below root, in a stable order."""
    for base, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for f in sorted(files):
            if f.endswith((".cpp", ".h")):
                yield os.path.join(base, f)


def strip_comments(text):
    # Keeps line numbers: comments become blanks of the same lines.
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', lambda m: m.group(0) if m.group(0).startswith('"') else blank(m),
                  text, flags=re.S)
