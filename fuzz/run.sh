#!/usr/bin/env bash
# Builds the fuzz targets with clang++ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs them one after the other:
#   fuzz/run.sh                       each target for 60 seconds
#   fuzz/run.sh 600                   each target for 600 seconds
#   fuzz/run.sh --runs 10000000       each target for ten million executions
#   fuzz/run.sh --runs 100000 dialect base64
#   fuzz/run.sh --jobs 2 --runs 10000000 profile_file
#                                     two processes at once on a target, sharing its corpus;
#                                     --runs is the total of their executions
# The corpus each target grows is kept in <build>/corpus/<target> and used again on the next run;
# an input that fails is saved as <build>/artifacts/<target>/crash-... (or leak-, timeout-, oom-)
# and the run stops. The build folder is MZCF_FUZZ_BUILD (build-fuzz beside the sources).
set -euo pipefail
source "$(dirname "$0")/common.sh"

jobs=1
runs=""
seconds=60
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        [0-9]*) seconds="$1"; shift ;;
        *) break ;;
    esac
done
if [ -n "$runs" ]; then
    limit=(-runs="$(((runs + jobs - 1) / jobs))")
else
    limit=(-max_total_time="$seconds")
fi
targets="${*:-$MZCF_FUZZ_TARGETS}"
mzcf_fuzz_build

# One fuzzing process on a target, run in place of the (background) shell that calls it; its
# log is the second argument.
fuzz_one() {
    local target="$1" log="$2"
    # shellcheck disable=SC2046
    exec "$MZCF_FUZZ_BUILD/fuzz_$target" "${limit[@]}" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$MZCF_FUZZ_BUILD/artifacts/$target/" $(mzcf_fuzz_options "$target") \
        "$MZCF_FUZZ_BUILD/corpus/$target" "$MZCF_FUZZ_SOURCE/corpus/$target" >"$log" 2>&1
}

# The sum of a final statistic over the logs given.
stat_sum() {
    local name="$1"
    shift
    sed -n "s/^stat::$name: *//p" "$@" | awk '{ sum += $1 } END { print sum + 0 }'
}

for target in $targets; do
    mkdir -p "$MZCF_FUZZ_BUILD/corpus/$target" "$MZCF_FUZZ_BUILD/artifacts/$target" "$MZCF_FUZZ_BUILD/logs"
    declare -A log_of=()
    for ((job = 1; job <= jobs; ++job)); do
        log="$MZCF_FUZZ_BUILD/logs/$target.log"
        [ "$jobs" -gt 1 ] && log="$MZCF_FUZZ_BUILD/logs/$target.$job.log"
        fuzz_one "$target" "$log" &
        log_of[$!]="$log"
    done
    logs=("${log_of[@]}")
    echo "== $target (log: ${logs[*]})"
    started=$SECONDS
    # The first process to fail stops the others.
    failed=""
    for _ in "${logs[@]}"; do
        if ! wait -n -p pid && [ -z "$failed" ]; then
            failed="${log_of[$pid]}"
            kill "${!log_of[@]}" 2>/dev/null || true
        fi
    done
    runs_done="$(stat_sum number_of_executed_units "${logs[@]}")"
    if [ -n "$failed" ]; then
        tail -n 60 "$failed"
        echo "$target: FAILED after $runs_done runs; input in $MZCF_FUZZ_BUILD/artifacts/$target" >&2
        exit 1
    fi
    elapsed=$((SECONDS - started))
    echo "$target: $runs_done runs in $elapsed s ($((runs_done / (elapsed > 0 ? elapsed : 1))) runs/s)," \
        "no crash, leak or sanitizer report"
done
