# Main-thread frames while the server connection decodes a 2 MB MessagePack answer on its worker thread, against
# idle frames.
vexil_managed_bench(game_decoding_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_decoding_bench.cpp DEPS Mono
                    ASSEMBLY VexilBenchGameDecoding SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/game_decoding_scripts.cs
                    REFERENCES VexilEngine Assembly-CSharp CommDLL DATA GameDecoding)
if(TARGET game_decoding_bench)
  add_dependencies(game_decoding_bench managed_Assembly-CSharp managed_CommDLL)
endif()
