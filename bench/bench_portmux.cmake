# The round trips go to a hubvox of the benchmark's own, started the way the
# tests start theirs.
target_link_libraries(${name} PRIVATE portmux tavrel_testsupport)
add_dependencies(${name} hubvox tavrel_install_tree)
