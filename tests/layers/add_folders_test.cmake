# Configures a small project whose escape_add_folders list names a folder
# with a build, one without (skipped quietly: its build has not landed) and
# one that does not exist (warned about, by name).
#
#   cmake -DTARGETS_FILE=<cmake/EscapeTargets.cmake> -DWORK=<scratch folder> -P add_folders_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(folders LANGUAGES NONE)
include(\"${TARGETS_FILE}\")
escape_add_folders(built not_yet_built missing_folder)
")
file(WRITE "${WORK}/src/built/CMakeLists.txt" "message(STATUS \"folder built was added\")\n")
file(MAKE_DIRECTORY "${WORK}/src/not_yet_built")

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/src" -B "${WORK}/build"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${WORK}")

set(problems)
if(NOT rc EQUAL 0)
  list(APPEND problems "the configuration failed (${rc})")
endif()
if(NOT out MATCHES "folder built was added")
  list(APPEND problems "the folder with a build was not added")
endif()
string(REGEX MATCHALL "CMake Warning[^\n]*" warnings "${err}")
list(LENGTH warnings warning_count)
if(NOT warning_count EQUAL 1 OR NOT err MATCHES "listed folder missing_folder does not exist")
  list(APPEND problems "expected one warning, naming missing_folder")
endif()
if(err MATCHES "not_yet_built")
  list(APPEND problems "the folder without a build was warned about")
endif()
if(problems)
  string(REPLACE ";" "\n  " problems "${problems}")
  message(FATAL_ERROR "escape_add_folders:\n  ${problems}\nits output:\n${out}${err}")
endif()
message(STATUS "escape_add_folders adds, skips and warns as it should")
