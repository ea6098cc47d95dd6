# The stored 3D physics classes read from untrusted bytes, awakened and stepped; cooked-mesh streams and meshes
# cooked from untrusted vertices and indices, used as shapes under a falling body.
vexil_fuzz(fuzz_physics_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzPhysicsObjects.cpp DEPS Physics MeshAsset Scene Misc
           BaseClasses Serialize)
