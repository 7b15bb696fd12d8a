#!/usr/bin/env bash
# Installs the Debian packages Korvane needs, only when some are missing.
#   scripts/install-deps.sh            what building and running the program takes
#   scripts/install-deps.sh --tests    and what the tests use (test frameworks, the fuzzers'
#                                      compiler, an office suite and PDF tools to open outputs)
#   scripts/install-deps.sh --package  and what building the Debian package takes
set -euo pipefail
packages=(build-essential cmake pkg-config
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
          libzip-dev libpugixml-dev libsqlite3-dev libpq-dev libssl-dev fonts-wqy-microhei
          libsodium-dev libqrencode-dev libzbar-dev zlib1g-dev)
for option in "$@"; do
  case "$option" in
    --tests)
      packages+=(libgtest-dev libbenchmark-dev nlohmann-json3-dev clang libclang-rt-14-dev
                 poppler-utils zbar-tools libreoffice-writer-nogui libreoffice-calc-nogui
                 desktop-file-utils shared-mime-info postgresql) ;;
    --package)
      packages+=(dpkg-dev fakeroot) ;;
    *)
      echo "usage: $0 [--tests] [--package]" >&2
      exit 2 ;;
  esac
done
if [ -n "${KORVANE_EXTRA_PACKAGES:-}" ]; then
  read -r -a extra <<<"$KORVANE_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
