# Server answers over untrusted bytes: a MessagePack body unpacked and built into the response record of an
# operation, or an XML body read into the response root. The runtime starts once with the server message library.
vexil_fuzz(fuzz_server_messages SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzServerMessages.cpp
           ${managed_fuzz_support} DEPS Mono)
if(TARGET fuzz_server_messages)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(fuzz_comm_dir ${CMAKE_BINARY_DIR}/Tools/fuzz/ServerMessages/Managed)
  set(fuzz_comm_seeds ${CMAKE_BINARY_DIR}/Tools/fuzz/ServerMessages/Seeds)
  vexil_managed_assembly(NAME VexilFuzzServerMessages SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_messages_scripts.cs
                         ${CMAKE_CURRENT_LIST_DIR}/fuzz_features.cs
                         REFERENCES CommDLL SYSTEM_REFERENCES System.Xml OUTPUT_DIR ${fuzz_comm_dir})
  # Seeds: every operation's answer with every field set, written by an independent packer.
  set(comm_src ${CMAKE_SOURCE_DIR}/Managed/Game/ServerMessages)
  find_program(VEXIL_MSGPACK_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_custom_command(
    OUTPUT ${fuzz_comm_seeds}/seed-xml
    COMMAND ${VEXIL_MSGPACK_PYTHON} ${comm_src}/Tests/MakeFixtures.py ${comm_src}/Records.schema ${comm_src}/Protocol.json
            ${CMAKE_BINARY_DIR}/Tools/fuzz/ServerMessages/Fixtures --seeds ${fuzz_comm_seeds}
    DEPENDS ${comm_src}/Tests/MakeFixtures.py ${comm_src}/GenerateRecords.py ${comm_src}/GenerateProtocol.py
            ${comm_src}/Records.schema ${comm_src}/Protocol.json
    COMMENT "Writing the server message fuzzing seeds" VERBATIM)
  add_custom_target(fuzz_server_messages_seeds DEPENDS ${fuzz_comm_seeds}/seed-xml)
  add_dependencies(fuzz_server_messages managed_VexilFuzzServerMessages managed_VexilEngine managed_CommDLL
                   fuzz_server_messages_seeds)
  vexil_build_paths(fuzz_server_messages
                    VEXIL_MANAGED_DIR_PATH "${VEXIL_MANAGED_DIR}"
                    VEXIL_FUZZ_MANAGED_DIR "${fuzz_comm_dir}"
                    VEXIL_FUZZ_SEEDS_DIR "${fuzz_comm_seeds}")
endif()
