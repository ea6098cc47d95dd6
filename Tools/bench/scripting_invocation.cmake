# Native-to-managed calls of an empty parameterless method: the engine's invocation path against a bare unmanaged
# thunk loop and against the runtime's reflection invoke.
vexil_bench(scripting_invocation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scripting_invocation_bench.cpp DEPS Mono)
if(TARGET scripting_invocation_bench)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(bench_managed_dir ${CMAKE_BINARY_DIR}/Tools/bench/Data/Managed)
  vexil_managed_assembly(NAME VexilBenchScripts SOURCES ${CMAKE_CURRENT_LIST_DIR}/scripting_invocation_scripts.cs
                         OUTPUT_DIR ${bench_managed_dir})
  add_dependencies(scripting_invocation_bench managed_VexilBenchScripts managed_VexilEngine)
  target_compile_definitions(scripting_invocation_bench PRIVATE
                             VEXIL_MANAGED_DIR_PATH="${VEXIL_MANAGED_DIR}"
                             VEXIL_BENCH_MANAGED_DIR="${bench_managed_dir}")
endif()
