# Fuzz targets (fuzz/): libFuzzer needs clang, so they are a project of their own, configured with clang under
# <build>/fuzz and built with every build; ctest runs each for a bounded time on its seed corpus. A machine
# without clang (or without its fuzzer runtime) skips them with a note.

find_program(LANEBEAT_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT LANEBEAT_CLANGXX)
  message(STATUS "Fuzz targets skipped: no clang++ found")
  return()
endif()

set(lanebeat_fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
if(NOT DEFINED LANEBEAT_FUZZ_WORKS)
  # A compiler without the fuzzer runtime fails here once, not in the middle of every build.
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-probe.cpp
       "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${LANEBEAT_CLANGXX} -fsanitize=fuzzer,address,undefined ${CMAKE_BINARY_DIR}/fuzz-probe.cpp
            -o ${CMAKE_BINARY_DIR}/fuzz-probe
    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(LANEBEAT_FUZZ_WORKS ON CACHE INTERNAL "clang can build libFuzzer targets")
  else()
    set(LANEBEAT_FUZZ_WORKS OFF CACHE INTERNAL "clang can build libFuzzer targets")
  endif()
endif()
if(NOT LANEBEAT_FUZZ_WORKS)
  message(STATUS "Fuzz targets skipped: ${LANEBEAT_CLANGXX} cannot link -fsanitize=fuzzer (install libclang-rt-dev)")
  return()
endif()

add_custom_command(
  OUTPUT ${lanebeat_fuzz_dir}/CMakeCache.txt
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR}/fuzz -B ${lanebeat_fuzz_dir} -G ${CMAKE_GENERATOR}
          -DCMAKE_CXX_COMPILER=${LANEBEAT_CLANGXX} -DLANEBEAT_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/CMakeLists.txt
  COMMENT "Configuring the fuzz targets with clang"
  VERBATIM)
add_custom_target(lanebeat_fuzz ALL
  COMMAND ${CMAKE_COMMAND} --build ${lanebeat_fuzz_dir}
  DEPENDS ${lanebeat_fuzz_dir}/CMakeCache.txt
  COMMENT "Building the fuzz targets"
  VERBATIM)

# New inputs the fuzzer finds go to work/<target> (kept between runs); the committed seeds are only read.
# A crash leaves its input in artifacts/, named in the test's output.
file(MAKE_DIRECTORY ${lanebeat_fuzz_dir}/artifacts)
foreach(name chart saved_record catalogue_source)
  file(MAKE_DIRECTORY ${lanebeat_fuzz_dir}/work/${name})
  add_test(NAME fuzz_${name}
           COMMAND ${lanebeat_fuzz_dir}/fuzz_${name} -max_total_time=20 -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix=${lanebeat_fuzz_dir}/artifacts/
                   ${lanebeat_fuzz_dir}/work/${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endforeach()
