# Read by CTest (through each test program's include file): lists the
# program's cases and adds one CTest entry per run of DM_TEST_GROUP_SIZE
# consecutive cases, named <program>/<n>, each case a label of its entry so
# that `ctest -L <Suite.Case>` still picks one out.
# The list is kept beside the program and made again when the program or
# this script is newer.

if(NOT EXISTS "${DM_TEST_EXE}")
  add_test("${DM_TEST_NAME}_NOT_BUILT" "${DM_TEST_NAME}_NOT_BUILT")
  return()
endif()

set(_cases_file "${DM_TEST_EXE}.cases")
if(NOT EXISTS "${_cases_file}" OR "${DM_TEST_EXE}" IS_NEWER_THAN "${_cases_file}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${_cases_file}")
  execute_process(COMMAND "${DM_TEST_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${DM_TEST_DIR}"
    OUTPUT_VARIABLE _listing RESULT_VARIABLE _status ERROR_QUIET)
  if(NOT _status EQUAL 0)
    # Listing again as a test shows why it failed and fails the run.
    add_test("${DM_TEST_NAME}_NOT_LISTED" "${DM_TEST_EXE}" --gtest_list_tests)
    return()
  endif()
  # "Suite." lines, then "  Case" lines; either may end in "  # parameter".
  string(REPLACE ";" "\\;" _listing "${_listing}")
  string(REPLACE "\n" ";" _lines "${_listing}")
  set(_suite "")
  set(_names "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "  #.*$" "" _line "${_line}")
    if(_line MATCHES "^  ([^ ]+)$")
      # Kept before the next MATCHES, which clears CMAKE_MATCH_1.
      set(_case "${CMAKE_MATCH_1}")
      if(NOT _case MATCHES "^DISABLED_" AND NOT _suite MATCHES "^(.*/)?DISABLED_")
        list(APPEND _names "${_suite}${_case}")
      endif()
    elseif(_line MATCHES "^([^ ]+\\.)$")
      set(_suite "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(JOIN _names "\n" _text)
  file(WRITE "${_cases_file}" "${_text}\n")
endif()

# A regular expression for "Running <m> test(s)" with any count but m, so
# that an entry whose filter misses some of its cases fails instead of
# passing on fewer.
function(_dm_other_count m out)
  string(LENGTH "${m}" digits)
  set(any "")
  set(alternatives "")
  foreach(i RANGE 1 ${digits})
    if(i LESS digits)
      list(APPEND alternatives "${any}[0-9]")  # fewer digits
    endif()
    string(APPEND any "[0-9]")
  endforeach()
  list(APPEND alternatives "${any}[0-9]+")  # more digits
  math(EXPR last "${digits} - 1")
  foreach(i RANGE 0 ${last})
    string(SUBSTRING "${m}" 0 ${i} prefix)
    string(SUBSTRING "${m}" ${i} 1 digit)
    string(REPLACE "${digit}" "" others "0123456789")
    math(EXPR rest "${digits} - ${i} - 1")
    set(tail "")
    if(rest GREATER 0)
      foreach(j RANGE 1 ${rest})
        string(APPEND tail "[0-9]")
      endforeach()
    endif()
    list(APPEND alternatives "${prefix}[${others}]${tail}")
  endforeach()
  list(JOIN alternatives "|" joined)
  set(${out} "\\[==========\\] Running (${joined}) tests? from" PARENT_SCOPE)
endfunction()

file(STRINGS "${_cases_file}" _names)
list(LENGTH _names _count)
set(_index 0)
set(_group 0)
while(_index LESS _count)
  list(SUBLIST _names ${_index} ${DM_TEST_GROUP_SIZE} _members)
  list(JOIN _members ":" _filter)
  set(_entry "${DM_TEST_NAME}/${_group}")
  add_test("${_entry}" "${DM_TEST_EXE}" "--gtest_filter=${_filter}")
  list(LENGTH _members _size)
  _dm_other_count(${_size} _other)
  set_tests_properties("${_entry}" PROPERTIES
    FAIL_REGULAR_EXPRESSION "${_other}"
    WORKING_DIRECTORY "${DM_TEST_DIR}"
    ENVIRONMENT "DUNMARSH_SOURCE_DIR=${DM_TEST_DIR}"
    LABELS "${_members}")
  math(EXPR _index "${_index} + ${DM_TEST_GROUP_SIZE}")
  math(EXPR _group "${_group} + 1")
endwhile()
