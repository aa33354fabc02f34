# Wins the small test level with the built escape executable, as a player
# would: the game boots as ever (no --scene), the script opens the level as
# the level select does and plays the level's own win.script.
#
#   cmake -DESCAPE=<escape> -DREPO=<repository> -DWORK=<scratch folder> -P test_level_run.cmake
#
# The assets are the shipped ones with the test level as the scene of the
# level table's s1 and the click sound it plays.
set(level_dir ${REPO}/tests/game/level/test_level)
set(assets ${WORK}/assets)
file(REMOVE_RECURSE ${WORK})
file(COPY ${REPO}/assets/ DESTINATION ${assets})

file(READ ${assets}/Resources/Configs/LevelCfg.json table)
string(JSON levels LENGTH "${table}")
math(EXPR last "${levels} - 1")
set(scene "")
foreach(i RANGE ${last})
  string(JSON id GET "${table}" ${i} ID)
  if(id STREQUAL "s1")
    string(JSON scene GET "${table}" ${i} Path)
  endif()
endforeach()
if(scene STREQUAL "")
  message(FATAL_ERROR "the shipped level table has no s1")
endif()
file(COPY_FILE ${level_dir}/TestLevel.json ${assets}/Scenes/${scene}.json)
file(MAKE_DIRECTORY ${assets}/Resources/Sfx)
file(COPY_FILE ${REPO}/tests/engine/audio/data/tone_half_second.ogg ${assets}/Resources/Sfx/click.ogg)

file(READ ${level_dir}/win.script win)
file(WRITE ${WORK}/play.script "# Written by test_level_run.cmake: the level opened, its guide closed, then its win.script.\nlevel s1\nexpect-scene ${scene}\n# The first level of a fresh save opens with the guide.\npress RZUICanvas/GuidePanel/Box/CloseBtn\nframes 2\n${win}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env ESCAPE_ASSETS_DIR=${assets}
                        ${ESCAPE} --headless --data-dir ${WORK}/data --script ${WORK}/play.script --frames 3000
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the test level was not won (exit code ${code}):\n${out}${err}")
endif()
if(NOT EXISTS ${WORK}/data/UserData.rezo)
  message(FATAL_ERROR "the run left no save file in ${WORK}/data")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "the test level was won through the executable")
