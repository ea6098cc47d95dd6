# Stored fonts (read, embedded face loaded, one glyph requested) and rich-text markup with text layout.
vexil_fuzz(fuzz_font_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzFontObjects.cpp DEPS Text Graphics BaseClasses
           Serialize Misc)
vexil_fuzz(fuzz_text_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzTextLayout.cpp DEPS Text Graphics BaseClasses
           Serialize Misc)
