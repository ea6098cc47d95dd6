# The master-data store over untrusted device copies and packages. The seeds are packages made by MasterDataBuilder,
# each behind its pick byte.
vexil_fuzz(fuzz_master_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/FuzzMasterData.cpp ${managed_fuzz_support} DEPS Mono)
if(TARGET fuzz_master_data)
  include(${CMAKE_SOURCE_DIR}/Managed/VexilManaged.cmake)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(fuzz_master_dir ${CMAKE_BINARY_DIR}/Tools/fuzz/MasterData/Managed)
  set(fuzz_master_seeds ${CMAKE_BINARY_DIR}/Tools/fuzz/MasterData/Seeds)
  vexil_managed_assembly(NAME VexilFuzzMasterData SOURCES ${CMAKE_CURRENT_LIST_DIR}/master_data_scripts.cs
                         ${CMAKE_CURRENT_LIST_DIR}/fuzz_features.cs
                         REFERENCES VexilEngine Assembly-CSharp ContentsSerializer ProtoBuffSerializer protobuf-net
                                    MasterDataBuilder
                         OUTPUT_DIR ${fuzz_master_dir})
  set(seed_package ${fuzz_master_seeds}/package.bin)
  add_custom_command(
    OUTPUT ${fuzz_master_seeds}/seed-package
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fuzz_master_seeds}
    COMMAND ${CMAKE_COMMAND} -E env MONO_PATH=${VEXIL_MANAGED_DIR} ${VEXIL_MONO}
            $<TARGET_PROPERTY:managed_MasterDataBuilder,VEXIL_ASSEMBLY_PATH> package
            ${CMAKE_CURRENT_LIST_DIR}/master_data_seed.txt ${seed_package}
    COMMAND Python3::Interpreter -c
            "import sys; d=open(sys.argv[1],'rb').read(); [open(sys.argv[2]+'/seed-'+n,'wb').write(bytes([p])+d) for p,n in ((1,'package'),(2,'download'))]"
            ${seed_package} ${fuzz_master_seeds}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/master_data_seed.txt managed_MasterDataBuilder
    COMMENT "Writing the master-data fuzzing seeds" VERBATIM)
  add_custom_target(fuzz_master_data_seeds DEPENDS ${fuzz_master_seeds}/seed-package)
  add_dependencies(fuzz_master_data managed_VexilFuzzMasterData managed_VexilEngine managed_Assembly-CSharp
                   managed_Assembly-CSharp-firstpass managed_CommDLL managed_protobuf-net managed_ContentsSerializer
                   managed_ProtoBuffSerializer managed_MasterDataBuilder fuzz_master_data_seeds)
  vexil_build_paths(fuzz_master_data
                    VEXIL_MANAGED_DIR_PATH "${VEXIL_MANAGED_DIR}"
                    VEXIL_FUZZ_MANAGED_DIR "${fuzz_master_dir}"
                    VEXIL_FUZZ_SEEDS_DIR "${fuzz_master_seeds}")
endif()
