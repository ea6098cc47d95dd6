vexil_bench(particles_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles_bench.cpp DEPS Misc Particles IMGUI Jobs
            Interfaces Scene BaseClasses)
