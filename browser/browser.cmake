# The browser build: the same game compiled with emscripten into build/web (./web configures it with emcmake).
# It links the libraries scripts/web-deps built from Debian's sources and packs the content that a native
# lanebeat (LANEBEAT_HOST_EXE) builds from assets/. No tests or benchmarks here; ./check drives the page.

set(LANEBEAT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The libraries built by scripts/web-deps")
set(LANEBEAT_HOST_EXE "" CACHE FILEPATH "A native lanebeat, which builds the content the page packs")
if(NOT EXISTS "${LANEBEAT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${LANEBEAT_WEB_DEPS}: run scripts/web-deps first")
endif()
if(NOT LANEBEAT_HOST_EXE OR NOT EXISTS "${LANEBEAT_HOST_EXE}")
  message(FATAL_ERROR "LANEBEAT_HOST_EXE must name a native lanebeat (./web builds one in build/play)")
endif()

# Inside the page's file system: the packed content and fonts keep fixed paths; the data folder is IndexedDB.
set(web_asset_dir /assets)
set(web_content_dir /content)
set(web_font_dir /usr/share/fonts/truetype/dejavu)

# Threads become web workers; every object of the program and its libraries is built with shared memory.
# Tail calls: clang 14 lowers a coroutine's hand-over to the next one (await_suspend returning a handle) as one.
set(web_compile_options -pthread -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_library(lanebeat_web_flags INTERFACE)
target_compile_options(lanebeat_web_flags INTERFACE ${web_compile_options})
target_include_directories(lanebeat_web_flags SYSTEM INTERFACE
  ${CMAKE_SOURCE_DIR}/browser/compat
  ${LANEBEAT_WEB_DEPS}/include/SDL2
  ${LANEBEAT_WEB_DEPS}/include)
target_compile_definitions(lanebeat_web_flags INTERFACE
  LANEBEAT_ASSET_DIR="${web_asset_dir}"
  LANEBEAT_BUILT_CONTENT_DIR="${web_content_dir}")

add_library(lanebeat_warnings INTERFACE)
target_compile_options(lanebeat_warnings INTERFACE -Wall -Wextra $<$<BOOL:${LANEBEAT_WERROR}>:-Werror>)

# The game's modules, one static library each in the same order as the desktop's (cmake/modules.cmake). The
# program is its entry points: main and the page's automation hooks (PageAutomation.cpp), which the page calls
# by name and nothing in the libraries references.
include(${CMAKE_SOURCE_DIR}/cmake/modules.cmake)
set(web_libs SDL2_ttf SDL2_image SDL2 harfbuzz freetype png16 vorbisfile vorbis ogg kissfft-float z)
set(web_platform lanebeat_web_flags)
foreach(lib ${web_libs})
  list(APPEND web_platform ${LANEBEAT_WEB_DEPS}/lib/lib${lib}.a)
endforeach()
lanebeat_game_modules("${web_platform}")
add_executable(lanebeat src/app/main.cpp src/app/PageAutomation.cpp)
target_link_libraries(lanebeat PRIVATE lanebeat_module_app lanebeat_web_flags lanebeat_warnings)
# The frame loop hands over to the browser by unwinding main's stack (see FrameLoop.h), and the game run's
# objects (and main's registry) must outlive that: they stay put only when no exception landing pad on the way
# restores the stack pointer. The three files from main to the hand-over are compiled without exception tables
# for that; an exception never passes through them in a run that works.
set_source_files_properties(src/app/main.cpp src/app/GameRun.cpp src/engine/platform/FrameLoop.cpp
  PROPERTIES COMPILE_OPTIONS -fno-exceptions)

# The content the native build makes, built by the native program into this build's folder.
set(web_content ${CMAKE_BINARY_DIR}/content)
file(GLOB_RECURSE web_content_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/catalogue/*.json ${CMAKE_SOURCE_DIR}/assets/charts/*.json)
add_custom_command(
  OUTPUT ${web_content}/catalogue.bin
  COMMAND ${LANEBEAT_HOST_EXE} content build ${CMAKE_SOURCE_DIR}/assets ${web_content}
  DEPENDS ${LANEBEAT_HOST_EXE} ${web_content_sources}
  COMMENT "Building song content for the page"
  VERBATIM)
add_custom_target(lanebeat_web_content DEPENDS ${web_content}/catalogue.bin)
add_dependencies(lanebeat lanebeat_web_content)

set(web_dir ${CMAKE_SOURCE_DIR}/browser)
# The folder a web server serves: the program, its packed files and the page, nothing else.
set(LANEBEAT_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and the program go")
set_target_properties(lanebeat PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${LANEBEAT_WEB_SITE})
target_link_options(lanebeat PRIVATE
  -pthread -fexceptions -mtail-call
  # Function names in the wasm: a crash in a player's browser names where it happened (0.11 MB of the
  # 1.55 MB gzipped).
  --profiling-funcs
  # Workers made before main runs: a thread the game starts and joins at once must not wait for one to load.
  -sPTHREAD_POOL_SIZE=8
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall]
  # The socket emulation that libc's getifaddrs pulls in (the desktop's reachability, linked but unused here)
  # names these two without asking for them.
  -sEXPORTED_FUNCTIONS=[_main,_htons,_ntohs]
  # What SDL's audio calls in the emscripten library (the compiler's own SDL port asks for the same); a file,
  # since the names start with '$'.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${web_asset_dir}"
  "SHELL:--preload-file ${web_content}@${web_content_dir}"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans.ttf@${web_font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans-Bold.ttf@${web_font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET lanebeat APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_content}/catalogue.bin)

# The page beside the program.
add_custom_command(TARGET lanebeat POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/index.html ${web_dir}/isolate.js $<TARGET_FILE_DIR:lanebeat>
  VERBATIM)
