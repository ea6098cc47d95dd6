vexil_bench(culling_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/culling_bench.cpp DEPS Cameras)
