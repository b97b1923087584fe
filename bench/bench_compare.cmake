# Comparing works on sets read from the installed sample files.
target_link_libraries(${name} PRIVATE tavrel_paramedit_core tavrel_testsupport)
add_dependencies(${name} tavrel_install_tree)
