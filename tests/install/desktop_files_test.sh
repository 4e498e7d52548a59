#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop expects of it: the program,
# a valid desktop entry and AppStream metainfo, the icon at every size, and the encoder link.
# Usage: desktop_files_test.sh BUILD_DIR ENCODER_FOLDER
set -euo pipefail
build="$1"
encoder_folder="$2"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" >/dev/null
prefix="$(cmake -L -N "$build" | sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p')"
root="$stage$prefix"

source "$(dirname "$0")/checks.sh"
check "the program is installed" test -x "$root/bin/orvanta"
check "the command-line program is installed" test -x "$root/bin/orvanta-cli"
check "desktop-file-validate accepts the entry" \
    desktop-file-validate "$root/share/applications/example.orvanta.Orvanta.desktop"
check "appstreamcli accepts the metainfo" \
    appstreamcli validate --no-net "$root/share/metainfo/example.orvanta.Orvanta.metainfo.xml"
check "the entry starts the installed program" \
    grep -qx 'Exec=orvanta' "$root/share/applications/example.orvanta.Orvanta.desktop"
check "the help page is in the data folder" grep -q Orvanta "$root/share/orvanta/help/orvanta.htm"
check "the scalable icon is there" test -s "$root/share/icons/hicolor/scalable/apps/orvanta.svg"
for size in 48 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/orvanta.png"
    check "the $size pixel icon is a $size x $size PNG" \
        grep -q "PNG image data, $size x $size" <(file "$icon")
done
check "the encoder link points at ffmpeg, where the program looks" \
    test "$(readlink "$stage$encoder_folder/serviceqmpx493/client.exe")" = /usr/bin/ffmpeg
check "the program was built to look in that folder" grep -qF \
    "ORVANTA_ENCODER_FOLDER=\\\\\\\"$encoder_folder\\\\\\\"" "$build/compile_commands.json"

[ "$failed" -eq 0 ] && echo "installed files are complete and valid"
exit "$failed"
