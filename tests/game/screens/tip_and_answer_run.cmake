# Buys the test level's tip and answer with the built escape executable, as a
# player would (scripts/tip_and_answer_in_the_game.script), and reads both
# unlocks back from the save file it leaves.
#
#   cmake -DESCAPE=<escape> -DTOOL=<escape-tool> -DREPO=<repository> -DWORK=<scratch folder> -P tip_and_answer_run.cmake
#
# The assets are the shipped ones with the test level as the scene of s1
# ("Level1") and the click sound it plays.
set(assets ${WORK}/assets)
file(REMOVE_RECURSE ${WORK})
file(COPY ${REPO}/assets/ DESTINATION ${assets})
file(COPY_FILE ${REPO}/tests/game/level/test_level/TestLevel.json ${assets}/Scenes/Level1.json)
file(MAKE_DIRECTORY ${assets}/Resources/Sfx)
file(COPY_FILE ${REPO}/tests/engine/audio/data/tone_half_second.ogg ${assets}/Resources/Sfx/click.ogg)

execute_process(COMMAND ${CMAKE_COMMAND} -E env ESCAPE_ASSETS_DIR=${assets}
                        ${ESCAPE} --headless --screen 640x1136 --lang en --data-dir ${WORK}/data
                        --script ${REPO}/tests/game/screens/scripts/tip_and_answer_in_the_game.script --frames 6000
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the tip and answer were not bought (exit code ${code}):\n${out}${err}")
endif()
execute_process(COMMAND ${TOOL} save-dump ${WORK}/data/UserData.rezo
  RESULT_VARIABLE code OUTPUT_VARIABLE save ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the save could not be read (exit code ${code}): ${err}")
endif()
if(NOT save MATCHES "\"s1\":{\"ID\":\"s1\",\"Type\":1,\"IsTip\":true,\"IsAnswer\":true}")
  message(FATAL_ERROR "the save does not hold the tip and the answer of s1:\n${save}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "the tip and the answer were bought through the executable and saved")
