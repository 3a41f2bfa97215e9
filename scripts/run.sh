#!/usr/bin/env bash
# Builds Orbelune and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target orbelune-cli

exec ./build/src/cli/orbelune-cli "$@"
