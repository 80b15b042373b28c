# dorvak_discover_tests(<target> WORKING_DIRECTORY <dir> [DISCOVERY_TIMEOUT <s>]
#                       [PROPERTIES <name> <value> ...])
#
# Adds the GoogleTest cases of a test executable to CTest.  By default every
# case is a CTest test of its own (gtest_discover_tests).  With
# DORVAK_TESTS_BY_SUITE each suite of cases is one CTest test, named
# "<suite>.*", that runs its cases in one process (--gtest_filter=<suite>.*):
# in the sanitized build every process costs about a third of a second of
# start and leak check, and there are over two thousand cases.  The suites
# named in DORVAK_TESTS_ALONE below keep a process per case.  A failing suite
# names the failing case in its output.
#
# The cases are listed when CTest starts, after a build (suite_tests.cmake);
# a suite's COST, by which CTest starts the slow ones first, is the sum of its
# cases' costs in slow_tests.cmake, one second for a case not named there.
option(DORVAK_TESTS_BY_SUITE "Run the cases of each GoogleTest suite in one process" OFF)

# Suites whose cases need a process of their own: each starts the program's
# frame, its installation or its batch mode, whose state lives for the whole
# process, or holds an X connection or a print service for the process.
set(DORVAK_TESTS_ALONE
  "^Installation$"
  "^Batchm$"
  "^FrameStart$"
)

function(dorvak_discover_tests target)
  if(NOT DORVAK_TESTS_BY_SUITE)
    gtest_discover_tests(${target} ${ARGN})
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WORKING_DIRECTORY;DISCOVERY_TIMEOUT" "PROPERTIES")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 60)
  endif()
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  # What the listing needs besides the executable goes to it in a file: lists
  # and regular expressions pass through a command line only with escapes.
  set(args_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suite_args.cmake")
  string(CONCAT args
    "set(TEST_TARGET [==[${target}]==])\n"
    "set(TEST_WORKING_DIR [==[${arg_WORKING_DIRECTORY}]==])\n"
    "set(TEST_PROPERTIES [==[${arg_PROPERTIES}]==])\n"
    "set(TEST_ALONE [==[${DORVAK_TESTS_ALONE}]==])\n"
    "set(TEST_DISCOVERY_TIMEOUT [==[${arg_DISCOVERY_TIMEOUT}]==])\n"
    "set(SLOW_TESTS_FILE [==[${PROJECT_SOURCE_DIR}/tests/slow_tests.cmake]==])\n"
    "set(CTEST_FILE [==[${listed}]==])\n")
  file(GENERATE OUTPUT "${args_file}" CONTENT "${args}")
  # CTest lists the cases when it starts, where the executable, the arguments
  # or the lists are newer than the listing (as gtest_discover_tests does
  # with DISCOVERY_MODE PRE_TEST), so that a change to the lists counts at
  # once.
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(exe \"$<TARGET_FILE:${target}>\")
set(listed \"${listed}\")
if(NOT EXISTS \"\${exe}\")
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
else()
  foreach(input \"\${exe}\" \"${args_file}\" \"${PROJECT_SOURCE_DIR}/tests/suite_tests.cmake\"
                \"${PROJECT_SOURCE_DIR}/tests/slow_tests.cmake\")
    if(NOT EXISTS \"\${listed}\" OR \"\${input}\" IS_NEWER_THAN \"\${listed}\")
      execute_process(COMMAND \"${CMAKE_COMMAND}\" -D \"TEST_EXECUTABLE=\${exe}\" -D \"ARGS_FILE=${args_file}\"
                              -P \"${PROJECT_SOURCE_DIR}/tests/suite_tests.cmake\"
                      RESULT_VARIABLE listing_result)
      if(NOT listing_result EQUAL 0)
        message(FATAL_ERROR \"Listing the cases of \${exe} failed\")
      endif()
      break()
    endif()
  endforeach()
  include(\"\${listed}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
