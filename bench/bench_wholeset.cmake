target_link_libraries(${name} PRIVATE parvio)
target_compile_definitions(${name} PRIVATE TAVREL_BENCH_PROGRAM_DIR="${TAVREL_PROGRAM_DIR}/")
add_dependencies(${name} tavrel_install_tree hubvox)
