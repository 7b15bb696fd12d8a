#!/usr/bin/env bash
# Builds Korvane (release) and starts it; without a display it prints the project with korvane-cli.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
bin="$PWD/$build/bin"
file="${1:-}"
if [ -z "$file" ]; then
  file="$PWD/$build/demo.KVRA"
  # Written once: changes saved into the demonstration project stay for the next start.
  if [ ! -e "$file" ]; then
    "$bin/korvane-cli" demo "$file" >/dev/null 2>&1 || file=""
  fi
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display found (DISPLAY is not set): showing the project with korvane-cli instead."
  if [ -n "$file" ]; then
    exec "$bin/korvane-cli" info "$file"
  fi
  exit 0
fi
if [ -n "$file" ]; then
  exec "$bin/korvane" "$file"
fi
exec "$bin/korvane"
