# The generated list that registers every internal call: RegisterScriptBindings(), which installs itself in the
# scripting runtime (SetScriptBindingsRegistration) and runs at its start-up. Every program that links the scripting
# module links the list as well (vexil_link_script_bindings at the end of configuring); the scripting module itself
# does not, as the list reaches the modules above it. Binding files are the *Bindings.cpp files of the engine modules (Runtime/<Module>/), of the platform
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
target_link_options(VexilScriptBindings INTERFACE "LINKER:--undefined=VexilScriptBindingsAnchor")

# Links the list into every program whose libraries include the scripting module.
function(_vexil_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vexil_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
function(_vexil_links_mono target out)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL "VexilMono")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(type ${t} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(l IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(TARGET "${l}")
        list(APPEND pending ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
function(vexil_link_script_bindings)
  _vexil_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      _vexil_links_mono(${t} hosts)
      if(hosts)
        target_link_libraries(${t} PRIVATE VexilScriptBindings)
      endif()
    endif()
  endforeach()
endfunction()
# Deferred twice: programs defined by deferred calls (the sample builder) exist by the second round.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL cmake_language DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
               CALL vexil_link_script_bindings)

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
