# Gives the tests named in slow_tests.cmake their COST.  Included twice:
#  - by CTest, from the CTestTestfile.cmake of every test folder (after the
#    file that adds the GoogleTest cases found in the test executable, whose
#    names are in the lists <target>_TESTS), for those cases;
#  - by CMake in a folder whose tests are added by add_test (bench/), with
#    DORVAK_PLAIN_TESTS set to their names, for those.
include(${CMAKE_CURRENT_LIST_DIR}/slow_tests.cmake)

set(_dorvak_names ${DORVAK_PLAIN_TESTS})
get_cmake_property(_dorvak_vars VARIABLES)
foreach(_dorvak_var IN LISTS _dorvak_vars)
  if(_dorvak_var MATCHES "_tests_TESTS$")
    list(APPEND _dorvak_names ${${_dorvak_var}})
  endif()
endforeach()

foreach(_dorvak_name IN LISTS _dorvak_names)
  set(_dorvak_rest ${DORVAK_SLOW_TESTS})
  while(_dorvak_rest)
    list(POP_FRONT _dorvak_rest _dorvak_pattern _dorvak_cost)
    if(_dorvak_name MATCHES "${_dorvak_pattern}")
      set_tests_properties("${_dorvak_name}" PROPERTIES COST ${_dorvak_cost})
      break()
    endif()
  endwhile()
endforeach()
