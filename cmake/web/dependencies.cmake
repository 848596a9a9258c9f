# The libraries of the browser build, compiled to WebAssembly from Debian's source packages
# (scripts/web-sources.sh fetches and checks them into WEB_DEPS_SOURCE_DIR). Each is compiled here
# from a fixed list of its own files with its own platform configuration, so that no configure
# checks run under the cross compiler; the targets carry the names the native build finds
# installed: SDL2::SDL2, SDL2_ttf::SDL2_ttf, nlohmann_json::nlohmann_json (box2d::box2d comes from
# cmake/box2d/box2d.cmake, as in the native builds).

enable_language(C)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

set(WEB_DEPS_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/web-deps/src" CACHE PATH
    "Unpacked source packages of the browser build's libraries")
foreach(dep libsdl2 libsdl2-ttf freetype box2d)
  if(NOT EXISTS "${WEB_DEPS_SOURCE_DIR}/${dep}")
    message(FATAL_ERROR "${WEB_DEPS_SOURCE_DIR}/${dep} is missing: run scripts/web-sources.sh first")
  endif()
endforeach()

# Third-party code is built as its authors wrote it: their warnings are theirs.
set(web_dep_flags -w -O2)

# SDL2, with its own Emscripten configuration (include/SDL_config_emscripten.h): the canvas video
# driver, the OpenGL ES 2 (WebGL) renderer, Web Audio, no threads.
set(sdl "${WEB_DEPS_SOURCE_DIR}/libsdl2")
set(sdl_dirs
  src src/atomic src/audio src/audio/dummy src/audio/disk src/audio/emscripten src/cpuinfo
  src/dynapi src/events src/file src/filesystem/emscripten src/haptic src/haptic/dummy
  src/joystick src/joystick/emscripten src/joystick/virtual src/libm src/loadso/dlopen src/locale
  src/locale/emscripten src/misc src/misc/emscripten src/power src/power/emscripten src/render
  src/render/opengles2 src/render/software src/sensor src/sensor/dummy src/stdlib src/thread
  src/thread/generic src/timer src/timer/unix src/video src/video/emscripten src/video/yuv2rgb)
set(sdl_sources)
foreach(dir ${sdl_dirs})
  file(GLOB files "${sdl}/${dir}/*.c")
  list(APPEND sdl_sources ${files})
endforeach()
add_library(web_sdl2 STATIC ${sdl_sources})
target_include_directories(web_sdl2 SYSTEM PUBLIC "${sdl}/include")
target_include_directories(web_sdl2 PRIVATE "${sdl}/src")
target_compile_options(web_sdl2 PRIVATE ${web_dep_flags})
add_library(SDL2::SDL2 ALIAS web_sdl2)

# FreeType with the TrueType modules only (the game's font is a TrueType file): see ftmodule.h and
# ftoption.h beside this file.
set(ft "${WEB_DEPS_SOURCE_DIR}/freetype")
add_library(web_freetype STATIC
  ${ft}/src/base/ftsystem.c ${ft}/src/base/ftinit.c ${ft}/src/base/ftdebug.c
  ${ft}/src/base/ftbase.c ${ft}/src/base/ftbitmap.c ${ft}/src/base/ftglyph.c
  ${ft}/src/base/ftstroke.c ${ft}/src/base/ftbbox.c ${ft}/src/base/ftsynth.c
  ${ft}/src/base/ftmm.c ${ft}/src/truetype/truetype.c ${ft}/src/sfnt/sfnt.c
  ${ft}/src/smooth/smooth.c ${ft}/src/raster/raster.c ${ft}/src/psnames/psnames.c)
target_include_directories(web_freetype SYSTEM PUBLIC "${ft}/include" "${CMAKE_CURRENT_LIST_DIR}")
target_compile_definitions(web_freetype PUBLIC "FT_CONFIG_MODULES_H=<freetype_web_modules.h>"
                                               "FT_CONFIG_OPTIONS_H=<freetype_web_options.h>")
target_compile_definitions(web_freetype PRIVATE FT2_BUILD_LIBRARY)
target_compile_options(web_freetype PRIVATE ${web_dep_flags})

set(ttf "${WEB_DEPS_SOURCE_DIR}/libsdl2-ttf")
add_library(web_sdl2_ttf STATIC "${ttf}/SDL_ttf.c")
target_include_directories(web_sdl2_ttf SYSTEM PUBLIC "${ttf}")
target_link_libraries(web_sdl2_ttf PUBLIC web_sdl2 PRIVATE web_freetype)
target_compile_options(web_sdl2_ttf PRIVATE ${web_dep_flags})
add_library(SDL2_ttf::SDL2_ttf ALIAS web_sdl2_ttf)

# Box2D is compiled, patched, by cmake/box2d/box2d.cmake, as in every build.

# Each of these compiles as one file: a fraction of the compiler's time (much of it spent starting
# emscripten's driver per file) on a machine with two cores. SDL's own files clash when joined.
set_target_properties(web_freetype PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
set_target_properties(web_sdl2 web_sdl2_ttf PROPERTIES UNITY_BUILD OFF)

# nlohmann-json is headers only: the ones Debian installs for the native build, copied into the
# build tree so the cross compiler sees them without the rest of the host's include folder.
set(json_stage "${CMAKE_BINARY_DIR}/web-json-include")
if(NOT EXISTS "/usr/include/nlohmann/json.hpp")
  message(FATAL_ERROR "/usr/include/nlohmann/json.hpp is missing: install nlohmann-json3-dev")
endif()
file(COPY "/usr/include/nlohmann" DESTINATION "${json_stage}")
add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE "${json_stage}")
add_library(nlohmann_json::nlohmann_json ALIAS web_json)
