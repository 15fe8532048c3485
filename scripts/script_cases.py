"""Runs a checking script on small source trees made for each case (the fault tests of the scripts)."""
import os
import subprocess
import sys
import tempfile


def run_cases(script, cases, stream="stderr"):
    """cases: (what, {file: text}, expected status, text expected in the script's <stream>).

    Prints a line per case and returns the exit status for the test (1 when a case failed).
    """
    failed = 0
    for what, tree, status, message in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in tree.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            run = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
            output = getattr(run, stream)
            if run.returncode != status or message not in output:
                failed += 1
                print(f"FAIL {what}: status {run.returncode}, {stream} {output!r}")
            else:
                print(f"ok   {what}")
    return 1 if failed else 0
