# Shared by the installation tests. Sourced, not run.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Exit code CTest reads as "skipped" (SKIP_RETURN_CODE in CMakeLists.txt).
skip() {
    echo "SKIPPED: $*"
    exit 77
}

# A temporary folder removed when the test ends, whatever the outcome.
mzcf_temp_folder() {
    MZCF_TEMP="$(mktemp -d)"
    trap 'rm -rf "$MZCF_TEMP"' EXIT
}

# The files of the source tree's schema/ and docs/, which every installation carries
# unchanged under share/mzcf, as paths relative to the source tree.
mzcf_data_files() {
    (cd "$1" && find schema docs -type f | sort)
}

# The value of a key in a desktop entry (the untranslated one): mzcf_desktop_value FILE KEY.
mzcf_desktop_value() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}
