# Unpacking server answers of about 1 MB (character information with about 3,000 items; lobby information with lists
# of units, items and statuses) and building their response records, against a managed byte-by-byte copy of the
# same body.
vexil_managed_bench(server_messages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_messages_bench.cpp DEPS Mono
                    ASSEMBLY VexilBenchServerMessages SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/server_messages_scripts.cs
                    REFERENCES CommDLL DATA ServerMessages/Data)
if(TARGET server_messages_bench)
  set(comm_src ${CMAKE_SOURCE_DIR}/Managed/Game/ServerMessages)
  set(body ${CMAKE_BINARY_DIR}/Tools/bench/ServerMessages/Data/GetCharaInfo.msgpack)
  set(lobby_body ${CMAKE_BINARY_DIR}/Tools/bench/ServerMessages/Data/GetLobbyInfo.msgpack)
  find_program(VEXIL_MSGPACK_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_custom_command(
    OUTPUT ${body} ${lobby_body}
    COMMAND ${VEXIL_MSGPACK_PYTHON} ${comm_src}/Tests/MakeFixtures.py ${comm_src}/Records.schema ${comm_src}/Protocol.json
            ${CMAKE_BINARY_DIR}/Tools/bench/ServerMessages/Fixtures --bench ${body} --bench-lobby ${lobby_body}
    DEPENDS ${comm_src}/Tests/MakeFixtures.py ${comm_src}/GenerateRecords.py ${comm_src}/GenerateProtocol.py
            ${comm_src}/Records.schema ${comm_src}/Protocol.json
    COMMENT "Writing the server message benchmark's bodies" VERBATIM)
  add_custom_target(server_messages_bench_body DEPENDS ${body} ${lobby_body})
  add_dependencies(server_messages_bench managed_CommDLL server_messages_bench_body)
  vexil_build_paths(server_messages_bench VEXIL_BENCH_BODY "${body}" VEXIL_BENCH_LOBBY_BODY "${lobby_body}")
endif()
