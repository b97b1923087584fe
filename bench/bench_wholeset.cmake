# The reads go to a hubvox of the benchmark's own, started the way the tests
# start theirs.
target_link_libraries(${name} PRIVATE parvio tavrel_testsupport)
add_dependencies(${name} tavrel_install_tree hubvox)
