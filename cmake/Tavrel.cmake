# Shared build helpers.

# wxWidgets as a target, so that only windowed code sees it.
add_library(tavrel_wx INTERFACE)
target_include_directories(tavrel_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(tavrel_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(tavrel_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(tavrel_wx INTERFACE ${wxWidgets_LIBRARIES})

# Sources of a folder; globbing keeps CMake files stable while code grows.
function(tavrel_glob_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# Embeds files into a generated C++ source as a resource table.
#   tavrel_embed(<output.cpp> <symbol> KIND <kind> FILES <f>... [KIND <kind> FILES ...])
function(tavrel_embed output symbol)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.list)
  set(_content "")
  set(_deps "")
  set(_kind "")
  set(_mode "")
  foreach(arg IN LISTS ARGN)
    if(arg STREQUAL "KIND")
      set(_mode kind)
    elseif(arg STREQUAL "FILES")
      set(_mode files)
    elseif(_mode STREQUAL "kind")
      set(_kind ${arg})
    else()
      string(APPEND _content "${_kind}|${arg}\n")
      list(APPEND _deps ${arg})
    endif()
  endforeach()
  file(WRITE ${_list}.tmp "${_content}")
  file(COPY_FILE ${_list}.tmp ${_list} ONLY_IF_DIFFERENT)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DLIST=${_list} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${_deps} ${_list} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding resources into ${symbol}")
endfunction()

# A GoogleTest suite. Every test runs with the build's installation as its
# program folder and with a registry file of its own that does not exist, so
# that no test reads or writes the user's store by accident.
#   tavrel_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [OWN_MAIN]
#                   [RESOURCE_LOCK ...])
# OWN_MAIN: the suite brings its own main() (for example to start wx).
# RESOURCE_LOCK: names of shared resources (a file beside the libraries,
# say) that the suite's tests must not use at the same time as any other
# test naming them.
function(tavrel_add_test name)
  cmake_parse_arguments(T "OWN_MAIN" "" "SOURCES;LIBS;LABELS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin
    BUILD_RPATH "${TAVREL_PROGRAM_DIR}")
  target_link_libraries(${name} PRIVATE tavrel_testsupport ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_dependencies(${name} tavrel_install_tree)
  set(_resource_lock "")
  if(T_RESOURCE_LOCK)
    set(_resource_lock RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${T_LABELS}"
      ${_resource_lock}
      TIMEOUT 300)
  tavrel_set_test_environment(${name}
    "TAVREL_PROGRAM_DIR=${TAVREL_PROGRAM_DIR}/"
    "TAVREL_REGISTRY=${CMAKE_BINARY_DIR}/tests/registry-absent.ini"
    "TAVREL_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/tests/artifacts")
endfunction()

# Gives every discovered test of a suite its environment. Discovery writes
# the properties it is handed as a flat list, so a list of several variables
# would reach the test as its first one only; a file included after the
# discovered tests sets the whole list on each of them instead.
function(tavrel_set_test_environment name)
  set(_environment "${ARGN}")
  set(_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${_file}"
    "foreach(_test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${_test}\" PROPERTIES ENVIRONMENT \"${_environment}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_file}")
endfunction()
