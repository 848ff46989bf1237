#pragma once
// Long texts as a server could send them: words, or characters that take no
// width (U+00AD) or that the fonts lack (U+200B, drawn as "?").
#include <cstddef>
#include <string>
#include <string_view>

namespace dm::client::testing_texts {

enum class TextKind { Words, SoftHyphens, ZeroWidthSpaces };
inline constexpr TextKind TEXT_KINDS[] = {TextKind::Words, TextKind::SoftHyphens, TextKind::ZeroWidthSpaces};

// `bytes` of the kind: words of 1 to 9 letters, or the one character repeated.
inline std::string server_text_of(TextKind kind, std::size_t bytes) {
  std::string text;
  const std::string_view unit = kind == TextKind::SoftHyphens ? "\u00AD" : "\u200B";
  for (std::size_t k = 0; text.size() < bytes; ++k) {
    if (kind == TextKind::Words) text += std::string(1 + k % 9, static_cast<char>('a' + k % 20)) + ' ';
    else text += unit;
  }
  if (kind == TextKind::Words) text.resize(bytes);
  return text;
}

}  // namespace dm::client::testing_texts
