# GoogleTest programs run one CTest test per test suite: the suite's cases share one process, so a program that
# starts the managed runtime pays the start once per suite instead of once per case. Used by vexil_test(... SUITES)
# and by the managed engine-test hosts.
#
# At configure time vexil_add_suite_tests(<target> ...) writes a small file that CTest reads when it starts; that file
# lists the program's suites (--gtest_list_tests), kept in a cache file that is refreshed whenever the program or one
# of the DEPENDS files is newer, and adds "<prefix><Suite>" tests that run "--gtest_filter=<Suite>.*".
include_guard(GLOBAL)


set(VEXIL_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VexilTestSuitesList.cmake)

# vexil_add_suite_tests(<target> [PREFIX p] [LABELS ...] [LOCKS ...] [DEPENDS files...] [ENVIRONMENT NAME=value...])
function(vexil_add_suite_tests target)
  cmake_parse_arguments(S "" "PREFIX" "LABELS;LOCKS;DEPENDS;ENVIRONMENT" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR})
  set(include_file ${dir}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"include(\"${VEXIL_TEST_SUITES_SCRIPT}\")
vexil_suite_tests(EXE \"$<TARGET_FILE:${target}>\" PREFIX \"${S_PREFIX}\" WORKDIR \"${CMAKE_BINARY_DIR}\"
                  LIST \"${dir}/${target}_suites.txt\" LABELS \"${S_LABELS}\" LOCKS \"${S_LOCKS}\"
                  DEPENDS \"${S_DEPENDS}\" ENVIRONMENT \"${S_ENVIRONMENT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
