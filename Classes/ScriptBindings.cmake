# The generated list that registers every internal call: RegisterScriptBindings(), called by the scripting runtime's
# start-up. Binding files are the *Bindings.cpp files of the engine modules (Runtime/<Module>/), of the platform
# stand-ins (Platform/<Name>/) and of the application layer (Classes/); each module compiles its own, and the list
# calls their registering functions.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

file(GLOB vexil_binding_files CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/Runtime/*/*Bindings.cpp
     ${CMAKE_SOURCE_DIR}/Platform/*/*Bindings.cpp
     ${CMAKE_SOURCE_DIR}/Classes/*Bindings.cpp)

set(vexil_bindings_output ${CMAKE_CURRENT_BINARY_DIR}/RegisterScriptBindings.cpp)
add_custom_command(
  OUTPUT ${vexil_bindings_output}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/GenerateScriptBindings.py ${vexil_bindings_output}
          ${vexil_binding_files}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/GenerateScriptBindings.py ${vexil_binding_files}
  COMMENT "Generating the internal-call registration list"
  VERBATIM)

add_library(VexilScriptBindings STATIC ${vexil_bindings_output})
target_include_directories(VexilScriptBindings PUBLIC ${CMAKE_SOURCE_DIR})
set(vexil_binding_modules)
foreach(f IN LISTS vexil_binding_files)
  if(f MATCHES "/Runtime/([^/]+)/[^/]+$")
    list(APPEND vexil_binding_modules Vexil${CMAKE_MATCH_1})
  elseif(f MATCHES "/Platform/([^/]+)/[^/]+$")
    list(APPEND vexil_binding_modules VexilPlatform${CMAKE_MATCH_1})
  elseif(f MATCHES "/Classes/[^/]+$")
    list(APPEND vexil_binding_modules VexilClasses)
  endif()
endforeach()
list(REMOVE_DUPLICATES vexil_binding_modules)
target_link_libraries(VexilScriptBindings PUBLIC ${vexil_binding_modules})

if(VEXIL_TESTS)
  add_test(NAME ScriptBindings.GeneratedListOrder
           COMMAND ${CMAKE_COMMAND}
                   -DPYTHON=${Python3_EXECUTABLE}
                   -DGENERATOR=${CMAKE_CURRENT_LIST_DIR}/GenerateScriptBindings.py
                   -DFIXTURE_DIR=${CMAKE_CURRENT_LIST_DIR}/Tests
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/GeneratedListOrder.cpp
                   -P ${CMAKE_CURRENT_LIST_DIR}/Tests/CheckGeneratedList.cmake)
  set_tests_properties(ScriptBindings.GeneratedListOrder PROPERTIES LABELS unit)
endif()
