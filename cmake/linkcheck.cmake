# The link lines of this build carry no whole archives or forced symbols (cmake/LinkLineCheck.cmake reads them).
if(CMAKE_GENERATOR MATCHES "Ninja")
  add_test(NAME link_lines
           COMMAND ${CMAKE_COMMAND} -DBUILD_NINJA=${CMAKE_BINARY_DIR}/build.ninja
                   -P ${CMAKE_SOURCE_DIR}/cmake/LinkLineCheck.cmake)
endif()
