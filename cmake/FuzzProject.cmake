# What every fuzz project (tavrel_fuzz_project) sets up first: C++20,
# position-independent code, the source tree, threads, and the sanitizer
# flags the readers are compiled with.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT TAVREL_SOURCE_DIR)
  get_filename_component(TAVREL_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()
find_package(Threads REQUIRED)
# Globbed at each build, so that a build tree configured before a platform
# source was added still links it.
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${TAVREL_SOURCE_DIR}/platform/*.cpp)
set(SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1)

# A static library of reader sources compiled with coverage for the fuzzer.
function(fuzz_readers name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${TAVREL_SOURCE_DIR}/include ${TAVREL_SOURCE_DIR}/platform)
  target_compile_options(${name} PUBLIC ${SANITIZE} -fsanitize=fuzzer-no-link)
  target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  target_link_libraries(${name} PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
endfunction()

# fuzz_<target> from fuzz_<target>.cpp and further sources, linked to libs.
function(fuzz_target target)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${target} fuzz_${target}.cpp ${F_SOURCES})
  target_link_libraries(fuzz_${target} PRIVATE ${F_LIBS})
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endfunction()
