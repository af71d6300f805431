# MZCF_SANITIZE: builds every target with AddressSanitizer and UndefinedBehaviorSanitizer, so
# the test suite reports out-of-bounds access, use after free, leaks and undefined behaviour.
# Include this file before the first target is defined. Undefined behaviour stops the program
# (like an AddressSanitizer report) so that a test hitting it fails instead of printing a note.
# Run with ASAN_OPTIONS and LSAN_OPTIONS=suppressions=fuzz/lsan.supp, as test.sh --sanitize does.
option(MZCF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MZCF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
