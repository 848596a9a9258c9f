# Box2D 2.4.1, compiled by every build (native and browser) from Debian's source package with the
# small patch set of patches/ (one file per change, each saying what and why), so that the desktop
# and the browser run the same physics. scripts/web-sources.sh fetches and checks the source package
# into build/web-deps/src/box2d; it is run from here when that folder is missing. The patched copy
# lives in the build folder and is made again whenever a patch or the source package changes.
#
# Targets: box2d::box2d (the patched library, the only one the engine links) and, for the benchmark
# that compares the two, box2d_debian (the same sources as Debian ships them, compiled the same way).

if(DEFINED WEB_DEPS_SOURCE_DIR)
  set(box2d_default_source "${WEB_DEPS_SOURCE_DIR}/box2d")
else()
  set(box2d_default_source "${PROJECT_SOURCE_DIR}/build/web-deps/src/box2d")
endif()
set(BOX2D_DEBIAN_SOURCE_DIR "${box2d_default_source}" CACHE PATH
    "Unpacked Debian source package of Box2D (scripts/web-sources.sh box2d)")
set(box2d_stamp "${BOX2D_DEBIAN_SOURCE_DIR}/../box2d.stamp")
if(NOT EXISTS "${box2d_stamp}" OR NOT EXISTS "${BOX2D_DEBIAN_SOURCE_DIR}/src")
  message(STATUS "Box2D: fetching Debian's source package (scripts/web-sources.sh box2d)")
  execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/web-sources.sh" box2d
                  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0 OR NOT EXISTS "${box2d_stamp}")
    message(FATAL_ERROR "Box2D: could not fetch Debian's source package into ${BOX2D_DEBIAN_SOURCE_DIR}; "
                        "run scripts/web-sources.sh box2d and read its messages")
  endif()
endif()

# The patched copy: made again when the package's version or any patch differs from the last time.
file(GLOB box2d_patches CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/patches/*.patch")
list(SORT box2d_patches)
file(READ "${box2d_stamp}" box2d_want)
foreach(patch ${box2d_patches})
  file(MD5 "${patch}" hash)
  get_filename_component(name "${patch}" NAME)
  string(APPEND box2d_want "${name} ${hash}\n")
endforeach()
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${box2d_stamp}"
                                                                         ${box2d_patches})

set(box2d_patched "${CMAKE_BINARY_DIR}/box2d-patched")
set(box2d_have "")
if(EXISTS "${box2d_patched}/applied")
  file(READ "${box2d_patched}/applied" box2d_have)
endif()
if(NOT box2d_have STREQUAL box2d_want)
  message(STATUS "Box2D: applying ${CMAKE_CURRENT_LIST_DIR}/patches")
  file(REMOVE_RECURSE "${box2d_patched}")
  file(COPY "${BOX2D_DEBIAN_SOURCE_DIR}/include" "${BOX2D_DEBIAN_SOURCE_DIR}/src" DESTINATION "${box2d_patched}")
  foreach(patch ${box2d_patches})
    execute_process(COMMAND patch -p1 --batch --forward --quiet --input "${patch}"
                    WORKING_DIRECTORY "${box2d_patched}" RESULT_VARIABLE patch_result)
    if(NOT patch_result EQUAL 0)
      file(REMOVE_RECURSE "${box2d_patched}")
      message(FATAL_ERROR "Box2D: ${patch} does not apply to Debian's Box2D ${box2d_want}")
    endif()
  endforeach()
  file(WRITE "${box2d_patched}/applied" "${box2d_want}")
endif()

# Third-party code, compiled as Debian compiles it (-O2 in every build type) and as one file. Its
# symbols are hidden, so that a benchmark module can carry a copy of its own (bench/box2d_compare/).
function(box2d_library target root)
  file(GLOB_RECURSE sources "${root}/src/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} SYSTEM PUBLIC "${root}/include")
  target_include_directories(${target} PRIVATE "${root}/src")
  target_compile_options(${target} PRIVATE -w -O2)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

box2d_library(box2d_patched "${box2d_patched}")
add_library(box2d::box2d ALIAS box2d_patched)
if(NOT EMSCRIPTEN AND NOT FUZZ)
  box2d_library(box2d_debian "${BOX2D_DEBIAN_SOURCE_DIR}")
endif()
