#!/usr/bin/env python3
"""Checks that the programs find their shipped files beside themselves and
name no folder of the machine that built them.

    python3 scripts/installed_places.py [--sanitized] <source tree> <build tree> <built file>...

The build is installed (cmake --install) into a temporary prefix, and:
  - no installed file of the programs and libraries (ELF files under bin/
    and lib/) holds the path of the source or the build tree (strings);
  - the built files named, in the build tree, hold neither outside their
    debugging information (which the installed copies are stripped of);
  - the installed Zorvela, started on the offscreen platform (settings in a
    temporary folder) under strace until it has read its tables, its sample
    list and its web site file, took them from <prefix>/share/zorvela/ and
    touched no path of the source or build tree (but the sanitizers'
    suppression files named by their *_OPTIONS).
--sanitized: a sanitizer build's, whose programs name their sources by
design (for their reports): the names are not checked.
Exits with status 1 on a finding.
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

STARTUP_FILES = ["MarkShape.csv", "tile_services.ini", "samples", "web_site.ini"]


def strings(path):
    return subprocess.run(["strings", "-a", path], check=True, capture_output=True, text=True,
                          errors="replace").stdout


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def tree_names(text, trees):
    """The lines of text naming one of the trees."""
    return sorted({line.strip() for line in text.splitlines() if any(t in line for t in trees)})


def without_debugging(path, folder):
    out = os.path.join(folder, os.path.basename(path) + ".nodebug")
    subprocess.run(["objcopy", "--strip-debug", "--remove-section=.gdb_index", path, out], check=True)
    return out


def startup_paths(program, prefix, home):
    """The paths the installed program touched until it had read its
    start-up files (strace), and whether it read them from the prefix."""
    log = os.path.join(home, "strace.log")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_CACHE_HOME=home + "/cache", XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="offscreen")
    for name in ("QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"):
        env.pop(name, None)
    child = subprocess.Popen(["strace", "-f", "-qq", "-s", "4096", "-e", "trace=%file", "-o", log, program],
                             env=env, cwd=home, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    share = os.path.join(prefix, "share", "zorvela")
    wanted = {name: re.compile(re.escape('"' + os.path.join(share, name) + '"')) for name in STARTUP_FILES}
    seen = set()
    text = ""
    # Waits for the reads themselves (however busy the machine), not for a time.
    deadline = time.monotonic() + 600
    while child.poll() is None and seen != set(STARTUP_FILES) and time.monotonic() < deadline:
        time.sleep(0.2)
        with open(log, errors="replace") as f:
            text = f.read()
        seen = {name for name, pattern in wanted.items() if pattern.search(text)}
    if child.poll() is None:
        os.killpg(child.pid, signal.SIGKILL)
    child.wait()
    with open(log, errors="replace") as f:
        text = f.read()
    return text, sorted(set(STARTUP_FILES) - seen)


def suppression_files():
    """The files the sanitizers' options of the environment name."""
    files = []
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        for option in re.split(r"[:\s]", os.environ.get(name, "")):
            if option.startswith("suppressions="):
                files.append(option[len("suppressions="):])
    return files


def main(args):
    args = [a for a in args if a]  # an option the build left out comes as an empty one
    sanitized = bool(args) and args[0] == "--sanitized"
    if sanitized:
        args = args[1:]
    if len(args) < 3:
        print(__doc__)
        return 2
    source, build, built = os.path.realpath(args[0]), os.path.realpath(args[1]), args[2:]
    trees = [source + "/", build + "/", source + '"', build + '"']
    checks, findings = 0, []
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        installed = [os.path.join(d, f) for top in ("bin", "lib") for d, _, files in os.walk(os.path.join(prefix, top))
                     for f in files if not os.path.islink(os.path.join(d, f)) and is_elf(os.path.join(d, f))]
        # The five deliverables: the three programs and the two libraries.
        for name in ("Zorvela", "Tivarel", "Plentor", "libnwGrid.so", "libqpak.so"):
            if not any(os.path.basename(p) == name for p in installed):
                findings.append("no %s installed under %s" % (name, prefix))
        for path in [] if sanitized else installed:
            checks += 1
            named = tree_names(strings(path), [source, build])
            if named:
                findings.append("installed %s names: %s" % (os.path.relpath(path, prefix), "; ".join(named[:5])))
        for path in [] if sanitized else built:
            checks += 1
            named = tree_names(strings(without_debugging(path, work)), [source, build])
            if named:
                findings.append("%s names: %s" % (path, "; ".join(named[:5])))
        home = os.path.join(work, "home")
        os.mkdir(home)
        checks += 1
        text, missing = startup_paths(os.path.join(prefix, "bin", "Zorvela"), prefix, home)
        if missing:
            findings.append("the installed Zorvela did not read from %s/share/zorvela: %s"
                            % (prefix, ", ".join(missing)))
        ignored = suppression_files()
        named = [line for line in tree_names(text, trees) if not any(f in line for f in ignored)]
        if named:
            findings.append("the installed Zorvela touched: %s" % "; ".join(named[:5]))
    for f in findings:
        print(f)
    print("%d passed, %d failed" % (checks - len(findings), len(findings)))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
