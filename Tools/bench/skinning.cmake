vexil_bench(skinning_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/skinning_bench.cpp DEPS Meshes GfxDevice Jobs Math)
