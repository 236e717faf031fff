#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target skyleap
exec ./build/release/apps/skyleap/skyleap "$@"
