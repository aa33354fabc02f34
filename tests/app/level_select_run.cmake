# A fresh run of the built game through the welcome screen and the level
# select into level 1 (MODE open), and on through the level's win and the win
# panel's home button back to the level select (MODE home). The test level
# stands in for level 1, so the run does not hang on that level's puzzle.
#
#   cmake -DESCAPE=<escape> -DREPO=<repository> -DWORK=<scratch> -DMODE=open|home -P level_select_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/test_level_assets.cmake)
set(here ${CMAKE_CURRENT_LIST_DIR})

file(READ ${here}/fresh_run.script script)
if(MODE STREQUAL "home")
  file(READ ${level_dir}/win.script win)
  file(READ ${here}/level_home.script home)
  string(APPEND script "${win}\n${home}")
endif()
file(WRITE ${WORK}/play.script "${script}")
play_script("the fresh run did not get through (${MODE})" ${WORK}/play.script)
if(NOT EXISTS ${WORK}/data/UserData.rezo)
  message(FATAL_ERROR "the run left no save file in ${WORK}/data")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "a fresh run went through the level select (${MODE})")
