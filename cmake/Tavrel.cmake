# Shared build helpers.

# A test's time limit. Sanitized programs run several times slower, and a
# limit set on each test outweighs ctest's --timeout, so the sanitizer
# builds give every test the longer limit themselves.
if(TAVREL_SANITIZE)
  set(TAVREL_TEST_TIMEOUT 900)
else()
  set(TAVREL_TEST_TIMEOUT 300)
endif()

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
#                     [RESOURCE_LOCK ...] [WINDOW_TEST_FILTER <filter>])
# LIBS: further libraries both suites link (another area's core, say).
# SOURCES, WINDOW_SOURCES: helper files (not tests) of the core suite and of
# the windowed suite, relative to the folder.
# WINDOW_TEST_FILTER: a GoogleTest filter of the windowed tests registered
# (e.g. "-Suite.*" for a suite the folder registers its own way).
function(tavrel_area_tests area)
  cmake_parse_arguments(A "" "WINDOW_TEST_FILTER" "LIBS;SOURCES;WINDOW_SOURCES;RESOURCE_LOCK" ${ARGN})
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
    set(_filter "")
    if(A_WINDOW_TEST_FILTER)
      set(_filter TEST_FILTER "${A_WINDOW_TEST_FILTER}")
    endif()
    tavrel_add_test(${area}_window_tests SOURCES ${_windowed} ${A_WINDOW_SOURCES} LIBS tavrel_wxtestsupport ${A_LIBS}
                    LABELS ${area} OWN_MAIN ${_lock} ${_filter})
  endif()
endfunction()

# Registers every test of a suite of a windowed test source to run once on
# a display of its own: tests that press keys or move the pointer through
# the display, which every window test of a parallel run shares (there
# another program's window may take them). The area's windowed suite
# leaves the suite out (WINDOW_TEST_FILTER "-<suite>.*"); the tests see
# TAVREL_OWN_DISPLAY set. Every TEST_F of the suite in the source is
# registered, so that a new one cannot fall out of both runs. RESOURCE_LOCK
# as in tavrel_add_test.
#   tavrel_own_display_tests(<area> <suite> <source> [RESOURCE_LOCK ...])
function(tavrel_own_display_tests area suite source)
  cmake_parse_arguments(O "" "" "RESOURCE_LOCK" ${ARGN})
  set(_source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_source})
  file(STRINGS ${_source} _cases REGEX "^TEST_F\\(${suite}, *[A-Za-z0-9_]+\\)")
  list(TRANSFORM _cases REPLACE "^TEST_F\\(${suite}, *([A-Za-z0-9_]+)\\).*$" "\\1")
  if(NOT _cases)
    message(FATAL_ERROR "no ${suite} tests found in ${_source}")
  endif()
  foreach(_case IN LISTS _cases)
    add_test(NAME ${suite}.OwnDisplay.${_case}
             COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${area}_window_tests>
                     --gtest_filter=${suite}.${_case})
    set_tests_properties(${suite}.OwnDisplay.${_case} PROPERTIES
      LABELS ${area}
      TIMEOUT ${TAVREL_TEST_TIMEOUT}
      ENVIRONMENT "TAVREL_OWN_DISPLAY=1;TAVREL_PROGRAM_DIR=${TAVREL_PROGRAM_DIR}/;TAVREL_REGISTRY=${CMAKE_BINARY_DIR}/tests/registry-absent.ini;TAVREL_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/tests/artifacts")
    if(O_RESOURCE_LOCK)
      set_tests_properties(${suite}.OwnDisplay.${_case} PROPERTIES RESOURCE_LOCK "${O_RESOURCE_LOCK}")
    endif()
  endforeach()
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
#                   [RESOURCE_LOCK ...] [TEST_FILTER <filter>])
# OWN_MAIN: the suite brings its own main() (for example to start wx).
# RESOURCE_LOCK: names of shared resources (a file beside the libraries,
# say) that the suite's tests must not use at the same time as any other
# test naming them.
# TEST_FILTER: a GoogleTest filter of the suite's tests that are registered.
function(tavrel_add_test name)
  cmake_parse_arguments(T "OWN_MAIN" "TEST_FILTER" "SOURCES;LIBS;LABELS;RESOURCE_LOCK" ${ARGN})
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
  set(_test_filter "")
  if(T_TEST_FILTER)
    set(_test_filter TEST_FILTER "${T_TEST_FILTER}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${_test_filter}
    PROPERTIES
      LABELS "${T_LABELS}"
      ${_resource_lock}
      TIMEOUT ${TAVREL_TEST_TIMEOUT})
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

# Fuzz targets of a file reader, built with clang's libFuzzer and the
# sanitizers as a project of their own (the main build is g++), each run
# for a short, bounded time as part of the tests. Off without a clang++
# that has libFuzzer, or with TAVREL_FUZZ off.
#   tavrel_fuzz_project(<name> SOURCE_DIR <dir> TARGETS <t>... [LABELS ...]
#                       [DEPENDS <target>...])
# builds fuzz_<t> in <dir> and runs it over <dir>/seeds/<t> and a corpus
# of its own in the build; DEPENDS: build targets the project links.
option(TAVREL_FUZZ "Build the fuzz targets of the file readers with clang's libFuzzer" ON)
function(tavrel_fuzz_project name)
  cmake_parse_arguments(F "" "SOURCE_DIR" "TARGETS;LABELS;DEPENDS" ${ARGN})
  if(NOT TAVREL_FUZZ)
    return()
  endif()
  if(NOT DEFINED TAVREL_FUZZ_OK)
    find_program(TAVREL_FUZZ_CXX NAMES clang++ clang++-16 clang++-15 clang++-14)
    set(_ok FALSE)
    if(TAVREL_FUZZ_CXX)
      set(_probe ${CMAKE_BINARY_DIR}/fuzz_probe.cpp)
      file(WRITE ${_probe} "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
      execute_process(COMMAND ${TAVREL_FUZZ_CXX} -fsanitize=fuzzer,address,undefined ${_probe}
                              -o ${CMAKE_BINARY_DIR}/fuzz_probe
                      RESULT_VARIABLE _probe_result OUTPUT_QUIET ERROR_QUIET)
      if(_probe_result EQUAL 0)
        set(_ok TRUE)
      endif()
    endif()
    set(TAVREL_FUZZ_OK ${_ok} CACHE INTERNAL "clang++ with libFuzzer works")
    if(NOT _ok)
      message(STATUS "Fuzz targets off: no clang++ with libFuzzer found")
    endif()
  endif()
  if(NOT TAVREL_FUZZ_OK)
    return()
  endif()
  include(ExternalProject)
  set(_bin ${CMAKE_BINARY_DIR}/${name})
  ExternalProject_Add(${name}_fuzzers
    SOURCE_DIR ${F_SOURCE_DIR}
    BINARY_DIR ${_bin}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${TAVREL_FUZZ_CXX} -DTAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}
               -DTAVREL_PROGRAM_DIR=${TAVREL_PROGRAM_DIR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  add_dependencies(${name}_fuzzers tavrel_install_tree ${F_DEPENDS})
  foreach(target IN LISTS F_TARGETS)
    # New inputs go to a corpus folder in the build; the seeds stay as they are.
    add_test(NAME ${name}_${target}
      COMMAND ${CMAKE_COMMAND} -E env TAVREL_PROGRAM_DIR=${TAVREL_PROGRAM_DIR}/
              TAVREL_REGISTRY=${CMAKE_BINARY_DIR}/tests/registry-absent.ini
              sh -c "mkdir -p '${_bin}/corpus_${target}' && exec '${_bin}/fuzz_${target}' -runs=4000 -max_total_time=20 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix='${_bin}/' '${_bin}/corpus_${target}' '${F_SOURCE_DIR}/seeds/${target}'")
    set_tests_properties(${name}_${target} PROPERTIES LABELS "${F_LABELS};fuzz" TIMEOUT 120)
  endforeach()
endfunction()
