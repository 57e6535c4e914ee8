# SPDX-License-Identifier: MIT
# The checked build of ./run test: SUITE_SANITIZE builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer (float-to-integer casts out of range included, which
# GCC's "undefined" leaves out) and makes every report fatal, so that a test which
# provokes one fails. SUITE_FUZZ (clang only) adds libFuzzer's coverage to all code
# and builds the fuzz targets of fuzz/.
option(SUITE_SANITIZE "build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SUITE_FUZZ "build the libFuzzer targets of fuzz/ (needs clang)" OFF)

# Tests that ask for more memory than any machine has, on purpose, and expect the
# failure ("executable:Suite.Test"): they run with allocator_may_return_null=1, so that
# AddressSanitizer's allocator fails as the system's does instead of ending the process.
set(SUITE_ALLOCATION_FAILURE_TESTS "lenticor_resample_test:Resample.FinalImageTooLargeShowsMessage116")

if(SUITE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "SUITE_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()

if(SUITE_SANITIZE OR SUITE_FUZZ)
  set(SUITE_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                            -fno-omit-frame-pointer)
  # Optimised enough for the tests to run in reasonable time, with line numbers in reports.
  add_compile_options(${SUITE_SANITIZER_FLAGS} -O1 -g1)
  add_link_options(${SUITE_SANITIZER_FLAGS})
  if(SUITE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  # The runtimes' options are built into every program and test (see the source).
  add_library(suite_sanitizer_options OBJECT ${CMAKE_SOURCE_DIR}/tests/sanitizer/sanitizer_options.cpp)
  link_libraries(suite_sanitizer_options)
endif()
