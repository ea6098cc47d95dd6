# The runtime's constants read from untrusted bytes: a controller constant (checked, then its state machines run for
# 30 steps) or a muscle clip (checked, then sampled at random times).
vexil_fuzz(fuzz_kinetra_constants SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzKinetraConstants.cpp DEPS Kinetra Serialize)
