# Plays one solution script with the built game from a fresh save:
#   cmake -DESCAPE=<escape> -DSCRIPT=<LevelN.script> -DDATA=<scratch folder> -P play_level.cmake
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${ESCAPE} --headless --data-dir ${DATA} --script ${SCRIPT} --frames 200000
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (exit code ${code}):\n${out}${err}")
endif()
