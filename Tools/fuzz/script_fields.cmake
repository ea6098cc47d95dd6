# Script field streams over untrusted bytes: the managed fields of a script instance read back from arbitrary data,
# then written again. The runtime starts once with the engine module and a script assembly of every field kind.
vexil_fuzz(fuzz_script_fields SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzScriptFields.cpp ${managed_fuzz_support} DEPS Mono)
if(TARGET fuzz_script_fields)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(fuzz_managed_dir ${CMAKE_BINARY_DIR}/Tools/fuzz/Data/Managed)
  vexil_managed_assembly(NAME VexilFuzzScripts SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_fields_scripts.cs
                         REFERENCES VexilEngine OUTPUT_DIR ${fuzz_managed_dir})
  add_dependencies(fuzz_script_fields managed_VexilFuzzScripts managed_VexilEngine)
  vexil_build_paths(fuzz_script_fields
                    VEXIL_MANAGED_DIR_PATH "${VEXIL_MANAGED_DIR}"
                    VEXIL_FUZZ_MANAGED_DIR "${fuzz_managed_dir}")
endif()
