#!/usr/bin/env bash
# Runs the server benchmarks against a private PostgreSQL cluster started for the run.
# Usage: bench/run-server-bench.sh BUILD_DIR [benchmark flags]
set -euo pipefail
source "$(cd "$(dirname "$0")/.." && pwd)/scripts/pg-cluster.sh"
build="$1"; shift
trap mzcf_pg_stop EXIT
mzcf_pg_start >/dev/null
"$build/bin/bench_server" "$@"
