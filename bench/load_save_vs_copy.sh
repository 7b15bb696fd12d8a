#!/usr/bin/env bash
# `korvane-cli evaluate P.KVRA --write OUT.KVRA` against a copy of the same file with fsync
# (`dd ... conv=fsync`), whole process against whole process, run in turn A B A B ... after one
# warm-up of each, for two projects of MEMBERS members (5,000 by default): the demonstration
# project (mostly one standard) and a random project of all standards. Prints for each the
# median wall and CPU seconds of A and B and the median of the pair-by-pair ratios A/B: on a
# shared machine the ratio within a pair holds better than either time alone.
#
# usage: bench/load_save_vs_copy.sh [KORVANE_CLI] [PAIRS] [MEMBERS] [APP_DIR]
#   KORVANE_CLI  default build/release/bin/korvane-cli (a release build: see README)
#   PAIRS        default 9 (at least 7)
#   MEMBERS      default 5000
#   APP_DIR      the application folder whose Info/ holds the rule files (default: the one
#                beside KORVANE_CLI); the project of all standards is measured only when it
#                holds a rule file for every standard, since a member without one is not
#                evaluated
# The files are made in a new folder under $BENCH_DIR (default $TMPDIR or /tmp): put it on the
# disk whose speed is of interest.
set -euo pipefail

cli=${1:-build/release/bin/korvane-cli}
pairs=${2:-9}
members=${3:-5000}
app_dir=${4:-$(dirname "$cli")}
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

# Prints "wall user sys" in seconds for one run of the command; its output is discarded.
TIMEFORMAT='%3R %3U %3S'
timed() {
  local t
  t=$( { time "$@" >/dev/null 2>/dev/null; } 2>&1 ) || { echo "failed: $*" >&2; exit 1; }
  echo "$t"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure LABEL DEMO-OPTIONS...: one project made and timed.
measure() {
  local label=$1
  shift
  "$cli" demo "$work/P.KVRA" --members "$members" --app-dir "$app_dir" "$@" >/dev/null 2>&1
  local evaluate=("$cli" evaluate "$work/P.KVRA" --write "$work/OUT.KVRA" --app-dir "$app_dir")
  local copy=(dd if="$work/P.KVRA" of="$work/X" bs=1M conv=fsync status=none)
  timed "${evaluate[@]}" >/dev/null
  timed "${copy[@]}" >/dev/null
  cmp -s "$work/P.KVRA" "$work/X" || { echo "the copy differs from the project" >&2; exit 1; }
  local results=() i
  for ((i = 0; i < pairs; ++i)); do
    results+=("$(timed "${evaluate[@]}") $(timed "${copy[@]}")")
  done
  column() { printf '%s\n' "${results[@]}" | awk "{ print $1 }" | median; }
  local size
  size=$(stat -c %s "$work/P.KVRA")
  echo "$label: $members members, $size bytes; $pairs pairs (A B A B ...) after one warm-up each"
  printf '  median wall s:  A %s  B %s\n' "$(column '$1')" "$(column '$4')"
  printf '  median cpu s:   A %s  B %s\n' "$(column '$2 + $3')" "$(column '$5 + $6')"
  printf '  median A/B wall ratio (pair by pair): %s\n' "$(column '($4 > 0) ? $1 / $4 : "inf"')"
  printf '  median A/B cpu ratio (pair by pair):  %s\n' \
    "$(column '($5 + $6 > 0) ? ($2 + $3) / ($5 + $6) : "inf"')"
}

echo "A = korvane-cli evaluate P.KVRA --write OUT.KVRA"
echo "B = dd if=P.KVRA of=X bs=1M conv=fsync"
measure "demonstration project"
rules=$(find "$app_dir/Info" -maxdepth 1 -name '*.CALC' 2>/dev/null | wc -l)
if (( rules >= 29 )); then
  measure "random project of all standards" --all-standards
else
  echo "random project of all standards: not measured ($app_dir/Info holds $rules rule files, not one for every standard)"
fi
