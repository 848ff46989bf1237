/*
 * Works out which hint belongs under the pointer and draws it. The pointer goes through the same
 * hit test as clicks, and the tag found picks the text: a category's name, the cost of modifying
 * an order, or the figures of the chart on the item page. Finding the hint is kept apart from
 * drawing it, so the choice can be made without drawing anything.
 */
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "client/art/chart/history.hpp"
#include "client/art/depth/depth.hpp"
#include "client/screen/market/charts.hpp"
#include "client/screen/market/format.hpp"
#include "client/session/market/price.hpp"
#include "client/screen/market/colours.hpp"
#include "client/screen/market/market.hpp"
#include "client/screen/market/sections.hpp"
#include "game/content/tables.hpp"
#include "game/market/order_book.hpp"

namespace dm::client {

namespace mc = market_colours;

namespace {

constexpr std::uint8_t ALL_ITEMS_TAB = 14;
// Used for the hint's wording only; changing it does not change the wait itself.
constexpr std::uint64_t MODIFY_WAIT_MINUTES = 5;

// Lays the chart out again from the current state and tests the pointer against it, for whichever
// chart the session shows. The caller must have checked that an item is shown, since it is
// dereferenced at once.
std::optional<MarketHint> chart_hint(const PanelFrame& frame, const SessionState& state, const MarketSession& market,
                                     std::uint64_t now, float px, float py) {
  const game::ItemDef& item = *market.shown;
  const shapes::Rect area = market_chart_rect(frame);
  if (market.chart_mode == ChartKind::Orders) {
    const DepthChart chart = depth_chart_data(state, item, area);
    const DepthHit hit = hit_depth_chart(chart, px, py);
    if (hit.side != DepthSide::Wanted && hit.side != DepthSide::ForSale) return std::nullopt;
    const float highest = chart.plot.y - 12;
    // The hint sits 50 above the point but no higher than 12 above the plot. With the plot at 200
    // the bound is 188: a point at 210 gives 188, one at 300 gives 250. NaN is caught first
    // because std::max would pass it through.
    const float y = std::isnan(hit.y) ? highest : std::max(hit.y - 50, highest);
    return MarketHint{depth_hit_lines(hit), hit.x + 6, y};
  }
  const auto [days, today] = history_days(state, item, now);
  const HistoryChart chart = layout_history_chart(days, today, market.history_window, area);
  const HistoryBar* bar = hovered_history_bar(chart, px, py);
  if (bar == nullptr) return std::nullopt;
  // The bar's figures are packed back into a day record because the label function takes one.
  const game::HistoryDay day{bar->day, bar->count, bar->lowest, bar->highest, bar->total};
  return MarketHint{history_chart_labels(day), bar->centre_x + 6, bar->average_y - 50};
}

}  // namespace

// Returns nothing when no session is open or the control under the pointer has no hint.
std::optional<MarketHint> market_hint(const PanelFrame& frame, const MarketPageLayout& page,
                                      const SessionState& state, std::uint64_t now, float pointer_x,
                                      float pointer_y) {
  const auto& market = state.market_panel.session;
  if (!market) return std::nullopt;
  const MarketHit hit = hit_market(frame, page, pointer_x, pointer_y);
  switch (hit.tag) {
    case MarketHitTag::Category: {
      std::string name = "All";
      if (hit.value != ALL_ITEMS_TAB) {
        // Category values other than the all-items one index all_skills, so anything past its end
        // gets no hint.
        if (hit.value >= game::SKILL_COUNT) return std::nullopt;
        name = std::string(game::skill_def(game::all_skills[hit.value]).name);
      }
      return MarketHint{{{std::move(name), palette::LIGHT_TEXT}}, pointer_x, pointer_y};
    }
    case MarketHitTag::ModifyOrder: {
      // The row comes from the block's own count of orders, so it is checked against the list
      // before it is used as an index.
      if (hit.value >= state.my_orders.size()) return std::nullopt;
      const std::uint64_t rate = broker_fee_rate(state.my_orders[hit.value].extra);
      return MarketHint{{{"Modify the price", palette::LIGHT_TEXT},
                         {fmt::format("Pays the broker fee again ({})", game::format_basis_points(rate)), palette::PALE_TEXT},
                         {fmt::format("Then wait {} minutes to modify again", MODIFY_WAIT_MINUTES), palette::PALE_TEXT}},
                        pointer_x,
                        pointer_y};
    }
    // The charts have no tag of their own; a pointer over one arrives as Inside. The test for a
    // shown item protects the dereference in chart_hint.
    case MarketHitTag::Inside:
      if (!std::holds_alternative<market_page::Item>(page.page) || market->shown == nullptr) return std::nullopt;
      return chart_hint(frame, state, *market, now, pointer_x, pointer_y);
    // The tags without a hint are spelled out instead of using a default, so a compiler that warns
    // about unhandled enum values can point out a new tag.
    case MarketHitTag::Close: case MarketHitTag::TitleBar: case MarketHitTag::Tab: case MarketHitTag::Search:
    case MarketHitTag::BrowseTile: case MarketHitTag::Back: case MarketHitTag::ChartMode:
    case MarketHitTag::HistoryWindow: case MarketHitTag::Side: case MarketHitTag::QuantityField:
    case MarketHitTag::PriceField: case MarketHitTag::QuantityStep: case MarketHitTag::QuantityAll:
    case MarketHitTag::MarketPrice: case MarketHitTag::Duration: case MarketHitTag::Confirm:
    case MarketHitTag::CancelOrder: case MarketHitTag::Filter: case MarketHitTag::Older:
    case MarketHitTag::Newer: case MarketHitTag::Outside: break;
  }
  return std::nullopt;
}

void market_tooltip(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                    std::uint64_t now, float pointer_x, float pointer_y) {
  std::optional<MarketHint> hint = market_hint(frame, page, state, now, pointer_x, pointer_y);
  if (!hint) return;
  draw_tooltip(hint->lines, hint->x, hint->y);
  drop_tooltip(hint->lines);
}

}  // namespace dm::client
