# The keychain store's file reader over untrusted bytes.
vexil_fuzz(fuzz_keychain_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzKeychainFile.cpp DEPS PlatformKeychain)
