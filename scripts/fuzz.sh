#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one over its corpus for a while.
#   scripts/fuzz.sh            about 20 s a harness (what ./test.sh runs)
#   scripts/fuzz.sh 600        ten minutes a harness
#   scripts/fuzz.sh 60 fuzz_rule_file   one harness only
# Inputs the fuzzer finds go to build/fuzz/corpus/<harness> (the corpora in fuzz/corpus stay
# as committed); a crashing input is saved in build/fuzz/artifacts and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
only="${2:-}"
build=build/fuzz
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed; skipping the fuzz run" >&2
  exit 0
fi
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON \
  -DKORVANE_GUI=OFF -DKORVANE_TESTS=OFF >/dev/null
# The report harnesses take the shipped templates of Report/ as further seeds.
targets=(--target korvane_report_templates)
for src in fuzz/*.cpp; do targets+=(--target "$(basename "$src" .cpp)"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}" >/dev/null
mkdir -p "$build/artifacts"
# A smaller quarantine: the readers allocate whole tables per input, and recycling a large
# quarantine dominated the run time.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16:detect_leaks=0"
status=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  [ -n "$only" ] && [ "$name" != "$only" ] && continue
  mkdir -p "$build/corpus/$name"
  log="$build/$name.log"
  seeds=("$corpus")
  case "$name" in fuzz_report_*) seeds+=("$build/bin/Report") ;; esac
  if "$build/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 \
      "$build/corpus/$name" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "$name: ${runs:-?} runs in ${seconds} s, no finding"
  else
    echo "$name: FAILED (see $log)" >&2
    tail -n 30 "$log" >&2
    status=1
  fi
done
exit $status
