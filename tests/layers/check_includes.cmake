# Fails, naming file:line and the include, when a source or header file of
# engine/, game/, app/ or tools/ includes what its folder must not reach.
#
#   cmake -DROOT=<repository> -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
#
# Quoted includes that resolve next to the including file are judged by the
# path they resolve to, so "../../game/x.h" counts as "game/x.h".

if(NOT ROOT)
  message(FATAL_ERROR "check_includes: pass -DROOT=<the repository's top folder>")
endif()
cmake_path(ABSOLUTE_PATH ROOT NORMALIZE)
if(NOT ROOT MATCHES "/$")
  set(ROOT "${ROOT}/")
endif()

set(scanned_folders engine game app tools)

# Each rule: the files it applies to, the ones it spares, the includes they must not have, and why.
set(rules engine_above sdl data_above core_above screens_launch core_backend)

set(engine_above_files "^engine/")
set(engine_above_spared "")
set(engine_above_includes "^(game|app|tools)/")
set(engine_above_why "the engine never includes the game, app or tools")

set(sdl_files "^(engine|game|app|tools)/")
set(sdl_spared "^engine/backend/")
set(sdl_includes "^(SDL2/)?SDL[^/]*$")
set(sdl_why "only engine/backend includes SDL headers")

set(data_above_files "^game/data/")
set(data_above_spared "")
set(data_above_includes "^game/(ui|level|inventory|screens|ads|effects|audio|launch)/")
set(data_above_why "game/data never includes the layers above it")

set(core_above_files "^game/core/")
set(core_above_spared "")
set(core_above_includes "^game/(data|ui|level|inventory|screens|ads|effects|audio|launch)/")
set(core_above_why "game/core never includes the layers above it")

set(screens_launch_files "^game/(screens|ui|level|inventory|ads|effects|audio|data)/")
set(screens_launch_spared "")
set(screens_launch_includes "^game/launch/")
set(screens_launch_why "only the application reaches the launch, which sits above every screen")

set(core_backend_files "^engine/core/")
set(core_backend_spared "")
set(core_backend_includes "^engine/backend/")
set(core_backend_why "engine/core never includes engine/backend")

set(sources)
foreach(folder IN LISTS scanned_folders)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
       "${ROOT}${folder}/*.h" "${ROOT}${folder}/*.hh" "${ROOT}${folder}/*.hpp" "${ROOT}${folder}/*.inl"
       "${ROOT}${folder}/*.ipp" "${ROOT}${folder}/*.c" "${ROOT}${folder}/*.cc" "${ROOT}${folder}/*.cpp"
       "${ROOT}${folder}/*.cxx")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
list(LENGTH sources source_count)
if(source_count EQUAL 0)
  message(FATAL_ERROR "check_includes: no source files under ${ROOT}{${scanned_folders}}")
endif()

set(violations 0)
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${ROOT}" "${source}")
  set(applicable)
  foreach(rule IN LISTS rules)
    if(NOT relative MATCHES "${${rule}_files}")
      continue()
    endif()
    if(NOT ${rule}_spared STREQUAL "" AND relative MATCHES "${${rule}_spared}")
      continue()
    endif()
    list(APPEND applicable ${rule})
  endforeach()
  if(NOT applicable)
    continue()
  endif()

  file(READ "${source}" text)
  if(NOT text MATCHES "#[ \t]*include")
    continue()
  endif()
  # One list element per line: the characters that CMake lists treat
  # specially are replaced first (none of them can appear in a path we judge).
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  get_filename_component(source_dir "${source}" DIRECTORY)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^\">]+)[\">]")
      continue()
    endif()
    set(delimiter "${CMAKE_MATCH_1}")
    set(written "${CMAKE_MATCH_2}")
    set(included "${written}")
    if(delimiter STREQUAL "\"" AND EXISTS "${source_dir}/${written}" AND NOT IS_DIRECTORY "${source_dir}/${written}")
      set(resolved "${source_dir}/${written}")
      cmake_path(NORMAL_PATH resolved)
      cmake_path(IS_PREFIX ROOT "${resolved}" NORMALIZE inside)
      if(inside)
        file(RELATIVE_PATH included "${ROOT}" "${resolved}")
      endif()
    else()
      cmake_path(NORMAL_PATH included)
    endif()
    if(delimiter STREQUAL "<")
      set(shown "<${written}>")
    else()
      set(shown "\"${written}\"")
    endif()
    foreach(rule IN LISTS applicable)
      if(included MATCHES "${${rule}_includes}")
        message("${relative}:${line_number}: #include ${shown}: ${${rule}_why}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) cross the layers (${source_count} files checked)")
endif()
message(STATUS "the includes of ${source_count} files keep to their layers")
