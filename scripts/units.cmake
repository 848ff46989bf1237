# Included by scripts/release-compile.cmake and scripts/lifetimes.cmake,
# which write a build.ninja of one command a translation unit: the quoting
# that lets the checkout's path hold a space or what Ninja or the shell read
# as their own ($, :, #, '). Paths of the checkout go only into variables'
# values, never into a build statement's paths, which Ninja ends at a
# space, a colon or a bar; each unit is named by its number instead.

# The compile database of the build folder BUILD, read into OUT. CMake's Ninja
# generator writes its commands as Ninja reads them, each "$" doubled; the
# others as the shell reads them. dm_unit_line takes either.
macro(dm_read_compile_database out build)
  file(READ "${build}/compile_commands.json" ${out})
  set(dm_commands_for_ninja OFF)
  if(EXISTS "${build}/CMakeCache.txt")
    file(STRINGS "${build}/CMakeCache.txt" dm_generator REGEX "^CMAKE_GENERATOR:INTERNAL=")
    if(dm_generator MATCHES "=Ninja")
      set(dm_commands_for_ninja ON)
    endif()
  endif()
endmacro()

# A shell word in single quotes, escaped for a Ninja variable's value.
function(dm_shell_word out word)
  string(REPLACE "'" "'\\''" word "${word}")
  string(REPLACE "$" "$$" word "${word}")
  set(${out} "'${word}'" PARENT_SCOPE)
endfunction()

# Text for a Ninja variable's value, as it is.
function(dm_ninja_text out text)
  string(REPLACE "$" "$$" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# COMMAND (of the compile database) escaped for a Ninja value, with
# the further arguments, each quoted, put in place of its " -o OBJECT ".
function(dm_unit_line out command)
  if(NOT dm_commands_for_ninja)
    dm_ninja_text(command "${command}")
  endif()
  string(REGEX MATCH " -o [^ ]+ -c " found "${command}")
  if(NOT found)
    message(FATAL_ERROR "no \" -o OBJECT -c \" in the compile command: ${command}")
  endif()
  set(words "")
  foreach(word IN LISTS ARGN)
    dm_shell_word(word "${word}")
    string(APPEND words " ${word}")
  endforeach()
  string(REPLACE "${found}" "${words} -c " command "${command}")
  set(${out} "${command}" PARENT_SCOPE)
endfunction()

# One unit: NAME (a plain name, a path in OUT) made by RULE, whose command
# is `cd DIRECTORY && LINE`, described by FILE; appended to the variable
# named by RULES_NAME.
function(dm_unit_statement rules_name name rule directory line file)
  dm_shell_word(dir "${directory}")
  dm_ninja_text(shown "${file}")
  set(${rules_name} "${${rules_name}}build ${name}: ${rule}\n  dir = ${dir}\n  line = ${line}\n  shown = ${shown}\n"
      PARENT_SCOPE)
endfunction()

# OUT/build.ninja: RULE's command and description, any further lines of
# the rule (EXTRA, each ending in a newline), then the units.
function(dm_write_units out rule description extra rules)
  file(WRITE "${out}/build.ninja"
    "rule ${rule}\n  command = cd \${dir} && \${line}\n  description = ${description} \${shown}\n${extra}\n${rules}")
endfunction()
