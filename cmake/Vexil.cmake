# Helpers shared by every module of the build.

if(VEXIL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(VEXIL_SANITIZE=1)
endif()

if(VEXIL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(VEXIL_SANITIZE=1 VEXIL_FUZZING=1)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

include(VexilLayers)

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

# vexil_test(<name> SOURCES ... DEPS ... [LIBS ...] [LABELS ...])
# A GoogleTest program registered with CTest, one CTest test per test case.
function(vexil_test name)
  if(NOT VEXIL_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  foreach(dep IN LISTS T_DEPS)
    target_link_libraries(${name} PRIVATE Vexil${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "unit;${T_LABELS}"
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# vexil_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program under Tools/bench; built, never run by CTest.
function(vexil_bench name)
  if(NOT VEXIL_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  foreach(dep IN LISTS B_DEPS)
    target_link_libraries(${name} PRIVATE Vexil${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# vexil_fuzz(<name> SOURCES ... DEPS ... [SECONDS n]): a libFuzzer target, run by CTest for a bounded time.
function(vexil_fuzz name)
  if(NOT VEXIL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SECONDS" "SOURCES;DEPS;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name})
  foreach(dep IN LISTS F_DEPS)
    target_link_libraries(${name} PRIVATE Vexil${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz.${name}
           COMMAND ${name} -seed=1 -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 ${corpus})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()
