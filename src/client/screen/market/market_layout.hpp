#pragma once
// The market panel's controls sit at fixed offsets from its box; the drawing,
// the tooltip and the input pass all place them through these functions, so
// a click lands on what was drawn. Every rectangle test counts its edges.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

namespace market_page {
struct Browse {
  std::uint64_t tiles = 0;
};
struct Item {
  std::uint64_t cost_lines = 0;
  ChartKind chart_mode = ChartKind::Price;
};
struct Orders {
  std::uint64_t orders = 0;
};
struct FilterChip {
  TransactionFilter filter = TransactionFilter::All;
  float width = 0;
};
struct Transactions {
  std::vector<FilterChip> chips;  // left to right
};
}  // namespace market_page
using MarketPage =
    std::variant<market_page::Browse, market_page::Item, market_page::Orders, market_page::Transactions>;

// The market block of the frame's layout after its frame.
struct MarketPageLayout {
  MarketPage page;
  std::array<float, 3> tab_widths{};
  float scroll = 0;  // clamped on use, never stored clamped
};

// The market's block of the screen layout.
struct MarketLayout {
  PanelFrame frame;
  MarketPageLayout page;
};

enum class MarketHitTag : std::uint8_t {
  Close, TitleBar, Tab, Search, Category, BrowseTile, Back, ChartMode, HistoryWindow, Side, QuantityField,
  PriceField, QuantityStep, QuantityAll, MarketPrice, Duration, Confirm, ModifyOrder, CancelOrder, Filter,
  Older, Newer, Inside, Outside,
};

// The tag's payload: tab, category, chart mode, side or filter; days; a
// tile or row index; or, for QuantityStep, the signed step.
struct MarketHit {
  MarketHitTag tag = MarketHitTag::Outside;
  std::uint64_t value = 0;
  std::int64_t step = 0;
  friend bool operator==(const MarketHit&, const MarketHit&) = default;
};

struct MarketFormLayout {
  std::vector<std::pair<std::uint32_t, shapes::Rect>> durations;
  std::array<std::pair<protocol::OrderSide, shapes::Rect>, 2> sides{};
  std::array<std::pair<shapes::Rect, MarketHit>, 5> steps{};
  shapes::Rect quantity;
  shapes::Rect price;
  shapes::Rect market_price;
  shapes::Rect cost_box;
  shapes::Rect confirm;
  std::uint64_t cost_lines = 0;
};

MarketFormLayout layout_market_form(float x, float y, std::uint64_t cost_lines);

// A short text the window measures or draws every frame, written in place:
// room for its words and the largest counts, and cut at its end.
struct MarketLabel {
  std::array<char, 64> chars{};
  std::size_t size = 0;
  [[nodiscard]] std::string_view view() const { return {chars.data(), size}; }
};
template <class... Args>
[[nodiscard]] MarketLabel market_label(fmt::format_string<Args...> format, Args&&... args) {
  MarketLabel label;
  const auto written = fmt::format_to_n(label.chars.data(), label.chars.size(), format, std::forward<Args>(args)...);
  label.size = std::min(written.size, label.chars.size());
  return label;
}

// "My orders · {}/{}".
[[nodiscard]] MarketLabel orders_tab_label(std::uint64_t orders, std::uint32_t limit);

// The all-items chip (14) first, then skill 5 and each skill of 6 to 13
// that lists items. The list is the thread's, rewritten by the next call.
const std::vector<std::pair<std::uint8_t, shapes::Rect>>& category_chip_rects(float x, float y);

// Empty unless the page is the transactions page.
std::vector<shapes::Rect> filter_chip_rects(float x, float y, const MarketPageLayout& page);

// The scroll offset in use: the stored one kept within the list's content.
float market_scroll_offset(const MarketPageLayout& page);

MarketHit hit_market(const PanelFrame& frame, const MarketPageLayout& page, float px, float py);

MarketHit hit_market_items(float x, float y, float px, float py, const MarketPageLayout& page, std::uint64_t tiles,
                           bool in_list);
MarketHit hit_market_form(float x, float y, float px, float py, std::uint64_t cost_lines, ChartKind chart_mode);
MarketHit hit_market_rows(float x, float y, float px, float py, const MarketPageLayout& page, std::uint64_t rows,
                          bool in_list);
MarketHit hit_market_buttons(float x, float y, float px, float py, std::optional<TransactionFilter> filter);

}  // namespace dm::client
