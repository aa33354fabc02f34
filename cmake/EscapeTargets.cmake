# Shared build rules for every folder of the project.

# Adds each listed folder that has a CMakeLists.txt (a folder may exist before
# its build does). A listed folder that does not exist is a typo or a folder
# that went away, and would otherwise be skipped without a word.
function(escape_add_folders)
  foreach(dir IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(WARNING "escape_add_folders: the listed folder ${dir} does not exist in ${CMAKE_CURRENT_SOURCE_DIR}")
    elseif(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Compiler settings every target of ours gets.
function(escape_target_options target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    if(ESCAPE_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# escape_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Creates escape_<name> with the alias escape::<name>; headers are included as
# "engine/core/x.h" or "game/data/y.h" from the repository root.
function(escape_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(escape_${name} STATIC ${ARG_SOURCES})
  add_library(escape::${name} ALIAS escape_${name})
  target_include_directories(escape_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(escape_${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  escape_target_options(escape_${name})
endfunction()

# escape_test(<name> SOURCES ... DEPS ...): one GoogleTest program, discovered by CTest.
function(escape_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    ESCAPE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ESCAPE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  escape_target_options(test_${name})
  # fontconfig keeps process-lifetime caches that the leak checker would report.
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "ESCAPE_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

if(ESCAPE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ESCAPE_TSAN)
  if(ESCAPE_SANITIZE)
    message(FATAL_ERROR "ESCAPE_TSAN and ESCAPE_SANITIZE cannot be combined: the thread and address sanitizers exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(ESCAPE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ESCAPE_FUZZ needs clang (libFuzzer): configure with the fuzz preset")
  endif()
  if(ESCAPE_TSAN)
    message(FATAL_ERROR "ESCAPE_FUZZ and ESCAPE_TSAN cannot be combined")
  endif()
  # Every library is instrumented for coverage; only the fuzz targets link the fuzzer's main.
  # clang 14 cannot emit the function-type checks of some inline functions ("difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
