vexil_bench(physics2d_step_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics2d_step_bench.cpp DEPS Physics2D Misc Scene
            BaseClasses)
