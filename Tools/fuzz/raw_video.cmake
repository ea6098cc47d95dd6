# The raw-video movie reader of the media stand-in on untrusted bytes.
vexil_fuzz(fuzz_raw_video SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzRawVideo.cpp DEPS PlatformMedia)
