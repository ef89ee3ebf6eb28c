# cmake -DBUILD_NINJA=<build>/build.ninja -P cmake/LinkLineCheck.cmake
# Fails when a program of the build is linked with whole archives or forced symbols (--whole-archive,
# --undefined=, -u), which would let files that nothing calls register themselves again. It reads the link
# statements Ninja runs, and first makes sure it found the game's own (linked from the app module's library),
# so an unreadable or reshaped file fails rather than passing with nothing checked.
if(NOT EXISTS "${BUILD_NINJA}")
  message(FATAL_ERROR "no ${BUILD_NINJA}: the link check needs a Ninja build folder")
endif()
file(STRINGS "${BUILD_NINJA}" lines)
set(current "")
set(programs 0)
set(game_linked OFF)
set(bad "")
foreach(line IN LISTS lines)
  if(line MATCHES "^build ([^:]+): CXX_EXECUTABLE_LINKER__")
    set(current "${CMAKE_MATCH_1}")
    math(EXPR programs "${programs} + 1")
  elseif(line MATCHES "^build ")
    set(current "")
  elseif(current AND line MATCHES "^  (LINK_FLAGS|LINK_LIBRARIES) = (.*)$")
    set(value "${CMAKE_MATCH_2}")
    if(current STREQUAL "lanebeat" AND CMAKE_MATCH_1 STREQUAL "LINK_LIBRARIES" AND value MATCHES "liblanebeat_module_app\\.a")
      set(game_linked ON)
    endif()
    if(value MATCHES "whole-archive|WHOLE_ARCHIVE|force_load|--undefined|-Wl,-u,|(^| )-u ")
      list(APPEND bad "${current}: ${value}")
    endif()
  endif()
endforeach()
if(NOT game_linked)
  message(FATAL_ERROR "the link statement of `lanebeat` with liblanebeat_module_app.a was not found among "
                      "${programs} programs in ${BUILD_NINJA}; this check must be taught the new layout")
endif()
if(bad)
  list(JOIN bad "\n  " listed)
  message(FATAL_ERROR "programs linked with whole archives or forced symbols:\n  ${listed}\n"
                      "Register the file's content from RegisterGame (src/app/RegisterGame.cpp) instead.")
endif()
message(STATUS "${programs} programs linked without whole archives or forced symbols")
