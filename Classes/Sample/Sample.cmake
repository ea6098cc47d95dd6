# The sample bundle that scripts/play-sample runs: build/<tree>/SampleBundle with Info.plist and Data/ (mainData
# from Sample.txt, and Managed/ with the engine's managed module and the sample's scripts, Assembly-CSharp.dll).
# Defined once every target of the build exists, since the data builder and the managed module are made in folders
# added after this one.
function(vexil_sample_bundle)
  set(bundle ${CMAKE_BINARY_DIR}/SampleBundle)
  set(sample ${CMAKE_SOURCE_DIR}/Classes/Sample)
  if(NOT TARGET VexilDataBuilder OR NOT TARGET managed_VexilEngine)
    message(STATUS "Sample bundle: the data builder or the engine's managed module is missing; not made")
    return()
  endif()
  add_executable(vexil-sample-builder ${CMAKE_SOURCE_DIR}/Tools/DataBuilder/SampleBuilder.cpp)
  target_link_libraries(vexil-sample-builder PRIVATE VexilDataBuilder VexilMisc VexilIMGUI VexilMono)

  # The sample's scripts: its own assembly beside the engine's module in Data/Managed, loaded by the player as the
  # MonoManager lists it. The data builder reads the script classes' fields from it.
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  file(GLOB sample_scripts CONFIGURE_DEPENDS ${sample}/Scripts/*.cs)
  set(scripts_dll ${bundle}/Data/Managed/Assembly-CSharp.dll)
  add_custom_command(
    OUTPUT ${scripts_dll} ${scripts_dll}.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Data/Managed
    COMMAND ${VEXIL_MCS} -nologo -debug -langversion:7.2 -target:library -out:${scripts_dll} -warn:4
            -r:${VEXIL_MANAGED_DIR}/VexilEngine.dll ${sample_scripts}
    DEPENDS ${sample_scripts} managed_VexilEngine ${VEXIL_MANAGED_DIR}/VexilEngine.dll
    COMMENT "Compiling the sample's scripts"
    VERBATIM)

  add_custom_command(
    OUTPUT ${bundle}/Data/mainData
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Data/Managed
    COMMAND vexil-sample-builder --managed ${bundle}/Data/Managed ${sample}/Sample.txt ${bundle}/Data
    DEPENDS vexil-sample-builder ${sample}/Sample.txt ${sample}/SampleTexture.png ${scripts_dll} ${bundle}/Data/Managed/VexilEngine.dll
            ${bundle}/Data/Managed/VexilEngine.dll.config
    COMMENT "Building the sample bundle's data"
    VERBATIM)
  # The player's built-in resources (the font, the copy shader, the built-in meshes, the GUI skin) beside mainData.
  set(builtin ${CMAKE_SOURCE_DIR}/Tools/DataBuilder/Samples)
  add_custom_command(
    OUTPUT "${bundle}/Data/vexil default resources"
    COMMAND vexil-databuilder --managed ${bundle}/Data/Managed ${builtin}/builtin.txt ${bundle}/Data
    DEPENDS vexil-databuilder ${builtin}/builtin.txt ${builtin}/Font.shader ${builtin}/BlitCopy.shader ${builtin}/Diffuse.shader
            ${bundle}/Data/Managed/VexilEngine.dll
    COMMENT "Building the sample bundle's built-in resources"
    VERBATIM)
  add_custom_command(
    OUTPUT ${bundle}/Info.plist ${bundle}/Data/Managed/VexilEngine.dll ${bundle}/Data/Managed/VexilEngine.dll.config
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Data/Managed
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${sample}/Info.plist ${bundle}/Info.plist
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VEXIL_MANAGED_DIR}/VexilEngine.dll
            ${VEXIL_MANAGED_DIR}/VexilEngine.dll.mdb ${VEXIL_MANAGED_DIR}/VexilEngine.dll.config
            ${VEXIL_MANAGED_DIR}/Vexil.config ${bundle}/Data/Managed/
    DEPENDS ${sample}/Info.plist managed_VexilEngine ${VEXIL_MANAGED_DIR}/VexilEngine.dll
            ${VEXIL_MANAGED_DIR}/VexilEngine.dll.config
    COMMENT "Copying the sample bundle's managed modules"
    VERBATIM)
  add_custom_target(vexil-sample-bundle ALL
    DEPENDS ${bundle}/Data/mainData "${bundle}/Data/vexil default resources" ${bundle}/Info.plist ${bundle}/Data/Managed/VexilEngine.dll
            ${bundle}/Data/Managed/VexilEngine.dll.config ${scripts_dll})

  if(VEXIL_TESTS)
    foreach(run sample no-managed no-maindata no-bundle bad-input terminate suspend gles3 lit)
      add_test(NAME PlayerRun.${run}
               COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:vexil-player> -DBUNDLE=${bundle}
                       -DWORK=${CMAKE_BINARY_DIR}/PlayerRuns -DCASE=${run}
                       -DBUILDER=$<TARGET_FILE:vexil-sample-builder> -DSOURCE=${CMAKE_SOURCE_DIR}
                       -P ${CMAKE_SOURCE_DIR}/Classes/Tests/PlayerRunTests.cmake)
      set_tests_properties(PlayerRun.${run} PROPERTIES LABELS unit)
    endforeach()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vexil_sample_bundle)
