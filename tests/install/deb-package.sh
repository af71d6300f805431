#!/usr/bin/env bash
# Builds the Debian package with CPack from a build folder and checks it: its name, the
# programs, data files, menu entry, icons and metainfo in it, its dependencies (the
# libraries found by shlibdeps and the parts the program loads by name), and lintian
# finding no error in it.
#   deb-package.sh BUILD_DIR VERSION
set -euo pipefail
BUILD="$1"
VERSION="$2"
source "$(dirname "$0")/common.sh"
for tool in dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
mzcf_temp_folder

(cd "$MZCF_TEMP" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$MZCF_TEMP/out" >cpack.log 2>&1) ||
    { cat "$MZCF_TEMP/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$MZCF_TEMP/out/mzcf_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$MZCF_TEMP/out")"

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')"
ID=org.mzcf.mzcf
for path in \
    /usr/bin/mzcf /usr/bin/mzcf-initdb /usr/bin/mzcf-report \
    /usr/share/mzcf/schema/sqlite.sql /usr/share/mzcf/schema/postgresql.sql \
    /usr/share/mzcf/schema/sqlserver.sql /usr/share/mzcf/schema/seed-reference.sql \
    /usr/share/mzcf/schema/seed-demo.sql /usr/share/mzcf/docs/index.html \
    /usr/share/applications/$ID.desktop /usr/share/metainfo/$ID.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$ID.svg \
    /usr/share/icons/hicolor/48x48/apps/$ID.png /usr/share/icons/hicolor/128x128/apps/$ID.png \
    /usr/share/doc/mzcf/copyright /usr/share/doc/mzcf/changelog.gz; do
    grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done
grep -q '^/usr/share/mzcf/schema/reports/.*\.rmf$' <<<"$contents" || fail "the report forms are not in the package"
outside="$(grep -v '^/usr/' <<<"$contents" | grep -vx '/' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"

depends="$(dpkg-deb -f "$deb" Depends)"
# libqt6core6 and libicu72 (pinyin codes) come from shlibdeps: their presence shows the libraries were looked up.
for package in libqt6core6 libicu72 libqt6sql6-sqlite libqt6sql6-odbc libsqliteodbc odbc-postgresql tdsodbc \
    fonts-arphic-uming fonts-wqy-microhei adwaita-icon-theme qt6-translations-l10n unixodbc qt6-qpa-plugins; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] || fail "the package's version is not $VERSION"

lintian_output="$(lintian --allow-root "$deb" 2>&1 || true)"
echo "$lintian_output"
if grep -q '^E:' <<<"$lintian_output"; then
    fail "lintian reports errors"
fi
echo "package $(basename "$deb") checked"
