# Runs the generator on two fixture binding files and checks the order of the calls: classes alphabetically with
# letter case ignored, file order within a class (Animation's Stop from the first file before Play from the second).
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${OUT} ${FIXTURE_DIR}/AnimationBindings.fixture.cpp
                        ${FIXTURE_DIR}/ApplicationBindings.fixture.cpp
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed: ${rc}")
endif()
file(STRINGS ${OUT} lines REGEX "^    Register_")
set(calls)
foreach(line IN LISTS lines)
  string(REGEX MATCH "Register_[A-Za-z0-9_]+" call "${line}")
  list(APPEND calls ${call})
endforeach()
set(expected
    Register_VexilEngine_Animation_Stop
    Register_VexilEngine_Animation_Play
    Register_VexilEngine_AnimationClip_get_length
    Register_VexilEngine_Application_get_isPlaying
    Register_VexilEngine_iPhoneKeyboard_Open
    Register_VexilEngine_WWW_get_bytes)
if(NOT calls STREQUAL expected)
  message(FATAL_ERROR "unexpected order:\n${calls}")
endif()
file(STRINGS ${OUT} declarations REGEX "^void Register_")
list(LENGTH declarations count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "expected 6 declarations, got ${count}")
endif()
