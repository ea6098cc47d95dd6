# Reading a large generated serialized file against memcpy of the same bytes.
vexil_bench(serialized_file_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/serialized_file_bench.cpp
            DEPS Serialize Misc BaseClasses Scene)
