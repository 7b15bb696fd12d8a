#!/usr/bin/env bash
# Measures the project catalogue against its goals: indexing PROJECTS generated projects of
# MEMBERS members each on SQLite (members per second, whole command), a second run with
# nothing changed, and two searches on SQLite and on a throw-away PostgreSQL server.
#   bench/catalogue_bench.sh [CLI] [PROJECTS] [MEMBERS]
# CLI defaults to build/release/bin/korvane-cli (configure with -DCMAKE_BUILD_TYPE=Release).
# Needs python3, and postgresql for the server figures. Not run by the tests: it writes about
# 4 GB at the default size and takes minutes.
set -euo pipefail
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


echo "generating $projects projects of $members members in $work/projects"
mkdir -p "$work/seeds" "$work/projects"
seeds=50
for s in $(seq 1 $seeds); do
  "$cli" demo "$work/seeds/s$s.KVRA" --members "$members" --seed "$s" >/dev/null
done
# Copies of the seed projects, each with its own project name and report number (so that
# every file has its own bytes and digest), 100 to a folder.
python3 - "$work" "$projects" "$seeds" <<'PY'
import os, sys
work, projects, seeds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
base = [open(f"{work}/seeds/s{s}.KVRA", "rb").read() for s in range(1, seeds + 1)]
for i in range(projects):
    data = bytearray(base[i % seeds])
    name = f"Project {i:05d}".encode().ljust(110, b"\0")
    report = f"R{i // 2:06d}".encode().ljust(30, b"\0")  # two projects share each number
    data[800:910] = name
    data[1160:1190] = report
    folder = f"{work}/projects/{i // 100:03d}"
    os.makedirs(folder, exist_ok=True)
    open(f"{folder}/p{i:05d}.KVRA", "wb").write(data)
PY
total=$((projects * members))
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# Wall seconds and the command's own CPU seconds (user + system; a server's work is not in
# them): on a shared machine the CPU figure is the steadier one.
timed() {  # output file, command...
  local out=$1; shift
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >"$out"
  read -r wall user sys <"$work/time"
  cpu=$(awk "BEGIN { printf \"%.2f\", $user + $sys }")
}

run_index() {  # db, label
  timed /dev/null "$cli" index "$work/projects" --db "$1"
  awk "BEGIN { printf \"%s: %.2f s wall, %.2f s CPU; %.0f members/s by wall, %.0f by CPU\\n\", \"$2\", $wall, $cpu, $total / $wall, $total / ($cpu > 0 ? $cpu : 0.001) }" >&2
  echo "$wall $cpu"
}

time_search() {  # db, label, args...
  local db=$1 label=$2; shift 2
  timed "$work/rows" "$cli" search --db "$db" --csv "$@"
  echo "$label: $wall s wall, $cpu s CPU, $(($(wc -l <"$work/rows") - 1)) rows (whole command, CSV out)"
}

report_engine() {  # db, engine name
  local db=$1 name=$2 first second
  first=$(run_index "$db" "$name first index")
  second=$(run_index "$db" "$name second index, nothing changed")
  awk "BEGIN { split(\"$first\", a, \" \"); split(\"$second\", b, \" \");
               printf \"%s second run / first run: %.1f %% wall, %.1f %% CPU\\n\", \"$name\", 100 * b[1] / a[1], 100 * b[2] / (a[2] > 0 ? a[2] : 0.001) }"
  time_search "$db" "$name search below grade in 2024" --below-grade --from 2024-01-01 --to 2024-12-31
  time_search "$db" "$name search name substring '层KZ5'" --name 层KZ5
  time_search "$db" "$name search name substring and month" --name 10层KZ --from 2024-06-01 --to 2024-06-30
  timed /dev/null "$cli" stats --db "$db" --year 2024 --by month
  echo "$name stats --year 2024 --by month: $wall s wall, $cpu s CPU"
}

echo "== SQLite"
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
