# Writes the man page of the escape executable from its --help text:
#   cmake -DESCAPE=<exe> -DOUT=<file> -DVERSION=<v> -P man_page.cmake
execute_process(COMMAND ${ESCAPE} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${ESCAPE} --help failed (${rc})")
endif()

# roff takes a leading '.' or '\'' as a request and '\' as an escape; '-' in options is a literal minus.
function(roff_text in out)
  string(REPLACE "\\" "\\e" t "${in}")
  string(REPLACE "-" "\\-" t "${t}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" t "${t}")
  set(${out} "${t}" PARENT_SCOPE)
endfunction()

# One list element a line; the text's own semicolons must not split it.
string(REPLACE ";" "@SEMICOLON@" lines "${help}")
string(REPLACE "\n" ";" lines "${lines}")
set(body "")
set(section "")
foreach(line IN LISTS lines)
  string(REPLACE "@SEMICOLON@" ";" line "${line}")
  if(line MATCHES "^usage: (.*)$")
    set(usage "${CMAKE_MATCH_1}")
    roff_text("${usage}" synopsis)
  elseif(line STREQUAL "options:")
    string(APPEND body ".SH OPTIONS\n")
    set(section options)
  elseif(section STREQUAL "options" AND line MATCHES "^  (--[a-z-]+)( [^ ]+)?  +(.*)$")
    # Taken before roff_text, whose own matching replaces CMAKE_MATCH_n.
    set(name "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" value)
    set(help_text "${CMAKE_MATCH_3}")
    roff_text("${name}" option)
    roff_text("${help_text}" text)
    if(NOT value STREQUAL "")  # not if(value): "N" is false to CMake
      string(APPEND body ".TP\n.BI \"${option} \" ${value}\n${text}\n")
    else()
      string(APPEND body ".TP\n.B ${option}\n${text}\n")
    endif()
  elseif(line MATCHES "^exit codes: (.*)$")
    set(codes "${CMAKE_MATCH_1}")
    roff_text("${codes}" text)
    string(APPEND body ".SH EXIT STATUS\n${text}\n")
    set(section exit)
  elseif(section STREQUAL "exit" AND NOT line STREQUAL "")
    roff_text("${line}" text)
    string(APPEND body "${text}\n")
  endif()
endforeach()
if(NOT synopsis OR NOT body MATCHES "\\.SH OPTIONS")
  message(FATAL_ERROR "the --help text of ${ESCAPE} has no usage line or options:\n${help}")
endif()

file(WRITE ${OUT} ".TH ESCAPE 6 \"\" \"escape ${VERSION}\" \"Games\"
.SH NAME
escape \\- an escape-and-puzzle game of thirty rooms
.SH SYNOPSIS
${synopsis}
.SH DESCRIPTION
A single-player puzzle game: each level is a room of several stages with objects to tap, items to pick up into
a bag, combine and drag onto targets. It plays in a window, or headless for tests and scripted playthroughs.
${body}.SH FILES
.TP
.I $XDG_DATA_HOME/com.rz.escape/UserData.rezo
the saved progress (default \\fI~/.local/share\\fP)
.TP
.I $XDG_CONFIG_HOME/com.rz.escape/preferences.json
the preferences (default \\fI~/.config\\fP)
.TP
.I PREFIX/share/escape
the game's scenes and resources, beside \\fIPREFIX/bin/escape\\fP (\\fBESCAPE_ASSETS_DIR\\fP overrides)
.SH ENVIRONMENT
.TP
.B ESCAPE_ASSETS_DIR
the folder holding the game's Resources and Scenes
.TP
.B ESCAPE_LAUNCH_KEY
the key of the encrypted plug-in configurations
")
