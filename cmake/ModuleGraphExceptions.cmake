# Known breaks of the module graph's rules, checked by vexil_layers_check() (cmake/VexilLayers.cmake). Each entry goes
# when its edge or file is fixed; an entry that no longer occurs fails the check, so the lists only shrink.

# Upward edges between modules ("From->To"), in DEPS or in includes.
set_property(GLOBAL PROPERTY VEXIL_LAYER_EXCEPTIONS
  Allocator->Threads
  Utilities->Threads
  Utilities->Allocator
  Serialize->BaseClasses
  BaseClasses->Scene
)

# Files outside Runtime/Mono that include <mono/...> or call mono_*().
set_property(GLOBAL PROPERTY VEXIL_MONO_BOUNDARY_EXCEPTIONS
  Classes/EngineBridge.cpp
  Classes/GameCenter.cpp
  Classes/GameCenterManaged.cpp
  Classes/PluginMessageDelivery.cpp
  Classes/PluginMessageDelivery.h
  Classes/Tests/Managed/PluginMessageConversionTests.cpp
  Plugins/Tests/Managed/PluginsManagedTests.cpp
  Plugins/Tests/Scene/PluginsSceneTests.cpp
  Runtime/Export/ExportUtility.cpp
  Runtime/Export/GameCenterBindings.cpp
  Runtime/Export/TextAssetBindings.cpp
  Tools/DataBuilder/Tests/BuiltSceneTests.cpp
  Tools/DataBuilder/Tests/DataBuilderScriptTests.cpp
  Tools/bench/contents_serializer_bench.cpp
  Tools/bench/game_decoding_bench.cpp
  Tools/bench/script_fields_bench.cpp
  Tools/bench/scripting_invocation_bench.cpp
  Tools/bench/server_messages_bench.cpp
  Tools/fuzz/FuzzContentsSerializer.cpp
  Tools/fuzz/FuzzGameDecoders.cpp
  Tools/fuzz/FuzzScriptFields.cpp
  Tools/fuzz/FuzzServerMessages.cpp
)
