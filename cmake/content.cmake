# Song content: the chart generator (run by hand; its output is committed) and the build step that turns
# assets/ into the built catalogue the game loads (${LANEBEAT_BUILT_CONTENT_DIR}/catalogue.bin).

add_executable(lanebeat_chartgen tools/chartgen/main.cpp src/content/ContentIds.cpp)
# The one game file it needs, with the content module's include folder.
target_include_directories(lanebeat_chartgen PRIVATE ${CMAKE_BINARY_DIR}/modules/content)
target_link_libraries(lanebeat_chartgen PRIVATE lanebeat_warnings)

file(GLOB_RECURSE LANEBEAT_CONTENT_SOURCES CONFIGURE_DEPENDS
  ${LANEBEAT_ASSET_DIR}/catalogue/*.json ${LANEBEAT_ASSET_DIR}/charts/*.json)
set(LANEBEAT_BUILT_CATALOGUE ${LANEBEAT_BUILT_CONTENT_DIR}/catalogue.bin)
# The build step is a small program of its own (the game's `content build` command without the game), so the
# game target can depend on the built catalogue: building `lanebeat` alone gives a game that has its songs.
add_executable(lanebeat_contentbuild tools/contentbuild/main.cpp)
target_link_libraries(lanebeat_contentbuild PRIVATE lanebeat_module_content lanebeat_warnings)
add_custom_command(
  OUTPUT ${LANEBEAT_BUILT_CATALOGUE}
  COMMAND $<TARGET_FILE:lanebeat_contentbuild> ${LANEBEAT_ASSET_DIR} ${LANEBEAT_BUILT_CONTENT_DIR}
  DEPENDS lanebeat_contentbuild ${LANEBEAT_CONTENT_SOURCES}
  COMMENT "Building song content"
  VERBATIM)
add_custom_target(lanebeat_content ALL DEPENDS ${LANEBEAT_BUILT_CATALOGUE})
add_dependencies(lanebeat lanebeat_content)

get_property(lanebeat_all_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(t ${lanebeat_all_targets})
  if(t MATCHES "^test_" OR t STREQUAL "lanebeat_bench")
    add_dependencies(${t} lanebeat_content)
  endif()
endforeach()
if(TARGET test_content)
  add_dependencies(test_content lanebeat_chartgen)
  target_compile_definitions(test_content PRIVATE LANEBEAT_CHARTGEN_EXE="$<TARGET_FILE:lanebeat_chartgen>")
endif()
