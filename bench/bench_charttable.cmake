# The function-code table's grid in virtual mode: it needs the windows'
# library and a display (run it under xvfb-run).
target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tavrel_app>")
add_dependencies(${name} res001)
