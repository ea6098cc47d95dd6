# Runs the module graph check (cmake/VexilLayers.cmake) on small fixture trees and compares each verdict with the
# expected one: a layered graph passes; an upward or same-layer edge in DEPS, an upward include, an unknown module,
# a module without a layer, a mono_ call outside Runtime/Mono and a stale exception each fail, naming the fault.
# Usage: cmake -DLAYERS_MODULE=<cmake/VexilLayers.cmake> -DWORK_DIR=<scratch folder> -P LayerCheck.cmake

cmake_minimum_required(VERSION 3.25)
set(failures)

# check_case(<name> <expected: PASS or a text the error must contain> <module lines> <files>)
# Module lines: "Name|layer|folder|dep1,dep2|source1,source2"; files: "path|line of text" (`@` stands for `"`).
function(check_case name expected modules files)
  set(top ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${top})
  foreach(entry IN LISTS files)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    string(REPLACE "@" "\"" text "${text}")
    file(WRITE ${top}/${path} "${text}\n")
  endforeach()
  set(script "cmake_minimum_required(VERSION 3.25)\ninclude(${LAYERS_MODULE})\n")
  foreach(entry IN LISTS modules)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 m)
    list(GET parts 1 layer)
    list(GET parts 2 folder)
    list(GET parts 3 deps)
    list(GET parts 4 sources)
    string(REPLACE "," " " deps "${deps}")
    string(REPLACE "," " " sources "${sources}")
    string(APPEND script "vexil_layers_record(${m} \"${layer}\" ${folder} DEPS ${deps} SOURCES ${sources})\n")
  endforeach()
  string(APPEND script "set_property(GLOBAL PROPERTY VEXIL_LAYER_EXCEPTIONS ${EDGE_EXCEPTIONS})\n")
  string(APPEND script "set_property(GLOBAL PROPERTY VEXIL_MONO_BOUNDARY_EXCEPTIONS ${MONO_EXCEPTIONS})\n")
  string(APPEND script "vexil_layers_check(${top})\n")
  file(WRITE ${top}/check.cmake "${script}")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${top}/check.cmake RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\n]+" " " err "${err}")
  if(expected STREQUAL "PASS")
    if(NOT rc EQUAL 0)
      set(failures "${failures}\n${name}: expected to pass, failed with: ${err}" PARENT_SCOPE)
    endif()
  else()
    string(FIND "${err}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(failures "${failures}\n${name}: expected a failure naming '${expected}', got rc ${rc}: ${err}"
          PARENT_SCOPE)
    endif()
  endif()
endfunction()

# A three-layer graph used by most cases: Base (0) <- Mid (10) <- Classes (20).
set(base_files
    "Runtime/Base/Base.h|#pragma once"
    "Runtime/Base/Base.cpp|#include @Runtime/Base/Base.h@"
    "Runtime/Mid/Mid.h|#include @Runtime/Base/Base.h@"
    "Runtime/Mid/Mid.cpp|#include @Runtime/Mid/Mid.h@"
    "Classes/App.cpp|#include @Runtime/Mid/Mid.h@"
    "Runtime/Base/Tests/BaseTests.cpp|#include @Classes/App.h@")
set(base_modules "Base|0|Runtime/Base||Base.cpp" "Mid|10|Runtime/Mid|Base|Mid.cpp" "Classes|20|Classes|Mid,Base|App.cpp")

check_case(layered PASS "${base_modules}" "${base_files}")

check_case(upward_dep "Runtime/Base: Base (layer 0) may not depend on Mid (layer 10)"
           "Base|0|Runtime/Base|Mid|Base.cpp;Mid|10|Runtime/Mid|Base|Mid.cpp;Classes|20|Classes|Mid|App.cpp"
           "${base_files}")

check_case(same_layer_cycle "Runtime/Mid: Mid (layer 10) may not depend on Other (layer 10)"
           "Base|0|Runtime/Base||Base.cpp;Mid|10|Runtime/Mid|Other|Mid.cpp;Other|10|Runtime/Other|Mid|Other.cpp"
           "${base_files};Runtime/Other/Other.cpp|int x")

set(upward_include_files ${base_files})
list(APPEND upward_include_files "Runtime/Base/Upward.h|#include @Runtime/Mid/Mid.h@")
check_case(upward_include
           "Runtime/Base/Upward.h: Base (layer 0) may not include \"Runtime/Mid/Mid.h\" of Mid (layer 10)"
           "${base_modules}" "${upward_include_files}")

check_case(unknown_module "Runtime/Mid: module Mid depends on Nowhere, which is no module"
           "Base|0|Runtime/Base||Base.cpp;Mid|10|Runtime/Mid|Base,Nowhere|Mid.cpp" "${base_files}")

check_case(include_of_no_module "includes \"Runtime/Nowhere/X.h\", which belongs to no module"
           "Base|0|Runtime/Base||Base.cpp;Mid|10|Runtime/Mid|Base|Mid.cpp,More.cpp" "${base_files};Runtime/Mid/More.cpp|#include @Runtime/Nowhere/X.h@")

# A module in a sub-folder of another is a module of its own.
check_case(nested_module_include
           "Runtime/Mid/Mid2.h: Mid (layer 10) may not include \"Runtime/Mid/Back/Back.h\" of Back (layer 30)"
           "${base_modules};Back|30|Runtime/Mid/Back|Mid|Back.cpp"
           "${base_files};Runtime/Mid/Back/Back.h|#include @Runtime/Mid/Mid.h@;Runtime/Mid/Back/Back.cpp|#include @Runtime/Mid/Back/Back.h@;Runtime/Mid/Mid2.h|#include @Runtime/Mid/Back/Back.h@")

check_case(missing_layer "module Mid has no LAYER"
           "Base|0|Runtime/Base||Base.cpp;Mid||Runtime/Mid|Base|Mid.cpp" "${base_files}")

set(mono_files ${base_files})
list(APPEND mono_files "Runtime/Mid/Script.cpp|void f() { mono_object_new(0, 0) }")
check_case(mono_call_outside "Runtime/Mid/Script.cpp: reaches the managed runtime outside Runtime/Mono (mono_object_new)"
           "${base_modules}" "${mono_files}")
set(MONO_EXCEPTIONS Runtime/Mid/Script.cpp)
check_case(mono_call_listed PASS "${base_modules}" "${mono_files}")
check_case(mono_exception_stale "lists Runtime/Mid/Script.cpp, which no longer reaches the runtime"
           "${base_modules}" "${base_files}")
set(MONO_EXCEPTIONS)

set(EDGE_EXCEPTIONS "Base->Mid")
check_case(upward_include_listed PASS "${base_modules}" "${upward_include_files}")
check_case(edge_exception_stale "lists Base->Mid, which no longer occurs" "${base_modules}" "${base_files}")
set(EDGE_EXCEPTIONS)

if(failures)
  message(FATAL_ERROR "module graph check fixtures:${failures}")
endif()
message(STATUS "module graph check fixtures: all verdicts as expected")
