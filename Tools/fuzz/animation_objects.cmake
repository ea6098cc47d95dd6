# The stored animation classes (clips raw and compressed, Animation components) read from untrusted bytes, awakened,
# sampled and posed.
vexil_fuzz(fuzz_animation_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzAnimationObjects.cpp DEPS Animation Scene
           BaseClasses Serialize Misc)
