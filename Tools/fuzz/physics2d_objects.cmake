# The stored 2D physics classes read from untrusted bytes, awakened and stepped.
vexil_fuzz(fuzz_physics2d_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzPhysics2DObjects.cpp DEPS Physics2D Scene
           Misc BaseClasses Serialize)
