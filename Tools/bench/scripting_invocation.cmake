# Native-to-managed calls of an empty parameterless method: the engine's invocation path against a bare unmanaged
# thunk loop and against the runtime's reflection invoke.
vexil_managed_bench(scripting_invocation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scripting_invocation_bench.cpp
                    DEPS Mono ASSEMBLY VexilBenchScripts
                    SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripting_invocation_scripts.cs DATA Data)
