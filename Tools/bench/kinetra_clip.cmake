vexil_bench(kinetra_clip_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/kinetra_clip_bench.cpp DEPS Kinetra)
