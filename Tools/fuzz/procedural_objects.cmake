# Procedural materials, textures and graph packages from untrusted bytes: stored objects and stand-in kit packages.
vexil_fuzz(fuzz_procedural_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzProceduralObjects.cpp DEPS Procedural
           ShaderAsset Graphics BaseClasses Serialize Misc PlatformSubstance)
