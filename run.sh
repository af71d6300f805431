#!/usr/bin/env bash
# Builds the program and starts it on the embedded SQLite database with demonstration data.
# The database (MZCFData.db, beside the program) is created when it is missing.
set -euo pipefail
MZCF_SOURCE="$(cd "$(dirname "$0")" && pwd)"
source "$MZCF_SOURCE/scripts/common.sh"

mzcf_install_missing $MZCF_PACKAGES_BUILD
mzcf_register_sqlite_driver

BUILD="${MZCF_BUILD_DIR:-$MZCF_SOURCE/build}"
mzcf_build "$BUILD" -DCMAKE_BUILD_TYPE=Release -DMZCF_BUILD_TESTS=OFF -DMZCF_BUILD_BENCH=OFF

DATABASE="$BUILD/bin/MZCFData.db"
if [ ! -f "$DATABASE" ]; then
    "$BUILD/bin/mzcf-initdb" --demo "$DATABASE"
fi
echo "Database: $DATABASE"
exec "$BUILD/bin/mzcf" "$@"
