# The browser build's test: drives build/web (made by ./web --build-only; ./check makes it first) in Debian's
# headless chromium. Skipped, and says why, when there is no browser build to drive.
set(LANEBEAT_WEB_SITE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "The browser build the browser test drives")
add_test(NAME browser_session
         COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run ${LANEBEAT_WEB_SITE_DIR} ${CMAKE_BINARY_DIR}/web-test)
# Alone: a real-time song in a browser judges its frames, which the other tests would slow.
set_tests_properties(browser_session PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 480 LABELS web RUN_SERIAL TRUE)
