# Helpers shared by every module of the build.

# The instrumented tree (clang) builds the native tests and the libFuzzer targets from one set of engine libraries:
# everything is compiled with AddressSanitizer and UndefinedBehaviorSanitizer, and with VEXIL_FUZZ the engine's
# module libraries also carry libFuzzer's coverage instrumentation (vexil_module below).
if(VEXIL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VEXIL_FUZZ needs clang (the asan preset sets it)")
endif()
if(VEXIL_SANITIZE OR VEXIL_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(VEXIL_SANITIZE=1)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

include(VexilLayers)

# clang writes the build folder's absolute path into a precompiled header, so the header's bytes differ in every clone
# folder, and the compiler cache (which hashes the header an object is built with) could not share objects between
# clones. It hashes "<header>.sum" instead when one exists (its pch_external_checksum setting, which the build's
# launcher turns on): vexil_clang_pch_checksum writes there a hash of the header's preprocessed text, which is the same
# in every folder and changes with every header it includes. The compile options need no place in it: they are in
# every user's command line, which the cache hashes, and clang refuses a header built with other options.
# vexil_clang_pch_checksum(<header target> <options of its text>...)
set(VEXIL_CHECKSUM_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VexilChecksum.cmake)
function(vexil_clang_pch_checksum pch_target)
  get_target_property(dir ${pch_target} BINARY_DIR)
  set(header ${dir}/CMakeFiles/${pch_target}.dir/cmake_pch.hxx)
  file(RELATIVE_PATH pch ${CMAKE_BINARY_DIR} ${header}.pch)
  set_property(GLOBAL PROPERTY ${pch_target}_FILE ${pch})
  # Without its build time in the header, a header rebuilt with the same text stays valid for cached objects.
  target_compile_options(${pch_target} PRIVATE -Xclang -fno-pch-timestamp)
  set(options ${ARGN})
  if(VEXIL_SANITIZE OR VEXIL_FUZZ)
    list(APPEND options -DVEXIL_SANITIZE=1 -fsanitize=address,undefined)
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  separate_arguments(type_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}}")
  add_custom_command(
    OUTPUT ${header}.pch.sum
    COMMAND ${CMAKE_CXX_COMPILER} ${type_flags} ${options} -std=c++17 -E -P -x c++ ${header} -o ${header}.pch.i
    COMMAND ${CMAKE_COMMAND} -DIN=${header}.pch.i -DOUT=${header}.pch.sum -P ${VEXIL_CHECKSUM_SCRIPT}
    DEPENDS ${header}.pch ${header}
    COMMENT "Hashing the precompiled header of ${pch_target}"
    VERBATIM)
  add_custom_target(${pch_target}_checksum DEPENDS ${header}.pch.sum)
  add_dependencies(${pch_target}_checksum ${pch_target})
endfunction()

# vexil_clang_use_pch(<target> <header target>): the target's C++ sources use the header, named by its path below the
# build folder (CMake's reuse names it by its absolute path, which differs in every clone folder and so in every
# command line the cache hashes).
function(vexil_clang_use_pch target pch_target)
  get_property(pch GLOBAL PROPERTY ${pch_target}_FILE)
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-include-pch>"
                                           "$<$<COMPILE_LANGUAGE:CXX>:${pch}>")
  add_dependencies(${target} ${pch_target}_checksum)
endfunction()

# The engine libraries' C++ sources share one precompiled header of the standard headers most of them include: parsing
# those again costs a third of the time of a typical engine source. Engine headers stay out of it, so that editing one
# rebuilds only its includers, and a module still sees only the engine headers it includes itself.
option(VEXIL_MODULE_PCH "Engine libraries share one precompiled header of the standard library" ON)
function(vexil_module_use_pch target)
  if(NOT VEXIL_MODULE_PCH)
    return()
  endif()
  if(NOT TARGET vexil_module_pch)
    set(source ${CMAKE_BINARY_DIR}/vexil_module_pch.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Holds the engine libraries' precompiled header.\n")
    endif()
    add_library(vexil_module_pch OBJECT ${source})
    if(VEXIL_FUZZ)
      target_compile_options(vexil_module_pch PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    # Modules that link the managed runtime are compiled for threads (its pkg-config flags ask for it): one header fits
    # all when every module is (glibc's C++ mode already selects a newer POSIX level than the definition asks).
    target_compile_definitions(vexil_module_pch PRIVATE _REENTRANT)
    target_precompile_headers(vexil_module_pch PRIVATE <string> <vector> <map> <set> <unordered_map> <algorithm>
                              <memory> <functional> <atomic> <mutex> <thread> <chrono> <utility> <cstring>
                              <cstdio> <cstdlib> <cstdint> <cmath>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(vexil_module_pch PRIVATE -fpch-preprocess)
    else()
      vexil_clang_pch_checksum(vexil_module_pch -D_REENTRANT)
    endif()
  endif()
  # C sources (the LZMA SDK's) compile without it.
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.c$")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  target_compile_definitions(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:_REENTRANT>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} REUSE_FROM vexil_module_pch)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  else()
    vexil_clang_use_pch(${target} vexil_module_pch)
  endif()
endfunction()

# The engine libraries and the test programs compile their C++ sources in batches (unity build): most of a source's
# compile time goes to the engine and standard headers it includes, which a batch parses once. A batch's sources share
# one translation unit, so names with internal linkage must not repeat within a module or a test program
# (scripts/unity-check compiles each as one unit to find any such pair). C sources (the LZMA SDK's) compile one by one.
option(VEXIL_UNITY_BUILD "Engine libraries and test programs compile their sources in batches" ON)
# Both presets set the batch size to 0: every module and every test program is then one batch, parsed once (a full
# build compiles a fifth less than in batches of eight), and a name repeated anywhere within one fails the build at
# once. A tree configured without a preset keeps batches of eight, so an edit rebuilds less.
set(VEXIL_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build (0: the whole target in one batch)")
function(vexil_module_use_unity target)
  if(NOT VEXIL_UNITY_BUILD)
    return()
  endif()
  # The batches are written once the folder has added all of the target's sources and their properties.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vexil_write_unity_batches [[${target}]])")
endfunction()

# Writes the target's batch files and compiles them in place of the sources they hold. A batch names its sources by
# their path below the source root (found through the root's include folder), not by an absolute path as CMake's own
# unity build does: a batch then reads the same in every clone folder, and the compiler cache finds it from its text
# alone, without preprocessing it. Sources that cannot share a translation unit compile alone: C sources, generated
# ones and those outside the source tree, and any with compile settings of their own.
function(vexil_write_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(kept)
  set(batched)
  foreach(source IN LISTS sources)
    set(alone FALSE)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      set(alone TRUE)
    else()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" NORMALIZE in_source)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE in_binary)
      if(NOT in_source OR in_binary)
        set(alone TRUE)
      endif()
      foreach(property IN ITEMS GENERATED HEADER_FILE_ONLY SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS
                                COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value "${source}" ${property})
        if(value)
          set(alone TRUE)
        endif()
      endforeach()
    endif()
    if(alone)
      list(APPEND kept "${source}")
    else()
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${path}")
      list(APPEND batched "${relative}")
    endif()
  endforeach()
  if(NOT batched)
    return()
  endif()
  list(LENGTH batched count)
  set(size ${VEXIL_UNITY_BATCH})
  if(size LESS_EQUAL 0)
    set(size ${count})
  endif()
  set(folder "${binary_dir}/CMakeFiles/${target}.dir/Unity")
  set(batch 0)
  set(index 0)
  set(text "")
  set(batch_files)
  foreach(relative IN LISTS batched)
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR left "${index} % ${size}")
    if(left EQUAL 0 OR index EQUAL count)
      set(file "${folder}/unity_${batch}_cxx.cxx")
      # Rewritten only when its text changes, so a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
      list(APPEND batch_files "${file}")
      math(EXPR batch "${batch} + 1")
      set(text "")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batch_files})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

# vexil_module(<Name> LAYER <n> [SOURCES ...] [DEPS ...] [PUBLIC_LIBS ...])
# A static library named Vexil<Name>. Without SOURCES, every .cpp/.c file directly in the calling folder is used.
# LAYER places the module in the module graph (see cmake/VexilLayers.cmake and the README's layout section): every
# DEPS entry names a module of a strictly lower layer.
function(vexil_module name)
  cmake_parse_arguments(M "" "LAYER" "SOURCES;DEPS;PUBLIC_LIBS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  vexil_layers_record(${name} "${M_LAYER}" "${folder}" DEPS ${M_DEPS} SOURCES ${M_SOURCES})
  add_library(Vexil${name} STATIC ${M_SOURCES})
  vexil_module_use_unity(Vexil${name})
  if(VEXIL_FUZZ)
    target_compile_options(Vexil${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  vexil_module_use_pch(Vexil${name})
  target_include_directories(Vexil${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(Vexil${name} PUBLIC Vexil${dep})
  endforeach()
  if(M_PUBLIC_LIBS)
    target_link_libraries(Vexil${name} PUBLIC ${M_PUBLIC_LIBS})
  endif()
  target_link_libraries(Vexil${name} PUBLIC Threads::Threads)
endfunction()

# The module graph is checked once every folder has been read.
include(ModuleGraphExceptions)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vexil_layers_check ${CMAKE_SOURCE_DIR})

# vexil_test(<name> SOURCES ... DEPS ... [LIBS ...] [LABELS ...] [LOCKS ...])
# A GoogleTest program registered with CTest, one CTest test per group of its test suites ("<name>.<Suite1>+<Suite2>..."
# runs them in one process; see VexilTestSuites.cmake).
# LOCKS names resources that a test needs alone ("display", a fixed port, "memory" for a very large allocation):
# CTest runs tests holding the same lock one at a time and everything else in parallel.
include(VexilTestSuites)

# The GoogleTest header (and the standard headers that come with it) is compiled once per tree into a precompiled
# header that every test program reuses: parsing it again costs about a second for each test file. A test program
# with extra definitions of its own still reuses it (the compilers accept definitions the header never looks at).
option(VEXIL_TEST_PCH "Test programs share one precompiled GoogleTest header" ON)
# The test programs' own sources are compiled lighter than the engine they test: without optimisation, in the normal
# tree with line tables only (-g1: a failure's stack trace still names file and line; the engine libraries keep -O2
# -g1), in the instrumented tree as the sanitizers check them (the engine libraries keep their -O1). Test sources are
# about half of what a tree compiles, their optimisation buys nothing, and g++ compiles a test batch at -O0 in 13-33 %
# less time than at -O1.
if(VEXIL_SANITIZE OR VEXIL_FUZZ)
  set(default_test_options -O0)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(default_test_options -O0 -g1)
else()
  set(default_test_options -O0 -gline-tables-only)
endif()
set(VEXIL_TEST_COMPILE_OPTIONS "${default_test_options}" CACHE STRING
    "Compile options of the test programs' own sources (after the build type's)")
function(vexil_test_use_pch name)
  target_compile_options(${name} PRIVATE ${VEXIL_TEST_COMPILE_OPTIONS})
  if(NOT VEXIL_TEST_PCH)
    return()
  endif()
  if(NOT TARGET vexil_test_pch)
    # The header is built for a target of its own, which needs one C++ source to tell its language.
    set(source ${CMAKE_BINARY_DIR}/vexil_test_pch.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Holds the test programs' precompiled header.\n")
    endif()
    add_library(vexil_test_pch OBJECT ${source})
    target_link_libraries(vexil_test_pch PRIVATE GTest::gtest Threads::Threads)
    # Every test program is compiled for threads (the runtime's libraries ask for it), so the header is built that
    # way: one header fits them all.
    target_compile_definitions(vexil_test_pch PRIVATE _REENTRANT)
    target_compile_options(vexil_test_pch PRIVATE ${VEXIL_TEST_COMPILE_OPTIONS})
    target_precompile_headers(vexil_test_pch PRIVATE <gtest/gtest.h> <string> <vector> <cstring> <cstdlib> <thread>
                              <fstream> <filesystem> <sstream> <algorithm> <memory>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # ccache caches objects built with a precompiled header only when it sees the header's use in the
      # preprocessed text.
      target_compile_options(vexil_test_pch PRIVATE -fpch-preprocess)
    else()
      vexil_clang_pch_checksum(vexil_test_pch -D_REENTRANT -DGTEST_HAS_PTHREAD=1 ${VEXIL_TEST_COMPILE_OPTIONS})
    endif()
  endif()
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${name} REUSE_FROM vexil_test_pch)
    target_compile_options(${name} PRIVATE -fpch-preprocess)
  else()
    vexil_clang_use_pch(${name} vexil_test_pch)
  endif()
endfunction()


function(vexil_test name)
  if(NOT VEXIL_TESTS)
    return()
  endif()
  # SUITES, which older callers pass, is accepted: every program now runs one test per suite.
  cmake_parse_arguments(T "SUITES" "" "SOURCES;DEPS;LIBS;LABELS;LOCKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  foreach(dep IN LISTS T_DEPS)
    target_link_libraries(${name} PRIVATE Vexil${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  vexil_test_use_pch(${name})
  vexil_module_use_unity(${name})
  if(VEXIL_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every test file is an included one, and g++ then warns about each fixture of an anonymous namespace
    # that a test derives from; the fixtures stay file-local all the same.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # One CTest test per group of test suites: the group's cases share one process. Starting a test process (the
  # sanitizer runtime, the engine's start-up registrations, the GL driver, the managed runtime) costs more than most
  # cases take, so one process per case or per suite spent much of a test run starting processes. A failing group's
  # output names its failing cases; run one case alone with the program's --gtest_filter.
  vexil_add_suite_tests(${name} PREFIX "${name}." LABELS unit ${T_LABELS} LOCKS ${T_LOCKS} LIST_WHEN_BUILT)
endfunction()

# vexil_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program under Tools/bench; built, never run by CTest.
function(vexil_bench name)
  if(NOT VEXIL_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  # Measured code stays optimised as the engine is; line tables and function names are all a profile needs.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -g1)
  endif()
  foreach(dep IN LISTS B_DEPS)
    target_link_libraries(${name} PRIVATE Vexil${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# vexil_fuzz(<name> SOURCES ... DEPS ... [LIBS ...]): a libFuzzer target in the instrumented tree. CTest runs each
# target from a fixed seed and its corpus folder (build/<tree>/fuzz-corpus/<name>). All targets share one time budget,
# VEXIL_FUZZ_BUDGET seconds split evenly among them, so adding a target does not lengthen a test run.
# (A SECONDS argument of older callers is accepted and ignored: the budget decides.)
set(VEXIL_FUZZ_BUDGET 180 CACHE STRING "Seconds of fuzzing that one test run spends over all fuzz targets together")
function(vexil_fuzz name)
  if(NOT VEXIL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SECONDS" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(${name} PRIVATE VEXIL_FUZZING=1)
  add_dependencies(fuzz_targets ${name})
  foreach(dep IN LISTS F_DEPS)
    target_link_libraries(${name} PRIVATE Vexil${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  get_property(targets GLOBAL PROPERTY VEXIL_FUZZ_TARGETS)
  if(NOT targets)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vexil_add_fuzz_tests)
  endif()
  set_property(GLOBAL APPEND PROPERTY VEXIL_FUZZ_TARGETS ${name})
endfunction()

# Registers one CTest test per fuzz target once every target is known, each with its share of the budget.
function(vexil_add_fuzz_tests)
  get_property(targets GLOBAL PROPERTY VEXIL_FUZZ_TARGETS)
  list(LENGTH targets count)
  math(EXPR seconds "${VEXIL_FUZZ_BUDGET} / ${count}")
  if(seconds LESS 1)
    set(seconds 1)
  endif()
  message(STATUS "Fuzzing: ${count} targets, ${seconds} s each (VEXIL_FUZZ_BUDGET=${VEXIL_FUZZ_BUDGET})")
  foreach(name IN LISTS targets)
    get_target_property(dir ${name} BINARY_DIR)
    add_test(NAME fuzz.${name}
             COMMAND $<TARGET_FILE:${name}> -seed=1 -max_total_time=${seconds} -rss_limit_mb=2048
                     -malloc_limit_mb=512 -timeout=10 ${CMAKE_BINARY_DIR}/fuzz-corpus/${name}
             WORKING_DIRECTORY ${dir})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  endforeach()
endfunction()
