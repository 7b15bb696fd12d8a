#!/usr/bin/env bash
# Builds Korvane with AddressSanitizer and UndefinedBehaviorSanitizer (benchmarks are compiled,
# not run) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --tests
build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build" && ctest --output-on-failure -j "$(nproc)"
cd - >/dev/null
# Every fuzz harness over its corpus for a short while: a regression in a reader shows here.
./scripts/fuzz.sh 20
