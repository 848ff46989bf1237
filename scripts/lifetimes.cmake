# Run by scripts/lifetimes: reads BUILD/compile_commands.json and writes
# OUT/build.ninja, one clang syntax-only run a translation unit of src/ (a
# unity batch of a library, or a source that compiles alone) with the
# include paths and definitions the build gave it and every warning off but
# the lifetime ones, as errors. Stops if a .cpp file under SOURCE/src/ is
# in no translation unit, since it would go unchecked.
#   cmake -DBUILD=… -DSOURCE=… -DOUT=… -DCLANG=… -P scripts/lifetimes.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${BUILD}/compile_commands.json" database)
string(JSON count LENGTH "${database}")

# A shell word in single quotes, then escaped for Ninja.
function(_quoted out word)
  string(REPLACE "'" "'\\''" word "${word}")
  string(REPLACE "$" "$$" word "${word}")
  set(${out} "'${word}'" PARENT_SCOPE)
endfunction()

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

  # Only what decides the code's meaning is kept: the build's warnings,
  # sanitizers, optimisation and outputs are g++'s business.
  separate_arguments(args UNIX_COMMAND "${command}")
  set(kept "")
  set(take_next OFF)
  foreach(arg IN LISTS args)
    if(take_next)
      list(APPEND kept "${arg}")
      set(take_next OFF)
    elseif(arg MATCHES "^-(isystem|iquote|include|D|U|I)$")
      list(APPEND kept "${arg}")
      set(take_next ON)
    elseif(arg MATCHES "^-(D|U|I|isystem|iquote)")
      list(APPEND kept "${arg}")
    elseif(arg MATCHES "^-std=")
      # clang 16 knows C++23 by its draft name.
      string(REPLACE "++23" "++2b" arg "${arg}")
      list(APPEND kept "${arg}")
    endif()
  endforeach()
  set(line "cd")
  _quoted(word "${directory}")
  string(APPEND line " ${word} && ${CLANG} -fsyntax-only")
  foreach(arg IN LISTS kept)
    _quoted(word "${arg}")
    string(APPEND line " ${word}")
  endforeach()
  _quoted(word "${file}")
  # clang 16 reports an older concepts level than libstdc++ 12's <expected>
  # needs, and asio takes clang's coroutines only from a header libstdc++
  # lacks (it has <coroutine>, which asio then uses). -Wno-everything leaves
  # on only what follows it; the dangling group is dangling-gsl,
  # dangling-field, dangling-initializer-list and return-stack-address.
  string(APPEND line " -U__cpp_concepts -D__cpp_concepts=202002L -DASIO_HAS_CO_AWAIT=1 -Wno-everything -Werror=dangling ${word}")
  string(REPLACE "$" "$$" shown "${file}")
  string(APPEND rules "build unit_${index}: check\n  line = ${line}\n  shown = ${shown}\n")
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
file(WRITE "${OUT}/build.ninja" "rule check\n  command = \${line}\n  description = lifetimes \${shown}\n\n${rules}")
