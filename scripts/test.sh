#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and the optimised build (what
# scripts/play.sh and the benchmarks use), fuzzes each fuzz target briefly, then runs every test on
# the sanitizer build, and last the browser build's test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
# The optimised game and benchmarks must compile too (its own folder, without the tests).
cmake --preset release -B build/release-check -DSKYLEAP_BUILD_TESTS=OFF >/dev/null
cmake --build build/release-check -j "$(nproc)"
# Every fuzz target 20 s over its kept inputs and on from them (its own clang build).
bash scripts/fuzz.sh 20
# Window tests need a display: give them a virtual one when there is none.
status=0
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset debug -j "$(nproc)" "$@" || status=$?
else
  ctest --preset debug -j "$(nproc)" "$@" || status=$?
fi
# The browser build played in headless Chromium; it says SKIPPED where emscripten or Chromium
# is not installed (scripts/web.sh installs them).
python3 web/browser_test.py || status=$?
exit "$status"
