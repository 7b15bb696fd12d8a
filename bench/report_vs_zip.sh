#!/usr/bin/env bash
# `korvane-cli report` of a demonstration project against `zip -1 -r` of the report's own
# unpacked content: the compressing any writer of that file must do. Whole process against
# whole process, in turn A B A B ... after one warm-up of each; prints the median CPU seconds
# (user + sys) of each, the median of the pair-by-pair CPU ratios A/B and the median peak
# memory (maximum resident set, as /usr/bin/time reports it) of each.
#
# usage: bench/report_vs_zip.sh [KORVANE_CLI] [PAIRS] [MEMBERS] [FORMAT]
#   KORVANE_CLI  default build/release/bin/korvane-cli (a release build: see README)
#   PAIRS        default 7 (at least 7)
#   MEMBERS      default 5000 (the demonstration project takes up to 20000)
#   FORMAT       default 2; 25 for the spreadsheet (members of more than ten areas left out)
# The files are made in a new folder under $BENCH_DIR (default $TMPDIR or /tmp).
set -euo pipefail

cli=${1:-build/release/bin/korvane-cli}
pairs=${2:-7}
members=${3:-5000}
format=${4:-2}
for tool in /usr/bin/time zip unzip; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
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

# The members the format takes: the spreadsheet blocks hold ten areas at most.
chosen=()
if [[ $format != 2 ]]; then
  list=$("$cli" evaluate "$work/P.KVRA" --csv | awk -F, 'NR > 1 && $4 <= 10 && !seen[$1]++ { printf "%s%s", (n++ ? "," : ""), $1 }')
  [[ -n $list ]] && chosen=(--members "$list")
fi
ext=docx
[[ $format == 25 || $format == 27 || $format == 33 || $format == 34 ]] && ext=xlsx

report=("$cli" report "$work/P.KVRA" --format "$format" -o "$work/R.$ext" "${chosen[@]}")
"${report[@]}" >/dev/null
mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "../R.$ext")
unpacked=$(du -sb "$work/unpacked" | cut -f1)
zipped() { (cd "$work/unpacked" && rm -f ../Z.zip && exec zip -q -1 -r ../Z.zip .); }

# Prints "user sys maxrss_kb" for one run; its output is discarded.
measured() {
  /usr/bin/time -f '%U %S %M' -o "$work/t" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  cat "$work/t"
}
measured "${report[@]}" >/dev/null
measured bash -c "cd '$work/unpacked' && rm -f ../Z.zip && exec zip -q -1 -r ../Z.zip ." >/dev/null

results=()
for ((i = 0; i < pairs; ++i)); do
  results+=("$(measured "${report[@]}") $(measured bash -c "cd '$work/unpacked' && rm -f ../Z.zip && exec zip -q -1 -r ../Z.zip .")")
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { printf '%s\n' "${results[@]}" | awk "{ print $1 }" | median; }

echo "project: $members members; format $format: $(stat -c %s "$work/R.$ext") bytes, $unpacked bytes unpacked; $pairs pairs (A B A B ...) after one warm-up each"
echo "A = korvane-cli report P.KVRA --format $format"
echo "B = zip -1 -r of the report's unpacked content"
printf 'median cpu s (user+sys):  A %s  B %s\n' "$(column '$1 + $2')" "$(column '$4 + $5')"
printf 'median A/B cpu ratio (pair by pair): %s\n' "$(column '($4 + $5 > 0) ? ($1 + $2) / ($4 + $5) : "inf"')"
printf 'median peak memory MB:    A %s  B %s\n' "$(column '$3 / 1024')" "$(column '$6 / 1024')"
