# The game's modules (src/<module>/), each a static library of its own (lanebeat_module_<module>), defined in
# dependency order: a module names the modules it builds on, and only modules defined before it can be named,
# so a cycle cannot be declared. A module compiles against a folder of its own in the build tree that holds a
# link to src/<m> for itself and each module it builds on (directly or through them), and nothing else:
# `#include "screens/..."` from a module that does not build on screens is a compile error, not a hidden edge.
#
#   lanebeat_module(gameplay DEPENDS audio ui)          sources: src/gameplay/**/*.cpp
#   lanebeat_module(app DEPENDS scenes EXCLUDE main.cpp) sources less the named files (relative to src/app/)
#
# Both builds (CMakeLists.txt and browser/browser.cmake) define the modules with lanebeat_game_modules() below,
# so they have one structure.

set(LANEBEAT_MODULES "")

function(lanebeat_module name)
  cmake_parse_arguments(arg "" "" "DEPENDS;EXCLUDE" ${ARGN})
  set(closure ${name})
  foreach(dep ${arg_DEPENDS})
    if(NOT dep IN_LIST LANEBEAT_MODULES)
      message(FATAL_ERROR "module ${name} builds on '${dep}', which is not a module defined before it "
                          "(defined so far: ${LANEBEAT_MODULES}); a module may only build on earlier ones")
    endif()
    list(APPEND closure ${LANEBEAT_MODULE_CLOSURE_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES closure)

  # The module's include folder: one link per module it may include, remade at every configure.
  set(dir ${CMAKE_BINARY_DIR}/modules/${name})
  file(MAKE_DIRECTORY ${dir})
  file(GLOB stale LIST_DIRECTORIES true ${dir}/*)
  foreach(entry ${stale})
    file(REMOVE ${entry})
  endforeach()
  foreach(m ${closure})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${m} ${dir}/${m} SYMBOLIC)
  endforeach()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  foreach(f ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${name}/${f})
  endforeach()
  add_library(lanebeat_module_${name} STATIC ${sources})
  target_include_directories(lanebeat_module_${name} PUBLIC ${dir})
  foreach(dep ${arg_DEPENDS})
    target_link_libraries(lanebeat_module_${name} PUBLIC lanebeat_module_${dep})
  endforeach()
  target_link_libraries(lanebeat_module_${name} PRIVATE lanebeat_warnings)

  set(LANEBEAT_MODULES ${LANEBEAT_MODULES} ${name} PARENT_SCOPE)
  set(LANEBEAT_MODULE_CLOSURE_${name} ${closure} PARENT_SCOPE)
endfunction()

# The modules in their order. `platform`: what the engine itself links (SDL and the other C libraries).
macro(lanebeat_game_modules platform)
  # The platform layer: knows nothing of the game.
  lanebeat_module(engine)
  target_link_libraries(lanebeat_module_engine PUBLIC ${platform})
  # Helpers with no game state.
  lanebeat_module(util DEPENDS engine)
  # Songs, weeks and characters as data: the built records, their build step and checks.
  lanebeat_module(content DEPENDS engine)
  # The game's state and its managers: context, saved record, catalogue manager, start-up, reminders.
  lanebeat_module(core DEPENDS content)
  lanebeat_module(ui DEPENDS core util)
  # The outside services: analytics, attribution, messaging.
  lanebeat_module(services DEPENDS core ui)
  lanebeat_module(audio DEPENDS core)
  # The play field: notes, judging, the controller; it talks to the play screen through IPlayField.
  lanebeat_module(gameplay DEPENDS audio ui)
  lanebeat_module(screens DEPENDS gameplay services)
  # The authored content of the scenes and every prefab.
  lanebeat_module(scenes DEPENDS screens)
  # The program less its entry points (main, and the browser page's exported hooks, which nothing in the
  # libraries calls): the game run, the script runner, the sub-commands, RegisterGame.
  lanebeat_module(app DEPENDS scenes EXCLUDE main.cpp PageAutomation.cpp)
endmacro()
