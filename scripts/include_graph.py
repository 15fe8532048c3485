#!/usr/bin/env python3
"""Prints the include graph between the source folders and checks its layers.

Each source folder belongs to one layer of LAYERS (a file belongs to the
longest folder of the table its path starts with).  A folder may include the
headers of its own layer or of a lower one; an include of a higher layer is an
upward arrow.  Tests and benchmarks of a folder form a node of their own on top
of everything, with tests/ (what the tests of several folders share): they
may include any folder, but no library may include them.
The graph between folders must be free of cycles as well, and so must the graph
between the top folders (a folder with all of its parts, such as x/ with x/ui/):
a folder one of whose parts another folder includes while another part includes
that folder straddles the other folder's layer; its parts belong in folders of
their own.
The links of the libraries match their includes: every PUBLIC (or LIBS) link
of a zv_add_library or zv_add_headers target to another such target must be
used, that is, one of the library's own sources or headers (the files of its
folder that it builds and offers) includes a header the linked target offers.
A link nothing includes only widens what the library and everything above it
sees and links.  The other way round, a computing library (a zv_add_library
target outside the ui/ folders) links every library of the tree whose headers
its own files include, PUBLIC or PRIVATE: one that leans on a link inherited
through another loses the headers when that other library drops its link.
Links to targets made otherwise (Qt, GoogleTest, the codec and grid targets
of qpak/ and nwGrid/ui/) are not checked.

    python3 scripts/include_graph.py [source root]

prints one line per arrow, "from -> to (files)", the upward arrows and cycles
it found, and exits with status 1 when there is any.
"""
import os
import re
import sys

# Bottom to top.  One line per layer; the folders of a line are side by side.
LAYERS = [
    ["common"],
    ["styles", "qpak", "nwGrid", "contour", "converters"],
    ["mapdata"],
    ["viewrecords", "mapops"],
    # The elevation readers lie below the drawing engine (the index maps above it).
    ["attrdata", "elevation/readers"],
    ["draw"],
    ["pictures", "accessories", "output", "editor"],
    ["datagrid", "webexport", "elevation/maps", "editordialogs", "editpanel", "importers", "exchange", "geominput"],
    ["mainwindow", "tools"],
    # The windows: each over its folder's library and the common window layer.
    ["nwGrid/ui"],
    ["common/ui"],
    ["qpak/ui", "mapdata/ui", "attrdata/ui", "accessories/ui", "pickers/ui", "converters/ui"],
    # The data tools' windows and the web exports' are opened by the output window.
    ["webexport/ui", "datagrid/ui", "elevation/ui", "editordialogs/ui", "importers/ui", "exchange/ui", "geominput/ui"],
    ["editpanel/ui"],
    ["output/ui", "editorwindow/ui"],
    ["mainwindow/ui"],
    ["mainwindow/app", "converters/app"],
]
TEST_PARTS = {"tests", "bench"}
SKIPPED_DIRS = {"node_modules", "samples", "data", "docs"}
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
LIBRARY_CALL = re.compile(r"\b(zv_add_library|zv_add_headers)\s*\(")
LINK_KEYWORDS = {"PUBLIC", "LIBS", "PRIVATE", "HEADERS"}
# Unused PUBLIC links kept on purpose: (library, link) and why.
UNUSED_LINKS_KEPT = {
}

LEVEL = {folder: level for level, line in enumerate(LAYERS) for folder in line}
TOP = len(LAYERS)


def node_of(path):
    """The graph node of a source path relative to the root, or None."""
    parts = path.split("/")
    if parts[0] == "tests":  # what the tests of several folders share
        return "tests (tests)"
    best = None
    for n in range(len(parts) - 1, 0, -1):
        prefix = "/".join(parts[:n])
        if prefix in LEVEL:
            best = prefix
            break
    if best is None:
        return None
    rest = parts[len(best.split("/")):-1]
    if any(p in TEST_PARTS for p in rest):
        return best + " (tests)"
    return best


def level_of(node):
    return TOP if node.endswith(" (tests)") else LEVEL[node]


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        dirnames[:] = sorted(
            d for d in dirnames
            if not d.startswith(".") and not d.startswith("build") and
            not (rel == "." and d in SKIPPED_DIRS) and d not in ("node_modules",))
        for f in sorted(filenames):
            if SOURCE.search(f):
                yield os.path.normpath(os.path.join(rel, f))


def resolve(root, including, target):
    """The path relative to the root of an included header, or None."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if not beside.startswith("..") and os.path.exists(os.path.join(root, beside)):
        return beside
    if os.path.exists(os.path.join(root, target)):
        return os.path.normpath(target)
    return None


def find_cycles(nodes, arrows):
    """Every cycle as a list of nodes (one per strongly connected part)."""
    index, low, stack, on, cycles = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(arrows.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                cycles.append(sorted(part))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return cycles


def straddles(edges):
    """Every set of top folders that straddle each other's layers, with the arrows that tie them."""
    arrows, ties = {}, {}
    for (a, b) in edges:
        if a.endswith(" (tests)") or b.endswith(" (tests)"):
            continue
        ta, tb = a.split("/")[0], b.split("/")[0]
        if ta != tb:
            arrows.setdefault(ta, set()).add(tb)
            ties.setdefault((ta, tb), []).append(f"{a} -> {b}")
    faults = []
    for part in find_cycles(set(arrows) | {t for targets in arrows.values() for t in targets}, arrows):
        tied = sorted(arrow for (ta, tb), found in ties.items() if ta in part and tb in part for arrow in found)
        faults.append("folders straddle each other's layers: " + ", ".join(part) + " (" + "; ".join(tied) + ")")
    return faults


def cmake_calls(text):
    """The zv_add_library and zv_add_headers calls of a CMakeLists.txt, as (function, [arguments])."""
    text = re.sub(r"#[^\n]*", "", text)
    for m in LIBRARY_CALL.finditer(text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        yield m.group(1), text[m.end():i - 1].split()


def libraries(root):
    """Every zv_add_library and zv_add_headers target: name -> (own files, offered headers, PUBLIC links,
    all links, whether it is a computing library)."""
    found = {}
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and not d.startswith("build") and
                             not (rel == "." and d in SKIPPED_DIRS) and d != "node_modules")
        if "CMakeLists.txt" not in filenames:
            continue
        folder = "" if rel == "." else rel
        with open(os.path.join(dirpath, "CMakeLists.txt"), encoding="utf-8") as f:
            calls = list(cmake_calls(f.read()))
        taken, targets = set(), []
        for function, args in calls:
            if not args:
                continue
            parts, key = {}, "PUBLIC" if function == "zv_add_library" else None
            for arg in args[1:]:
                if arg in LINK_KEYWORDS:
                    key = "PUBLIC" if arg == "LIBS" else arg
                elif key:
                    parts.setdefault(key, []).append(arg)
            links = parts.get("PUBLIC", [])
            every = links + parts.get("PRIVATE", [])
            if function == "zv_add_headers":
                headers = [os.path.normpath(os.path.join(folder, h)) for h in parts.get("HEADERS", [])]
                taken.update(headers)
                targets.append((args[0], headers, headers, links, every, False))
            else:
                computing = "ui" not in folder.split("/")
                targets.append((args[0], None, None, links, every, computing))
        for name, own, offered, links, every, computing in targets:
            if offered is None:
                here = [os.path.normpath(os.path.join(folder, f)) for f in sorted(filenames)]
                offered = [f for f in here if f.endswith(".h") and f not in taken]
                own = offered + [f for f in here if f.endswith(".cpp")]
            found[name] = (own, set(offered), links, set(every), computing)
    return found


def link_faults(root):
    """A fault for every PUBLIC link to a library of the tree whose headers the library never includes,
    and for every library of the tree a computing library includes without linking it."""
    found = libraries(root)
    owner = {}
    for name, (_, offered, _, _, _) in sorted(found.items()):
        for header in offered:
            owner.setdefault(header, name)
    faults = []
    for name, (own, _, links, every, computing) in sorted(found.items()):
        included = {}
        for path in own:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for target in INCLUDE.findall(f.read()):
                    header = resolve(root, path, target)
                    if header is not None:
                        included.setdefault(header, path)
        for link in links:
            if link in found and link != name and not (set(included) & found[link][1]) and \
                    (name, link) not in UNUSED_LINKS_KEPT:
                faults.append(f"unused PUBLIC link: {name} -> {link} (it includes none of the headers of {link})")
        if not computing:
            continue
        missing = {}
        for header, path in sorted(included.items()):
            other = owner.get(header)
            if other is not None and other != name and other not in every:
                missing.setdefault(other, path)
        for other, path in sorted(missing.items()):
            faults.append(f"missing link: {name} -> {other} ({path} includes its headers; link it directly)")
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    files, unplaced = {}, []
    for path in source_files(root):
        if "/" not in path:
            continue
        node = node_of(path)
        if node is None:
            unplaced.append(path)
        else:
            files[path] = node
    edges = {}
    for path, a in files.items():
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            header = resolve(root, path, target)
            if header is None or header not in files:
                continue
            b = files[header]
            if b != a:
                edges.setdefault((a, b), []).append(path)
    arrows = {}
    for (a, b) in edges:
        arrows.setdefault(a, set()).add(b)
    faults = []
    for (a, b), paths in sorted(edges.items()):
        print(f"{a} -> {b} ({len(paths)})")
        if b.endswith(" (tests)") and not a.endswith(" (tests)"):
            faults.append(f"library includes tests: {a} -> {b}: {', '.join(sorted(paths))}")
        elif level_of(b) > level_of(a):
            faults.append(f"upward arrow: {a} -> {b}: {', '.join(sorted(paths))}")
    for cycle in find_cycles(set(files.values()), arrows):
        faults.append("cycle between: " + ", ".join(cycle))
    faults.extend(straddles(edges))
    faults.extend(link_faults(root))
    for path in unplaced:
        faults.append(f"folder without a layer (add it to LAYERS): {path}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
