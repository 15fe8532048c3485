#!/usr/bin/env python3
"""Checks that help_topics.py finds the topics behind each kind of call and fails on a missing section."""
import os
import sys

from script_cases import run_cases

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "help_topics.py")


def page(*topics):
    sections = "".join(f'<section id="topic-{n}"><h2>T{n}</h2><p>{"説明" * 30}</p></section>' for n in topics)
    links = "".join(f'<li><a href="#topic-{n}">T{n}</a></li>' for n in topics)
    return (f'<!DOCTYPE html>\n<html lang="ja" xmlns="http://www.w3.org/1999/xhtml"><head><meta charset="utf-8" />'
            f'<title>t</title></head><body><nav id="topic-0"><h2>目次</h2><ul>{links}</ul></nav>{sections}</body></html>')


LITERAL = {"a/ui/w.cpp": "void f() { Show_Help(this, 12); Show_Help(this, flag ? 14 : 16); }\n"}
FUNCTION = {"a/ui/w.cpp": "void f() { Show_Help(this, Topic_Of(5)); }\n",
            "a/topics.cpp": "int Topic_Of(int i) {\n  switch (i) {\n  case 0: return 20;\n  default: return 22;\n  }\n}\n"}
TABLE = {"a/ui/w.cpp": "constexpr int Help_Topic[2][2] = {{30, 32}, {34, 34}};\n"
                       "void f(int i, bool t) { Show_Help(this, Help_Topic[i][t ? 1 : 0]); }\n"}
RETURNS = {"a/ui/w.cpp": "void f(bool b) { Show_Help(this, Topic_Of(b)); }\n",
           "a/topics.cpp": "int Topic_Of(bool b) {\n  if (b) return 20;\n  return b ? 24 : 22;\n}\n"}
# A page topic picked by index: each button passes its own.
SWITCH = "int Page_Topic(int index, int kind) {\n  switch (index) {\n  case 0: return 60;\n" \
         "  case 1: return kind != 0 ? 62 : 64;\n  case 2: return 66;\n  default: return 0;\n  }\n}\n"
BUTTONS = {"a/topics.cpp": SWITCH,
           "a/ui/p.cpp": "void A() { Show_Help(this, Page_Topic(0)); }\n"
                         "void B() { Show_Help(this, Page_Topic(1, kind_)); }\n"
                         "void C() { Show_Help(this, Page_Topic(2)); }\n"}
PARAMETER = {"a/ui/w.cpp": 'Form::Form(const char* name, int32_t help_topic) { Show_Help(this, help_topic); }\n'
                           'Sub::Sub() : Form("frmSub", 40) {}\n',
             "a/ui/x.cpp": 'void g() { Form f("frmOther", 42); new Form("frmThird", 44); }\n'}

# (what, {file: text}, expected status, text expected on stdout)
CASES = [
    ("literals and choices", {**LITERAL, "data/help/index.html": page(12, 14, 16)}, 0, "3 help topics"),
    ("a topic without its section", {**LITERAL, "data/help/index.html": page(12, 14)}, 1,
     "topic 16 (a/ui/w.cpp:1) has no section topic-16"),
    ("the returns of a function", {**FUNCTION, "data/help/index.html": page(20)}, 1, "topic 22"),
    ("both choices of a returned choice", {**RETURNS, "data/help/index.html": page(20, 22)}, 1, "topic 24"),
    ("each button opens its page's case", {**BUTTONS, "data/help/index.html": page(60, 62, 64, 66)}, 0,
     "4 help topics"),
    ("a page without its button", {**BUTTONS, "a/ui/p.cpp": BUTTONS["a/ui/p.cpp"].replace("C()", "//"),
                                   "data/help/index.html": page(60, 62, 64, 66)}, 1,
     "section topic-66 is opened by no window"),
    ("an index the script cannot read", {"a/topics.cpp": SWITCH,
                                          "a/ui/p.cpp": "void A(int i) { Show_Help(this, Page_Topic(i)); }\n",
                                          "data/help/index.html": page(60, 62, 64, 66)}, 1,
     "cannot tell the topic of a/ui/p.cpp:1: Show_Help(..., Page_Topic(i))"),
    ("a table of topics", {**TABLE, "data/help/index.html": page(30, 32)}, 1, "topic 34"),
    ("a parameter given by the callers", {**PARAMETER, "data/help/index.html": page(40)}, 1, "topic 42"),
    ("a call it cannot follow", {"a/ui/w.cpp": "void f() { Show_Help(this, topics_.back()); }\n",
                                 "data/help/index.html": page()}, 1, "cannot tell the topic"),
    ("tests are not read", {"a/ui/tests/t.cpp": "void f() { Show_Help(this, 50); }\n",
                            "data/help/index.html": page()}, 0, "0 help topics"),
    ("a page that is not well-formed", {**LITERAL, "data/help/index.html": page(12, 14, 16).replace("</nav>", "")},
     1, "not well-formed"),
    ("a link to no section", {**LITERAL, "data/help/index.html":
                              page(12, 14, 16).replace("</ul>", '<li><a href="#topic-99">x</a></li></ul>')},
     1, "link #topic-99 points at no id"),
]

sys.exit(run_cases(SCRIPT, CASES, "stdout"))
