# Shared by run.sh and smoke.sh: where the fuzz targets are built, and the build. Sourced.

MZCF_FUZZ_SOURCE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
MZCF_FUZZ_BUILD="${MZCF_FUZZ_BUILD:-$MZCF_FUZZ_SOURCE/../build-fuzz}"
MZCF_FUZZ_TARGETS="filter_expression dialect select_parser base64 profile_file report_template table_readers"

source "$MZCF_FUZZ_SOURCE/sanitize-env.sh"
export QT_QPA_PLATFORM=offscreen

mzcf_fuzz_build() {
    [ "${MZCF_FUZZ_NO_BUILD:-0}" = 1 ] && return 0
    local clang
    clang="$(command -v clang++-14 || command -v clang++ || true)"
    if [ -z "$clang" ]; then
        echo "clang++ not found: install clang-14 and libclang-rt-14-dev" >&2
        return 1
    fi
    cmake -S "$MZCF_FUZZ_SOURCE" -B "$MZCF_FUZZ_BUILD" -G Ninja -DCMAKE_CXX_COMPILER="$clang" >/dev/null
    cmake --build "$MZCF_FUZZ_BUILD" -j "${MZCF_FUZZ_JOBS:-2}"
}

# The libFuzzer options of a target beyond the corpus folders: its dictionary, if any.
mzcf_fuzz_options() {
    local target="$1"
    local dict="$MZCF_FUZZ_SOURCE/dict/$target.dict"
    [ -f "$dict" ] && echo "-dict=$dict"
    return 0
}
