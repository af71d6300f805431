#!/usr/bin/env bash
# Runs the server benchmarks against a private PostgreSQL cluster started for the run.
# Usage: bench/run-server-bench.sh BUILD_DIR [benchmark flags]
set -euo pipefail
source "$(cd "$(dirname "$0")/.." && pwd)/scripts/pg-cluster.sh"
build="$1"; shift
mzcf_pg_start >/dev/null
trap mzcf_pg_stop EXIT
"$build/bin/bench_server" "$@"
