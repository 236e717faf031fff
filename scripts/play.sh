#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it. Extra arguments go to the game.
# `-j N` (or JOBS=N) sets how many build jobs run at once; the default is one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
if [[ "${1:-}" == "-j" ]]; then
  jobs="${2:-}"
  shift 2 || shift
fi
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "play.sh: -j and JOBS take a whole number of build jobs, not '$jobs'" >&2
  exit 2
fi
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target skyleap
exec ./build/release/apps/skyleap/skyleap "$@"
