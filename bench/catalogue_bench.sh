#!/usr/bin/env bash
# Measures the project catalogue against its goals: indexing PROJECTS generated projects of
# MEMBERS members each (members per second, whole command), a second run with nothing changed,
# and searches (below grade in one year, a name part) on SQLite and on a throw-away PostgreSQL
# server.
#   bench/catalogue_bench.sh [CLI] [PROJECTS] [MEMBERS]
# CLI defaults to build/release/bin/korvane-cli (configure with -DCMAKE_BUILD_TYPE=Release).
# KORVANE_BENCH_PROJECTS=DIR keeps the generated projects in DIR and uses them again when DIR
# already holds them (the default size writes about 4 GB and takes minutes to generate);
# without it they are generated in a temporary folder and deleted at the end.
# Needs python3, and postgresql for the server figures. Not run by the tests.
#
# On a shared machine wall time depends on what else runs: every figure comes with the CPU
# time (user + system) and the load average when it was taken; the server's CPU time is counted
# apart from the command's.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
cli=$(realpath "${1:-build/release/bin/korvane-cli}")
projects=${2:-10000}
members=${3:-100}
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-catalogue-bench-XXXXXX")
chmod 0777 "$work"
server_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort | tail -n 1 || true)
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(runuser -u nobody --)
cleanup() {
  if [ -n "$server_bin" ] && [ -f "$work/pg/postmaster.pid" ]; then
    "${as_user[@]}" "$server_bin/pg_ctl" -D "$work/pg" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

folder=${KORVANE_BENCH_PROJECTS:-$work/projects}
total=$((projects * members))
if [ "$(find "$folder" -name '*.KVRA' 2>/dev/null | wc -l)" -ne "$projects" ]; then
  echo "generating $projects projects of $members members in $folder"
  rm -rf "$folder"
  mkdir -p "$work/seeds" "$folder"
  for s in $(seq 1 50); do
    "$cli" demo "$work/seeds/s$s.KVRA" --members "$members" --seed "$s" >/dev/null
  done
  python3 "$here/catalogue_projects.py" "$work/seeds" "$folder" "$projects"
else
  echo "using the $projects projects in $folder"
fi

uptime_now() { cut -d' ' -f1 /proc/uptime; }
load_now() { cut -d' ' -f1-3 /proc/loadavg; }

# CPU seconds of the server so far: the postmaster, its live children and those it reaped.
server_cpu() {
  [ -f "$work/pg/postmaster.pid" ] || { echo 0; return; }
  local pm ticks sum=0 f
  pm=$(head -n 1 "$work/pg/postmaster.pid")
  ticks=$(getconf CLK_TCK)
  read -r -a f <"/proc/$pm/stat"
  sum=$((f[13] + f[14] + f[15] + f[16]))
  for c in $(pgrep -P "$pm"); do
    if read -r -a f <"/proc/$c/stat" 2>/dev/null; then sum=$((sum + f[13] + f[14])); fi
  done
  awk "BEGIN { printf \"%.2f\", $sum / $ticks }"
}

# Sets wall (from the monotonic uptime clock), cpu (the command's user + system), server (the
# server's CPU during the command) and load (1-minute load average before it).
timed() {  # output file, command...
  local out=$1 s0 s1 c0 c1 user sys; shift
  load=$(load_now)
  c0=$(server_cpu)
  s0=$(uptime_now)
  /usr/bin/time -f "%U %S" -o "$work/time" "$@" >"$out"
  s1=$(uptime_now)
  c1=$(server_cpu)
  read -r user sys <"$work/time"
  wall=$(awk "BEGIN { printf \"%.2f\", $s1 - $s0 }")
  cpu=$(awk "BEGIN { printf \"%.2f\", $user + $sys }")
  server=$(awk "BEGIN { printf \"%.2f\", $c1 - $c0 }")
}

run_index() {  # db, label
  timed "$work/index.out" "$cli" index "$folder" --db "$1"
  awk "BEGIN { printf \"%s: %.1f s wall (%.0f members/s), %.1f s CPU, server %.1f s CPU, load %s\\n\",
               \"$2\", $wall, $total / $wall, $cpu, $server, \"$load\" }" >&2
  echo "$wall $cpu"
}

time_search() {  # db, label, args...
  local db=$1 label=$2 best=999 line; shift 2
  for attempt in 1 2 3; do
    timed "$work/rows" "$cli" search --db "$db" --json "$@"
    line="$wall s wall, $cpu s CPU, server $server s CPU, load $load"
    if awk "BEGIN { exit !($wall < $best) }"; then best=$wall; kept=$line; fi
  done
  echo "$label: $(grep -o '"file"' "$work/rows" | wc -l) rows; best of 3: $kept (whole command, JSON out)"
}

report_engine() {  # db, engine name
  local db=$1 name=$2 first second
  first=$(run_index "$db" "$name first index")
  second=$(run_index "$db" "$name second index, nothing changed")
  awk "BEGIN { split(\"$first\", a, \" \"); split(\"$second\", b, \" \");
               printf \"%s second run / first run: %.1f %% wall, %.1f %% CPU\\n\", \"$name\", 100 * b[1] / a[1], 100 * b[2] / (a[2] > 0 ? a[2] : 0.001) }"
  time_search "$db" "$name below grade in 2024" --below-grade --from 2024-01-01 --to 2024-12-31
  time_search "$db" "$name name part 'KZ5(C-12)'" --name 'KZ5(C-12)'
  time_search "$db" "$name name part '层KZ5', first 100" --name 层KZ5 --limit 100
  timed /dev/null "$cli" stats --db "$db" --year 2024 --by month
  echo "$name stats --year 2024 --by month: $wall s wall, $cpu s CPU, server $server s CPU, load $load"
}

echo "== SQLite ($total members)"
report_engine "$work/catalogue.sqlite" SQLite
ls -l "$work/catalogue.sqlite" | awk '{print "SQLite file: " $5 " bytes"}'

if [ -n "$server_bin" ]; then
  echo "== PostgreSQL ($server_bin)"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "${as_user[@]}" "$server_bin/initdb" -D "$work/pg" -U korvane -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  "${as_user[@]}" "$server_bin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $work" start >/dev/null
  report_engine "postgresql://korvane@127.0.0.1:$port/postgres" PostgreSQL
else
  echo "== PostgreSQL: not installed, skipped"
fi
