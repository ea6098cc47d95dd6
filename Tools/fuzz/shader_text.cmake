# Shader texts as they arrive in downloaded bundles: the scanner and grammar (and what is built from the tree) over
# any bounded text.
vexil_fuzz(fuzz_shader_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzShaderText.cpp DEPS Vitrel)
