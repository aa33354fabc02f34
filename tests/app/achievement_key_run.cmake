# The level select's achievement key through the built game, from saves made
# with escape-tool save-make and put in place with the set-progress step:
# 7 of 12 achievements, then all 12 (the key used), then a later visit.
#
#   cmake -DESCAPE=<escape> -DTOOL=<escape-tool> -DREPO=<repository> -DWORK=<scratch> -P achievement_key_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/test_level_assets.cmake)
set(here ${CMAKE_CURRENT_LIST_DIR})

foreach(save seven_achievements all_achievements)
  execute_process(COMMAND ${TOOL} save-make ${WORK}/${save}.rezo INPUT_FILE ${here}/saves/${save}.json
    RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "escape-tool save-make ${save}: ${err}")
  endif()
endforeach()

function(play_from save script)
  file(READ ${here}/${script} steps)
  set(text "")
  if(save)
    set(text "set-progress ${WORK}/${save}.rezo\n")
  endif()
  file(WRITE ${WORK}/${script} "${text}${steps}")
  play_script("${script} did not pass" ${WORK}/${script})
endfunction()

play_from(seven_achievements key_seven.script)
play_from(all_achievements key_all.script)
play_from("" key_later.script)

execute_process(COMMAND ${TOOL} save-dump ${WORK}/data/UserData.rezo
  RESULT_VARIABLE code OUTPUT_VARIABLE dump ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT dump MATCHES "\"s30\":{\"ID\":\"s30\",\"Type\":1,")
  message(FATAL_ERROR "the save file does not hold s30 open:\n${dump}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "the achievement key showed its count and opened level 30 for good")
