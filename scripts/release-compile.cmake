# Run by scripts/release-compile: reads BUILD/compile_commands.json and
# writes OUT/build.ninja, one compile a translation unit of the project (a
# unity batch, or a source that compiles alone; not the sources the build
# generates, which are data) with the build's own command, to a slim LTO
# object in OUT, through LAUNCHER where there is one.
# FOLDERS, where given, keeps the units of those top folders of the project
# (a list) and leaves the rest out.
#   cmake -DBUILD=… -DOUT=… -DLAUNCHER=… [-DROOT=… -DFOLDERS=…] -P scripts/release-compile.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/units.cmake")

dm_read_compile_database(database "${BUILD}")
string(JSON count LENGTH "${database}")

set(rules "")
set(index 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON entry GET "${database}" ${i})
  string(JSON file GET "${entry}" file)
  string(JSON directory GET "${entry}" directory)
  string(JSON command GET "${entry}" command)
  cmake_path(IS_PREFIX BUILD "${file}" NORMALIZE in_build)
  if(in_build AND NOT file MATCHES "_batch_[0-9]+\\.cpp$")
    continue()
  endif()
  if(FOLDERS)
    # The unit's folder of the project: a batch's under the build folder,
    # a source's under the project.
    if(in_build)
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${BUILD}" OUTPUT_VARIABLE place)
    else()
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE place)
    endif()
    string(REGEX REPLACE "/.*" "" top "${place}")
    if(NOT top IN_LIST FOLDERS)
      continue()
    endif()
  endif()
  set(name "unit_${index}.o")
  dm_unit_line(line "${command}" -flto -fno-fat-lto-objects -MD -MT ${name} -MF "${OUT}/${name}.d" -o "${OUT}/${name}")
  if(LAUNCHER)
    dm_shell_word(launcher "${LAUNCHER}")
    set(line "${launcher} ${line}")
  endif()
  dm_unit_statement(rules ${name} compile "${directory}" "${line}" "${file}")
  math(EXPR index "${index} + 1")
endforeach()
message(STATUS "release-compile: ${index} translation units")

dm_write_units("${OUT}" compile "release compile" "  depfile = \${out}.d\n  deps = gcc\n" "${rules}")
