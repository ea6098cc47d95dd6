# Texture data from untrusted bytes: PNG and JPEG loading, stored texture objects, and the software block decoders.
vexil_fuzz(fuzz_image_loading SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzImageLoading.cpp DEPS Graphics BaseClasses Misc)
vexil_fuzz(fuzz_texture_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzTextureObjects.cpp DEPS Graphics BaseClasses
           Serialize Misc)
vexil_fuzz(fuzz_texture_decoders SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzTextureDecoders.cpp DEPS GfxDevice)
