/*
 * Works out where the parts of the market window lie and which of them a point falls on.
 * hit_market goes from the outside in: the panel, its close button and title bar, the tabs, then
 * the chips, and last the function for the page on show; the first match wins. Places are offsets
 * from the window's top left corner, and the grid and the order rows are also moved up by a scroll
 * offset held within their content. In those two lists only the few places around the pointer are
 * tested, so the work does not grow with their length.
 */
#include "client/screen/market/market_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/numeric.hpp"
#include "base/overloaded.hpp"
#include "client/widgets/button.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

namespace {

// The two view heights equal those of the list areas tested in hit_market. If they differed, the
// scroll would stop short of the last row or run past it.
constexpr float BROWSE_VIEW = 344;
constexpr float ORDERS_VIEW = 326;
constexpr std::uint64_t TILES_PER_ROW = 7;
// The pitch exceeds the tile by 8 both ways, and a point in that gap hits no tile.
constexpr float TILE_PITCH_X = 128, TILE_PITCH_Y = 108, TILE_W = 120, TILE_H = 100;
constexpr float ROW_PITCH = 40;
// Five columns 73.2 wide with gaps of 5 fill the form's width: 5 × 73.2 + 4 × 5 = 386.
constexpr std::array<float, 5> FORM_COLUMNS = {0.0f, 78.2f, 156.4f, 234.6f, 312.8f};
// The same lengths as is_duration accepts in market_input.cpp; one added only here could be
// clicked but would be ignored.
constexpr std::array<std::uint32_t, 5> DURATIONS = {1, 3, 7, 30, 90};

MarketHit hit(MarketHitTag tag, std::uint64_t value = 0) { return MarketHit{tag, value, 0}; }

// In doubles, so that no count can overflow on the way.
float clamp_offset(double content, double view, float scroll) {
  // Content shorter than the view allows no scroll at all.
  const double most = std::max(0.0, content - view);
  return static_cast<float>(std::min(most, static_cast<double>(std::max(0.0f, scroll))));
}

// The indices from place − 1 to place + 1 that lie in 0..last; at most three.
struct Near {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};
Near near_index(double place, std::uint64_t last) {
  // A place below −1 has no neighbour in range, and one that is not finite cannot be turned into
  // an index.
  if (!std::isfinite(place) || place + 1 < 0) return {};
  const auto centre = base::saturate_cast<std::uint64_t>(std::max(0.0, place));
  // The comparison guards the subtraction, which would wrap for a centre below last. With last at
  // 5, place 4 gives indices 3 to 5, place 6 gives only 5, and place 7 gives none.
  if (centre > last && centre - last > 1) return {};
  const std::uint64_t first = centre == 0 ? 0 : centre - 1;
  // At the largest value, adding one would wrap to zero.
  const std::uint64_t end = std::min(last, centre == std::numeric_limits<std::uint64_t>::max() ? centre : centre + 1);
  return first > end ? Near{} : Near{first, end - first + 1};
}

}  // namespace

MarketFormLayout layout_market_form(float x, float y, std::uint64_t cost_lines) {
  // The form's left edge; with its width of 386 it ends at x + 904, like the lists of the other
  // pages.
  const float f = x + 518;
  MarketFormLayout out;
  out.durations.reserve(DURATIONS.size());
  for (std::size_t i = 0; i < DURATIONS.size(); ++i) {
    out.durations.emplace_back(DURATIONS[i], shapes::Rect{f + FORM_COLUMNS[i], y + 304, 73.2f, 26});
  }
  out.sides = {{{protocol::OrderSide::Sell, {f, y + 104, 190.5f, 28}}, {protocol::OrderSide::Buy, {f + 195.5f, y + 104, 190.5f, 28}}}};
  constexpr std::array<std::int64_t, 4> STEPS = {-10, -1, 1, 10};
  for (std::size_t i = 0; i < out.steps.size(); ++i) {
    // The first four buttons carry a signed step, and the one after them asks for the largest
    // quantity.
    const MarketHit carried = i < STEPS.size() ? MarketHit{MarketHitTag::QuantityStep, 0, STEPS[i]}
                                               : hit(MarketHitTag::QuantityAll);
    out.steps[i] = {shapes::Rect{f + FORM_COLUMNS[i], y + 194, 73.2f, 24}, carried};
  }
  out.quantity = {f, y + 154, 386, 34};
  out.price = {f, y + 244, 187, 34};
  out.market_price = {f + 197, y + 244, 189, 34};
  // The box grows by 20 a line and pushes the confirm button down: three lines make it 108 tall
  // and put the button at y + 458. The hit test and the drawing therefore need the same line
  // count.
  const float box_h = 20 * static_cast<float>(cost_lines) + 48;
  out.cost_box = {f, y + 340, 386, box_h};
  out.confirm = {f, y + 340 + box_h + 10, 386, 34};
  out.cost_lines = cost_lines;
  return out;
}

MarketLabel orders_tab_label(std::uint64_t orders, std::uint32_t limit) {
  return market_label("{} \u00b7 {}/{}", "My orders", orders, limit);
}

// The result refers to storage that the next call on the same thread refills, so a caller must not
// keep it across calls.
const std::vector<std::pair<std::uint8_t, shapes::Rect>>& category_chip_rects(float x, float y) {
  // Kept per thread, so that the frame's hit test and drawing make nothing.
  thread_local std::vector<std::pair<std::uint8_t, shapes::Rect>> out;
  out.clear();
  out.emplace_back(14, shapes::Rect{x + 16, y + 104, 56, 38});
  std::uint8_t k = 0;
  for (std::uint8_t id = 5; id <= 13; ++id) {
    // Skills without items get no chip, except 5, which is placed regardless. The place comes from
    // k, not from the id, so a skipped skill leaves no gap: if 6 has no items, 7 stands at x +
    // 128.
    if (id > 5 && game::skill_def(game::all_skills[id]).items.empty()) continue;
    out.emplace_back(id, shapes::Rect{x + 78 + 50 * static_cast<float>(k), y + 104, 44, 38});
    ++k;
  }
  return out;
}

// The rectangles keep the order of the page's chips, and hit_market relies on this when it uses
// one index for both. Other pages give an empty list.
std::vector<shapes::Rect> filter_chip_rects(float x, float y, const MarketPageLayout& page) {
  std::vector<shapes::Rect> out;
  const auto* transactions = std::get_if<market_page::Transactions>(&page.page);
  if (transactions == nullptr) return out;
  float left = x + 16;
  for (const market_page::FilterChip& chip : transactions->chips) {
    out.push_back({left, y + 104, chip.width, 26});
    left = left + chip.width + 5;
  }
  return out;
}

float market_scroll_offset(const MarketPageLayout& page) {
  if (const auto* browse = std::get_if<market_page::Browse>(&page.page)) {
    // A part-filled row counts as a whole one. Thirty tiles make 5 rows, 5 × 108 − 8 = 532 tall
    // without the gap after the last, so the scroll ends at 532 − 344 = 188.
    const std::uint64_t rows = browse->tiles / TILES_PER_ROW + (browse->tiles % TILES_PER_ROW != 0 ? 1 : 0);
    return clamp_offset(std::max(0.0, 108.0 * static_cast<double>(rows) - 8), BROWSE_VIEW, page.scroll);
  }
  if (const auto* orders = std::get_if<market_page::Orders>(&page.page)) {
    // Ten orders are 398 tall and scroll by at most 72; with no orders the −2 is raised to zero.
    return clamp_offset(std::max(0.0, 40.0 * static_cast<double>(orders->orders) - 2), ORDERS_VIEW, page.scroll);
  }
  return 0;
}

MarketHit hit_market(const PanelFrame& frame, const MarketPageLayout& page, float px, float py) {
  if (!over_panel(frame, px, py)) return hit(MarketHitTag::Outside);
  // Tested ahead of the title bar, so the button wins wherever the two overlap.
  if (on_close_button(frame, px, py)) return hit(MarketHitTag::Close);
  if (on_title_bar(frame, px, py)) return hit(MarketHitTag::TitleBar);
  const float x = frame.rect.x;
  const float y = frame.rect.y;
  float tab_x = x + 16;
  for (std::uint8_t tab = 0; tab < 3; ++tab) {
    // Tab widths come from the layout, so each tab starts where the one before it ended, plus 5.
    // The index becomes a MarketTab by a plain cast in the input code, so the order here must
    // match that enum.
    if (point_in_rect({tab_x, y + 56, page.tab_widths[tab], 28}, px, py)) return hit(MarketHitTag::Tab, tab);
    tab_x = tab_x + page.tab_widths[tab] + 5;
  }
  const bool browse = std::holds_alternative<market_page::Browse>(page.page);
  if (browse && point_in_rect({x + 604, y + 107, 300, 32}, px, py)) return hit(MarketHitTag::Search);

  std::optional<TransactionFilter> chip_filter;
  if (const auto* transactions = std::get_if<market_page::Transactions>(&page.page)) {
    const auto chips = filter_chip_rects(x, y, page);
    for (std::size_t i = 0; i < chips.size(); ++i) {
      if (point_in_rect(chips[i], px, py)) {
        chip_filter = transactions->chips[i].filter;
        break;
      }
    }
  }
  if (browse) {
    for (const auto& [id, rect] : category_chip_rects(x, y)) {
      if (point_in_rect(rect, px, py)) return hit(MarketHitTag::Category, id);
    }
  }
  return std::visit(
      base::overloaded{
        [&](const market_page::Browse& p) -> MarketHit {
          // Scrolled tiles reach beyond the visible area, and this test keeps the hidden parts
          // from taking clicks.
          return hit_market_items(x, y, px, py, page, p.tiles, point_in_rect({x + 16, y + 156, 888, 344}, px, py));
        },
        [&](const market_page::Item& p) -> MarketHit {
          return hit_market_form(x, y, px, py, p.cost_lines, p.chart_mode);
        },
        [&](const market_page::Orders& p) -> MarketHit {
          return hit_market_rows(x, y, px, py, page, p.orders, point_in_rect({x + 16, y + 174, 888, 326}, px, py));
        },
        [&](const market_page::Transactions&) -> MarketHit {
          return hit_market_buttons(x, y, px, py, chip_filter);
        },
      },
      page.page);
}

// The grid's tiles never touch, so at most one lies under the pointer: the
// tiles around the pointer's place are tested rather than every tile, and
// the neighbours of that place too, since it is found in other arithmetic
// than the rectangles.
MarketHit hit_market_items(float x, float y, float px, float py, const MarketPageLayout& page, std::uint64_t tiles,
                           bool in_list) {
  if (!in_list || tiles == 0) return hit(MarketHitTag::Inside);
  const float offset = market_scroll_offset(page);
  // A pointer 300 units into the grid gives 300 / 128 = 2.34, so column 2, and columns 1 to 3 are
  // tested.
  const double column = std::floor((static_cast<double>(px) - (x + 16)) / TILE_PITCH_X);
  const double row = std::floor((static_cast<double>(py) - (y + 156 - offset)) / TILE_PITCH_Y);
  // The count is known to be above zero here, so subtracting one cannot wrap.
  const Near rows = near_index(row, (tiles - 1) / TILES_PER_ROW);
  const Near columns = near_index(column, TILES_PER_ROW - 1);
  // Counting by the distance from the first index ends the loop properly even next to the largest
  // value.
  for (std::uint64_t r = rows.first; r - rows.first < rows.count; ++r) {
    for (std::uint64_t c = columns.first; c - columns.first < columns.count; ++c) {
      const std::uint64_t index = r * TILES_PER_ROW + c;
      // The last row may be part-filled, and the columns after this one would lie further past the
      // end.
      if (index >= tiles) break;
      const shapes::Rect tile{x + 16 + TILE_PITCH_X * static_cast<float>(c),
                              y + 156 + TILE_PITCH_Y * static_cast<float>(r) - offset, TILE_W, TILE_H};
      if (point_in_rect(tile, px, py)) return hit(MarketHitTag::BrowseTile, index);
    }
  }
  return hit(MarketHitTag::Inside);
}

MarketHit hit_market_form(float x, float y, float px, float py, std::uint64_t cost_lines, ChartKind chart_mode) {
  if (point_in_rect({x + 12, y + 104, 180, 30}, px, py)) return hit(MarketHitTag::Back);
  if (point_in_rect({x + 16, y + 224, 74, 24}, px, py)) return hit(MarketHitTag::ChartMode, static_cast<std::uint64_t>(ChartKind::Price));
  if (point_in_rect({x + 95, y + 224, 74, 24}, px, py)) return hit(MarketHitTag::ChartMode, static_cast<std::uint64_t>(ChartKind::Orders));
  // The history lengths can be clicked only while the price chart is on show.
  if (chart_mode == ChartKind::Price) {
    if (point_in_rect({x + 393, y + 224, 44, 24}, px, py)) return hit(MarketHitTag::HistoryWindow, 30);
    if (point_in_rect({x + 442, y + 224, 44, 24}, px, py)) return hit(MarketHitTag::HistoryWindow, 90);
  }
  const MarketFormLayout form = layout_market_form(x, y, cost_lines);
  for (const auto& [side, rect] : form.sides) {
    if (point_in_rect(rect, px, py)) return hit(MarketHitTag::Side, static_cast<std::uint64_t>(side));
  }
  if (point_in_rect(form.quantity, px, py)) return hit(MarketHitTag::QuantityField);
  if (point_in_rect(form.price, px, py)) return hit(MarketHitTag::PriceField);
  if (point_in_rect(form.market_price, px, py)) return hit(MarketHitTag::MarketPrice);
  if (point_in_rect(form.confirm, px, py)) return hit(MarketHitTag::Confirm);
  for (const auto& [rect, carried] : form.steps) {
    // Returned as prepared by the layout, because a step travels in the hit's step and not in its
    // value.
    if (point_in_rect(rect, px, py)) return carried;
  }
  for (const auto& [days, rect] : form.durations) {
    if (point_in_rect(rect, px, py)) return hit(MarketHitTag::Duration, days);
  }
  return hit(MarketHitTag::Inside);
}

// Rows lie 40 apart and their buttons are 28 tall, so only the rows around
// the pointer's place are tested.
MarketHit hit_market_rows(float x, float y, float px, float py, const MarketPageLayout& page, std::uint64_t rows,
                          bool in_list) {
  if (rows == 0 || !in_list) return hit(MarketHitTag::Inside);
  const float offset = market_scroll_offset(page);
  // The 5 taken off is the gap above a row's buttons, so places are measured from their tops.
  // Unscrolled, a pointer 90 below the list's top gives 85 / 40 = 2.1, row 2, whose buttons span
  // 85 to 113.
  const double row = std::floor((static_cast<double>(py) - (y + 174 - offset) - 5) / ROW_PITCH);
  const Near near = near_index(row, rows - 1);
  for (std::uint64_t i = near.first; i - near.first < near.count; ++i) {
    const float row_y = y + 174 + ROW_PITCH * static_cast<float>(i) - offset;
    if (point_in_rect({x + 676, row_y + 5, 112, 28}, px, py)) return hit(MarketHitTag::ModifyOrder, i);
    if (point_in_rect({x + 796, row_y + 5, 76, 28}, px, py)) return hit(MarketHitTag::CancelOrder, i);
  }
  return hit(MarketHitTag::Inside);
}

MarketHit hit_market_buttons(float x, float y, float px, float py, std::optional<TransactionFilter> filter) {
  // The chip was already found by hit_market, so it comes before the page buttons. Older and Newer
  // are reported even where there is no such page; the input code checks that against
  // transaction_page.
  if (filter) return hit(MarketHitTag::Filter, static_cast<std::uint64_t>(*filter));
  if (point_in_rect({x + 794, y + 466, 110, 30}, px, py)) return hit(MarketHitTag::Older);
  if (point_in_rect({x + 674, y + 466, 110, 30}, px, py)) return hit(MarketHitTag::Newer);
  return hit(MarketHitTag::Inside);
}

}  // namespace dm::client
