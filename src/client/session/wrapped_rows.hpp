#pragma once
// A text cut into rows at one width, kept beside the text by the view that
// shows it, so that a text is wrapped once, not every frame: the rows' texts
// end to end, each run of characters without width cut to one, and where
// each ends. A kept wrapping is no part of its text's value.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

struct WrappedRows {
  std::optional<float> width;     // none until a view wraps the text
  std::size_t text_bytes = 0;     // the length of the text that was wrapped
  std::string joined;
  std::vector<std::size_t> ends;  // one a row, into `joined`

  // Whether these are the rows of a text of that length at that width.
  [[nodiscard]] bool cut_at(float at, std::size_t bytes) const { return width == at && text_bytes == bytes; }
  // Keeps the rows as those of a text of that length at that width.
  void keep(std::span<const std::string> rows, float at, std::size_t bytes);

  [[nodiscard]] std::size_t size() const { return ends.size(); }
  [[nodiscard]] std::string_view operator[](std::size_t k) const {
    const std::size_t start = k == 0 ? 0 : ends[k - 1];
    return std::string_view(joined).substr(start, ends[k] - start);
  }
  friend bool operator==(const WrappedRows&, const WrappedRows&) { return true; }
};

}  // namespace dm::client
