vexil_bench(web_archive_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/web_archive_bench.cpp DEPS Streams Download)
if(TARGET web_archive_bench)
  # The baseline calls the LZMA SDK's decoder directly.
  target_include_directories(web_archive_bench PRIVATE ${VEXIL_LZMA_SDK_DIR})
  target_compile_definitions(web_archive_bench PRIVATE _7ZIP_ST)
endif()
