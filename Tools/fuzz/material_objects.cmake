# Stored materials and renderers from untrusted bytes: saved-property maps and material and sub-mesh lists.
vexil_fuzz(fuzz_material_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzMaterialObjects.cpp DEPS ShaderAsset Graphics
           BaseClasses Serialize Misc)
