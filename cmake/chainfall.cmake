# Shared build rules for chainfall's own code: every library, program and test goes through
# these functions so warnings, reproducible floating point and test timeouts stay uniform.

set(CHAINFALL_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror -Wno-missing-field-initializers)
set(CHAINFALL_TEST_TIMEOUT 120 CACHE STRING "Seconds before ctest kills a test")

option(CHAINFALL_DROP_NAME_INDEX
       "Remove the debug name index gcc adds to split-debug executables (gdb reads the .dwo files without it)" OFF)
option(CHAINFALL_TEST_DEBUG_INFO "Keep debug info and symbols in test executables" ON)

# Thin archives: a library names its object files instead of holding a second copy of them.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

function(chainfall_target_defaults target)
  target_compile_options(${target} PRIVATE ${CHAINFALL_WARNINGS} -ffp-contract=off)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  get_target_property(type ${target} TYPE)
  if(CHAINFALL_DROP_NAME_INDEX AND type STREQUAL "EXECUTABLE")
    # With -gsplit-dwarf gcc always writes .debug_gnu_pubnames/pubtypes, a third of every
    # test binary, copied into each of them. Dropping it keeps a full build tree small enough
    # for a small disk; gdb still finds functions, lines and locals through the .dwo files.
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --remove-section=.debug_gnu_pubnames
                               --remove-section=.debug_gnu_pubtypes $<TARGET_FILE:${target}>
                       VERBATIM)
  endif()
endfunction()

# chainfall_library(name SOURCES a.cpp ... DEPS lib ...)
function(chainfall_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  chainfall_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# chainfall_program(name SOURCES ... DEPS ...)
function(chainfall_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  chainfall_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# chainfall_test(name SOURCES ... DEPS ... [TIMEOUT s])
# One gtest binary; ctest runs it as one test so parallel runs stay cheap to schedule.
function(chainfall_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  chainfall_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT CHAINFALL_TEST_DEBUG_INFO)
    # Each test links most of the game, and its line tables, address lists and symbol names are
    # two thirds of it: without them, and without debug info for the test sources that a
    # stripped binary could not use, a full build tree fits a small disk. The sanitize tree
    # keeps them.
    target_compile_options(${name} PRIVATE -g0)
    target_link_options(${name} PRIVATE -Wl,--strip-all)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${CHAINFALL_TEST_TIMEOUT})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "CHAINFALL_SOURCE_DIR=${PROJECT_SOURCE_DIR};CHAINFALL_CONTENT_DIR=${CHAINFALL_CONTENT_DIR}")
endfunction()

# chainfall_requires_generated_content(test ...)
# Tests that read this build's generated sprites, sounds or fonts. ctest runs the
# generated_content_present check before them and, when the content is missing, does not run
# them and counts them as failed, so such a build can never pass its tests.
function(chainfall_requires_generated_content)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED generated_content)
endfunction()

# chainfall_bench(name SOURCES ... DEPS ...) -> bin/bench_<name>
function(chainfall_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  chainfall_target_defaults(bench_${name})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# One test binary per *_test.cpp in the calling folder, named <prefix>_<file stem>, so tests of
# one folder build and run in parallel.
function(chainfall_tests_in_folder prefix)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(source ${test_sources})
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    if(ARG_TIMEOUT)
      chainfall_test(${prefix}_${stem} SOURCES ${source} DEPS ${ARG_DEPS} TIMEOUT ${ARG_TIMEOUT})
    else()
      chainfall_test(${prefix}_${stem} SOURCES ${source} DEPS ${ARG_DEPS})
    endif()
  endforeach()
endfunction()

# add_subdirectory for each listed folder. A listed folder without a CMakeLists.txt stops the
# configure: skipping it would leave its code and tests out of the build without a word.
function(chainfall_add_folders)
  foreach(folder ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      file(RELATIVE_PATH listed_from ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "chainfall_add_folders: ${listed_from} is listed but has no CMakeLists.txt")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()

# chainfall_fuzz(name SOURCES ... DEPS ... [SMOKE_RUNS n])
# With the fuzz preset: a libFuzzer binary fuzz_<name>. In normal builds: the same target
# linked with a small replay driver and run by ctest for a fixed number of generated inputs,
# so `make test` keeps every fuzz entry point exercised.
function(chainfall_fuzz name)
  cmake_parse_arguments(ARG "" "SMOKE_RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SMOKE_RUNS)
    set(ARG_SMOKE_RUNS 20000)
  endif()
  if(CHAINFALL_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    chainfall_target_defaults(fuzz_${name})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${name}_smoke ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/smoke_driver.cpp)
    chainfall_target_defaults(fuzz_${name}_smoke)
    target_link_libraries(fuzz_${name}_smoke PRIVATE ${ARG_DEPS})
    add_test(NAME fuzz_${name}_smoke COMMAND fuzz_${name}_smoke ${ARG_SMOKE_RUNS}
             ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    set_tests_properties(fuzz_${name}_smoke PROPERTIES TIMEOUT 60)
  endif()
endfunction()
