#!/usr/bin/env bash
# Builds the Debian package with scripts/package and checks its dependencies and contents: the
# program under /usr, the encoder link where that program looks, the desktop files.
# Usage: package_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/checks.sh"
cd "$1"
package="$(scripts/package | tail -1)"

depends="$(dpkg-deb -f "$package" Depends)"
echo "Depends: $depends"
for needed in ffmpeg libmpv2 libfftw3-double3 libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    check "the package depends on $needed" grep -qw -- "$needed" <<<"$depends"
done

contents="$(dpkg-deb -c "$package")"
for path in ./usr/bin/orvanta ./usr/bin/orvanta-cli ./usr/share/applications/example.orvanta.Orvanta.desktop \
    ./usr/share/metainfo/example.orvanta.Orvanta.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/orvanta.svg \
    ./usr/share/icons/hicolor/256x256/apps/orvanta.png ./usr/share/orvanta/help/orvanta.htm; do
    check "the package holds $path" grep -q " $path\$" <<<"$contents"
done
check "the encoder link lies in /usr/libexec/orvanta and points at ffmpeg" grep -q \
    ' ./usr/libexec/orvanta/serviceqmpx493/client.exe -> /usr/bin/ffmpeg$' <<<"$contents"

check "the packaged program was built to look in /usr/libexec/orvanta" grep -qF \
    'ORVANTA_ENCODER_FOLDER=\\\"/usr/libexec/orvanta\\\"' build-package/compile_commands.json

[ "$failed" -eq 0 ] && echo "the package is complete"
exit "$failed"
