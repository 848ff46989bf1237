#pragma once
// Running the repository's own scripts from a test: where they are, and
// what a command printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "support/shell_word.hpp"

namespace dm::testing_scripts {

// scripts/NAME of the checkout under test.
inline std::filesystem::path script_path(const std::string& name) {
  const char* source = std::getenv("DUNMARSH_SOURCE_DIR");
  return std::filesystem::absolute(std::filesystem::path(source ? source : ".") / "scripts" / name);
}

// Folder names a checkout's path may hold: a space, then what Ninja and
// the shell read as their own.
inline constexpr const char* CHECKOUT_NAMES[] = {"my games", "dun$x#y:z"};

using dm::test::shell_word;

// A compile command as CMake's Ninja generator writes it into BUILD's
// compile database, each "$" doubled; BUILD's cache names the generator.
inline std::string ninja_database_command(const std::filesystem::path& build, const std::string& command) {
  std::ofstream(build / "CMakeCache.txt") << "CMAKE_GENERATOR:INTERNAL=Ninja\n";
  std::string doubled;
  for (const char c : command) doubled += c == '$' ? std::string("$$") : std::string(1, c);
  return doubled;
}

// Copies the named files of the checkout's scripts/ into ROOT/scripts, so
// that they run from ROOT's path as from a clone there.
inline void copy_scripts(const std::filesystem::path& root, std::initializer_list<const char*> names) {
  std::filesystem::create_directories(root / "scripts");
  for (const char* name : names) std::filesystem::copy_file(script_path(name), root / "scripts" / name);
}

// What a shell command printed on its standard output; its exit code into
// `code` (-1 when a signal ended it).
inline std::string command_output(const std::string& command, int* code = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = ::pclose(pipe);
  if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace dm::testing_scripts
