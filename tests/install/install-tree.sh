#!/usr/bin/env bash
# Installs the build into a DESTDIR under /usr and checks the tree a package is made of:
# every program, the schema, report forms and user guide under share/mzcf, the menu entry
# with its icons and AppStream data, the copyright and changelog; no run-time search path in
# the programs. Then runs the installed tools from there, with an empty home and MZCF_ROOT
# elsewhere, so they can only have found their files through ../share/mzcf.
#   install-tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"
SOURCE="$2"
source "$(dirname "$0")/common.sh"
mzcf_temp_folder

DESTDIR="$MZCF_TEMP/dest" cmake --install "$BUILD" --prefix /usr >/dev/null
USR="$MZCF_TEMP/dest/usr"
ID=org.mzcf.mzcf

for program in mzcf mzcf-initdb mzcf-report; do
    [ -x "$USR/bin/$program" ] || fail "bin/$program is not installed or not executable"
    # A run-time search path would point into the build tree or make the tree
    # non-relocatable; the programs need only system libraries.
    if readelf -d "$USR/bin/$program" | grep -Eq '\((RPATH|RUNPATH)\)'; then
        fail "bin/$program has a run-time search path: $(readelf -d "$USR/bin/$program" | grep -E 'R(UN)?PATH')"
    fi
done

while read -r file; do
    cmp -s "$SOURCE/$file" "$USR/share/mzcf/$file" || fail "share/mzcf/$file is missing or differs from the source"
done < <(mzcf_data_files "$SOURCE")
ls "$USR/share/mzcf/schema/reports/"*.rmf >/dev/null 2>&1 || fail "no report forms under share/mzcf/schema/reports"

for file in \
    share/applications/$ID.desktop \
    share/metainfo/$ID.metainfo.xml \
    share/icons/hicolor/scalable/apps/$ID.svg \
    share/icons/hicolor/48x48/apps/$ID.png \
    share/icons/hicolor/128x128/apps/$ID.png \
    share/doc/mzcf/copyright \
    share/doc/mzcf/changelog.gz \
    share/man/man1/mzcf.1.gz share/man/man1/mzcf-initdb.1.gz share/man/man1/mzcf-report.1.gz; do
    [ -s "$USR/$file" ] || fail "$file is not installed"
done
for size in 48 128; do
    file "$USR/share/icons/hicolor/${size}x${size}/apps/$ID.png" | grep -q "PNG image data, $size x $size" ||
        fail "the ${size}x${size} icon is not a $size-pixel PNG"
done

# The menu entry starts an installed program and shows the installed icon; the metainfo
# names the entry.
desktop="$USR/share/applications/$ID.desktop"
exec_program="$(mzcf_desktop_value "$desktop" Exec | cut -d' ' -f1)"
[ -x "$USR/bin/$exec_program" ] || fail "the menu entry starts '$exec_program', which is not installed"
[ "$(mzcf_desktop_value "$desktop" Icon)" = "$ID" ] || fail "the menu entry's icon is not $ID"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$USR/share/metainfo/$ID.metainfo.xml" ||
    fail "the metainfo does not launch $ID.desktop"
zcat "$USR/share/doc/mzcf/changelog.gz" | head -n 1 | grep -q "^mzcf (" || fail "the changelog is not a Debian changelog of mzcf"

# The installed tools, started with nothing of the build around them.
mkdir "$MZCF_TEMP/home" "$MZCF_TEMP/root" "$MZCF_TEMP/out"
# The sanitizer settings pass through, for a build made with MZCF_SANITIZE.
run_installed() {
    local sanitizer=()
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [ -n "${!name:-}" ] && sanitizer+=("$name=${!name}")
    done
    env -i PATH=/usr/bin:/bin HOME="$MZCF_TEMP/home" MZCF_ROOT="$MZCF_TEMP/root" \
        QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "${sanitizer[@]}" "$@"
}
database="$MZCF_TEMP/out/MZCFData.db"
run_installed "$USR/bin/mzcf-initdb" --demo "$database" || fail "the installed mzcf-initdb --demo failed"
head -c 16 "$database" | grep -q "SQLite format 3" || fail "mzcf-initdb made no SQLite database"
grep -aq "张伟" "$database" || fail "the database lacks the demonstration users"
for form in "$USR/share/mzcf/schema/reports/"*.rmf; do
    run_installed "$USR/bin/mzcf-report" check "$form" >/dev/null || fail "the installed mzcf-report rejects $form"
done

# Without its scripts the installed mzcf-initdb must fail rather than find others (the
# build tree's or the source tree's).
cp -a "$MZCF_TEMP/dest" "$MZCF_TEMP/moved"
rm "$MZCF_TEMP/moved/usr/share/mzcf/schema/sqlite.sql"
if run_installed "$MZCF_TEMP/moved/usr/bin/mzcf-initdb" "$MZCF_TEMP/out/other.db" >/dev/null 2>&1; then
    fail "mzcf-initdb created a database though its installed sqlite.sql is missing"
fi
echo "installed tree complete; installed mzcf-initdb and mzcf-report work from it"
