# The dispatcher's reading of answers: arbitrary bodies through the connection's decoding and the result built from
# the decoded root. The runtime starts once with the game assembly and the libraries it uses.
vexil_fuzz(fuzz_comm_completion SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzCommCompletion.cpp ${managed_fuzz_support}
           DEPS Mono)
if(TARGET fuzz_comm_completion)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(fuzz_comm_dir ${CMAKE_BINARY_DIR}/Tools/fuzz/CommCompletion/Managed)
  set(fuzz_comm_seeds ${CMAKE_BINARY_DIR}/Tools/fuzz/CommCompletion/Seeds)
  vexil_managed_assembly(NAME VexilFuzzCommCompletion SOURCES ${CMAKE_CURRENT_LIST_DIR}/comm_completion_scripts.cs
                         ${CMAKE_CURRENT_LIST_DIR}/fuzz_features.cs
                         REFERENCES VexilEngine Assembly-CSharp CommDLL protobuf-net ContentsSerializer ProtoBuffSerializer
                         SYSTEM_REFERENCES System.Xml OUTPUT_DIR ${fuzz_comm_dir})
  add_custom_command(
    OUTPUT ${fuzz_comm_seeds}/seed-login
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/comm_completion_seeds.py ${fuzz_comm_seeds}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/comm_completion_seeds.py ${CMAKE_SOURCE_DIR}/Tools/GameServer/msgpackwriter.py
    COMMENT "Writing the answer reading's fuzzing seeds" VERBATIM)
  add_custom_target(fuzz_comm_completion_seeds DEPENDS ${fuzz_comm_seeds}/seed-login)
  add_dependencies(fuzz_comm_completion managed_VexilFuzzCommCompletion managed_VexilEngine managed_Assembly-CSharp
                   managed_Assembly-CSharp-firstpass managed_CommDLL managed_protobuf-net managed_ContentsSerializer
                   managed_ProtoBuffSerializer fuzz_comm_completion_seeds)
  vexil_build_paths(fuzz_comm_completion
                    VEXIL_MANAGED_DIR_PATH "${VEXIL_MANAGED_DIR}"
                    VEXIL_FUZZ_MANAGED_DIR "${fuzz_comm_dir}"
                    VEXIL_FUZZ_SEEDS_DIR "${fuzz_comm_seeds}")
endif()
