/*
 * Compares the arguments the client reads for its own process with those gtest was started with,
 * leaving out the program name at index 0.
 */
#include "client/process/kept_arguments.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

TEST(ProcessArguments, AreThoseThisProcessWasGiven) {
  const std::vector<std::string> argv = testing::internal::GetArgvs();
  const auto arguments = process_arguments();
  ASSERT_TRUE(arguments.has_value());
  EXPECT_EQ(*arguments, std::vector<std::string>(argv.begin() + 1, argv.end()));
}

}  // namespace
}  // namespace dm::client
