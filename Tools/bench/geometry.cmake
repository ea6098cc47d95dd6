vexil_bench(geometry_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/geometry_bench.cpp DEPS Graphics Math)
