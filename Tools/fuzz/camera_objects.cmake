# Cameras, scene settings with their occlusion data, LOD groups, mesh filters, mesh and skinned mesh renderers, lights,
# GUI textures, flares, lens flares and GUI texts read from untrusted bytes, checked, awakened, culled and drawn once.
vexil_fuzz(fuzz_camera_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzCameraObjects.cpp DEPS Misc MeshRenderers
           Graphics Cameras RenderLoops IMGUIDrawing Scene BaseClasses Serialize)
