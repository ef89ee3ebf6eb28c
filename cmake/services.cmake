# The attribution service's account settings. Empty by default; a build for the store sets them
# (cmake -DLANEBEAT_ATTRIBUTION_DEV_KEY=... -DLANEBEAT_ATTRIBUTION_APP_ID=...) or the environment does at run time.
set(LANEBEAT_ATTRIBUTION_DEV_KEY "" CACHE STRING "Developer key of the attribution service (22 letters and digits)")
set(LANEBEAT_ATTRIBUTION_APP_ID "" CACHE STRING "App id of the attribution service")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/engine/platform/AnalyticsPartners.cpp TARGET_DIRECTORY lanebeat_module_engine
  APPEND PROPERTY COMPILE_DEFINITIONS
  "LANEBEAT_ATTRIBUTION_DEV_KEY=\"${LANEBEAT_ATTRIBUTION_DEV_KEY}\""
  "LANEBEAT_ATTRIBUTION_APP_ID=\"${LANEBEAT_ATTRIBUTION_APP_ID}\"")
