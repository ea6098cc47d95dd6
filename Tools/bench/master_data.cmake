# Master-data text and table lookups against plain dictionary and array work on the same data.
vexil_managed_bench(master_data_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/master_data_bench.cpp DEPS Mono
                    ASSEMBLY VexilBenchMasterData SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/master_data_scripts.cs
                    REFERENCES VexilEngine Assembly-CSharp ContentsSerializer ProtoBuffSerializer protobuf-net
                    DATA MasterData)
if(TARGET master_data_bench)
  add_dependencies(master_data_bench managed_Assembly-CSharp managed_Assembly-CSharp-firstpass managed_CommDLL
                   managed_ContentsSerializer managed_ProtoBuffSerializer managed_protobuf-net)
endif()
