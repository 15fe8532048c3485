#!/usr/bin/env python3
"""Checks that the programs load Qt plug-ins from Qt's own plug-in folder
only, never from a folder another user could have put one in.

    python3 scripts/qt_plugin_places.py <plug-in> <control program> <program>...

<plug-in>: a Qt plug-in offering the platform "zv-planted" that leaves
<its path>.loaded once loaded (common/ui/tests/planted).  Each program is
copied into a folder of its own and started on that platform (which ends it
at once: no such platform is to be had) with the plug-in planted, by
another user where the check runs as root (setpriv), in one of the places
Qt would look:
  - platforms/ beside a program whose folder others may write (1777),
  - platforms/ beside it, a folder others may write (0777),
  - a folder named by QT_PLUGIN_PATH,
  - the folder named by QT_QPA_PLATFORM_PLUGIN_PATH,
  - a folder named by a qt.conf put beside the program.
The plug-in must not have been loaded nor any folder of those searched
(QT_DEBUG_PLUGINS).  The control program, a bare Qt program, does load it
from beside itself (the check's own check).  Exits with status 1 on a
finding.
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile

OTHER = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
PLANTED = "libzv_planted.so"


def as_other(*command):
    subprocess.run(OTHER + list(command), check=True)


def plant(plugin, folder):
    """The plug-in put into folder/platforms/ by the other user."""
    as_other("mkdir", "-p", os.path.join(folder, "platforms"))
    as_other("cp", plugin, os.path.join(folder, "platforms", PLANTED))


def other_folder(root, name):
    """A folder of the other user's own."""
    path = os.path.join(root, name)
    os.mkdir(path)
    if OTHER:
        os.chown(path, 65534, 65534)
    return path


def case_open_program_folder(root, bin_dir, plugin):
    os.chmod(bin_dir, 0o1777)
    plant(plugin, bin_dir)
    return {}


def case_open_platforms_folder(root, bin_dir, plugin):
    os.mkdir(os.path.join(bin_dir, "platforms"))
    os.chmod(os.path.join(bin_dir, "platforms"), 0o777)
    as_other("cp", plugin, os.path.join(bin_dir, "platforms", PLANTED))
    return {}


def case_plugin_path_variable(root, bin_dir, plugin):
    folder = other_folder(root, "theirs")
    plant(plugin, folder)
    return {"QT_PLUGIN_PATH": folder}


def case_platform_path_variable(root, bin_dir, plugin):
    folder = other_folder(root, "theirs")
    plant(plugin, folder)
    return {"QT_QPA_PLATFORM_PLUGIN_PATH": os.path.join(folder, "platforms")}


def case_qt_conf_beside(root, bin_dir, plugin):
    folder = other_folder(root, "theirs")
    plant(plugin, folder)
    os.chmod(bin_dir, 0o1777)
    as_other("sh", "-c", 'printf "[Paths]\\nPlugins=%s\\n" "$1" > "$2"', "sh", folder, os.path.join(bin_dir, "qt.conf"))
    return {}


CASES = [
    ("platforms/ beside a program in a folder others may write", case_open_program_folder),
    ("platforms/ beside the program, a folder others may write", case_open_platforms_folder),
    ("a folder of QT_PLUGIN_PATH", case_plugin_path_variable),
    ("the folder of QT_QPA_PLATFORM_PLUGIN_PATH", case_platform_path_variable),
    ("a folder named by a qt.conf beside the program", case_qt_conf_beside),
]


def no_core():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def run_case(program, plugin, case):
    """(loaded marks, searched folders of the case's own) of one run."""
    with tempfile.TemporaryDirectory() as root:
        os.chmod(root, 0o755)
        bin_dir = os.path.join(root, "bin")
        os.mkdir(bin_dir)
        os.chmod(bin_dir, 0o755)
        copy = os.path.join(bin_dir, os.path.basename(program))
        shutil.copy2(program, copy)
        home = os.path.join(root, "home")
        os.mkdir(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
                   XDG_CACHE_HOME=home + "/cache", XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="zv-planted",
                   QT_DEBUG_PLUGINS="1")
        for name in ("QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"):
            env.pop(name, None)
        env.update(case(root, bin_dir, plugin))
        run = subprocess.run([copy], env=env, cwd=home, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             errors="replace", timeout=600, preexec_fn=no_core)
        marks = [os.path.join(d, f) for d, _, files in os.walk(root) for f in files if f.endswith(".loaded")]
        searched = [line for line in run.stderr.splitlines()
                    if "checking directory path" in line and root in line]
        return marks, searched, run.stderr


def main(args):
    if len(args) < 3:
        print(__doc__)
        return 2
    plugin, control, programs = args[0], args[1], args[2:]
    findings = []
    marks, _, err = run_case(control, plugin, case_open_program_folder)
    if not marks:
        findings.append("the control program did not load the planted plug-in: the check checks nothing\n" + err)
    for program in programs:
        for name, case in CASES:
            marks, searched, err = run_case(program, plugin, case)
            if marks or searched:
                findings.append("%s, %s: %s" % (os.path.basename(program), name,
                                                "; ".join(["loaded"] * bool(marks) + searched)))
            elif "zv-planted" not in err:
                findings.append("%s, %s: did not start its platform\n%s" % (os.path.basename(program), name, err))
    for f in findings:
        print(f)
    print("%d passed, %d failed" % (len(programs) * len(CASES) + 1 - len(findings), len(findings)))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
