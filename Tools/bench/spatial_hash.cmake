vexil_bench(spatial_hash_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/spatial_hash_bench.cpp DEPS Particles)
