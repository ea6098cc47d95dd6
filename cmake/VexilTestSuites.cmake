# GoogleTest programs run one CTest test per test suite: the suite's cases share one process, so a program pays its
# start (and the managed runtime's, where it starts one) once per suite instead of once per case. Used by vexil_test
# and by the managed engine-test hosts.
#
# At configure time vexil_add_suite_tests(<target> ...) writes a small file that CTest reads when it starts; that file
# lists the program's suites (--gtest_list_tests), kept in a cache file that is refreshed whenever the program or one
# of the DEPENDS files is newer, and adds "<prefix><Suite>" tests that run "--gtest_filter=<Suite>.*".
include_guard(GLOBAL)


set(VEXIL_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VexilTestSuitesList.cmake)

# vexil_add_suite_tests(<target> [PREFIX p] [LABELS ...] [LOCKS ...] [DEPENDS files...] [ENVIRONMENT NAME=value...]
#                       [LIST_WHEN_BUILT])
# With LIST_WHEN_BUILT the list is written right after the program is linked (in parallel with the rest of the build),
# for programs whose suites depend on nothing but the program itself.
function(vexil_add_suite_tests target)
  cmake_parse_arguments(S "LIST_WHEN_BUILT" "PREFIX" "LABELS;LOCKS;DEPENDS;ENVIRONMENT" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR})
  if(S_LIST_WHEN_BUILT)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -DVEXIL_SUITE_EXE=$<TARGET_FILE:${target}>
                               -DVEXIL_SUITE_WORKDIR=${CMAKE_BINARY_DIR} -DVEXIL_SUITE_LIST=${dir}/${target}_suites.txt
                               -P ${VEXIL_TEST_SUITES_SCRIPT}
                       VERBATIM)
  endif()
  set(include_file ${dir}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"include(\"${VEXIL_TEST_SUITES_SCRIPT}\")
vexil_suite_tests(EXE \"$<TARGET_FILE:${target}>\" PREFIX \"${S_PREFIX}\" WORKDIR \"${CMAKE_BINARY_DIR}\"
                  LIST \"${dir}/${target}_suites.txt\" LABELS \"${S_LABELS}\" LOCKS \"${S_LOCKS}\"
                  DEPENDS \"${S_DEPENDS}\" ENVIRONMENT \"${S_ENVIRONMENT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
