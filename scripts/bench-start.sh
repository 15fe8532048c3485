#!/usr/bin/env bash
# The start-up benchmark, run by hand: Zorvela started, the bundled sample
# loaded and drawn, and ended once its windows and the map are painted
# (zv_start_and_draw), beside a bare Qt Widgets window shown until its first
# paint (zv_bare_window), as whole processes taken in turn, A B A B ..., so
# that a drift of the machine's speed touches both alike.  Prints each
# pair's wall seconds and peak memory, the medians, and the median of the
# pairs' ratios (ours / bare; the goal is 2 at the most).  Fails when a run
# did not do its work (a map not drawn, a window not painted).
#
#     bash scripts/bench-start.sh [build folder] [pairs] [other build folder]
#
# The build folder is one configured with -DZV_BUILD_BENCH=ON (default
# build-bench); 11 pairs after one warm-up pair by default.  Both run on
# the offscreen platform with their settings in a temporary folder.  With
# another build folder (of another version, say), its start runs in the
# same turns, after a bare window of its own (A B C B A B C B ...: a start
# runs faster after a small process than after a large one, so each start
# comes after a bare window), and the median of its times over ours is
# printed too: a change of the start measured against the build before it,
# under the same drift of the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
pairs=${2:-11}
ours=$build/mainwindow/zv_start_and_draw
bare=$build/mainwindow/zv_bare_window
other=${3:+$3/mainwindow/zv_start_and_draw}
sample=$root/samples/world_countries.csv
for p in "$ours" "$bare" ${other:+"$other"}; do
    [[ -x $p ]] || { echo "missing $p: cmake --build ${p%/mainwindow/*} --target zv_start_and_draw zv_bare_window" >&2; exit 2; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

python3 - "$ours" "$bare" "$sample" "$pairs" ${other:+"$other"} <<'PY'
import os, statistics, subprocess, sys, time
ours, bare, sample, pairs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
other = sys.argv[5] if len(sys.argv) > 5 else None

def run(cmd):
    """Wall seconds, peak resident kB and exit status of one whole process."""
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    return time.perf_counter() - t0, usage.ru_maxrss, os.waitstatus_to_exitcode(status)

run([ours, sample]), run([bare])  # the warm-up pair
if other:
    run([other, sample]), run([bare])
rows, others = [], []
for i in range(1, pairs + 1):
    a, b = run([ours, sample]), run([bare])
    rows.append((a, b))
    line = (f"pair {i:2d}  ours {a[0]:.3f} s {a[1] / 1024:.1f} MB (exit {a[2]})  "
            f"bare {b[0]:.3f} s {b[1] / 1024:.1f} MB (exit {b[2]})")
    if other:
        c = run([other, sample])
        run([bare])  # before the next start of ours, as before this one
        others.append(c)
        line += f"  other {c[0]:.3f} s (exit {c[2]})"
    print(line)
ratios = [a[0] / b[0] for a, b in rows]
print(f"median wall: ours {statistics.median(a[0] for a, _ in rows):.3f} s, "
      f"bare window {statistics.median(b[0] for _, b in rows):.3f} s")
print(f"median peak memory: ours {statistics.median(a[1] for a, _ in rows) / 1024:.1f} MB, "
      f"bare window {statistics.median(b[1] for _, b in rows) / 1024:.1f} MB")
print(f"ratio ours / bare: median {statistics.median(ratios):.2f} "
      f"(min {min(ratios):.2f}, max {max(ratios):.2f}; goal <= 2)")
if other:
    print(f"other build: median wall {statistics.median(c[0] for c in others):.3f} s, median of its times "
          f"over ours {statistics.median(c[0] / a[0] for c, (a, _) in zip(others, rows)):.3f}")
failed = sum(1 for a, _ in rows if a[2] != 0) + sum(1 for c in others if c[2] != 0)
unpainted = sum(1 for _, b in rows if b[2] != 0)
if failed or unpainted:
    print(f"{failed} starts did not draw and paint the map, {unpainted} bare windows were not painted")
    sys.exit(1)
PY
