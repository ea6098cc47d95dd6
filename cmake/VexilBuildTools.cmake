# How the build runs its tools: the compiler cache, debug paths and the linker. Included once by the top-level
# CMakeLists.txt before any target exists.
include_guard(GLOBAL)

# The compiler cache is shared by every clone of the repository on a machine: ccache hashes paths below the source
# folder relative to the build folder (its base folder) and leaves the working folder out of the hash, so a clone in
# another folder builds from what the last one cached. The settings travel with the build (not with a user's ccache
# configuration), so a fresh machine gets them too. The test programs' precompiled header needs the sloppiness: ccache
# then caches objects built with it (it hashes the header's contents instead of trusting its definitions and dates),
# or, where the clang tree writes one next to the header, the header's checksum file (see vexil_clang_pch_checksum).
find_program(VEXIL_CCACHE ccache)
find_program(VEXIL_ENV env)
if(VEXIL_CCACHE AND VEXIL_ENV)
  set(launcher ${VEXIL_ENV} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=true ${VEXIL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# Objects name their sources relative to the build folder ("../../Runtime/..."), and the build folder itself is
# written as ".": stack traces and debuggers keep file and line, and an object does not depend on the clone's folder.
# Batched sources are included by absolute path, so the source folder is mapped too, in debug information and in
# __FILE__ (which GoogleTest's assertions expand: without the map no test object is shared between clones). The
# build folder's map comes last, so it wins for the build folder inside the source folder.
file(RELATIVE_PATH vexil_source_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/$" "" vexil_source_from_build "${vexil_source_from_build}")
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=${vexil_source_from_build}/
                    -fdebug-prefix-map=${CMAKE_BINARY_DIR}=.)

# Linking: LLVM's lld when the system has it (several times faster than the default linker on the test programs).
find_program(VEXIL_LLD ld.lld)
if(VEXIL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# vexil_build_paths(<target> <NAME> <path> [<NAME> <path> ...]): gives the target's sources NAME, a path into the build
# or source folder, as `vexil::BuildTreePath("<relative>")` (a list joined by ':' as `vexil::BuildTreePathList`), and
# links the small library that adds the build folder at run time. An absolute path in a definition would make every
# object of the target differ between clone folders, so the compiler cache could not share them.
function(vexil_build_paths target)
  if(NOT TARGET VexilBuildTree)
    add_library(VexilBuildTree STATIC ${CMAKE_SOURCE_DIR}/Tools/BuildTree/BuildTreePath.cpp)
    target_compile_definitions(VexilBuildTree PRIVATE VEXIL_BUILD_TREE_ROOT="${CMAKE_BINARY_DIR}")
    target_include_directories(VexilBuildTree PUBLIC ${CMAKE_SOURCE_DIR})
  endif()
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "vexil_build_paths(${target}): expected NAME path pairs, got: ${args}")
  endif()
  set(definitions)
  while(args)
    list(POP_FRONT args name path)
    if(path MATCHES ":")
      string(REPLACE ":" ";" entries "${path}")
      set(relative "")
      set(separator "")
      foreach(entry IN LISTS entries)
        string(APPEND relative "${separator}")
        set(separator ":")
        if(NOT entry STREQUAL "")
          file(RELATIVE_PATH entry_relative ${CMAKE_BINARY_DIR} ${entry})
          string(APPEND relative "${entry_relative}")
        endif()
      endforeach()
      list(APPEND definitions "${name}=vexil::BuildTreePathList(\"${relative}\")")
    else()
      file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${path})
      list(APPEND definitions "${name}=vexil::BuildTreePath(\"${relative}\")")
    endif()
  endwhile()
  target_compile_definitions(${target} PRIVATE ${definitions})
  target_link_libraries(${target} PRIVATE VexilBuildTree)
endfunction()
