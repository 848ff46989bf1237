// Text from the server (names, chat, notices) is measured and laid out as it
// comes: folding must leave only repertoire characters, and a layout must
// show the whole folded text or a prefix ending in the ellipsis that fits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/art/text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::client;
  if (size < 1) return 0;
  const float box = static_cast<float>(data[0]) * 0.75f - 4;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), std::min<std::size_t>(size - 1, 200));

  const FoldedText folded = fold_to_repertoire(text);
  const std::string_view f = folded.view();
  for (std::size_t at = 0; at < f.size();) {
    if (!in_repertoire(next_code_point(f, at))) std::abort();
  }
  const FoldedText again = fold_to_repertoire(f);
  if (again.owned() || again.view() != f) std::abort();

  const bool bold = data[0] & 1;
  const float width = text_width(text, 13, bold);
  if (!(width >= 0) || !std::isfinite(width) || width != text_width(f, 13, bold)) std::abort();

  const TextLayout layout = layout_text_in_box({0, 0, box, 20}, text, 13, bold, TextAlign::Centre);
  const std::string_view shown = layout.text.view();
  if (!layout.shortened) {
    if (shown != f) std::abort();
  } else if (!shown.empty()) {
    if (!shown.ends_with("\u2026") || layout.width > box + 0.01f) std::abort();
    if (!f.starts_with(shown.substr(0, shown.size() - 3))) std::abort();
  }
  return 0;
}
