#include "base/invariant.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace dm::base {
namespace {

// Standard error into a pipe whose reader has gone, with the write signal
// ignored as the program ignores it: the line is lost, the stop still ends
// the program with code 1.
TEST(StopProgram, EndsWithCodeOneWhenItsLineCannotBeWritten) {
  EXPECT_EXIT(
      {
        int ends[2];
        if (::pipe(ends) != 0) std::_Exit(3);
        ::close(ends[0]);
        ::dup2(ends[1], 2);
        std::signal(SIGPIPE, SIG_IGN);
        stop_program("a claim");
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace dm::base
