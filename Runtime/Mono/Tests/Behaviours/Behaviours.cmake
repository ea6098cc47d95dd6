# Script behaviours, coroutines and the object, component and transform bindings, driven through frames built in
# code. A test program of its own: it declares the real script behaviour classes instead of the stand-ins the
# other scripting tests use.
set(behaviour_scripts_dir ${CMAKE_BINARY_DIR}/ManagedTests)
file(GLOB behaviour_test_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Scripts/*.cs)
vexil_managed_assembly(NAME VexilBehaviourTestScripts SOURCES ${behaviour_test_scripts} REFERENCES VexilEngine
                       OUTPUT_DIR ${behaviour_scripts_dir})

file(GLOB behaviour_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
vexil_test(ScriptBehaviourTests SOURCES ${behaviour_tests} DEPS Mono BaseClasses Scene Misc
           LIBS VexilMonoTestSupport)
add_dependencies(ScriptBehaviourTests managed_VexilBehaviourTestScripts managed_VexilEngine)
