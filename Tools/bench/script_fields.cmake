# Reading and writing the managed fields of a script instance (the per-behaviour part of level loading) against a
# plain copy of the same bytes.
vexil_bench(script_fields_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_fields_bench.cpp DEPS Mono)
if(TARGET script_fields_bench)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(script_fields_managed_dir ${CMAKE_BINARY_DIR}/Tools/bench/ScriptFields/Data/Managed)
  vexil_managed_assembly(NAME VexilBenchFieldScripts SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_fields_scripts.cs
                         REFERENCES VexilEngine OUTPUT_DIR ${script_fields_managed_dir})
  add_dependencies(script_fields_bench managed_VexilBenchFieldScripts managed_VexilEngine)
  target_compile_definitions(script_fields_bench PRIVATE
                             VEXIL_MANAGED_DIR_PATH="${VEXIL_MANAGED_DIR}"
                             VEXIL_BENCH_MANAGED_DIR="${script_fields_managed_dir}")
endif()
