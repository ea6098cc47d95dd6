# Stored meshes (raw and compressed) from untrusted bytes, awakened and skinned.
vexil_fuzz(fuzz_mesh_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzMeshObjects.cpp DEPS MeshAsset Meshes BaseClasses
           Serialize)
