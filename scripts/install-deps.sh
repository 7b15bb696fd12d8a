#!/usr/bin/env bash
# Installs the Debian packages Korvane needs, only when some are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev libzip-dev libpugixml-dev fonts-wqy-microhei
          nlohmann-json3-dev qt6-translations-l10n clang libclang-rt-14-dev
          dpkg-dev fakeroot desktop-file-utils shared-mime-info poppler-utils
          libreoffice-writer-nogui libreoffice-calc-nogui)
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
