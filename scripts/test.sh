#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and the optimised build (what
# scripts/play.sh and the benchmarks use), fuzzes each fuzz target briefly, then runs every test on
# the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
# The optimised game and benchmarks must compile too (its own folder, without the tests).
cmake --preset release -B build/release-check -DSKYLEAP_BUILD_TESTS=OFF >/dev/null
cmake --build build/release-check -j "$(nproc)"
# Every fuzz target a few seconds over its kept inputs and on from them (its own clang build).
bash scripts/fuzz.sh 4
# Window tests need a display: give them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset debug -j "$(nproc)" "$@"
fi
exec ctest --preset debug -j "$(nproc)" "$@"
