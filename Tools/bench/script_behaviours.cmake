# One frame's Update pass over script behaviours, per behaviour, against the bare thunk loop over the same instances;
# and one coroutine step (yield return null) through the delayed calls.
vexil_bench(script_behaviours_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_behaviours_bench.cpp
            DEPS Mono BaseClasses Scene Misc)
if(TARGET script_behaviours_bench)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(behaviour_bench_managed_dir ${CMAKE_BINARY_DIR}/Tools/bench/BehaviourData/Managed)
  vexil_managed_assembly(NAME VexilBehaviourBenchScripts SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_behaviours_scripts.cs
                         REFERENCES VexilEngine OUTPUT_DIR ${behaviour_bench_managed_dir})
  add_dependencies(script_behaviours_bench managed_VexilBehaviourBenchScripts managed_VexilEngine)
  target_compile_definitions(script_behaviours_bench PRIVATE
                             VEXIL_MANAGED_DIR_PATH="${VEXIL_MANAGED_DIR}"
                             VEXIL_BENCH_MANAGED_DIR="${behaviour_bench_managed_dir}")
endif()
