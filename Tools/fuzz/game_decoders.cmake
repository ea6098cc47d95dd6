# The game's own decoders over untrusted bytes: the server connection's MessagePack and XML bodies, and the local
# save store's files in both forms. The runtime starts once with the game assembly and the libraries it uses.
vexil_fuzz(fuzz_game_decoders SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzGameDecoders.cpp ${managed_fuzz_support} DEPS Mono)
if(TARGET fuzz_game_decoders)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(fuzz_game_dir ${CMAKE_BINARY_DIR}/Tools/fuzz/GameDecoders/Managed)
  set(fuzz_game_seeds ${CMAKE_BINARY_DIR}/Tools/fuzz/GameDecoders/Seeds)
  vexil_managed_assembly(NAME VexilFuzzGameDecoders SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_decoders_scripts.cs
                         ${CMAKE_CURRENT_LIST_DIR}/fuzz_features.cs
                         REFERENCES VexilEngine Assembly-CSharp CommDLL protobuf-net ContentsSerializer ProtoBuffSerializer
                         SYSTEM_REFERENCES System.Xml OUTPUT_DIR ${fuzz_game_dir})
  add_custom_command(
    OUTPUT ${fuzz_game_seeds}/seed-xml
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/game_decoders_seeds.py ${fuzz_game_seeds}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/game_decoders_seeds.py
    COMMENT "Writing the game decoders' fuzzing seeds" VERBATIM)
  add_custom_target(fuzz_game_decoders_seeds DEPENDS ${fuzz_game_seeds}/seed-xml)
  add_dependencies(fuzz_game_decoders managed_VexilFuzzGameDecoders managed_VexilEngine managed_Assembly-CSharp
                   managed_Assembly-CSharp-firstpass managed_CommDLL managed_protobuf-net managed_ContentsSerializer
                   managed_ProtoBuffSerializer fuzz_game_decoders_seeds)
  vexil_build_paths(fuzz_game_decoders
                    VEXIL_MANAGED_DIR_PATH "${VEXIL_MANAGED_DIR}"
                    VEXIL_FUZZ_MANAGED_DIR "${fuzz_game_dir}"
                    VEXIL_FUZZ_SEEDS_DIR "${fuzz_game_seeds}")
endif()
