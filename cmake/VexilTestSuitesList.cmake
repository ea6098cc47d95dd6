# Read by CTest when it starts (through the files vexil_add_suite_tests writes): lists a GoogleTest program's suites
# and adds one test per suite. See VexilTestSuites.cmake.

# Runs the program's --gtest_list_tests and writes its suite names, one a line, to <list>; <rc_var> gets the result
# (0 when the list was written). A failed listing leaves no list behind and says why.
function(vexil_write_suite_list exe workdir list rc_var)
  execute_process(COMMAND "${exe}" --gtest_list_tests WORKING_DIRECTORY "${workdir}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 300)
  if(NOT rc EQUAL 0)
    file(REMOVE "${list}")
    message(WARNING "${exe} --gtest_list_tests failed (${rc}):\n${out}${err}")
    set(${rc_var} 1 PARENT_SCOPE)
    return()
  endif()
  set(suites "")
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with '.', perhaps followed by a "# TypeParam" comment.
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(REPLACE ";" "\n" text "${suites}")
  file(WRITE "${list}" "${text}\n")
  set(${rc_var} 0 PARENT_SCOPE)
endfunction()

# CTest side: list the suites and add one test each.
function(vexil_suite_tests)
  cmake_parse_arguments(S "" "EXE;PREFIX;WORKDIR;LIST" "LABELS;LOCKS;DEPENDS;ENVIRONMENT" ${ARGN})
  if(NOT EXISTS "${S_EXE}")
    add_test("${S_PREFIX}NOT_BUILT" "${S_EXE}")
    return()
  endif()
  set(stale FALSE)
  if(NOT EXISTS "${S_LIST}")
    set(stale TRUE)
  else()
    foreach(input IN LISTS S_EXE S_DEPENDS)
      if(EXISTS "${input}" AND "${input}" IS_NEWER_THAN "${S_LIST}")
        set(stale TRUE)
      endif()
    endforeach()
  endif()
  if(stale)
    vexil_write_suite_list("${S_EXE}" "${S_WORKDIR}" "${S_LIST}" rc)
    if(NOT rc EQUAL 0)
      add_test("${S_PREFIX}LISTING_FAILED" "${S_EXE}" --gtest_list_tests)
      return()
    endif()
  endif()
  file(STRINGS "${S_LIST}" suites)
  foreach(suite IN LISTS suites)
    set(name "${S_PREFIX}${suite}")
    add_test("${name}" "${S_EXE}" "--gtest_filter=${suite}.*")
    set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${S_WORKDIR}" LABELS "${S_LABELS}")
    if(S_LOCKS)
      set_tests_properties("${name}" PROPERTIES RESOURCE_LOCK "${S_LOCKS}")
    endif()
    if(S_ENVIRONMENT)
      # "@SUITE@" in a value stands for the suite's name (a folder of its own for each suite's files).
      string(REPLACE "@SUITE@" "${suite}" environment "${S_ENVIRONMENT}")
      set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${environment}")
    endif()
  endforeach()
endfunction()

# Build side (cmake -P with VEXIL_SUITE_EXE, VEXIL_SUITE_WORKDIR and VEXIL_SUITE_LIST set): a native test program
# writes its list right after it is linked, so CTest starts without running every program first. A program that cannot
# list its tests does not fail the build: CTest tries again and reports it as a failing test.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VEXIL_SUITE_EXE)
  vexil_write_suite_list("${VEXIL_SUITE_EXE}" "${VEXIL_SUITE_WORKDIR}" "${VEXIL_SUITE_LIST}" rc)
endif()
