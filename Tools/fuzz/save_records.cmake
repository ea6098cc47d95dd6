# The local record holders' load over files made from untrusted bytes, and the JSON text reader.
vexil_fuzz(fuzz_save_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzSaveRecords.cpp ${managed_fuzz_support} DEPS Mono)
if(TARGET fuzz_save_records)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(fuzz_saves_dir ${CMAKE_BINARY_DIR}/Tools/fuzz/SaveRecords/Managed)
  vexil_managed_assembly(NAME VexilFuzzSaveRecords SOURCES ${CMAKE_CURRENT_LIST_DIR}/save_records_scripts.cs
                         ${CMAKE_CURRENT_LIST_DIR}/fuzz_features.cs
                         REFERENCES VexilEngine Assembly-CSharp Assembly-CSharp-firstpass CommDLL protobuf-net
                                    ContentsSerializer ProtoBuffSerializer
                         SYSTEM_REFERENCES System.Xml OUTPUT_DIR ${fuzz_saves_dir})
  add_dependencies(fuzz_save_records managed_VexilFuzzSaveRecords managed_VexilEngine managed_Assembly-CSharp
                   managed_Assembly-CSharp-firstpass managed_CommDLL managed_protobuf-net managed_ContentsSerializer
                   managed_ProtoBuffSerializer)
  vexil_build_paths(fuzz_save_records
                    VEXIL_MANAGED_DIR_PATH "${VEXIL_MANAGED_DIR}"
                    VEXIL_FUZZ_MANAGED_DIR "${fuzz_saves_dir}")
endif()
