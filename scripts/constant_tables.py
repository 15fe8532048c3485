#!/usr/bin/env python3
"""Finds constant tables of the product sources that repeat another table.

    python3 scripts/constant_tables.py [source root]

A table is an array (`T name[...]`, `std::array<...> name`) declared const,
constexpr or static with a braced initialiser.  Its values are the leaves of
the initialiser in order, nested braces flattened: a string literal, or an
arithmetic expression of number literals taken at its value (`129 + 30.0 /
60` is 129.5); any other leaf (a name, a call) ends a run.  Two tables, in
one file or in two, repeat each other when they share a run of at least
MIN_RUN values with at least MIN_DISTINCT different ones: one of them is a
copy that can drift from the other.  The table belongs once, in the library
that owns what it means; the other places read it there.

Tests and benchmarks are not read: a test may well write out the values it
expects.  The script prints one line per pair, "a.cpp:12 ~ b.h:40 (n values:
...)", and exits with status 1 when there is any.
"""
import ast
import os
import re
import sys

from source_tree import sources, strip_comments

MIN_RUN = 6
MIN_DISTINCT = 3

DECLARATION = re.compile(
    r"\b(?:const|constexpr|static)\b[^;{}()=]*?"
    r"(?:\b(\w+)\s*(?:\[[^\]]*\])+|std::array<[^;{}]*?>\s*(\w+))\s*=?\s*\{")
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')
NUMBER = re.compile(r"(?<![\w.])(\d+\.?\d*(?:[eE][-+]?\d+)?|\.\d+(?:[eE][-+]?\d+)?)[fFuUlL]*(?![\w.])")
ARITHMETIC = re.compile(r"[\d.eE+\-*/() ]+")
# Pairs of tables that share a run by their meaning, not as a copy:
# (file, table, file, table) and why.
KEPT = {
    ("geominput/digitiser.cpp", "Ring_DX", "geominput/digitiser.cpp", "Ring_DY"):
        "the x and the y steps of one ring of neighbours, a quarter turn apart",
}


def arithmetic(node):
    """The value of an expression of numbers, + - * / and brackets."""
    if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)):
        return node.value
    if isinstance(node, ast.UnaryOp) and isinstance(node.op, (ast.UAdd, ast.USub)):
        v = arithmetic(node.operand)
        return -v if isinstance(node.op, ast.USub) else v
    if isinstance(node, ast.BinOp) and isinstance(node.op, (ast.Add, ast.Sub, ast.Mult, ast.Div)):
        a, b = arithmetic(node.left), arithmetic(node.right)
        return {ast.Add: a + b, ast.Sub: a - b, ast.Mult: a * b}.get(type(node.op)) if not isinstance(
            node.op, ast.Div) else a / b
    raise ValueError("not arithmetic")


def leaf_value(leaf):
    """The value of an initialiser leaf, or None when it is no constant."""
    leaf = leaf.strip()
    if not leaf:
        return None
    strings = STRING.findall(leaf)
    if strings and STRING.sub("", leaf).strip() == "":
        return "".join(strings)
    plain = NUMBER.sub(lambda m: m.group(1), leaf)
    if ARITHMETIC.fullmatch(plain) and re.search(r"\d", plain):
        try:
            value = arithmetic(ast.parse(plain, mode="eval").body)
        except (SyntaxError, ValueError, ZeroDivisionError):
            return None
        return round(float(value), 9)
    return None


def initialiser_leaves(text, start):
    """The leaves of the braced initialiser whose "{" ends just before start."""
    depth, leaf, leaves, i = 1, [], [], start
    while i < len(text) and depth:
        c = text[i]
        if c == '"':
            m = STRING.match(text, i)
            if m:
                leaf.append(m.group(0))
                i = m.end()
                continue
        if c in "{}," :
            leaves.append("".join(leaf))
            leaf = []
            depth += {"{": 1, "}": -1, ",": 0}[c]
        else:
            leaf.append(c)
        i += 1
    return [leaf_value(x) for x in leaves if x.strip()]


def tables(root):
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = strip_comments(f.read())
        for m in DECLARATION.finditer(text):
            values = initialiser_leaves(text, m.end())
            if sum(v is not None for v in values) >= MIN_RUN:
                line = text.count("\n", 0, m.start()) + 1
                yield os.path.relpath(path, root).replace(os.sep, "/"), line, m.group(1) or m.group(2), values


def shared_run(a, b):
    """The longest run of values a and b share with MIN_DISTINCT different values."""
    best = []
    previous = [0] * (len(b) + 1)
    for i in range(1, len(a) + 1):
        current = [0] * (len(b) + 1)
        for j in range(1, len(b) + 1):
            if a[i - 1] is not None and a[i - 1] == b[j - 1]:
                current[j] = previous[j - 1] + 1
                n = current[j]
                if n > len(best) and len(set(a[i - n:i])) >= MIN_DISTINCT:
                    best = a[i - n:i]
        previous = current
    return best


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = list(tables(root))
    faults = 0
    for k, (path_a, line_a, name_a, a) in enumerate(found):
        for path_b, line_b, name_b, b in found[k + 1:]:
            if (path_a, name_a, path_b, name_b) in KEPT or (path_b, name_b, path_a, name_a) in KEPT:
                continue
            run = shared_run(a, b)
            if len(run) >= MIN_RUN:
                faults += 1
                shown = ", ".join(str(v) for v in run[:8]) + (", ..." if len(run) > 8 else "")
                print(f"{path_a}:{line_a} ~ {path_b}:{line_b} ({len(run)} values: {shown})", file=sys.stderr)
    print(f"{len(found)} tables read, {faults} repeated")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
