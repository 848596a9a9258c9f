# Headers that stop the build where a library is off limits. Box2D, SDL and their add-ons and the
# JSON library sit in the compiler's default include folders, so leaving them out of a target's
# links alone would not keep a stray include out: a target that links no_box2d (or no_sdl, no_json)
# finds, in front of every real header of that library, one of the same name that fails with a
# message naming the area that owns it.

set(FORBIDDEN_INCLUDE_DIR ${CMAKE_BINARY_DIR}/forbidden-includes)

# Writes a failing stand-in for every header below `folder` (keeping its path under `prefix`); the
# headers are the files named `*.h`, or as the optional last argument says.
function(forbid_headers library owner folder prefix out_dir)
  set(pattern "*.h")
  if(ARGN)
    set(pattern ${ARGN})
  endif()
  file(GLOB_RECURSE headers RELATIVE ${folder} ${folder}/${pattern})
  if(NOT headers)
    message(FATAL_ERROR "no headers of ${library} found in ${folder}")
  endif()
  foreach(h ${headers})
    set(path ${out_dir}/${prefix}${h})
    set(text "#error \"${library} is private to ${owner}: go through the engine's own interface\"\n")
    if(EXISTS ${path})
      file(READ ${path} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${path} "${text}")
    endif()
    unset(old)
  endforeach()
endfunction()

get_target_property(box2d_includes box2d::box2d INTERFACE_INCLUDE_DIRECTORIES)
list(GET box2d_includes 0 box2d_include)
forbid_headers(Box2D engine/physics ${box2d_include}/box2d box2d/ ${FORBIDDEN_INCLUDE_DIR}/box2d)

get_target_property(sdl_includes SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
set(sdl_include "")
foreach(dir ${sdl_includes})
  if(EXISTS ${dir}/SDL.h)
    set(sdl_include ${dir})
  endif()
endforeach()
if(NOT sdl_include)
  message(FATAL_ERROR "SDL.h not found in ${sdl_includes}")
endif()
# Both spellings: <SDL.h> and <SDL2/SDL.h>. SDL_ttf's header lives in the same folder.
forbid_headers(SDL engine/platform/sdl ${sdl_include} "" ${FORBIDDEN_INCLUDE_DIR}/sdl)
forbid_headers(SDL engine/platform/sdl ${sdl_include} SDL2/ ${FORBIDDEN_INCLUDE_DIR}/sdl)

# The JSON library belongs to the content reader (engine/reader/).
get_target_property(json_includes nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(GET json_includes 0 json_include)
forbid_headers("The JSON library" engine/reader ${json_include}/nlohmann nlohmann/
               ${FORBIDDEN_INCLUDE_DIR}/json "*.hpp")

add_library(no_box2d INTERFACE)
target_include_directories(no_box2d BEFORE INTERFACE ${FORBIDDEN_INCLUDE_DIR}/box2d)
add_library(no_sdl INTERFACE)
target_include_directories(no_sdl BEFORE INTERFACE ${FORBIDDEN_INCLUDE_DIR}/sdl)
add_library(no_json INTERFACE)
target_include_directories(no_json BEFORE INTERFACE ${FORBIDDEN_INCLUDE_DIR}/json)
