# Finds the packaged Squirrel 3 with its standard libraries and provides the imported target
# Squirrel::Packaged. Only the differential tests and the machine benchmarks use it, to compare
# our machine (src/squirrel) with a reference; the runtime never links it.
#
# A standalone Squirrel installation is preferred (squirrel.h + squirrel/sqstdlib, or the
# squirrel3/sqstdlib3 names). Debian packages no standalone Squirrel 3, so the fallback is the
# copy that Code::Blocks ships in libcodeblocks: the full 3.1 API and standard libraries,
# built with 8-bit characters, 64-bit integers and 32-bit floats.
#
# Sets Squirrel_FOUND, Squirrel_FLAVOUR ("standalone" or "codeblocks"), Squirrel_INCLUDE_DIR.

include(FindPackageHandleStandardArgs)

find_path(Squirrel_STANDALONE_INCLUDE_DIR squirrel.h
  PATH_SUFFIXES squirrel squirrel3
  NO_CMAKE_SYSTEM_PATH PATHS /usr/local/include /opt/squirrel/include)
find_library(Squirrel_STANDALONE_LIBRARY NAMES squirrel squirrel3)
find_library(Squirrel_STANDALONE_STDLIB NAMES sqstdlib sqstdlib3)

if(Squirrel_STANDALONE_INCLUDE_DIR AND Squirrel_STANDALONE_LIBRARY AND Squirrel_STANDALONE_STDLIB)
  set(Squirrel_FLAVOUR standalone)
  set(Squirrel_INCLUDE_DIR ${Squirrel_STANDALONE_INCLUDE_DIR})
  set(_sq_libs ${Squirrel_STANDALONE_LIBRARY} ${Squirrel_STANDALONE_STDLIB})
else()
  find_path(Squirrel_CB_INCLUDE_DIR squirrel.h
    PATHS /usr/include/codeblocks/scripting/include
    NO_DEFAULT_PATH)
  find_library(Squirrel_CB_LIBRARY NAMES codeblocks PATHS /usr/lib /usr/lib/x86_64-linux-gnu)
  if(Squirrel_CB_INCLUDE_DIR AND Squirrel_CB_LIBRARY)
    set(Squirrel_FLAVOUR codeblocks)
    set(Squirrel_INCLUDE_DIR ${Squirrel_CB_INCLUDE_DIR})
    set(_sq_libs ${Squirrel_CB_LIBRARY})
  endif()
endif()

find_package_handle_standard_args(Squirrel REQUIRED_VARS Squirrel_INCLUDE_DIR Squirrel_FLAVOUR)

if(Squirrel_FOUND AND NOT TARGET Squirrel::Packaged)
  add_library(Squirrel::Packaged INTERFACE IMPORTED)
  set_target_properties(Squirrel::Packaged PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${Squirrel_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${_sq_libs}")
  if(Squirrel_FLAVOUR STREQUAL "codeblocks")
    # This build patches equality to call _cmp on instances; tests that show it key on this.
    set_property(TARGET Squirrel::Packaged APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS QV_SQUIRREL_CODEBLOCKS=1)
  endif()
  message(STATUS "Packaged Squirrel (test-only): ${Squirrel_FLAVOUR} (${Squirrel_INCLUDE_DIR})")
endif()
