#!/usr/bin/env python3
"""Checks that the programs load the libraries of their modules only when
they use them: Qt Network (the network module), libEMF and Qt Svg (the
metafile module), Qt PrintSupport (the printer module).

    python3 scripts/modules_on_demand.py [--absent <library>]... --needed <program>...
                                          [--started <program> <data file>]

--absent: a library's name, or the start of it (libQt6Network when none is
given).  --needed: none of the programs names an absent library among the
libraries it needs (readelf -d), while each does name libQt6Core (so that an
empty or failed reading does not pass).  --started: the program, started on
the data file under the offscreen platform with LD_DEBUG=files (settings in
a temporary folder), loads libQt6Core but no absent library.  Exits with
status 1 on a finding.
"""
import os
import re
import subprocess
import sys
import tempfile

CORE = "libQt6Core"


def needed(program):
    out = subprocess.run(["readelf", "-d", program], check=True, capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def loaded_at_start(program, data_file):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
                   XDG_CACHE_HOME=home + "/cache", QT_QPA_PLATFORM="offscreen", LD_DEBUG="files",
                   LD_DEBUG_OUTPUT=home + "/ld")
        subprocess.run([program, data_file], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)
        text = ""
        for name in os.listdir(home):
            if name.startswith("ld."):
                with open(os.path.join(home, name), errors="replace") as f:
                    text += f.read()
    return re.findall(r"file=(\S+)\s+\[\d+\];\s+(?:needed|dynamically loaded)", text)


def main(args):
    findings = []
    programs, started, absent = [], None, []
    while args:
        a = args.pop(0)
        if a == "--needed":
            continue
        if a == "--absent":
            absent.append(args.pop(0))
            continue
        if a == "--started":
            started = (args.pop(0), args.pop(0))
            continue
        programs.append(a)
    absent = absent or ["libQt6Network"]
    for program in programs:
        libs = needed(program)
        if not any(lib.startswith(CORE) for lib in libs):
            findings.append(f"{program}: no {CORE} among its needed libraries {libs}: not read")
        for lib in libs:
            if any(lib.startswith(a) for a in absent):
                findings.append(f"{program} needs {lib}")
    if started:
        files = loaded_at_start(*started)
        if not any(os.path.basename(f).startswith(CORE) for f in files):
            findings.append(f"{started[0]}: {CORE} not seen loading: the loader's report was not read")
        for f in files:
            if any(os.path.basename(f).startswith(a) for a in absent):
                findings.append(f"{started[0]} loads {f} at its start")
    for f in findings:
        print(f)
    if not findings:
        print("none of", " ".join(absent), "at start:", " ".join(programs + ([started[0]] if started else [])))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
