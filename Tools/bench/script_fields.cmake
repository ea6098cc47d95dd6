# Reading and writing the managed fields of a script instance (the per-behaviour part of level loading) against a
# plain copy of the same bytes.
vexil_managed_bench(script_fields_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_fields_bench.cpp DEPS Mono
                    ASSEMBLY VexilBenchFieldScripts SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/script_fields_scripts.cs
                    REFERENCES VexilEngine DATA ScriptFields/Data)
