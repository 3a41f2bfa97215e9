#!/usr/bin/env bash
# Builds Orbelune and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELUNE_BUILD_TESTS=OFF >/dev/null
cmake --build build --target orbelune orbelune-cli

exec ./build/src/app/orbelune
