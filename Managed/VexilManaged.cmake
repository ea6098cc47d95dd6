# Building C# assemblies with Mono's compiler, and running their tests under CTest.
# Included by Managed/CMakeLists.txt and by any module that declares a managed assembly before Managed/ is added.
include_guard(GLOBAL)

find_program(VEXIL_MCS mcs REQUIRED)
find_program(VEXIL_MONO mono REQUIRED)
find_program(VEXIL_NUNIT_CONSOLE nunit-console)

# vexil_managed_assembly(NAME <name> SOURCES ... [REFERENCES <project assemblies>...]
#                        [SYSTEM_REFERENCES <System.Xml ...>] [PACKAGES <pkg-config names>]
#                        [OUTPUT_DIR <dir>] [EXECUTABLE] [UNSAFE] [DEFINES ...])
# Compiles <name>.dll (or .exe) and its symbol file <name>.dll.mdb with `mcs -debug` (language level 7.2) into OUTPUT_DIR, default ${VEXIL_MANAGED_DIR}.
# The target is managed_<name>; its property VEXIL_ASSEMBLY_PATH holds the output file. REFERENCES name other
# assemblies of this build (declared anywhere, in any order); SYSTEM_REFERENCES are passed to mcs as -r:<name>.
function(vexil_managed_assembly)
  cmake_parse_arguments(A "EXECUTABLE;UNSAFE" "NAME;OUTPUT_DIR"
                        "SOURCES;REFERENCES;SYSTEM_REFERENCES;PACKAGES;DEFINES" ${ARGN})
  if(NOT A_NAME OR NOT A_SOURCES)
    message(FATAL_ERROR "vexil_managed_assembly needs NAME and SOURCES")
  endif()
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${VEXIL_MANAGED_DIR})
  endif()
  if(A_EXECUTABLE)
    set(kind exe)
    set(suffix .exe)
  else()
    set(kind library)
    set(suffix .dll)
  endif()
  set(output ${A_OUTPUT_DIR}/${A_NAME}${suffix})

  set(sources)
  foreach(s IN LISTS A_SOURCES)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${abs})
  endforeach()

  set(args -nologo -debug -langversion:7.2 -target:${kind} -out:${output} -warn:4 -nowarn:1591)
  if(A_UNSAFE)
    list(APPEND args -unsafe)
  endif()
  foreach(d IN LISTS A_DEFINES)
    list(APPEND args -define:${d})
  endforeach()
  set(depends ${sources})
  set(target_deps)
  foreach(r IN LISTS A_REFERENCES)
    set(path "$<TARGET_PROPERTY:managed_${r},VEXIL_ASSEMBLY_PATH>")
    list(APPEND args "-r:${path}")
    list(APPEND depends "${path}")
    list(APPEND target_deps managed_${r})
  endforeach()
  foreach(r IN LISTS A_SYSTEM_REFERENCES)
    list(APPEND args -r:${r})
  endforeach()
  foreach(p IN LISTS A_PACKAGES)
    list(APPEND args -pkg:${p})
  endforeach()

  add_custom_command(
    OUTPUT ${output} ${output}.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${A_OUTPUT_DIR}
    COMMAND ${VEXIL_MCS} ${args} ${sources}
    DEPENDS ${depends}
    COMMENT "Compiling managed assembly ${A_NAME}${suffix}"
    VERBATIM COMMAND_EXPAND_LISTS)
  add_custom_target(managed_${A_NAME} ALL DEPENDS ${output})
  set_target_properties(managed_${A_NAME} PROPERTIES VEXIL_ASSEMBLY_PATH ${output})
  if(target_deps)
    add_dependencies(managed_${A_NAME} ${target_deps})
  endif()
endfunction()

# vexil_nunit_tests(NAME <name> SOURCES ... [REFERENCES ...] [SYSTEM_REFERENCES ...])
# Pure managed logic: a test assembly compiled against NUnit 2.6 and run by nunit-console as one CTest test.
# Project REFERENCES are found beside it through MONO_PATH.
function(vexil_nunit_tests)
  if(NOT VEXIL_TESTS)
    return()
  endif()
  cmake_parse_arguments(N "" "NAME" "SOURCES;REFERENCES;SYSTEM_REFERENCES" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/ManagedTests)
  vexil_managed_assembly(NAME ${N_NAME} SOURCES ${N_SOURCES} REFERENCES ${N_REFERENCES}
                         SYSTEM_REFERENCES ${N_SYSTEM_REFERENCES} PACKAGES nunit OUTPUT_DIR ${dir})
  if(NOT VEXIL_NUNIT_CONSOLE)
    message(WARNING "nunit-console not found: ${N_NAME} is built but not run")
    return()
  endif()
  add_test(NAME managed.${N_NAME}
           COMMAND bash ${CMAKE_SOURCE_DIR}/Managed/RunNUnit.sh ${dir}/${N_NAME}.xml
                   ${VEXIL_NUNIT_CONSOLE} -nologo -noshadow -labels -xml=${dir}/${N_NAME}.xml ${dir}/${N_NAME}.dll
           WORKING_DIRECTORY ${dir})
  set_tests_properties(managed.${N_NAME} PROPERTIES LABELS "managed" ENVIRONMENT "MONO_PATH=${VEXIL_MANAGED_DIR}")
endfunction()

# vexil_managed_engine_tests(NAME <name> SOURCES ... [REFERENCES ...] [SYSTEM_REFERENCES ...])
# Managed code that needs the engine: a test assembly whose [Test] methods a native host runs inside the engine's
# runtime (started once per process); each test class is one CTest test (managed-engine.<name>.<Class>) whose methods
# share one start of the runtime, and the host's output names each method's result.
# The host is built per assembly (<name>.Host) with the assembly's path compiled in.
function(vexil_managed_engine_tests)
  if(NOT VEXIL_TESTS)
    return()
  endif()
  cmake_parse_arguments(E "" "NAME" "SOURCES;REFERENCES;SYSTEM_REFERENCES" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/ManagedTests)
  vexil_managed_assembly(NAME ${E_NAME} SOURCES ${E_SOURCES} REFERENCES VexilEngine ${E_REFERENCES}
                         SYSTEM_REFERENCES ${E_SYSTEM_REFERENCES} PACKAGES nunit OUTPUT_DIR ${dir})
  set(host ${E_NAME}.Host)
  add_executable(${host} ${CMAKE_SOURCE_DIR}/Runtime/Mono/Tests/Support/ManagedTestHost.cpp)
  vexil_build_paths(${host} VEXIL_MANAGED_TEST_ASSEMBLY "${dir}/${E_NAME}.dll")
  target_link_libraries(${host} PRIVATE VexilMonoTestSupport GTest::gtest Threads::Threads)
  add_dependencies(${host} managed_${E_NAME} managed_VexilEngine)
  # One CTest test per group of test classes: their methods share one start of the runtime.
  vexil_add_suite_tests(${host} PREFIX "managed-engine.${E_NAME}." LABELS managed DEPENDS ${dir}/${E_NAME}.dll)
endfunction()
