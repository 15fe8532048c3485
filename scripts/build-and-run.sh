#!/usr/bin/env bash
# Installs the dependencies, builds everything and starts the program on the
# bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_BENCH=ON
cmake --build build
exec build/mainwindow/Zorvela "$PWD/samples/world_countries.csv"
