# A particle system with its renderer read from untrusted bytes, checked, awakened and simulated for one frame.
vexil_fuzz(fuzz_particle_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzParticleObjects.cpp DEPS Misc Particles
           IMGUI Scene BaseClasses Serialize)
