# Wins the small test level with the built escape executable, as a player
# would: the game boots as ever (no --scene), the script opens the level as
# the level select does and plays the level's own win.script.
#
#   cmake -DESCAPE=<escape> -DREPO=<repository> -DWORK=<scratch folder> -P test_level_run.cmake
#
# The assets are the shipped ones with the test level as the scene of the
# level table's s1 and the click sound it plays.
include(${CMAKE_CURRENT_LIST_DIR}/test_level_assets.cmake)

file(READ ${level_dir}/win.script win)
file(WRITE ${WORK}/play.script "# Written by test_level_run.cmake: the level opened, its guide closed, then its win.script.\nlevel s1\nexpect-scene ${scene_s1}\n# The first level of a fresh save opens with the guide.\npress RZUICanvas/GuidePanel/Box/CloseBtn\nframes 2\n${win}")
play_script("the test level was not won" ${WORK}/play.script)
if(NOT EXISTS ${WORK}/data/UserData.rezo)
  message(FATAL_ERROR "the run left no save file in ${WORK}/data")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "the test level was won through the executable")
