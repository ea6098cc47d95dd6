vexil_bench(player_loop_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/player_loop_bench.cpp DEPS Misc)
