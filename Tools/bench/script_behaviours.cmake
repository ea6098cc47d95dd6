# One frame's Update pass over script behaviours, per behaviour, against the bare thunk loop over the same instances;
# and one coroutine step (yield return null) through the delayed calls.
vexil_managed_bench(script_behaviours_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_behaviours_bench.cpp
                    DEPS Mono BaseClasses Scene Misc ASSEMBLY VexilBehaviourBenchScripts
                    SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/script_behaviours_scripts.cs REFERENCES VexilEngine
                    DATA BehaviourData)
