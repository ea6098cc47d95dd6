# Batched drawing: many small meshes as dynamic batches against separate draws of the same meshes on a headless
# Mesa context, and the CPU side of dynamic batching (transform and index rebasing into a chunk) against a memcpy
# of the same vertex bytes.
vexil_bench(batching_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/batching_bench.cpp
            DEPS GfxDeviceGLES20 PlatformGLContext)
