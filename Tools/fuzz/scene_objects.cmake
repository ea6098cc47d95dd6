# Game objects and transforms read from untrusted bytes, then repaired by their consistency checks.
vexil_fuzz(fuzz_scene_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzSceneObjects.cpp DEPS Scene BaseClasses Serialize Misc)
