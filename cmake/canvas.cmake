# The automation script runner and the dump live in src/app/ (the program's own folder, compiled only into
# the executable); their tests compile them in as well.
if(TARGET test_app)
  target_sources(test_app PRIVATE ${CMAKE_SOURCE_DIR}/src/app/ScriptRunner.cpp ${CMAKE_SOURCE_DIR}/src/app/SceneDump.cpp)
endif()

# The canvas widgets' gallery page registers itself from a file nothing else references; keep it linked.
if(TARGET lanebeat)
  target_link_options(lanebeat PRIVATE "LINKER:--undefined=lanebeatWidgetGallery")
endif()
