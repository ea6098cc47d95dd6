# The game's touch dispatch, mesh parts and asset cache in the engine the game's engine tests run on, each against
# its baseline on the same objects; and the managed bytes of an idle services frame.
if(VEXIL_BENCH AND VEXIL_TESTS AND TARGET VexilMonoTestSupport AND TARGET managed_Assembly-CSharp)
  vexil_bench(game_interface_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_interface_bench.cpp
              ${CMAKE_SOURCE_DIR}/Runtime/Export/Tests/Support/ExportEngineTestSupport.cpp
              ${CMAKE_SOURCE_DIR}/Runtime/Export/Tests/Support/AudioEngineTestSupport.cpp
              DEPS Export PlatformUserDefaults
              LIBS VexilMonoTestSupport GTest::gtest "$<LINK_LIBRARY:WHOLE_ARCHIVE,VexilPlatformCriFs>"
                   "$<LINK_LIBRARY:WHOLE_ARCHIVE,VexilPlatformMeasurement>" "$<LINK_LIBRARY:WHOLE_ARCHIVE,VexilPlugins>")
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  set(game_interface_dir ${CMAKE_BINARY_DIR}/Tools/bench/GameInterface)
  vexil_managed_assembly(NAME VexilBenchGameInterface
                         SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_interface_scripts.cs
                                 ${CMAKE_SOURCE_DIR}/Runtime/Export/Tests/EngineTests/Native.cs
                                 ${CMAKE_SOURCE_DIR}/Runtime/Export/Tests/EngineTests/AudioNative.cs
                         REFERENCES VexilEngine Assembly-CSharp Assembly-CSharp-firstpass CommDLL protobuf-net
                                    ContentsSerializer ProtoBuffSerializer
                         OUTPUT_DIR ${game_interface_dir})
  set(game_interface_references)
  foreach(a IN ITEMS Assembly-CSharp Assembly-CSharp-firstpass CommDLL protobuf-net ContentsSerializer
                     ProtoBuffSerializer)
    string(APPEND game_interface_references "${VEXIL_MANAGED_DIR}/${a}.dll:")
  endforeach()
  add_dependencies(game_interface_bench managed_VexilBenchGameInterface managed_VexilEngine managed_Assembly-CSharp)
  vexil_build_paths(game_interface_bench
                    VEXIL_BENCH_SCRIPTS_ASSEMBLY "${game_interface_dir}/VexilBenchGameInterface.dll"
                    VEXIL_EXPORT_TEST_LEVELS "${CMAKE_BINARY_DIR}/ManagedTests/GameLevels"
                    VEXIL_BENCH_REFERENCES "${game_interface_references}")
  set_target_properties(game_interface_bench PROPERTIES ENABLE_EXPORTS ON)
endif()
