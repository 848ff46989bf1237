// Every text from outside is read through these two forms: the strict one
// must accept exactly the well-formed texts and give their characters back
// byte for byte; the lossy one must always give a well-formed text, equal
// to the input when that is already well-formed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::base;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::optional<std::u32string> strict = decode_utf8(text);
  const std::string valid = to_valid_utf8(text);
  if (strict.has_value() != is_valid_utf8(text)) std::abort();
  if (strict.has_value() != (valid == text)) std::abort();
  if (strict) {
    std::string again;
    for (char32_t c : *strict) append_utf8(again, c);
    if (again != text) std::abort();
  }

  const std::u32string lossy = decode_utf8_lossy(text);
  for (char32_t c : lossy)
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) std::abort();
  const std::optional<std::u32string> reread = decode_utf8(valid);
  if (!reread || *reread != lossy) std::abort();

  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const std::size_t before = at;
    next_utf8_lossy(text, at);
    if (at <= before || at - before > 4 || at > text.size()) std::abort();
  }
  if (count != lossy.size()) std::abort();
  return 0;
}
