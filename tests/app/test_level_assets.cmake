# Included by the drivers that play the game through the executable: copies
# the shipped assets to ${WORK}/assets and makes the small test level the
# scene of each level id in TEST_LEVEL_IDS (default s1), with the click sound
# it plays. Sets `assets` and, per id, `scene_<id>` to the scene's name.
set(level_dir ${REPO}/tests/game/level/test_level)
set(assets ${WORK}/assets)
file(REMOVE_RECURSE ${WORK})
file(COPY ${REPO}/assets/ DESTINATION ${assets})
if(NOT DEFINED TEST_LEVEL_IDS)
  set(TEST_LEVEL_IDS s1)
endif()

file(READ ${assets}/Resources/Configs/LevelCfg.json table)
string(JSON levels LENGTH "${table}")
math(EXPR last "${levels} - 1")
foreach(want IN LISTS TEST_LEVEL_IDS)
  set(scene_${want} "")
  foreach(i RANGE ${last})
    string(JSON id GET "${table}" ${i} ID)
    if(id STREQUAL want)
      string(JSON scene_${want} GET "${table}" ${i} Path)
    endif()
  endforeach()
  if(scene_${want} STREQUAL "")
    message(FATAL_ERROR "the shipped level table has no ${want}")
  endif()
  file(COPY_FILE ${level_dir}/TestLevel.json ${assets}/Scenes/${scene_${want}}.json)
endforeach()
file(MAKE_DIRECTORY ${assets}/Resources/Sfx)
file(COPY_FILE ${REPO}/tests/engine/audio/data/tone_half_second.ogg ${assets}/Resources/Sfx/click.ogg)

# Runs the executable headless on the copied assets with the data folder
# ${WORK}/data and the script; fails the test with its output unless it passes.
function(play_script what script)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ESCAPE_ASSETS_DIR=${assets}
                          ${ESCAPE} --headless --data-dir ${WORK}/data --script ${script} --frames 3000 ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} (exit code ${code}):\n${out}${err}")
  endif()
endfunction()
