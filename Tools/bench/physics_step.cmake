vexil_bench(physics_step_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_step_bench.cpp DEPS Physics Misc Scene BaseClasses)
