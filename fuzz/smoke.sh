#!/usr/bin/env bash
# Runs each fuzz target briefly: every input of its seed corpus, then a few seconds of fuzzing
# (MZCF_FUZZ_SMOKE_SECONDS, 3 by default). Fails on any crash, leak or sanitizer report.
#   fuzz/smoke.sh                   every target
#   fuzz/smoke.sh dialect base64    only these
set -euo pipefail
source "$(dirname "$0")/common.sh"

targets="${*:-$MZCF_FUZZ_TARGETS}"
mzcf_fuzz_build
seconds="${MZCF_FUZZ_SMOKE_SECONDS:-3}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

for target in $targets; do
    mkdir -p "$scratch/$target"
    # New inputs go to the scratch folder (the first one named); the seed corpus stays as it is.
    # shellcheck disable=SC2046
    if ! "$MZCF_FUZZ_BUILD/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$scratch/" $(mzcf_fuzz_options "$target") \
        "$scratch/$target" "$MZCF_FUZZ_SOURCE/corpus/$target" >"$scratch/$target.log" 2>&1; then
        cat "$scratch/$target.log" >&2
        for crash in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
            [ -f "$crash" ] && { echo "Input that failed ($crash), in Base64:"; base64 -w0 "$crash"; echo; } >&2
        done
        echo "fuzz target $target FAILED" >&2
        exit 1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log")"
    echo "fuzz target $target: ${runs:-?} runs, no report"
done
