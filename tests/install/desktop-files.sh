#!/usr/bin/env bash
# Validates the menu entry and the AppStream metainfo the package installs.
#   desktop-files.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh"
PACKAGING="$1/packaging"
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
desktop-file-validate "$PACKAGING/org.mzcf.mzcf.desktop" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net "$PACKAGING/org.mzcf.mzcf.metainfo.xml" || fail "appstreamcli rejects the metainfo"
