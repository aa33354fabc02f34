# Runs check_includes.cmake over made-up trees: one where every line below
# marked "bad" must be named (file:line) and nothing else, and one of the
# harmless lines alone, which must pass.
#
#   cmake -DCHECKER=<check_includes.cmake> -DWORK=<scratch folder> -P check_includes_selftest.cmake
cmake_minimum_required(VERSION 3.25)

# file | line | bad or ok. Lines are appended to their file in this order;
# @SEMI@ stands for a semicolon, which a CMake list cannot hold as it is.
set(cases
  "engine/core/a.h|#include \"game/ui/rz_view.h\"|bad"
  "engine/render/b.cpp|#  include <app/app_main.h>|bad"
  "engine/ui/c.h|#include \"tools/tool_commands.h\"|bad"
  "game/ui/d.cpp|#include <SDL.h>|bad"
  "app/e.cpp|#include <SDL_image.h>|bad"
  "tools/f.cpp|#include \"SDL2/SDL_ttf.h\"|bad"
  "engine/core/g.cpp|#include <SDL_mixer.h>|bad"
  "engine/core/g.cpp|#include \"engine/backend/window_backend.h\"|bad"
  "game/data/h.h|#include \"game/ui/x.h\"|bad"
  "game/data/h.h|#include \"game/level/x.h\"|bad"
  "game/data/h.h|#include \"game/inventory/x.h\"|bad"
  "game/data/h.h|#include \"game/screens/x.h\"|bad"
  "game/data/h.h|#include \"game/ads/x.h\"|bad"
  "game/data/h.h|#include \"game/effects/levels/x.h\"|bad"
  "game/data/h.h|#include \"game/audio/x.h\"|bad"
  "game/data/h.h|#include \"game/launch/x.h\"|bad"
  "game/data/sub/i.cpp|#include \"../../audio/volume.h\"|bad"
  "engine/core/j.h|int table[2]@SEMI@ // brackets and a semicolon before the include|ok"
  "engine/core/j.h||ok"
  "engine/core/j.h|\t#include \"game/x.h\"|bad"
  "engine/backend/sdl/k.cpp|#include <SDL.h>|ok"
  "game/ui/l.cpp|#include \"game/data/ui_config.h\"|ok"
  "game/data/m.cpp|#include \"game/database/x.h\"|ok"
  "game/data/m.cpp|#include \"game/core/rz_ui_vo.h\"|ok"
  "game/data/m.cpp|// #include \"game/ui/x.h\"|ok"
  "game/data/m.cpp|const char* text = \"#include <SDL.h>\"@SEMI@|ok"
  "engine/render/n.cpp|#include \"engine/backend/frame_drawer.h\"|ok"
  "game/audio/volume.h|#include \"game/core/irz_audio_volumes.h\"|ok"
  "tests/p.cpp|#include <SDL.h>|ok"
  "engine/core/q.txt|#include \"game/ui/x.h\"|ok"
)

function(write_tree root only_ok out_expected)
  file(REMOVE_RECURSE "${root}")
  set(expected)
  foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    list(GET parts 2 verdict)
    if(only_ok AND verdict STREQUAL "bad")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${path}" key)
    if(NOT DEFINED lines_${key})
      set(lines_${key} 0)
    endif()
    math(EXPR lines_${key} "${lines_${key}} + 1")
    string(REPLACE "@SEMI@" ";" text "${text}")
    file(APPEND "${root}/${path}" "${text}\n")
    if(verdict STREQUAL "bad")
      list(APPEND expected "${path}:${lines_${key}}")
    endif()
  endforeach()
  list(SORT expected)
  set(${out_expected} "${expected}" PARENT_SCOPE)
endfunction()

function(run_checker root out_rc out_named out_log)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -P "${CHECKER}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "[^\n]+:[0-9]+: #include" found "${err}")
  set(named)
  foreach(f IN LISTS found)
    string(REGEX REPLACE ": #include$" "" f "${f}")
    list(APPEND named "${f}")
  endforeach()
  list(SORT named)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_named} "${named}" PARENT_SCOPE)
  set(${out_log} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures 0)

write_tree("${WORK}/mixed" FALSE expected)
run_checker("${WORK}/mixed" rc named log)
if(rc EQUAL 0)
  message("the tree with wrong includes passed:\n${log}")
  math(EXPR failures "${failures} + 1")
endif()
foreach(place IN LISTS expected)
  if(NOT place IN_LIST named)
    message("not named: ${place}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
foreach(place IN LISTS named)
  if(NOT place IN_LIST expected)
    message("named though harmless: ${place}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

write_tree("${WORK}/clean" TRUE unused)
run_checker("${WORK}/clean" rc named log)
if(NOT rc EQUAL 0)
  message("the tree of harmless includes failed:\n${log}")
  math(EXPR failures "${failures} + 1")
endif()

file(REMOVE_RECURSE "${WORK}/mixed" "${WORK}/clean")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} wrong verdict(s) of check_includes.cmake")
endif()
list(LENGTH expected bad_count)
message(STATUS "check_includes.cmake named all ${bad_count} wrong includes and nothing else")
