# Web-stream archive header, archive directory and the in-memory file streams over untrusted bytes.
vexil_fuzz(fuzz_web_archive SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzWebArchive.cpp DEPS Streams Download)
