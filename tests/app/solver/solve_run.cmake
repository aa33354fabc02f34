# The solver on two small levels built for it, run as a maker runs it:
#   cmake -DTOOL=<escape-tool> -DESCAPE=<escape> -DREPO=<repository> -DWORK=<scratch folder> -P solve_run.cmake
# The test level (a switch, a trap that loses, a door) must come out winnable
# with no dead end, and the shortest win it writes must win when the game
# plays it. The dead-end level's key can also be dropped in a bin that
# swallows it: the solver must find that dead end and the way into it. The
# busy level is the test level with a printer that spawns paper forever: the
# copies are scenery, so the level still settles after every action. The
# report is the same whether states are expanded one or three at a time.
# A run that failed leaves its scratch folder behind; a save left in it would
# spare the next run the guide its script closes.
file(REMOVE_RECURSE ${WORK})

function(level_assets dir scene)
  file(REMOVE_RECURSE ${dir})
  file(COPY ${REPO}/assets/ DESTINATION ${dir})
  file(COPY_FILE ${scene} ${dir}/Scenes/Level1.json)
  file(MAKE_DIRECTORY ${dir}/Resources/Sfx)
  file(COPY_FILE ${REPO}/tests/engine/audio/data/tone_half_second.ogg ${dir}/Resources/Sfx/click.ogg)
endfunction()

function(solve assets expected_code out_var)
  execute_process(COMMAND ${TOOL} solve s1 --assets ${assets} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "solve s1 on ${assets}: exit code ${code}, not ${expected_code}:\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_line text line)
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks \"${line}\":\n${text}")
  endif()
endfunction()

# The test level: proven, and its shortest win plays.
level_assets(${WORK}/test-level ${REPO}/tests/game/level/test_level/TestLevel.json)
solve(${WORK}/test-level 0 report --script ${WORK}/win.script)
expect_line("${report}" "level s1: winnable in 2 actions")
expect_line("${report}" "all of them")
expect_line("${report}" "shortest win:\n  tap Stage1/Switch\n  tap Stage2/Door\n")
expect_line("${report}" "dead ends: none")
expect_line("${report}" "machine states no path enters: none")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ESCAPE_ASSETS_DIR=${WORK}/test-level
                        ${ESCAPE} --headless --data-dir ${WORK}/data --script ${WORK}/win.script --frames 5000
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the solver's win did not win (exit code ${code}):\n${out}${err}")
endif()

# The dead end: the key's item may also go into the bin.
level_assets(${WORK}/dead-end ${REPO}/tests/app/solver/dead_end_level/DeadEnd.json)
file(READ ${WORK}/dead-end/Resources/Configs/BagItemCfg.json items)
string(JSON count LENGTH "${items}")
math(EXPR last "${count} - 1")
set(key -1)
foreach(i RANGE ${last})
  string(JSON id GET "${items}" ${i} ID)
  if(id EQUAL 101)
    set(key ${i})
  endif()
endforeach()
if(key EQUAL -1)
  message(FATAL_ERROR "the shipped item table has no item 101 to give a decoy target")
endif()
string(JSON decoy SET "${items}" ${key} UseTarget "[\"Door\", \"Bin\"]")
file(WRITE ${WORK}/dead-end/Resources/Configs/BagItemCfg.json "${decoy}")
solve(${WORK}/dead-end 1 report)
expect_line("${report}" "level s1: winnable in 4 actions")
expect_line("${report}" "dead ends: 1 way in")
expect_line("${report}" "  after: tap Stage1/Key; press RZUICanvas/GameUI/BagItemPanel/Box/OkBtn; drag-item 101 to Stage1/Bin\n")
expect_line("${report}" "machine states no path enters:\n  Stage1/Door#Door:Jammed\n")

# Spawned copies neither keep the level moving nor make states differ.
level_assets(${WORK}/busy ${REPO}/tests/app/solver/busy_level/Busy.json)
solve(${WORK}/busy 0 report)
expect_line("${report}" "level s1: winnable in 2 actions")
expect_line("${report}" "all of them")
expect_line("${report}" "dead ends: none")
string(FIND "${report}" "kept moving" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the busy level never settled:\n${report}")
endif()

# The report does not depend on how many states are expanded at once.
function(without_time text out_var)
  string(REGEX REPLACE "took [0-9]+ ms\n" "" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()
solve(${WORK}/dead-end 1 one_at_a_time --jobs 1)
solve(${WORK}/dead-end 1 three_at_a_time --jobs 3)
without_time("${one_at_a_time}" one_at_a_time)
without_time("${three_at_a_time}" three_at_a_time)
if(NOT one_at_a_time STREQUAL three_at_a_time)
  message(FATAL_ERROR "one state at a time:\n${one_at_a_time}\nthree at a time:\n${three_at_a_time}")
endif()

# Caps: a search cut short says so and proves nothing.
solve(${WORK}/dead-end 1 report --max-states 2)
expect_line("${report}" "sampled only: reached the cap of 2 states")
file(REMOVE_RECURSE ${WORK})
