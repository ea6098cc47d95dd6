# The game's record builders over server records made from untrusted bytes: item lists filed into collections,
# character default outfits, rewards, event reward entries and lottery prizes, the quest list merge, quest orders and
# their extra information, and the text filter.
# The runtime starts once with the game assembly and the libraries it uses.
vexil_fuzz(fuzz_game_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzGameRecords.cpp ${managed_fuzz_support} DEPS Mono)
if(TARGET fuzz_game_records)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(fuzz_records_dir ${CMAKE_BINARY_DIR}/Tools/fuzz/GameRecords/Managed)
  vexil_managed_assembly(NAME VexilFuzzGameRecords SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_records_scripts.cs
                         ${CMAKE_CURRENT_LIST_DIR}/fuzz_features.cs
                         REFERENCES VexilEngine Assembly-CSharp CommDLL protobuf-net ContentsSerializer ProtoBuffSerializer
                         SYSTEM_REFERENCES System.Xml OUTPUT_DIR ${fuzz_records_dir})
  add_dependencies(fuzz_game_records managed_VexilFuzzGameRecords managed_VexilEngine managed_Assembly-CSharp
                   managed_Assembly-CSharp-firstpass managed_CommDLL managed_protobuf-net managed_ContentsSerializer
                   managed_ProtoBuffSerializer)
  vexil_build_paths(fuzz_game_records
                    VEXIL_MANAGED_DIR_PATH "${VEXIL_MANAGED_DIR}"
                    VEXIL_FUZZ_MANAGED_DIR "${fuzz_records_dir}")
endif()
