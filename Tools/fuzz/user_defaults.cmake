# The user-defaults file reader (XML and binary property lists) over untrusted bytes; seeds written on the first run.
vexil_fuzz(fuzz_user_defaults SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzUserDefaults.cpp DEPS PlatformUserDefaults)
