#!/usr/bin/env bash
# `korvane-cli evaluate P.KVRA --write OUT.KVRA` of a demonstration project (5,000 members by
# default) against a copy of the same file with fsync (`dd ... conv=fsync`), whole process
# against whole process, run in turn A B A B ... after one warm-up of each. Prints the median
# wall and CPU seconds of each and the median of the pair-by-pair ratios A/B: on a shared
# machine the ratio within a pair holds better than either time alone.
#
# usage: bench/load_save_vs_copy.sh [KORVANE_CLI] [PAIRS] [MEMBERS]
#   KORVANE_CLI  default build/release/bin/korvane-cli (a release build: see README)
#   PAIRS        default 9 (at least 7)
#   MEMBERS      default 5000
# The files are made in a new folder under $BENCH_DIR (default $TMPDIR or /tmp): put it on the
# disk whose speed is of interest.
set -euo pipefail

cli=${1:-build/release/bin/korvane-cli}
pairs=${2:-9}
members=${3:-5000}
if [[ ! -x $cli ]]; then
  echo "no program at $cli (build it: cmake --build build/release --target korvane-cli)" >&2
  exit 2
fi
if (( pairs < 7 )); then
  echo "at least 7 pairs" >&2
  exit 2
fi

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/korvane-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$cli" demo "$work/P.KVRA" --members "$members" >/dev/null

evaluate=("$cli" evaluate "$work/P.KVRA" --write "$work/OUT.KVRA")
copy=(dd if="$work/P.KVRA" of="$work/X" bs=1M conv=fsync status=none)

# Prints "wall user sys" in seconds for one run of the command; its output is discarded.
TIMEFORMAT='%3R %3U %3S'
timed() {
  local t
  t=$( { time "$@" >/dev/null 2>/dev/null; } 2>&1 ) || { echo "failed: $*" >&2; exit 1; }
  echo "$t"
}

timed "${evaluate[@]}" >/dev/null
timed "${copy[@]}" >/dev/null
cmp -s "$work/P.KVRA" "$work/X" || { echo "the copy differs from the project" >&2; exit 1; }

results=()
for ((i = 0; i < pairs; ++i)); do
  results+=("$(timed "${evaluate[@]}") $(timed "${copy[@]}")")
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { printf '%s\n' "${results[@]}" | awk "{ print $1 }" | median; }

size=$(stat -c %s "$work/P.KVRA")
echo "project: $members members, $size bytes; $pairs pairs (A B A B ...) after one warm-up each"
echo "A = korvane-cli evaluate P.KVRA --write OUT.KVRA"
echo "B = dd if=P.KVRA of=X bs=1M conv=fsync"
printf 'median wall s:  A %s  B %s\n' "$(column '$1')" "$(column '$4')"
printf 'median cpu s:   A %s  B %s\n' "$(column '$2 + $3')" "$(column '$5 + $6')"
printf 'median A/B wall ratio (pair by pair): %s\n' "$(column '($4 > 0) ? $1 / $4 : "inf"')"
printf 'median A/B cpu ratio (pair by pair):  %s\n' \
  "$(column '($5 + $6 > 0) ? ($2 + $3) / ($5 + $6) : "inf"')"
