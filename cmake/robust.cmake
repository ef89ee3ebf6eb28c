# Benchmarks of whole game runs (bench/robust/): start-up to the main screen and allocations per frame, counted
# by a replaced global operator new. A program of their own, so the counter never touches the other benchmarks;
# it runs the game run of the app library in process.
if(LANEBEAT_BENCH)
  file(GLOB robust_bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/robust/*.cpp)
  add_executable(lanebeat_bench_run ${robust_bench_sources})
  target_link_libraries(lanebeat_bench_run PRIVATE lanebeat_module_app benchmark::benchmark
                        benchmark::benchmark_main lanebeat_warnings)
  add_dependencies(lanebeat_bench_run lanebeat_content)
endif()
