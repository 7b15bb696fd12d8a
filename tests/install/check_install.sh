#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks that the installed programs work
# from there: they find their rule files in share/korvane, evaluate a project, render a
# window; the desktop entry and the file type pass their validators.
#   check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix=$(mktemp -d /tmp/korvane-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

unset KORVANE_APP_DIR
export XDG_CONFIG_HOME="$prefix/config" HOME="$prefix/home"
cd "$prefix"
test -x bin/korvane-cli && test -x bin/korvane-cli-print && test -x bin/korvane
test -f share/korvane/Info/全国旧版.CALC
bin/korvane-cli demo demo.KVRA --members 6 --seed 4 >/dev/null
# Exit 0 only when every rule file the members need was found.
bin/korvane-cli evaluate demo.KVRA --write evaluated.KVRA >/dev/null
# The print command runs in its installed companion program.
bin/korvane-cli print demo.KVRA --pdf demo.pdf >/dev/null
test -s demo.pdf
QT_QPA_PLATFORM=offscreen bin/korvane --screenshot shot.png demo.KVRA
test -s shot.png

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate share/applications/korvane.desktop
fi
if command -v update-mime-database >/dev/null; then
  # Refuses a malformed package file; the type must then resolve for a project by its header.
  update-mime-database share/mime 2>&1 | (! grep -i error)
  grep -q 'application/x-korvane-project' share/mime/types
fi
echo "installed tree works"
