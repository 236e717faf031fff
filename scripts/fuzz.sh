#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), one after the other: first
# over its kept inputs in fuzz/corpus/<target> (seeds, and every input that once crashed it), then
# fuzzing on from them. Exits non-zero when a target fails; the input that did it is left in
# build/fuzz/crashes/<target>/ — fix the fault and keep the input in fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS]  (a whole number of seconds per target, at least 1)" >&2
  exit 2
fi
targets=(CsvReaderFuzz RecordReaderFuzz IsoDateFuzz VersionCompareFuzz ConsoleLineFuzz
         ServerRequestFuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

# Shared test data, where it is beside the repository, seeds the readers too (read in place).
declare -A shared=(
  [CsvReaderFuzz]=../shared/testdata/csv-spectrum/csvs
  [RecordReaderFuzz]=../shared/testdata/json-test-suite/test_parsing
  [ServerRequestFuzz]=../shared/testdata/json-test-suite/test_parsing
)

failed=0
for target in "${targets[@]}"; do
  seeds=("fuzz/corpus/$target")
  if [ -n "${shared[$target]:-}" ] && [ -d "${shared[$target]}" ]; then
    seeds+=("${shared[$target]}")
  fi
  work="build/fuzz/work/$target"
  crashes="build/fuzz/crashes/$target"
  log="build/fuzz/$target.log"
  mkdir -p "$work" "$crashes"
  # New inputs go to the first folder, so the kept corpus is only read.
  if "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" -print_final_stats=1 "$work" "${seeds[@]}" \
      >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $target ok (${runs:-?} runs in ${seconds} s)"
  else
    echo "fuzz: $target FAILED; input kept in $crashes/, log in $log:" >&2
    tail -n 40 "$log" >&2
    failed=1
  fi
done
exit "$failed"
