vexil_bench(math_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/math_bench.cpp DEPS Math)
