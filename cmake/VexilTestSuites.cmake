# GoogleTest programs run as a few CTest tests each: every test runs a group of up to VEXIL_SUITES_PER_TEST of the
# program's test suites in one process, so a program pays its start (the sanitizer runtime and its leak check at exit,
# the engine's start-up registrations, the GL driver, the managed runtime) once per group instead of once per suite
# or case, and the groups still spread over the cores. Used by vexil_test and by the managed engine-test hosts.
#
# At configure time vexil_add_suite_tests(<target> ...) writes a small file that CTest reads when it starts; that file
# lists the program's suites (--gtest_list_tests), kept in a cache file that is refreshed whenever the program or one
# of the DEPENDS files is newer, and adds one "<prefix><Suite1>+<Suite2>+..." test per group that runs
# "--gtest_filter=<Suite1>.*:<Suite2>.*:...". The name lists every suite of the group, so "ctest -R <Suite>" still
# finds a suite; a failing group's output names its failing cases.
include_guard(GLOBAL)

set(VEXIL_SUITES_PER_TEST 8 CACHE STRING "Test suites of one GoogleTest program that one CTest test runs together")


set(VEXIL_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VexilTestSuitesList.cmake)

# vexil_add_suite_tests(<target> [PREFIX p] [LABELS ...] [LOCKS ...] [DEPENDS files...] [ENVIRONMENT NAME=value...]
#                       [LIST_WHEN_BUILT] [ONE_SUITE_PER_TEST])
# With LIST_WHEN_BUILT the list is written right after the program is linked (in parallel with the rest of the build),
# for programs whose suites depend on nothing but the program itself. ONE_SUITE_PER_TEST keeps every suite in a
# process of its own, for programs whose suites leave state behind that another suite of the process would see.
function(vexil_add_suite_tests target)
  cmake_parse_arguments(S "LIST_WHEN_BUILT;ONE_SUITE_PER_TEST" "PREFIX" "LABELS;LOCKS;DEPENDS;ENVIRONMENT" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR})
  if(S_LIST_WHEN_BUILT)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -DVEXIL_SUITE_EXE=$<TARGET_FILE:${target}>
                               -DVEXIL_SUITE_WORKDIR=${CMAKE_BINARY_DIR} -DVEXIL_SUITE_LIST=${dir}/${target}_suites.txt
                               -P ${VEXIL_TEST_SUITES_SCRIPT}
                       VERBATIM)
  endif()
  if(S_ONE_SUITE_PER_TEST)
    set(group 1)
  else()
    set(group ${VEXIL_SUITES_PER_TEST})
  endif()
  set(include_file ${dir}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"include(\"${VEXIL_TEST_SUITES_SCRIPT}\")
vexil_suite_tests(EXE \"$<TARGET_FILE:${target}>\" PREFIX \"${S_PREFIX}\" WORKDIR \"${CMAKE_BINARY_DIR}\"
                  LIST \"${dir}/${target}_suites.txt\" GROUP \"${group}\" LABELS \"${S_LABELS}\" LOCKS \"${S_LOCKS}\"
                  DEPENDS \"${S_DEPENDS}\" ENVIRONMENT \"${S_ENVIRONMENT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
