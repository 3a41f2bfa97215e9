#!/usr/bin/env bash
# Builds Orbelune, starts it in a real X window under Xvfb, with no icon
# theme, and saves PNG screenshots of the main window at 1x and 2x scale
# (docs/screenshot.png and docs/screenshot-2x.png unless told otherwise), and
# one of the bank editor for the manual (docs/bank-editor.png), and one of
# the sounds like a program of it (docs/sounds-like.png), and one of
# variations made of one of its programs (docs/variations.png).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/screenshot.png}
out2x=${2:-docs/screenshot-2x.png}
./scripts/install-deps.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target orbelune grab_screen
mkdir -p "$(dirname "$out")"
./tests/app/run_under_xvfb.sh build/src/app/orbelune build/tests/grab_screen "$out"
ORBELUNE_SCREEN_SCALE=2 ./tests/app/run_under_xvfb.sh build/src/app/orbelune build/tests/grab_screen "$out2x"
cmake --build build --target demo_bank
./tests/app/picture_bank_editor.sh build/src/app/orbelune build/tests/grab_screen build/tests/demo_bank docs/bank-editor.png
build/tests/demo_bank build/tests/demo.syx
cmake --build build --target picture_sounds_like
QT_QPA_PLATFORM=offscreen build/tests/picture_sounds_like build/tests/demo.syx docs/sounds-like.png
cmake --build build --target picture_variations
QT_QPA_PLATFORM=offscreen build/tests/picture_variations build/tests/demo.syx docs/variations.png
