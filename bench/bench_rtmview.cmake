# The real-time trace window in the program's own application object, the
# way the windowed tests run it, with a hubvox of the benchmark's own (run it
# under xvfb-run).
target_link_libraries(${name} PRIVATE tavrel_wxtestsupport)
add_dependencies(${name} hubvox tavrel_install_tree res001)
