#!/usr/bin/env bash
# Builds the program and runs every test: the unit and window tests on SQLite, the server
# tests on a private PostgreSQL 15 cluster and the printing tests on a private CUPS server,
# both started here on loopback and stopped afterwards, whatever the outcome, and each fuzz
# target briefly on its corpus.
#   ./test.sh                  the whole suite (arguments after the options go to ctest)
#   ./test.sh --sanitize       the whole suite built with AddressSanitizer and
#                              UndefinedBehaviorSanitizer (build folder build-sanitize)
set -euo pipefail
MZCF_SOURCE="$(cd "$(dirname "$0")" && pwd)"
source "$MZCF_SOURCE/scripts/common.sh"

mzcf_install_missing $MZCF_PACKAGES_BUILD $MZCF_PACKAGES_TEST
mzcf_register_sqlite_driver

BUILD="${MZCF_BUILD_DIR:-$MZCF_SOURCE/build-test}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMZCF_WERROR=$werror)
if [ "${1:-}" = "--sanitize" ]; then
    shift
    BUILD="${MZCF_BUILD_DIR:-$MZCF_SOURCE/build-sanitize}"
    options+=(-DMZCF_SANITIZE=ON -DMZCF_BUILD_BENCH=OFF)
    source "$MZCF_SOURCE/fuzz/sanitize-env.sh"
fi
mzcf_build "$BUILD" "${options[@]}"

source "$MZCF_SOURCE/scripts/pg-cluster.sh"
source "$MZCF_SOURCE/scripts/cups-server.sh"
mzcf_stop_servers() {
    mzcf_cups_stop || true
    mzcf_pg_stop || true
}
trap mzcf_stop_servers EXIT
mzcf_pg_start
mzcf_cups_start

cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
