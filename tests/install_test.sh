#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry, icon, AppStream
# metadata and manual page where a desktop and `man` find them, and the entry
# and the metadata are valid.
#   install_test.sh BUILD_DIR
set -euo pipefail
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$1" --prefix /usr >/dev/null
for file in bin/abstandsmessung share/applications/abstandsmessung.desktop \
    share/icons/hicolor/scalable/apps/abstandsmessung.svg \
    share/metainfo/io.github.abstandsmessung.metainfo.xml share/man/man1/abstandsmessung.1; do
    [ -f "$root/usr/$file" ] || { echo "FAILED: missing /usr/$file"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/abstandsmessung.desktop"
# The program has no homepage: AppStream 1.0 warns of that, 0.16 does not know
# the warning.
overrides=()
version=$(appstreamcli --version | grep -Eo '[0-9]+\.[0-9.]+' | head -n 1)
[[ $version == 0.* ]] || overrides=(--override=url-homepage-missing=info)
appstreamcli validate --pedantic --no-net "${overrides[@]}" \
    "$root/usr/share/metainfo/io.github.abstandsmessung.metainfo.xml"
echo "installed and valid"
