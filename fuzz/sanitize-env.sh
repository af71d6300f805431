# The sanitizer settings of the fuzz runs and of the test suite built with -DMZCF_SANITIZE=ON.
# Sourced. Leaks are reported, except the few that Qt's own libraries and the ODBC drivers keep
# on purpose (lsan.supp says which and why); undefined behaviour stops the program with its stack.
MZCF_SANITIZE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$MZCF_SANITIZE_DIR/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
