#!/usr/bin/python3
"""The tagged CSV reader beside pandas.read_csv on the same file.

Writes a tagged CSV in Shift_JIS of 200,000 rows x 20 data items (MAP,
MISSING, TITLE and UNIT lines, then one row per object "地点<i>" (i in six
digits) with integers, decimals and about one empty cell in a hundred), times
pandas.read_csv on its table (the TITLE line as header, the other tag lines
skipped) and the Zorvela reader (BM_Read_Tagged_CSV_File of the attribute
benchmarks: the file read as a user's file is, bytes to text to layers and
data items, the map handed over by a move), and prints both times, the memory each adds while reading, and
the ratios.  A speed ratio above 1 means the Zorvela reader is faster.

Usage: tagged_csv_vs_pandas.py [BENCH_PROGRAM]
(default: build/attrdata/attrdata_bench_tagged_text beside this folder's
project root).  Needs python3-pandas.
"""
import json
import os
import random
import subprocess
import sys
import tempfile
import time

ROWS, ITEMS = 200000, 20


def write_csv(path):
    rng = random.Random(7)
    lines = ["MAP,big", "MISSING,ON",
             "TITLE," + ",".join("項目%d" % j for j in range(ITEMS)),
             "UNIT," + ",".join("人" if j % 2 else "%" for j in range(ITEMS))]
    for i in range(ROWS):
        cells = ["地点%06d" % i]
        for j in range(ITEMS):
            r = rng.getrandbits(32)
            if r % 97 == 0:
                cells.append("")
            elif j % 2:
                cells.append(str(r % 100000))
            else:
                cells.append("%d.%d" % (r % 1000, r % 100))
        lines.append(",".join(cells))
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


# The peak resident size of this process image in kB (VmHWM; ru_maxrss
# would carry the parent's peak over the exec).
PANDAS_CHILD = """
import sys, time
import pandas as pd
def peak():
    for line in open("/proc/self/status"):
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
before = peak()
best = None
for _ in range(3):
    t = time.perf_counter()
    df = pd.read_csv(sys.argv[1], skiprows=[0, 1, 3], encoding="cp932")
    best = min(best or 1e9, time.perf_counter() - t)
    assert df.shape == (%d, %d)
    del df
after = peak()
print(best * 1000, (after - before) / 1024)
""" % (ROWS, ITEMS + 1)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "attrdata",
                                                             "attrdata_bench_tagged_text")
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "big.csv")
        write_csv(path)
        out = subprocess.run([sys.executable, "-c", PANDAS_CHILD, path], check=True,
                             capture_output=True, text=True).stdout.split()
        pandas_ms, pandas_mb = float(out[0]), float(out[1])
        env = dict(os.environ, ZV_TAGGED_CSV=path)
        res = subprocess.run([bench, "--benchmark_filter=BM_Read_Tagged_CSV_File",
                              "--benchmark_format=json"], check=True, capture_output=True,
                             text=True, env=env)
        runs = [r for r in json.loads(res.stdout)["benchmarks"] if r.get("run_type") != "aggregate"]
        for run in runs:
            if run.get("error_occurred"):
                sys.exit("benchmark failed: " + run.get("error_message", ""))
        ours_ms = min(float(r["real_time"]) for r in runs)
        ours_mb = max(float(r["peak_extra_mb"]) for r in runs)
        size_mb = os.path.getsize(path) / 1e6
    print("file: %d rows x %d items, %.1f MB (best of 3 reads each)" % (ROWS, ITEMS, size_mb))
    print("pandas.read_csv        %8.0f ms  +%6.0f MB" % (pandas_ms, pandas_mb))
    print("Zorvela tagged reader  %8.0f ms  +%6.0f MB" % (ours_ms, ours_mb))
    print("speed ratio (pandas time / Zorvela time): %.2f" % (pandas_ms / ours_ms))
    print("memory ratio (Zorvela / pandas): %.2f" % (ours_mb / pandas_mb if pandas_mb > 0 else float("nan")))


if __name__ == "__main__":
    main()
