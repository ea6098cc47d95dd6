vexil_bench(animator_batch_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/animator_batch_bench.cpp DEPS Animation Kinetra Misc
            Scene BaseClasses Serialize Jobs)
