vexil_fuzz(fuzz_utf8 SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzUTF8.cpp DEPS Utilities)
