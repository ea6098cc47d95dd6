# Cameras, scene settings with their occlusion data, LOD groups, mesh filters and mesh renderers read from untrusted
# bytes, checked, awakened and culled once.
vexil_fuzz(fuzz_camera_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzCameraObjects.cpp DEPS Misc MeshRenderers
           Graphics Cameras Scene BaseClasses Serialize)
