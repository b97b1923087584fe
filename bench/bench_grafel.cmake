# The graph control's drawing needs the wxDC adapter and a display (run it
# under xvfb-run).
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/grafel/dccanvas.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/grafel)
target_link_libraries(${name} PRIVATE grafel_core tavrel_wx grafel_cairo)
