# cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DSCRATCH=<dir> -DCPACK=<cpack> -DSUPPRESSIONS=<lsan file>
#       -P package_test.cmake
function(run)
  cmake_parse_arguments(ARG "" "OUT;DIR" "COMMAND" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${SCRATCH})
  endif()
  execute_process(COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_DIR} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " what "${ARG_COMMAND}")
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  if(ARG_OUT)
    set(${ARG_OUT} "${out}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/out ${SCRATCH}/root ${SCRATCH}/home ${SCRATCH}/work)

run(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${SCRATCH}/out DIR ${BUILD})
file(GLOB debs ${SCRATCH}/out/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${SCRATCH}/out, found: ${debs}")
endif()

# Dependencies: the libraries the executable links (from dpkg-shlibdeps) and the fonts it looks up.
run(COMMAND dpkg-deb -f ${debs} Package Version Depends Section OUT fields)
message(STATUS "control:\n${fields}")
foreach(dep libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libpng16-16 libfontconfig1
            libstdc\\+\\+6 libc6 fonts-dejavu-core fonts-wqy-microhei)
  if(NOT fields MATCHES "Depends:.*[ ,]${dep}[ ,(\n]")
    message(FATAL_ERROR "the package does not depend on ${dep}:\n${fields}")
  endif()
endforeach()
if(NOT fields MATCHES "Section: games")
  message(FATAL_ERROR "the package is not in the games section:\n${fields}")
endif()

# The file list: everything below /usr, and the files the desktop needs.
run(COMMAND dpkg-deb -c ${debs} OUT listing)
string(REGEX MATCHALL "\\./[^\n]*[^/\n]\n" files "${listing}")
set(expected
  ./usr/bin/escape
  ./usr/share/escape/Scenes/Sample.json
  ./usr/share/escape/Resources/RZEngineConfig.json
  ./usr/share/escape/Resources/Configs/LevelCfg.json
  ./usr/share/applications/escape.desktop
  ./usr/share/icons/hicolor/scalable/apps/escape.svg
  ./usr/share/man/man6/escape.6.gz
  ./usr/share/doc/escape/copyright
  ./usr/share/doc/escape/changelog.Debian.gz)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected ./usr/share/icons/hicolor/${size}x${size}/apps/escape.png)
endforeach()
foreach(f IN LISTS expected)
  string(FIND "${listing}" " ${f}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${f} is missing from the package:\n${listing}")
  endif()
endforeach()
foreach(f copyright changelog.Debian.gz)
  if(NOT listing MATCHES "(^|\n)-rw-r--r-- root/root [^\n]* \\./usr/share/doc/escape/${f}\n")
    message(FATAL_ERROR "/usr/share/doc/escape/${f} is not a plain file readable by all, owned by root:\n${listing}")
  endif()
endforeach()
string(REGEX MATCHALL " \\./[^\n]*" paths "${listing}")
foreach(p IN LISTS paths)
  if(NOT p MATCHES "^ \\./(usr/?.*)?$")
    message(FATAL_ERROR "a file outside /usr:${p}")
  endif()
  if(p MATCHES "(/include/|\\.a$|/test_|/bench)")
    message(FATAL_ERROR "a build or test file in the package:${p}")
  endif()
endforeach()

run(COMMAND dpkg-deb -x ${debs} ${SCRATCH}/root)
set(root ${SCRATCH}/root)
execute_process(COMMAND gzip -dc ${root}/usr/share/man/man6/escape.6.gz OUTPUT_VARIABLE man)
if(NOT man MATCHES "\\.TH ESCAPE 6" OR NOT man MATCHES "\\\\-\\\\-headless")
  message(FATAL_ERROR "the man page lacks its title or the options:\n${man}")
endif()
# The copyright file in the machine-readable format, under the licence of the sources, word for word.
file(READ ${root}/usr/share/doc/escape/copyright copyright)
foreach(field "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n" "\nFiles: \\*\n"
              "\nCopyright: 2026 The Escape developers\n" "\nLicense: Expat\n")
  if(NOT copyright MATCHES "${field}")
    message(FATAL_ERROR "the copyright file lacks \"${field}\":\n${copyright}")
  endif()
endforeach()
file(READ ${SOURCE}/LICENSE licence)
string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "^.*\nLicense: Expat\n" "" text "${copyright}")
string(REPLACE "\n .\n" "\n\n" text "\n${text}")
string(REPLACE "\n " "\n" text "${text}")
string(STRIP "${text}" text)
string(STRIP "${licence}" licence)
if(NOT text STREQUAL licence)
  message(FATAL_ERROR "the copyright file's licence is not the LICENSE's:\n${text}\n---\n${licence}")
endif()
# The changelog: well formed, its top entry the package's version.
execute_process(COMMAND gzip -dc ${root}/usr/share/doc/escape/changelog.Debian.gz OUTPUT_FILE ${SCRATCH}/changelog
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "changelog.Debian.gz is not gzip data")
endif()
execute_process(COMMAND dpkg-parsechangelog -l ${SCRATCH}/changelog -S Version OUTPUT_VARIABLE logged
                ERROR_VARIABLE complaints RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "Version: [^\n]*" version "${fields}")
if(NOT rc EQUAL 0 OR NOT complaints STREQUAL "" OR NOT version STREQUAL "Version: ${logged}")
  message(FATAL_ERROR "the changelog's top entry (${logged}) is not the package's ${version}:\n${complaints}")
endif()
file(READ ${root}/usr/share/applications/escape.desktop desktop)
if(NOT desktop MATCHES "Exec=escape" OR NOT desktop MATCHES "Icon=escape")
  message(FATAL_ERROR "the desktop entry does not start escape with its icon:\n${desktop}")
endif()

# The game from the scratch root: its assets from there (a scene that exists
# only in the unpacked root proves it), its save and preferences in the scratch XDG folders.
file(COPY_FILE ${root}/usr/share/escape/Scenes/Sample.json ${root}/usr/share/escape/Scenes/PackageProbe.json)
set(env ${CMAKE_COMMAND} -E env --unset=ESCAPE_ASSETS_DIR HOME=${SCRATCH}/home
    XDG_DATA_HOME=${SCRATCH}/data XDG_CONFIG_HOME=${SCRATCH}/config "LSAN_OPTIONS=suppressions=${SUPPRESSIONS}")
run(COMMAND ${env} ${root}/usr/bin/escape --headless --frames 30 DIR ${SCRATCH}/work)
run(COMMAND ${env} ${root}/usr/bin/escape --headless --scene PackageProbe --frames 30 DIR ${SCRATCH}/work)
# The launch saves the first-run progress in the XDG data folder; whatever else the
# run keeps goes to the game's folders below the XDG ones, nothing elsewhere in the home.
if(NOT EXISTS ${SCRATCH}/data/com.rz.escape/UserData.rezo)
  message(FATAL_ERROR "no save in ${SCRATCH}/data/com.rz.escape (the XDG data folder)")
endif()
file(GLOB_RECURSE kept RELATIVE ${SCRATCH} ${SCRATCH}/data/* ${SCRATCH}/config/* ${SCRATCH}/home/*)
foreach(f IN LISTS kept)
  if(NOT f MATCHES "^(data|config)/com\\.rz\\.escape/")
    message(FATAL_ERROR "the run wrote ${f}, outside its XDG data and configuration folders")
  endif()
endforeach()
message(STATUS "the package installs and runs")
