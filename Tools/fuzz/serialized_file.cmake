# The serialized-file reader (header, metadata, objects) on untrusted bytes. The corpus starts from the sample
# data folder's "mainData", written by the data builder.
vexil_fuzz(fuzz_serialized_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzSerializedFile.cpp
           DEPS Serialize Misc BaseClasses Scene)
if(TARGET fuzz_serialized_file)
  add_custom_command(TARGET fuzz_serialized_file POST_BUILD
                     COMMAND vexil-databuilder ${CMAKE_SOURCE_DIR}/Tools/DataBuilder/Samples/mainData.txt
                             ${CMAKE_BINARY_DIR}/fuzz-corpus/fuzz_serialized_file
                     COMMENT "Seeding the serialized-file corpus")
  add_dependencies(fuzz_serialized_file vexil-databuilder)
endif()
