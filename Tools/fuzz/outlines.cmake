# Sprite outlines from untrusted pixels: tracing, simplification in both modes and triangulation of small images.
vexil_fuzz(fuzz_outlines SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzOutlines.cpp DEPS Graphics)
