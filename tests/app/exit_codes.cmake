# Runs the escape executable on bad input and checks each exit code and message.
# Called with -DESCAPE=<path of escape> -DSCRIPTS=<this folder>.
set(failures 0)

function(expect_run name expected_code expected_text)
  execute_process(COMMAND ${ESCAPE} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(NOT code STREQUAL "${expected_code}")
    message(SEND_ERROR "${name}: exit code ${code}, expected ${expected_code}\n${all}")
  elseif(NOT all MATCHES "${expected_text}")
    message(SEND_ERROR "${name}: output lacks \"${expected_text}\"\n${all}")
  else()
    message(STATUS "${name}: ok")
  endif()
endfunction()

expect_run(unknown_option 2 "unknown option \"--warp\"" --headless --warp)
expect_run(bad_option_value 2 "bad value \"abc\" for --frames" --headless --frames abc)
expect_run(unknown_step 2 "unknown_step.script:2: unknown step \"jump\""
  --headless --script ${SCRIPTS}/unknown_step.script)
expect_run(missing_script 2 "cannot read the script" --headless --script ${SCRIPTS}/no-such.script)
expect_run(failed_expectation 1 "failing.script:4: expect-active Room/Shelf: found it inactive"
  --headless --scene Sample --script ${SCRIPTS}/failing.script)
expect_run(game_steps_in_the_executable 1
  "game_steps.script:8: expect-stage 1: found no LevelScene in the scene \"SampleFsm\""
  --headless --scene SampleFsm --script ${SCRIPTS}/game_steps.script)
expect_run(missing_scene 1 "there is no scene \"Nowhere\"" --headless --scene Nowhere)
expect_run(scene_leaving_the_folder 1 "refused the scene name \"../Scenes/Sample\""
  --headless --scene ../Scenes/Sample)
expect_run(sample_passes 0 "passed" --headless --scene Sample --script ${SCRIPTS}/sample.script)
expect_run(default_scene_is_the_opening 0 "passed" --headless --script ${SCRIPTS}/opening.script --screen 540x960)

# A first scene with bad data ends the run with the file and the place.
set(bad_assets ${CMAKE_CURRENT_BINARY_DIR}/bad-assets)
file(REMOVE_RECURSE ${bad_assets})
file(WRITE ${bad_assets}/Scenes/Broken.json "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"class\": \"Camera\", \"zoom\": 3}]}\n]}\n")
file(WRITE ${bad_assets}/Scenes/NotJson.json "{\"objects\": [\n")
# The game boots as ever (the director needs its configuration); only the scenes are bad.
file(COPY ${SCRIPTS}/../../assets/Resources/RZEngineConfig.json ${SCRIPTS}/../../assets/Resources/RZUICanvas.json
     DESTINATION ${bad_assets}/Resources)
set(ESCAPE_WITH_BAD_ASSETS ${CMAKE_COMMAND} -E env ESCAPE_ASSETS_DIR=${bad_assets} ${ESCAPE})
set(ESCAPE_SAVED ${ESCAPE})
set(ESCAPE ${ESCAPE_WITH_BAD_ASSETS})
expect_run(unknown_field_in_the_scene 1 "Broken.json: objects\\[0\\].components\\[0\\].zoom: \"Camera\" has no field \"zoom\""
  --headless --scene Broken --frames 3)
expect_run(scene_not_json 1 "NotJson.json: not valid JSON: line 2" --headless --scene NotJson --frames 3)
set(ESCAPE ${ESCAPE_SAVED})
file(REMOVE_RECURSE ${bad_assets})

# Named and periodic PNG frames land in the --shots folder.
set(shots ${CMAKE_CURRENT_BINARY_DIR}/app-shots)
file(REMOVE_RECURSE ${shots})
expect_run(shots_are_written 0 "passed"
  --headless --scene Sample --screen 108x192 --shots ${shots} --shot-every 2 --script ${SCRIPTS}/shot.script)
foreach(png sample-room.png frame-000002.png final.png)
  if(NOT EXISTS ${shots}/${png})
    message(SEND_ERROR "shots_are_written: no ${png} in ${shots}")
  endif()
endforeach()
expect_run(shot_without_a_folder 1 "shot sample-room: this run takes no screenshots"
  --headless --scene Sample --script ${SCRIPTS}/shot.script)
file(REMOVE_RECURSE ${shots})

# What the command line names must be what it says: a script file, folders
# that can be written, numbers that end. Each is refused before the run opens.
set(scratch ${CMAKE_CURRENT_BINARY_DIR}/app-front-door)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch}/a-folder)
file(WRITE ${scratch}/a-file "not a folder")
file(WRITE ${scratch}/nan-scale.script "expect-scale Room/Door nan\n")
file(WRITE ${scratch}/endless-wait.script "wait 1e300\n")
file(WRITE ${scratch}/endless-frames.script "frames 2147483647\n")
expect_run(script_is_a_folder 2 "cannot read the script .*a-folder\" \\(it is a directory\\)"
  --headless --script ${scratch}/a-folder)
expect_run(scale_not_a_number 2 "nan-scale.script:1: .*X must be a finite number"
  --headless --script ${scratch}/nan-scale.script)
expect_run(wait_without_end 2 "endless-wait.script:1: .*SECONDS must be a number from 0 to 3600"
  --headless --script ${scratch}/endless-wait.script)
expect_run(frames_without_end 2 "endless-frames.script:1: .*N must be a whole number of frames from 0 to 216000"
  --headless --script ${scratch}/endless-frames.script)
expect_run(data_dir_is_a_file 2 "cannot keep saves in --data-dir .*: it is not a folder"
  --headless --frames 1 --data-dir ${scratch}/a-file)
expect_run(data_dir_cannot_be_made 2 "cannot keep saves in --data-dir .*: it cannot be made"
  --headless --frames 1 --data-dir ${scratch}/a-file/inside)
expect_run(shots_is_a_file 2 "cannot write frames into --shots .*: it is not a folder"
  --headless --frames 1 --shots ${scratch}/a-file)
expect_run(fps_in_hexadecimal 2 "bad value \"0x10\" for --fps" --headless --frames 1 --fps 0x10)
expect_run(fps_too_small_for_a_step 2 "bad value \"1e-39\" for --fps" --headless --frames 1 --fps 1e-39)
expect_run(screen_too_large 2 "bad value \"9000x9000\" for --screen" --headless --frames 1 --screen 9000x9000)
file(REMOVE_RECURSE ${scratch})
