# The compile line of the client users run, as an initial cache (cmake -C):
# scripts/run's build and the optimised program the memory test searches
# both start from it, so each takes the other's objects from the compiler
# cache. Line tables only: a backtrace still names functions, files and
# lines, and full debug information is a quarter of a cold build. The
# hardening comes with every build that is not sanitized (dunmarsh.cmake).
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "" FORCE)
set(DUNMARSH_TESTS OFF CACHE BOOL "" FORCE)
set(DUNMARSH_BENCH OFF CACHE BOOL "" FORCE)
