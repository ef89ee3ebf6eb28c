# The frame cost in a real window (bench/frame/): the game run of the app library in process with its window open on
# an X display, timing each frame's main-thread CPU and counting what it sends to SDL. A plain program: it
# needs a display, so it is run by hand (see bench/README.md), never by ctest.
if(LANEBEAT_BENCH)
  file(GLOB frame_bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/frame/*.cpp)
  add_executable(lanebeat_bench_frame ${frame_bench_sources})
  target_link_libraries(lanebeat_bench_frame PRIVATE lanebeat_module_app lanebeat_warnings)
  add_dependencies(lanebeat_bench_frame lanebeat_content)
endif()

# Screenshots compared pixel by pixel, within a tolerance (before/after pictures of a drawing change).
add_executable(lanebeat_shotdiff tools/shotdiff/main.cpp)
target_link_libraries(lanebeat_shotdiff PRIVATE PkgConfig::SDL2 lanebeat_warnings)
