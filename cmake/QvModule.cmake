# qv_module(<name> DIRS <dir>... [LINKS <target>...] [SCRIPT_LINKS <target>...])
#
# Builds one subsystem from the .cpp files of its folders, found by glob, so that adding a
# class never needs a CMake edit:
#   qv_<name>     the native core (every file but the script-facing ones)
#   qv_<name>_sc  the script-facing files (Lib*, Sc*, Su*), linked to the core and qv_script
# The script-facing target exists only when such files do.
function(qv_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS;SCRIPT_LINKS" ${ARGN})
  set(core_sources)
  set(script_sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp)
    foreach(f ${files})
      get_filename_component(n ${f} NAME)
      if(n MATCHES "^(Lib|Sc|Su)[A-Z]")
        list(APPEND script_sources ${f})
      else()
        list(APPEND core_sources ${f})
      endif()
    endforeach()
  endforeach()

  if(core_sources)
    add_library(qv_${name} STATIC ${core_sources})
    target_include_directories(qv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(qv_${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(qv_${name} INTERFACE)
    target_include_directories(qv_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(qv_${name} INTERFACE ${ARG_LINKS})
  endif()

  if(script_sources)
    add_library(qv_${name}_sc STATIC ${script_sources})
    target_link_libraries(qv_${name}_sc PUBLIC qv_${name} qv_script ${ARG_SCRIPT_LINKS})
  endif()
endfunction()

# qv_test(<name> SOURCES <file>... LINKS <target>...)
# One GoogleTest executable per subsystem; cases are discovered when CTest runs.
function(qv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# qv_benchmark(<name> SOURCES <file>... LINKS <target>...)
function(qv_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
