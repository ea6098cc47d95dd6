# Setting up an unchanged shader pass for a draw (variant choice, render state, parameter values) against the device
# calls it makes, issued directly, on a headless Mesa context.
vexil_bench(shader_pass_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shader_pass_bench.cpp
            DEPS Vitrel GfxDeviceGLES20 PlatformGLContext)
