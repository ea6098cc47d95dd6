vexil_bench(animation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/animation_bench.cpp DEPS Animation Misc Scene BaseClasses
            Serialize)
