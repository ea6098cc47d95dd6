# The OpenGL ES 2.0 device's repeated-draw state set-up and immediate mode against the same work sent straight to
# GL, on a headless Mesa context.
vexil_bench(gles_device_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles_device_bench.cpp
            DEPS GfxDeviceGLES20 PlatformGLContext)
