find_package(absl QUIET)
if(absl_FOUND)
  vexil_bench(objects_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/objects_bench.cpp DEPS Scene BaseClasses Misc
              LIBS absl::flat_hash_map absl::hash)
endif()
