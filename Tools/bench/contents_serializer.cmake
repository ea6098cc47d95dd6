# Loading a master-data package through the content serializer against a walk of the same bytes with the reader.
vexil_managed_bench(contents_serializer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/contents_serializer_bench.cpp
                    DEPS Mono ASSEMBLY VexilBenchContents SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/contents_serializer_scripts.cs
                    REFERENCES protobuf-net ContentsSerializer ProtoBuffSerializer DATA Contents/Data)
if(TARGET contents_serializer_bench)
  add_dependencies(contents_serializer_bench managed_protobuf-net managed_ContentsSerializer managed_ProtoBuffSerializer)
endif()
