# The program is started as a user starts it, with a hubvox of the
# benchmark's own; the main window is watched for on the X display.
find_package(X11 REQUIRED)
target_link_libraries(${name} PRIVATE tavrel_testsupport X11::X11)
add_dependencies(${name} tavrel hubvox tavrel_install_tree res001)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tavrel)
