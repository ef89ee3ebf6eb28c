# `cmake --install <build folder> --prefix DIR`: the game with its built content, its assets and its fonts,
# laid out where the program looks for them, so DIR/bin/lanebeat runs from any working directory.
install(TARGETS lanebeat RUNTIME DESTINATION bin)
install(FILES ${LANEBEAT_BUILT_CATALOGUE} DESTINATION share/lanebeat/content)
install(DIRECTORY ${LANEBEAT_ASSET_DIR}/ DESTINATION share/lanebeat/assets)
set(LANEBEAT_FONT_DIR /usr/share/fonts/truetype/dejavu)
install(FILES ${LANEBEAT_FONT_DIR}/DejaVuSans.ttf ${LANEBEAT_FONT_DIR}/DejaVuSans-Bold.ttf
        DESTINATION share/lanebeat/fonts)
