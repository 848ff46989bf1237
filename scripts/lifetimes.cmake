# Run by scripts/lifetimes: reads BUILD/compile_commands.json (a build
# configured with clang) and writes OUT/build.ninja, one syntax-only run a
# translation unit of src/ (a unity batch of a library, or a source that
# compiles alone) with the build's own command, every warning and -Werror
# of the project's flags kept, and the lifetime warnings as errors. Stops
# if a .cpp file under SOURCE/src/ is in no translation unit, since it would
# go unchecked, or if the build compiles with another compiler.
#   cmake -DBUILD=… -DSOURCE=… -DOUT=… -P scripts/lifetimes.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/units.cmake")

dm_read_compile_database(database "${BUILD}")
string(JSON count LENGTH "${database}")

set(reached "")
set(checked "")
set(rules "")
set(index 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON entry GET "${database}" ${i})
  string(JSON file GET "${entry}" file)
  string(JSON directory GET "${entry}" directory)
  string(JSON command ERROR_VARIABLE no_command GET "${entry}" command)
  cmake_path(IS_PREFIX SOURCE "${file}" NORMALIZE in_source)
  set(sources "")
  if(file MATCHES "_batch_[0-9]+\\.cpp$")
    file(STRINGS "${file}" lines REGEX "^#include \"src/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "${SOURCE}/\\1" path "${line}")
      list(APPEND sources "${path}")
    endforeach()
  elseif(in_source AND file MATCHES "\\.cpp$")
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${SOURCE}" OUTPUT_VARIABLE relative)
    if(relative MATCHES "^src/")
      set(sources "${file}")
    endif()
  endif()
  if(NOT sources OR file IN_LIST checked)
    continue()
  endif()
  if(no_command)
    message(FATAL_ERROR "lifetimes: ${file} has no \"command\" in ${BUILD}/compile_commands.json")
  endif()
  list(APPEND checked "${file}")
  list(APPEND reached ${sources})

  separate_arguments(args UNIX_COMMAND "${command}")
  list(GET args 0 compiler)
  cmake_path(GET compiler FILENAME compiler_name)
  if(NOT compiler_name MATCHES "clang")
    message(NOTICE "lifetimes: ${BUILD} compiles with ${compiler}, not clang; "
                   "configure it with CC=clang-16 CXX=clang++-16")
    message(FATAL_ERROR "lifetimes: not a build of clang")
  endif()
  # The dangling group is dangling-gsl, dangling-field,
  # dangling-initializer-list and return-stack-address.
  dm_unit_line(line "${command}" -fsyntax-only -Werror=dangling)
  dm_unit_statement(rules unit_${index} check "${directory}" "${line}" "${file}")
  math(EXPR index "${index} + 1")
endforeach()

file(GLOB_RECURSE all_sources LIST_DIRECTORIES false "${SOURCE}/src/*.cpp")
set(missing "")
foreach(source IN LISTS all_sources)
  if(NOT source IN_LIST reached)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${SOURCE}" OUTPUT_VARIABLE relative)
    list(APPEND missing "${relative}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " shown)
  # NOTICE prints the lines as they are; an error's text is rewrapped.
  message(NOTICE "lifetimes: these sources are in no translation unit of ${BUILD}/compile_commands.json, "
                 "so they would go unchecked:\n  ${shown}")
  message(FATAL_ERROR "lifetimes: sources unchecked")
endif()
list(LENGTH all_sources source_count)
message(STATUS "lifetimes: ${source_count} sources of src/ in ${index} translation units")

# The outputs are never made, so every unit runs each time.
dm_write_units("${OUT}" check lifetimes "" "${rules}")
