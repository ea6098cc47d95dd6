# Avatar assets read from untrusted bytes and checked; a humanoid one is then posed from muscle values taken from the
# input, bent by the IK pass toward goals and a look-at target from the input, and its limb twist shared.
vexil_fuzz(fuzz_avatar SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzAvatar.cpp DEPS Animation Scene BaseClasses Serialize Misc)
