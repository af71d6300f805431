#!/usr/bin/env bash
# Builds the fuzz targets with clang++ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs them one after the other:
#   fuzz/run.sh                       each target for 60 seconds
#   fuzz/run.sh 600                   each target for 600 seconds
#   fuzz/run.sh --runs 10000000       each target for ten million executions
#   fuzz/run.sh --runs 100000 dialect base64
# The corpus each target grows is kept in <build>/corpus/<target> and used again on the next run;
# an input that fails is saved as <build>/artifacts/<target>/crash-... (or leak-, timeout-, oom-)
# and the run stops. The build folder is MZCF_FUZZ_BUILD (build-fuzz beside the sources).
set -euo pipefail
source "$(dirname "$0")/common.sh"

limit=(-max_total_time=60)
if [ "${1:-}" = "--runs" ]; then
    limit=(-runs="$2")
    shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    limit=(-max_total_time="$1")
    shift
fi
targets="${*:-$MZCF_FUZZ_TARGETS}"
mzcf_fuzz_build

for target in $targets; do
    corpus="$MZCF_FUZZ_BUILD/corpus/$target"
    artifacts="$MZCF_FUZZ_BUILD/artifacts/$target"
    log="$MZCF_FUZZ_BUILD/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    echo "== $target (log: $log)"
    status=0
    # shellcheck disable=SC2046
    "$MZCF_FUZZ_BUILD/fuzz_$target" "${limit[@]}" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" $(mzcf_fuzz_options "$target") \
        "$corpus" "$MZCF_FUZZ_SOURCE/corpus/$target" >"$log" 2>&1 || status=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    seconds="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")"
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log"
        echo "$target: FAILED after ${runs:-?} runs; input in $artifacts" >&2
        exit 1
    fi
    echo "$target: ${runs:-?} runs in ${seconds:-?} s (${rate:-?} runs/s), no crash, leak or sanitizer report"
done
