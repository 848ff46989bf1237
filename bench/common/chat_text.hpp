#pragma once
// A chat text of a given length for the benchmarks of long messages: words of
// 1 to 11 letters with, now and then, one too long for a row.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dm::bench {

inline std::string chat_text(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 200);
  for (std::uint32_t k = 0; text.size() < bytes; ++k) {
    const std::size_t letters = k % 97 == 96 ? 150 : 1 + (k * 7) % 11;
    for (std::size_t i = 0; i < letters; ++i) text.push_back(static_cast<char>('a' + (k + i) % 26));
    text.push_back(' ');
  }
  text.resize(bytes);
  return text;
}

}  // namespace dm::bench
