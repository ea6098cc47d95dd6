vexil_bench(allocators_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/allocators_bench.cpp DEPS Allocator Threads)
