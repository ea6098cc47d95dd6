# The content serializer over untrusted bytes: every document kind the game reads from outside, read from arbitrary
# data and, when accepted, written back. The runtime starts once with the codec, the records and their model.
vexil_fuzz(fuzz_contents_serializer SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzContentsSerializer.cpp
           ${managed_fuzz_support} DEPS Mono)
if(TARGET fuzz_contents_serializer)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(fuzz_contents_dir ${CMAKE_BINARY_DIR}/Tools/fuzz/Contents/Managed)
  vexil_managed_assembly(NAME VexilFuzzContents SOURCES ${CMAKE_CURRENT_LIST_DIR}/contents_serializer_scripts.cs
                         REFERENCES protobuf-net ContentsSerializer ProtoBuffSerializer OUTPUT_DIR ${fuzz_contents_dir})
  add_dependencies(fuzz_contents_serializer managed_VexilFuzzContents managed_VexilEngine managed_protobuf-net
                   managed_ContentsSerializer managed_ProtoBuffSerializer)
  vexil_build_paths(fuzz_contents_serializer
                    VEXIL_MANAGED_DIR_PATH "${VEXIL_MANAGED_DIR}"
                    VEXIL_FUZZ_MANAGED_DIR "${fuzz_contents_dir}")
endif()
