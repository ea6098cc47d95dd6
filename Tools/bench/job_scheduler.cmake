vexil_bench(job_scheduler_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/job_scheduler_bench.cpp DEPS Jobs)
