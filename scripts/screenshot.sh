#!/usr/bin/env bash
# Builds Orbelune, starts it in a real X window under Xvfb and saves a PNG
# screenshot of the main window (docs/screenshot.png unless told otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/screenshot.png}
./scripts/install-deps.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target orbelune grab_screen
mkdir -p "$(dirname "$out")"
./tests/app/run_under_xvfb.sh build/src/app/orbelune build/tests/grab_screen "$out"
