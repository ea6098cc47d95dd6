# The response-header handling of the HTTP transport over untrusted header lines; seeds written on the first run.
vexil_fuzz(fuzz_http_headers SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzHttpHeaders.cpp DEPS Download Streams)
