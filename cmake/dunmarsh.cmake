# Shared build rules: every target of ours gets the same warnings and float rules.

# Warnings stop the build only where the project checks itself (scripts/test,
# scripts/run, CI): another compiler or other flags may warn where the
# project's own do not, which is no fault of whoever builds it.
option(DUNMARSH_WERROR "Treat warnings as errors" OFF)

add_library(dm_flags INTERFACE)
target_compile_options(dm_flags INTERFACE
  -Wall -Wextra $<$<BOOL:${DUNMARSH_WERROR}>:-Werror> -Wno-missing-field-initializers
  -ffp-contract=off -fno-fast-math)
# g++ 12's flow analysis at -O2 and above reports uninitialised reads and
# overflowing copies inside std::variant and std::expected that cannot happen;
# they are switched off for optimised builds (the sanitized -O1 build keeps them).
target_compile_options(dm_flags INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds -Wno-restrict>)
# Our own symbols bound at start: a lazy binding's first call saves all vector
# registers on the caller's stack, and with them whatever secret the last
# copy or compare left there (the password, spilled on the main thread's stack).
# This binds only our program's own calls; the libraries' are bound at load
# by the program's start through LD_BIND_NOW (client/platform/bound_start).
target_link_options(dm_flags INTERFACE -Wl,-z,now)
# clang 16 against libstdc++ 12: clang implements what <expected> needs but
# reports an older concepts level, which hides the header; and asio takes
# clang's coroutines only from <experimental/coroutine>, which libstdc++
# lacks (it has <coroutine>, which asio then uses).
set(dm_clang_flags -U__cpp_concepts -D__cpp_concepts=202002L -Wno-builtin-macro-redefined -DASIO_HAS_CO_AWAIT=1)
target_compile_options(dm_flags INTERFACE "$<$<COMPILE_LANG_AND_ID:CXX,Clang>:${dm_clang_flags}>")
target_include_directories(dm_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(dm_flags INTERFACE fmt::fmt)

if(DUNMARSH_FUZZ)
  target_compile_options(dm_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(dm_flags INTERFACE -fsanitize=address,undefined)
elseif(DUNMARSH_THREAD_SANITIZE)
  target_compile_options(dm_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(dm_flags INTERFACE -fsanitize=thread)
elseif(DUNMARSH_SANITIZE)
  # g++'s undefined leaves out float-to-integer conversions, and its
  # no-recover of undefined does not cover them: both are named.
  target_compile_options(dm_flags INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
    -fno-omit-frame-pointer)
  target_link_options(dm_flags INTERFACE -fsanitize=address,undefined)
endif()

# The usual hardening of a distribution's packages, in every build that is
# not sanitized: the client parses what a server sends. The sanitized and
# fuzz builds check more than this already and leave it out.
option(DUNMARSH_HARDEN "Stack protector, fortified libc calls and libstdc++'s assertions outside the sanitized builds" ON)
if(DUNMARSH_HARDEN AND NOT (DUNMARSH_FUZZ OR DUNMARSH_THREAD_SANITIZE OR DUNMARSH_SANITIZE))
  target_compile_options(dm_flags INTERFACE
    -D_GLIBCXX_ASSERTIONS -fstack-protector-strong -fstack-clash-protection -fcf-protection=full
    # Fortified calls need the optimiser's object sizes, so not at -O0; the
    # level a compiler may predefine is undefined first, not redefined.
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
  target_link_options(dm_flags INTERFACE -Wl,-z,relro)
endif()

# What the sanitized build leaves out of code that is not under test. Test and
# benchmark programs link these after dm_flags, so the options follow its
# -fsanitize on the command line: a target's own options come before those of
# what it links, where the later -fsanitize would switch the checks back on.
add_library(dm_test_code_flags INTERFACE)
add_library(dm_bench_code_flags INTERFACE)
if(DUNMARSH_SANITIZE)
  # The test code's own null and alignment checks are a quarter of its
  # compile time; AddressSanitizer still stops a null access, and the code
  # under test keeps every check.
  target_compile_options(dm_test_code_flags INTERFACE -fno-sanitize=null,alignment)
  # A sanitized build only checks that the benchmarks compile and link (they
  # are measured in Release builds), so their own code is not instrumented.
  # Without the instrumentation g++ 12 inlines further and reports the same
  # false uninitialised reads inside std::variant as in optimised builds.
  target_compile_options(dm_bench_code_flags INTERFACE -fno-sanitize=all
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()

# Unity builds compile each library's and test program's sources a few at a
# time in one translation unit: the headers every file includes (the standard
# library, fmt, the game model) are parsed and their inline code compiled once
# a batch instead of once a file, which is most of a cold build's time.
# Names at file scope (anonymous namespaces, statics) must therefore be unique
# within a library.
option(DUNMARSH_UNITY "Compile each target's sources in batches (unity build)" ON)
set(DUNMARSH_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# CMake's own unity files include each source by its absolute path, so the
# compiler cache never hits them from another checkout; these batches name
# their sources relative to the project's folder and so read the same in every
# clone.
function(_dm_unity target)
  if(NOT DUNMARSH_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(kept "")
  set(batches "")
  set(batch "")
  set(in_batch 0)
  set(index 0)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_tree)
    # As CMake's own batches do: a source with settings of its own compiles alone.
    set(own "")
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(own ON)
      endif()
    endforeach()
    if(NOT path MATCHES "\\.cpp$" OR own OR NOT in_tree)
      list(APPEND kept ${source})
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    string(APPEND batch "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL DUNMARSH_UNITY_BATCH)
      set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch_${index}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${batch}" @ONLY)
      list(APPEND batches ${file})
      math(EXPR index "${index} + 1")
      set(batch "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch_${index}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${batch}" @ONLY)
    list(APPEND batches ${file})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  # What the batches hold, for the layers check, which reads every source.
  set_property(TARGET ${target} PROPERTY DM_BATCHED_SOURCES ${sources})
  set_property(TARGET ${target} PROPERTY DM_BATCHES ${batches})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # A batch gives g++ 12 more to inline, and with it the false reports of
  # uninitialised reads inside std::variant that optimised builds already
  # switch off (above).
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endfunction()

# dm_library(NAME SOURCES... [DEPS libs...]): one static library of ours.
function(dm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DM_LIBRARIES ${name})
  if(NOT ARG_SOURCES)
    # A module with no sources yet still links for those above it.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE dm_flags ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC dm_flags ${ARG_DEPS})
  _dm_unity(${name})
endfunction()

set(DUNMARSH_TEST_GROUP 8 CACHE STRING "Test cases CTest runs in one process")

# dm_test(NAME SOURCES... [DEPS libs...]): one GoogleTest program, its cases run by CTest.
function(dm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE dm_flags dm_test_code_flags GTest::gtest GTest::gtest_main GTest::gmock ${ARG_DEPS})
  _dm_unity(${name})
  # Fixtures shared between test folders are included by their path under tests/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # CTest runs the program's cases a few to a process (test_groups.cmake):
  # starting a sanitized program costs more than most of its cases.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_groups.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(DM_TEST_NAME \"${name}\")
set(DM_TEST_EXE \"$<TARGET_FILE:${name}>\")
set(DM_TEST_DIR \"${PROJECT_SOURCE_DIR}\")
set(DM_TEST_GROUP_SIZE ${DUNMARSH_TEST_GROUP})
include(\"${PROJECT_SOURCE_DIR}/cmake/test_groups.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# dm_bench(NAME SOURCES... [DEPS libs...]): one Google Benchmark program.
function(dm_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE dm_flags dm_bench_code_flags benchmark::benchmark benchmark::benchmark_main ${ARG_DEPS})
  # Helpers shared between benchmark programs are included by their path under bench/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endfunction()

# dm_fuzzer(NAME SOURCES... [DEPS libs...]): one libFuzzer target, run briefly by the test script.
function(dm_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE dm_flags ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY DM_FUZZERS ${name})
endfunction()

# Adds every child folder of the current one that has a CMakeLists.txt, in name order.
function(dm_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Our libraries form layers, so none may depend on itself through others.
# CMake links a circle of static libraries without complaint; this check,
# run once every library is declared, makes it a configuration error.
function(_dm_visit_layers lib path)
  if(NOT TARGET ${lib})
    return()
  endif()
  get_target_property(imported ${lib} IMPORTED)
  if(imported)
    return()
  endif()
  if(lib IN_LIST path)
    list(APPEND path ${lib})
    list(JOIN path " -> " circle)
    message(FATAL_ERROR "libraries depend on each other in a circle: ${circle}")
  endif()
  get_property(checked GLOBAL PROPERTY DM_LAYERS_CHECKED)
  if(lib IN_LIST checked)
    return()
  endif()
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(deps ${lib} LINK_LIBRARIES)
  endif()
  if(NOT deps)
    set(deps "")
  endif()
  list(APPEND path ${lib})
  foreach(dep IN LISTS deps)
    _dm_visit_layers(${dep} "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DM_LAYERS_CHECKED ${lib})
endfunction()

function(dm_check_layers)
  get_property(libraries GLOBAL PROPERTY DM_LIBRARIES)
  foreach(lib IN LISTS libraries)
    _dm_visit_layers(${lib} "")
  endforeach()
endfunction()
