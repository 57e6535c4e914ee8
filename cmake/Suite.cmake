# SPDX-License-Identifier: MIT
# Helpers shared by every program's CMakeLists.

include(GoogleTest)
find_package(GTest REQUIRED)

# A locale with a decimal comma for the tests that check numbers are written and read
# the C way whatever the user's locale; made once per build tree, found through LOCPATH.
set(SUITE_TEST_LOCALES ${CMAKE_BINARY_DIR}/test-locales)
find_program(LOCALEDEF localedef)
if(LOCALEDEF AND NOT EXISTS ${SUITE_TEST_LOCALES}/de_DE.UTF-8)
  file(MAKE_DIRECTORY ${SUITE_TEST_LOCALES})
  execute_process(COMMAND ${LOCALEDEF} -i de_DE -f UTF-8 ${SUITE_TEST_LOCALES}/de_DE.UTF-8
                  RESULT_VARIABLE localedef_result OUTPUT_QUIET ERROR_QUIET)
endif()

# suite_test(NAME SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
# Tests run from the binary folder with no display (Qt uses its offscreen platform);
# SUITE_SOURCE_DIR names the source tree for tests that compare with shipped files;
# tests/support holds the fixtures every suite shares. Tests of
# SUITE_ALLOCATION_FAILURE_TESTS (Sanitizers.cmake) are registered on their own with
# allocator_may_return_null=1.
function(suite_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(own_tests)
  foreach(entry IN LISTS SUITE_ALLOCATION_FAILURE_TESTS)
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 executable)
    list(GET pair 1 test)
    if(executable STREQUAL name)
      list(APPEND own_tests ${test})
    endif()
  endforeach()
  set(filter "*")
  if(own_tests)
    string(JOIN ":" excluded ${own_tests})
    set(filter "-${excluded}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    TEST_FILTER ${filter}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "LOCPATH=set:${SUITE_TEST_LOCALES}"
    DISCOVERY_TIMEOUT 60)
  foreach(test IN LISTS own_tests)
    add_test(NAME ${test} COMMAND ${name} --gtest_filter=${test} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=allocator_may_return_null=1"
      ENVIRONMENT_MODIFICATION "LOCPATH=set:${SUITE_TEST_LOCALES}")
  endforeach()
endfunction()

# FreeImage ships no CMake or pkg-config file on Debian.
if(NOT TARGET FreeImage::FreeImage)
  find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h)
  find_library(FREEIMAGE_LIBRARY freeimage)
  if(FREEIMAGE_INCLUDE_DIR AND FREEIMAGE_LIBRARY)
    add_library(FreeImage::FreeImage UNKNOWN IMPORTED)
    set_target_properties(FreeImage::FreeImage PROPERTIES
      IMPORTED_LOCATION ${FREEIMAGE_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${FREEIMAGE_INCLUDE_DIR})
  endif()
endif()

# Keeps only the names in ARGN that are targets already (a program's later
# libraries appear as their sources are written).
function(suite_existing_targets out)
  set(found)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib} OR lib MATCHES "::" OR lib MATCHES "^-")
      list(APPEND found ${lib})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# suite_folder_library(NAME INCLUDE dir LIBS ...): a static library of every .cpp in
# the current folder. Headers are included relative to INCLUDE (the program folder).
function(suite_folder_library name)
  cmake_parse_arguments(ARG "" "INCLUDE" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  suite_existing_targets(libs ${ARG_LIBS})
  target_link_libraries(${name} PUBLIC ${libs})
endfunction()

# suite_folder_tests(PREFIX LIBS ... [EXCEPT module ...]): one test executable per
# *_test.cpp of the folder, but <module>_test.cpp of the modules named (built apart
# with libraries of their own).
function(suite_folder_tests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCEPT" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  suite_existing_targets(libs ${ARG_LIBS})
  foreach(test IN LISTS tests)
    get_filename_component(stem ${test} NAME_WE)
    string(REGEX REPLACE "_test$" "" module ${stem})
    if(module IN_LIST ARG_EXCEPT)
      continue()
    endif()
    suite_test(${prefix}_${stem} SOURCES ${test} LIBS ${libs})
  endforeach()
endfunction()

# suite_folder_benches(LIBS ...): one executable bench_<name> per bench_<name>.cpp.
# ./run bench runs every bench_* executable from out/bench.
function(suite_folder_benches)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  suite_existing_targets(libs ${ARG_LIBS})
  foreach(bench IN LISTS benches)
    get_filename_component(stem ${bench} NAME_WE)
    add_executable(${stem} ${bench})
    target_link_libraries(${stem} PRIVATE ${libs})
    target_include_directories(${stem} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  endforeach()
endfunction()
