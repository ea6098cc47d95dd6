# Cameras, scene settings with their occlusion data, LOD groups, mesh filters, mesh and skinned mesh renderers, lights and GUI
# textures read from untrusted bytes, checked, awakened, culled and drawn once.
vexil_fuzz(fuzz_camera_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzCameraObjects.cpp DEPS Misc MeshRenderers
           Graphics Cameras Scene BaseClasses Serialize)
