# Runs ./scripts/run.sh exactly as the README says, with no display, and checks
# that it exits 0 and leaves PNG frames in ./shots. Called with -DREPO=<root>.
set(shots ${REPO}/shots)
file(REMOVE_RECURSE ${shots})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=ESCAPE_ASSETS_DIR --unset=ASAN_OPTIONS --unset=LSAN_OPTIONS ./scripts/run.sh
  WORKING_DIRECTORY ${REPO}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "./scripts/run.sh exited with ${code}\n${out}\n${err}")
endif()
if(NOT out MATCHES "running the headless demo")
  message(FATAL_ERROR "./scripts/run.sh did not run the headless demo\n${out}")
endif()
file(GLOB frames ${shots}/*.png)
list(LENGTH frames count)
if(count LESS 2)
  message(FATAL_ERROR "./scripts/run.sh left ${count} PNG frames in ${shots}\n${out}\n${err}")
endif()
foreach(frame IN LISTS frames)
  file(SIZE ${frame} bytes)
  if(bytes LESS 10000)
    message(FATAL_ERROR "${frame} holds only ${bytes} bytes: not a drawn frame")
  endif()
endforeach()
# The demo is the game itself: the build run.sh made, started as it starts
# it (no --scene), goes from the opening to the welcome screen.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=ESCAPE_ASSETS_DIR
                        ./build/default/app/escape --headless --frames 600 --script tests/app/opening.script
                        --data-dir ${shots}/data
  WORKING_DIRECTORY ${REPO}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${shots}/data)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the demo's build did not go from the opening to the welcome screen (${code})\n${out}\n${err}")
endif()
message(STATUS "run.sh: ${count} frames in ${shots}, from the opening to the welcome screen")
