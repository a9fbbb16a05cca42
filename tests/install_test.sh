#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry and its icon where a
# desktop finds them, and the entry is valid.
#   install_test.sh BUILD_DIR
set -euo pipefail
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$1" --prefix /usr >/dev/null
for file in bin/abstandsmessung share/applications/abstandsmessung.desktop \
    share/icons/hicolor/scalable/apps/abstandsmessung.svg; do
    [ -f "$root/usr/$file" ] || { echo "FAILED: missing /usr/$file"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/abstandsmessung.desktop"
echo "installed and valid"
