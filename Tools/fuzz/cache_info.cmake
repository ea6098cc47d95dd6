# The download cache's "__info" reader over untrusted text.
vexil_fuzz(fuzz_cache_info SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzCacheInfo.cpp DEPS Download Streams)
