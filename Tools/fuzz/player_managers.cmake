# The player's managers and assets (time, input, graphics and lightmap settings, preload data) read from untrusted
# bytes, then repaired by their consistency checks and used.
vexil_fuzz(fuzz_player_managers SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzPlayerManagers.cpp DEPS Misc)
