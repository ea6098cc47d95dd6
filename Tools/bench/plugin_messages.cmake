vexil_bench(plugin_messages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/plugin_messages_bench.cpp DEPS Classes)
