#!/usr/bin/env python3
"""Checks that every help topic the program opens has its section in the help page.

    python3 scripts/help_topics.py [source root]        check, print the topics
    python3 scripts/help_topics.py [source root] --list print topic and caller per line

Every call `Show_Help(window, topic)` in the product sources (tests excluded) is
read.  The topic is taken from the integer literals of the argument
(`points_ ? 74 : 80` gives 74 and 80).  An argument that is a call, a table
or a name is followed one step:
  - a call `F(...)`: the numbers that F's definition returns (both choices
    of `return c ? N : M;`); when F picks its topic by `switch` on its first
    parameter, the call must pass that index as a literal and only the
    returns of its `case` (or of `default`) count;
  - a table `T[i][j]`: the numbers of T's initialiser in the same file;
  - a parameter `p` of the enclosing function F: the argument at p's place
    in every call of F in the tree (constructors delegating included).
A call the script cannot follow fails the check, so a new indirection must
be taught here rather than slip by.

The page `data/help/index.html` is read as XML (it is written as polyglot
HTML5): each topic N needs an element with id "topic-N" holding a heading and
some text, every in-page link must point at an existing id, and ids are
unique.  Every topic section must be opened by some call: a section only
the contents reach is a help button missing from its window.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

from source_tree import sources, strip_comments


def split_call(text, start):
    """Arguments of the call whose '(' is at text[start]; returns (args, end)."""
    depth, args, cur, i = 0, [], [], start
    while i < len(text):
        c = text[i]
        if c == '"':
            j = i + 1
            while j < len(text) and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            cur.append(text[i:j + 1])
            i = j + 1
            continue
        if c in "([{":
            depth += 1
            if depth == 1:
                i += 1
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(cur).strip())
                return args, i
        elif c == "," and depth == 1:
            args.append("".join(cur).strip())
            cur = []
            i += 1
            continue
        cur.append(c)
        i += 1
    return args, i


def literals(expr):
    # Integer literals outside strings (a string argument holds no topic).
    expr = re.sub(r'"(?:\\.|[^"\\])*"', "", expr)
    return [int(n) for n in re.findall(r"(?<![\w.])(\d+)(?![\w.])", expr)]


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = {}
        for path in sources(root):
            with open(path, encoding="utf-8") as f:
                self.files[os.path.relpath(path, root)] = strip_comments(f.read())

    def function_bodies(self, name):
        for text in self.files.values():
            for m in re.finditer(r"\b" + re.escape(name) + r"\s*\([^;{)]*\)\s*\{", text):
                depth, i = 0, m.end() - 1
                while i < len(text):
                    if text[i] == "{":
                        depth += 1
                    elif text[i] == "}":
                        depth -= 1
                        if depth == 0:
                            break
                    i += 1
                yield text[m.end():i]

    def function_returns(self, name, args):
        """The topics a call F(args) opens; None when the call's index is not a literal."""
        found = []
        for body in self.function_bodies(name):
            cases = {}
            for m in re.finditer(r"\b(?:case\s+(\d+)|(default))\s*:\s*return\s+([^;]*);", body):
                cases["default" if m.group(2) else int(m.group(1))] = m.group(3)
            if cases:
                index = literals(args[0]) if args and re.fullmatch(r"\s*\d+\s*", args[0]) else []
                if not index:
                    return None
                exprs = [cases.get(index[0], cases.get("default", ""))]
            else:
                exprs = re.findall(r"\breturn\s+([^;]*);", body)
            for e in exprs:
                found += literals(e.split("?", 1)[1] if "?" in e else e)
        return found

    def table_values(self, text, name):
        m = re.search(r"\b" + re.escape(name) + r"\s*(?:\[[^\]]*\])+\s*=\s*\{", text)
        if not m:
            return []
        args, _ = split_call(text, m.end() - 1)
        return literals(",".join(args))

    def enclosing_parameter(self, text, pos, ident):
        """(function name, parameter index) of the function around pos taking ident."""
        best = None
        pattern = r"([A-Za-z_]\w*)\s*\(([^;{}()]*\b" + re.escape(ident) + r"\b[^;{}()]*)\)"
        for m in re.finditer(pattern, text[:pos]):
            params = [p.strip() for p in m.group(2).split(",")]
            for k, p in enumerate(params):
                if re.search(r"\b" + re.escape(ident) + r"\s*$", p) and len(p.split()) >= 2:
                    best = (m.group(1), k)
        return best

    def call_arguments(self, name, index):
        values, where = [], []
        for path, text in self.files.items():
            # Name(...) (a call, a delegating constructor, new Name(...)) and Name variable(...).
            for m in re.finditer(r"\b" + re.escape(name) + r"(?:\s+[A-Za-z_]\w*)?\s*\(", text):
                before = text[max(0, m.start() - 2):m.start()]
                if before.endswith("::") or before.endswith("~"):
                    continue  # a definition: Class::Class(...) or a destructor
                args, _ = split_call(text, m.end() - 1)
                if len(args) <= index:
                    continue
                arg = args[index]
                if re.match(r"^(const\s+)?[\w:<>]+[\s*&]+\w+$", arg):
                    continue  # a declaration's parameter
                nums = literals(arg)
                if nums:
                    values += nums
                    where.append(f"{path}:{line_of(text, m.start())}")
        return values, where


def topics(root):
    tree = Tree(root)
    found, unresolved = {}, []
    for path, text in tree.files.items():
        for m in re.finditer(r"\bShow_Help\s*\(", text):
            before = text[max(0, m.start() - 5):m.start()]
            args, _ = split_call(text, m.end() - 1)
            if len(args) != 2 or before.endswith("void "):
                continue  # the declaration and the definition
            where = f"{path}:{line_of(text, m.start())}"
            arg = args[1]
            call = re.match(r"^([A-Za-z_]\w*)\s*\(", arg)
            table = re.match(r"^([A-Za-z_]\w*)\s*\[", arg)
            ident = re.match(r"^([A-Za-z_]\w*)$", arg)
            nums = []
            if call:
                call_args, _ = split_call(arg, call.end() - 1)
                nums = tree.function_returns(call.group(1), call_args) or []
            elif table:
                nums = tree.table_values(text, table.group(1))
            elif ident:
                owner = tree.enclosing_parameter(text, m.start(), ident.group(1))
                if owner:
                    nums, _ = tree.call_arguments(*owner)
            else:
                nums = literals(arg)
            if not nums:
                unresolved.append(f"{where}: Show_Help(..., {arg})")
            for n in nums:
                found.setdefault(n, []).append(where)
    return found, unresolved


def page_sections(page):
    ns = "{http://www.w3.org/1999/xhtml}"
    tree = ET.parse(page)
    ids, links, sections = {}, [], {}
    for el in tree.iter():
        tag = el.tag.replace(ns, "")
        if "id" in el.attrib:
            ids[el.attrib["id"]] = ids.get(el.attrib["id"], 0) + 1
            heading = next((c for c in el.iter() if c.tag.replace(ns, "") in ("h1", "h2")), None)
            text = "".join(el.itertext()).strip()
            sections[el.attrib["id"]] = (heading is not None, len(text))
        if tag == "a" and el.attrib.get("href", "").startswith("#"):
            links.append(el.attrib["href"][1:])
    return ids, links, sections


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    found, unresolved = topics(root)
    if "--list" in argv:
        for n in sorted(found):
            print(n, " ".join(sorted(set(found[n]))))
        return 0
    faults = [f"cannot tell the topic of {u}" for u in unresolved]
    page = os.path.join(root, "data", "help", "index.html")
    try:
        ids, links, sections = page_sections(page)
    except ET.ParseError as e:
        print(f"{page}: not well-formed: {e}")
        return 1
    for n in sorted(found):
        anchor = f"topic-{n}"
        if anchor not in sections:
            faults.append(f"topic {n} ({', '.join(sorted(set(found[n])))}) has no section {anchor} in the help page")
        elif not sections[anchor][0] or sections[anchor][1] < 40:
            faults.append(f"section {anchor} has no heading or hardly any text")
    faults += [f"id {i} is given {k} times" for i, k in ids.items() if k > 1]
    faults += [f"link #{l} points at no id" for l in links if l not in ids]
    faults += [f"section {i} is not in the contents" for i in sections if i.startswith("topic-") and i not in links
               and i != "topic-0"]
    faults += [f"section {i} is opened by no window" for i in sections
               if re.fullmatch(r"topic-\d+", i) and i != "topic-0" and int(i[6:]) not in found]
    for f in faults:
        print(f)
    print(f"{len(found)} help topics opened by the program, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
