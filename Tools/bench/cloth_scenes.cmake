vexil_bench(cloth_scenes_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cloth_scenes_bench.cpp DEPS Physics Jobs)
