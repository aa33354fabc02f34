# Plays one solution script with the built game from a fresh save; its shot
# steps write into the scratch folder, where they can be looked at after a run:
#   cmake -DESCAPE=<escape> -DSCRIPT=<LevelN.script> -DDATA=<scratch folder> [-DFROM_THE_START=ON] -P play_level.cmake
# A player reaches a level through the opening and the level select, by when
# the adverts have come up; the level's banner then lies over the screen's
# bottom edge and takes the taps there. A level's script is played after the
# adverts' start-up time, so it meets the level as the player does; a script
# FROM_THE_START walks in through the opening itself and is played as it is.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
if(FROM_THE_START)
  set(play ${SCRIPT})
else()
  set(play ${DATA}/play.script)
  file(WRITE ${play} "wait 1\ninclude ${SCRIPT}\n")
endif()
execute_process(COMMAND ${ESCAPE} --headless --data-dir ${DATA} --script ${play} --shots ${DATA}/shots
  --frames 200000
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (exit code ${code}):\n${out}${err}")
endif()
