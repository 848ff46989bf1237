#pragma once
// Files the update tests read and the little program a test release holds.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/shell_word.hpp"
#include "support/test_server.hpp"

namespace dm::client {

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string wait_for_text(const std::filesystem::path& path,
                                 std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (std::filesystem::exists(path)) return read_text(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {};
}

// A shell script that writes each argument as "[arg]" on a line to `out`,
// the password handed to it in its environment to `out` + ".password" and
// the files its open handles name to `out` + ".handles", padded after its
// end with a long comment so its download comes in pieces.
inline test::Bytes argument_writer(const std::filesystem::path& out, std::size_t padding) {
  const auto file = [&](const char* ending) { return test::shell_word(out.string() + ending); };
  std::string text = "#!/bin/sh\nprintf '%s' \"$DUNMARSH_PASSWORD\" > " + file(".password") +
                     "\nfor h in /proc/$$/fd/*; do readlink \"$h\"; done > " + file(".handles") +
                     "\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " + file(".part") + "\nmv " +
                     file(".part") + " " + file("") + "\nexit 0\n# ";
  std::mt19937 random(7);
  for (std::size_t i = 0; i < padding; ++i) text += static_cast<char>('a' + random() % 26);
  text += "\n";
  return test::Bytes(text.begin(), text.end());
}

inline std::string bracketed(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) out += "[" + a + "]\n";
  return out;
}

}  // namespace dm::client
