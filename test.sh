#!/usr/bin/env bash
# Builds the program and runs every test: the unit and window tests on SQLite, and the
# server tests on a private PostgreSQL 15 cluster started here on loopback and stopped
# afterwards, whatever the outcome.
set -euo pipefail
MZCF_SOURCE="$(cd "$(dirname "$0")" && pwd)"
source "$MZCF_SOURCE/scripts/common.sh"

mzcf_install_missing $MZCF_PACKAGES_BUILD $MZCF_PACKAGES_TEST
mzcf_register_sqlite_driver

BUILD="${MZCF_BUILD_DIR:-$MZCF_SOURCE/build-test}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
mzcf_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMZCF_WERROR=$werror

source "$MZCF_SOURCE/scripts/pg-cluster.sh"
mzcf_pg_start
trap mzcf_pg_stop EXIT

cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
