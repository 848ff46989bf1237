#include "client/update/restart.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace dm::client {
namespace {

namespace fs = std::filesystem;

// A throw-away directory for one test.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("dm_restart_" + std::to_string(::getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// The file's text once it is complete, or empty when a minute passes first.
std::string wait_for_file(const fs::path& path) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.find("end\n") != std::string::npos) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < until);
  return {};
}

TEST(ProcessArguments, AreThoseThisProcessWasGiven) {
  const std::vector<std::string> argv = testing::internal::GetArgvs();
  const auto arguments = process_arguments();
  ASSERT_TRUE(arguments.has_value());
  EXPECT_EQ(*arguments, std::vector<std::string>(argv.begin() + 1, argv.end()));
  const auto self = running_program_path();
  ASSERT_TRUE(self.has_value());
  EXPECT_TRUE(self->is_absolute());
  EXPECT_TRUE(fs::exists(*self));
}

TEST(StartProgram, PassesTheArgumentsExactly) {
  TempDir dir;
  const fs::path script = dir.path / "program";
  const fs::path out = dir.path / "args";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << out.string()
      << ".part'\necho end >> '" << out.string() << ".part'\nmv '" << out.string() << ".part' '" << out.string()
      << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  ASSERT_TRUE(start_program(script, {"--name", "x", "two words", ""}).has_value());
  EXPECT_EQ(wait_for_file(out), "[--name]\n[x]\n[two words]\n[]\nend\n");
}

TEST(StartProgram, AMissingFileIsTheSystemsError) {
  TempDir dir;
  const auto started = start_program(dir.path / "absent", {"--name", "x"});
  ASSERT_FALSE(started.has_value());
  EXPECT_EQ(started.error(), "No such file or directory");
}

}  // namespace
}  // namespace dm::client
