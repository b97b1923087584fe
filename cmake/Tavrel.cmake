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

# The window-free core of an area of the application: the sources of
# tavrel/<area>/core/ as the static library tavrel_<area>_core, without wx.
# Its headers are included by folder ("shell/core/messages.h"); the windows
# of the application (tavrel_app) link it.
#   tavrel_area_core(<area> [LIBS <libraries it uses>...])
function(tavrel_area_core area)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  tavrel_glob_sources(_src ${PROJECT_SOURCE_DIR}/tavrel/${area}/core)
  add_library(tavrel_${area}_core STATIC ${_src})
  target_include_directories(tavrel_${area}_core PUBLIC ${PROJECT_SOURCE_DIR}/tavrel)
  target_link_libraries(tavrel_${area}_core PUBLIC platform_core Threads::Threads ${A_LIBS})
  if(TARGET tavrel_app)
    target_link_libraries(tavrel_app PUBLIC tavrel_${area}_core)
  endif()
endfunction()

# The tests of an area, from tests/<area>/:
#   <area>_tests         *_test.cpp with the area's core only, no display;
#   <area>_window_tests  *_wxtest.cpp inside the application under Xvfb,
#                        with the windowed test support (tests/support/wx).
#   tavrel_area_tests(<area> [LIBS ...] [SOURCES ...] [WINDOW_SOURCES ...]
#                     [RESOURCE_LOCK ...])
# LIBS: further libraries both suites link (another area's core, say).
# SOURCES, WINDOW_SOURCES: helper files (not tests) of the core suite and of
# the windowed suite, relative to the folder.
function(tavrel_area_tests area)
  cmake_parse_arguments(A "" "" "LIBS;SOURCES;WINDOW_SOURCES;RESOURCE_LOCK" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(TRANSFORM A_WINDOW_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(_lock "")
  if(A_RESOURCE_LOCK)
    set(_lock RESOURCE_LOCK ${A_RESOURCE_LOCK})
  endif()
  file(GLOB _core CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(_core)
    set(_libs ${A_LIBS})
    if(TARGET tavrel_${area}_core)
      list(APPEND _libs tavrel_${area}_core)
    endif()
    tavrel_add_test(${area}_tests SOURCES ${_core} ${A_SOURCES} LIBS ${_libs} LABELS ${area} ${_lock})
  endif()
  file(GLOB _windowed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_wxtest.cpp)
  if(_windowed)
    tavrel_add_test(${area}_window_tests SOURCES ${_windowed} ${A_WINDOW_SOURCES} LIBS tavrel_wxtestsupport ${A_LIBS}
                    LABELS ${area} OWN_MAIN ${_lock})
  endif()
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
    BUILD_WITH_INSTALL_RPATH OFF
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
