# Plays one solution script with the built game from a fresh save; its shot
# steps write into the scratch folder, where they can be looked at after a run:
#   cmake -DESCAPE=<escape> -DSCRIPT=<LevelN.script> -DDATA=<scratch folder> -P play_level.cmake
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${ESCAPE} --headless --data-dir ${DATA} --script ${SCRIPT} --shots ${DATA}/shots
  --frames 200000
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (exit code ${code}):\n${out}${err}")
endif()
