# The trace benchmark talks to a hubvox of its own, started the way the
# tests start theirs.
target_link_libraries(${name} PRIVATE tracvel tavrel_testsupport)
add_dependencies(${name} hubvox tavrel_install_tree)
