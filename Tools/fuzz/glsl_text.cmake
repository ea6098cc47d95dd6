# The GLSL program text work that needs no GL: stage splitting, the precision line, the vertex-attribute scan and
# the reading of uniform names, over any text; seeds written on the first run.
vexil_fuzz(fuzz_glsl_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzGlslText.cpp DEPS GfxDeviceGLES20 GfxDevice)
