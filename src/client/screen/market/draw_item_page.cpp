/*
 * Draws the market's page for one item: its heading, either the order depth or the price history,
 * and the order form. draw_market_item_page stops when no item is shown, then picks the chart by
 * the session's chart mode. Both charts take their data from charts.hpp, fit into
 * market_chart_rect, and share the grid and the hover marker. Later shapes cover earlier ones, so
 * the order of the drawing calls is part of the result.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/art/chart/history.hpp"
#include "client/art/depth/depth.hpp"
#include "client/art/items/item_art.hpp"
#include "client/screen/market/charts.hpp"
#include "client/screen/market/format.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/session/market/price.hpp"
#include "client/screen/market/colours.hpp"
#include "client/screen/market/list.hpp"
#include "client/screen/market/sections.hpp"
#include "client/widgets/button.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

namespace mc = market_colours;

namespace {

using u128 = unsigned __int128;
using base::U64_MAX;

float plot_bottom(const shapes::Rect& plot) { return plot.y + plot.h; }

// Compares horizontal extents only, as the labels share a line. Boxes that merely touch do not
// overlap.
bool overlaps(const shapes::Rect& a, const shapes::Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w; }

// Labels are collected before drawing so that a new one can be tested against those already
// placed.
struct PriceLabel {
  shapes::Rect box;
  std::uint64_t price = 0;
  shapes::Colour colour;
  bool bold = false;
  TextAlign align = TextAlign::Centre;
};

// The first of 1, 2, 5, 10, 20, 50, … whose columns span a label's width.
std::optional<std::uint64_t> tick_step(float column_w) {
  std::uint64_t power = 1;
  for (int k = 0; k < 20; ++k) {
    for (const std::uint64_t m : {1u, 2u, 5u}) {
      const std::uint64_t s = base::saturating_mul<std::uint64_t>(power, m);
      // With columns 5 wide, steps 1, 2 and 5 give 5, 10 and 25 pixels, which is too narrow; 10
      // gives 50 and is chosen.
      if (static_cast<double>(s) * column_w >= 36) return s;
      // A product at the 64-bit limit has saturated, so no larger step can follow.
      if (s == U64_MAX) return std::nullopt;
    }
    power = base::saturating_mul<std::uint64_t>(power, 10);
  }
  return std::nullopt;
}

// The best prices are placed first and the round prices fill the space that remains. Reversing
// this would let a round price take the place of a best one.
void draw_price_labels(const DepthChart& chart) {
  const float left = chart.area.x;
  // The furthest right a label 36 wide may start and still end inside the area.
  const float right = chart.area.x + chart.area.w - 36;
  const float baseline = plot_bottom(chart.plot) + 15;
  const auto label_box = [&](float x) { return measure_text_line(x, baseline, 36, 11, false); };
  std::vector<PriceLabel> labels;
  bool first_wanted = false;
  if (chart.best_wanted) {
    const DepthLabel l = depth_label_at(chart, *chart.best_wanted, DepthSide::Wanted);
    labels.push_back({l.box, l.price, mc::BUY, true, l.align});
    first_wanted = true;
  } else if (chart.best_for_sale) {
    const DepthLabel l = depth_label_at(chart, *chart.best_for_sale, DepthSide::ForSale);
    labels.push_back({l.box, l.price, palette::SELL, true, l.align});
  }
  if (first_wanted && chart.best_for_sale) {
    const float x = std::max(left, std::min(depth_price_x(chart, *chart.best_for_sale) - 18, right));
    labels.push_back({label_box(x), *chart.best_for_sale, palette::SELL, true, TextAlign::Centre});
    // When the two best prices are too close, their labels meet at the midpoint between them, the
    // wanted one aligned towards it from the left and the other from the right.
    if (overlaps(labels[0].box, labels[1].box)) {
      const float mean = (depth_price_x(chart, labels[0].price) + depth_price_x(chart, labels[1].price)) / 2;
      // The midpoint stays 36 away from both ends so that both boxes fit. Prices drawn at 100 and
      // 110 in an area from 0 to 470 give 105, with boxes starting at 69 and 105.
      const float m = std::max(left + 36, std::min(mean, chart.area.x + chart.area.w - 36));
      labels[0].box = label_box(m - 36);
      labels[0].align = TextAlign::Right;
      labels[1].box = label_box(m);
      labels[1].align = TextAlign::Left;
    }
  }
  // Both ends count: prices 10 to 14 make five columns. The saturating addition keeps a full
  // 64-bit range from becoming zero columns and a division by zero.
  const std::uint64_t columns = base::saturating_add<std::uint64_t>(chart.highest - chart.lowest, 1);
  const float column_w = chart.plot.w / static_cast<float>(columns);
  if (const auto step = tick_step(column_w); step && chart.highest >= chart.lowest) {
    const std::uint64_t s = *step;
    // Rounds the lowest price up to a multiple of the step: 13 with step 5 gives (13 + 4) / 5 * 5
    // = 15. In 128 bits neither this sum nor the loop's additions can wrap; a wrapped price would
    // keep the loop running.
    const u128 start = (u128{chart.lowest} + s - 1) / s * s;
    for (u128 p = start; p <= chart.highest; p += s) {
      const auto price = static_cast<std::uint64_t>(p);
      const float x = std::max(left, std::min(depth_price_x(chart, price) - 18, right));
      const shapes::Rect box = label_box(x);
      // Accepted labels join the list, so a round price must also clear the round prices before
      // it.
      const bool clashes =
          std::any_of(labels.begin(), labels.end(), [&](const PriceLabel& l) { return overlaps(l.box, box); });
      if (!clashes) labels.push_back({box, price, palette::DIM_TEXT, false, TextAlign::Centre});
    }
  }
  std::stable_sort(labels.begin(), labels.end(),
                   [](const PriceLabel& a, const PriceLabel& b) { return a.box.x < b.box.x; });
  for (const PriceLabel& l : labels) {
    draw_text_in_box(l.box, format_compact_amount(l.price).text,
                     TextStyle{l.colour, 11, l.bold}, l.align);
  }
}

void draw_counts_line(float X, float Y, const MarketQuote& quote) {
  const float baseline = Y + 241;
  if (quote.wanted_orders == 0 && quote.for_sale_orders == 0) {
    market_text(X + 176, baseline, 310, "No open orders", 13, false, palette::DIM_TEXT);
    return;
  }
  // The width of 310 reaches from X + 176 to X + 486, the right edge of the chart area.
  const auto [first, second] = order_book_counts_text(quote.wanted_orders, quote.for_sale_orders, 310);
  const bool wanted = quote.wanted_orders != 0;
  const bool for_sale = quote.for_sale_orders != 0;
  // market_text gives back where the text ended, and the second part starts 14 further on. A side
  // without orders is dim and not bold.
  const float right = market_text(X + 176, baseline, 310, first, 13, wanted, wanted ? mc::BUY : palette::DIM_TEXT);
  market_text(right + 14, baseline, X + 486 - (right + 14), second, 13, for_sale, for_sale ? palette::SELL : palette::DIM_TEXT);
}

// The translucent steps go down first so that the outline stays crisp on top of them.
void draw_depth_side(const DepthChart& chart, bool wanted) {
  const shapes::Colour& c = wanted ? mc::BUY : palette::SELL;
  for (const shapes::Rect& r : depth_step_rects(chart, wanted)) {
    shapes::fill_rect(r.x, r.y, r.w, r.h, palette::with_alpha(c, 0.16f));
  }
  const std::vector<shapes::Point> outline = depth_outline_points(chart, wanted);
  shapes::stroke_polyline(outline, 2, c);
}

// Paints from back to front: grid, both sides, the dashed middle line, price labels, and last the
// marker under the pointer.
void draw_depth(const PanelFrame& frame, const SessionState& state, const game::ItemDef& item,
                const MarketPointer& pointer) {
  const float X = frame.rect.x, Y = frame.rect.y;
  // The quote may still belong to another item, whose counts must not appear here.
  if (state.quote && state.quote->item == &item) draw_counts_line(X, Y, *state.quote);
  const DepthChart chart = depth_chart_data(state, item, market_chart_rect(frame));
  const DepthHit hit = hit_depth_chart(chart, pointer.x, pointer.y);
  const bool has_lines = !chart.wanted.empty() || !chart.for_sale.empty();
  draw_count_grid(chart.area, chart.plot, chart.scale_top, chart.step, has_lines);
  draw_depth_side(chart, true);
  draw_depth_side(chart, false);
  const float top = chart.plot.y;
  const float bottom = plot_bottom(chart.plot);
  if (chart.best_wanted && chart.best_for_sale) {
    // The dashed line stands halfway between the best prices, so it needs both of them.
    const float x = (depth_price_x(chart, *chart.best_wanted) + depth_price_x(chart, *chart.best_for_sale)) / 2;
    shapes::ScratchMesh scratch;
    const shapes::Colour dash = palette::with_alpha(palette::LIGHT_TEXT, 0.35f);
    // Dashes are 3 long with gaps of 4, and the last one is cut at the plot's bottom. They share
    // one mesh and are pushed together.
    for (float y = top; y < bottom; y += 7) {
      shapes::write_line(scratch.mesh(), {x, y}, {x, std::min(y + 3, bottom)}, 1, dash);
    }
    scratch.push();
  }
  if (has_lines) draw_price_labels(chart);
  if (hit.side != DepthSide::Nothing) {
    draw_chart_marker(hit.x, top, bottom, hit.y, hit.side == DepthSide::Wanted ? mc::BUY : palette::SELL);
  }
}

// Writes the average price of the given days and, where there is room, the weekly change. The days
// must already be cut to the window, since they are summed as they come.
void draw_summary(float X, float Y, std::span<const game::HistoryDay> days, std::uint64_t today,
                  std::uint32_t window) {
  const float baseline = Y + 241;
  const float end = X + 383;
  // The sums are 128 bits wide to leave room for large totals over many days.
  u128 count = 0;
  u128 total = 0;
  for (const game::HistoryDay& d : days) {
    count += d.count;
    total += d.total;
  }
  // Days kept with nothing traded give no average, as an empty window.
  if (count == 0) {
    market_text(X + 176, baseline, 207, fmt::format("Nothing traded in {} days", window), 13, false, palette::DIM_TEXT);
    return;
  }
  // The average is weighted by the amount traded: 10 sold for 100 and 1 sold for 21 give 121 / 11
  // = 11, not the 15.5 between the two daily prices.
  const double average = static_cast<double>(total) / static_cast<double>(count);
  const float right =
      market_text(X + 176, baseline, 207, average_price_text(average, 207), 13, true, palette::GOLD);
  const auto change = weekly_price_change(days, today);
  if (!change) return;
  const float x = right + 10;
  const std::string text = fmt::format("{} this week", weekly_change_figure(*change));
  const shapes::Colour& c = *change > 0 ? mc::BUY : palette::SELL;
  // The arrow and its gap take 14. If the text would then pass X + 383, the change is left out
  // whole, which keeps it clear of the window buttons from X + 393.
  if (x + 14 + text_width(text, 13, false) > end) return;
  // weekly_change_figure drops the sign, so the direction is told by the arrow and the colour
  // alone.
  if (*change > 0) {
    shapes::fill_triangle(x, baseline - 1, x + 10, baseline - 1, x + 5, baseline - 10, c);
  } else {
    shapes::fill_triangle(x, baseline - 10, x + 10, baseline - 10, x + 5, baseline - 1, c);
  }
  market_text(x + 14, baseline, end - (x + 14), text, 13, false, c);
}

void draw_history(const PanelFrame& frame, const SessionState& state, const MarketSession& market,
                  const game::ItemDef& item, std::uint64_t now, const MarketPointer& pointer) {
  const float X = frame.rect.x, Y = frame.rect.y;
  const std::uint32_t window = market.history_window;
  draw_outline_button({X + 393, Y + 224, 44, 24}, fmt::format("{}d", 30), window == 30, pointer.x, pointer.y, 12);
  draw_outline_button({X + 442, Y + 224, 44, 24}, fmt::format("{}d", 90), window == 90, pointer.x, pointer.y, 12);
  const auto [days, today] = history_days(state, item, now);
  // The window includes today, so 30 days reach back 29: with today 100 the first day is 71. The
  // minimum of 1 keeps a window of zero from wrapping.
  const std::uint64_t span = std::max<std::uint32_t>(window, 1) - 1;
  // Early day numbers stop at 0, as the unsigned subtraction would otherwise wrap.
  const std::uint64_t first = today >= span ? today - span : 0;
  std::vector<game::HistoryDay> kept;
  // Filtering once here makes the summary and the chart describe the same days.
  for (const game::HistoryDay& d : days) {
    if (first <= d.day && d.day <= today) kept.push_back(d);
  }
  draw_summary(X, Y, kept, today, window);
  const HistoryChart chart = layout_history_chart(kept, today, window, market_chart_rect(frame));
  // Points into chart.bars and is compared by address below, so the bars must stay in place while
  // it is used.
  const HistoryBar* hovered = hovered_history_bar(chart, pointer.x, pointer.y);
  draw_count_grid(chart.area, chart.price_plot, chart.scale_top, chart.step, !chart.bars.empty());
  for (const HistoryBar& bar : chart.bars) {
    shapes::fill_rounded_rect(bar.price_bar, bar.price_bar.w / 2,
                              palette::with_alpha(palette::GOLD, &bar == hovered ? 0.42f : 0.2f));
  }
  std::vector<shapes::Point> line;
  line.reserve(chart.bars.size());
  // The line joins the average prices and is drawn after the price bars, so it stays visible over
  // them.
  for (const HistoryBar& bar : chart.bars) line.push_back({bar.centre_x, bar.average_y});
  shapes::stroke_polyline(line, 2.2f, palette::GOLD);
  for (const HistoryBar& bar : chart.bars) {
    shapes::fill_rounded_rect(bar.volume_bar, 2, palette::with_alpha(palette::PALE_TEXT, &bar == hovered ? 1.0f : 0.4f));
  }
  if (hovered != nullptr) {
    // The marker's line runs through both plots, while its dot sits at the day's average price.
    draw_chart_marker(hovered->centre_x, chart.price_plot.y, chart.volume_plot.y + chart.volume_plot.h,
                      hovered->average_y, palette::GOLD);
  }
}

}  // namespace

shapes::Rect market_chart_rect(const PanelFrame& frame) { return {frame.rect.x + 16, frame.rect.y + 258, 470, 242}; }

// Finds the bar whose column is under the pointer, or null when the pointer is off the plots or
// that column has no bar.
const HistoryBar* hovered_history_bar(const HistoryChart& chart, float px, float py) {
  const shapes::Rect& plot = chart.price_plot;
  // The accepted height runs from the top of the prices to the bottom of the volumes, with any gap
  // between them included.
  if (!(plot.x <= px && px <= plot.x + plot.w && plot.y <= py && py <= chart.volume_plot.y + chart.volume_plot.h)) {
    return nullptr;
  }
  const float column_w = plot.w / static_cast<float>(chart.days);
  // With a plot 300 wide from x 50 and 30 days, columns are 10 wide and a pointer at 87 falls in
  // column 3. The plot's right edge itself gives the number of days, one past the last column.
  const auto column = base::saturate_cast<std::uint64_t>(std::floor((px - plot.x) / column_w));
  for (const HistoryBar& bar : chart.bars) {
    if (bar.column == column) return &bar;
  }
  return nullptr;
}

// Draws the horizontal lines of a count scale, from zero at the bottom of the plot upwards. With a
// top of 40 and a step of 10 there are five lines, of which 10 and 30 are labelled.
void draw_count_grid(const shapes::Rect& area, const shapes::Rect& plot, std::uint64_t scale_top, std::uint64_t step,
                     bool labels) {
  // Both values are divisors below, so a scale without height or step draws nothing.
  if (step == 0 || scale_top == 0) return;
  const std::uint64_t steps = scale_top / step;
  const float bottom = plot_bottom(plot);
  for (std::uint64_t k = 0; k <= steps; ++k) {
    const std::uint64_t value = base::saturating_mul(k, step);
    const double q = static_cast<double>(value) / static_cast<double>(scale_top);
    // Screen y grows downwards, so the share is taken off the bottom: 10 of 40 lies a quarter of
    // the way up.
    const auto y = static_cast<float>(bottom - q * plot.h);
    shapes::fill_rect(plot.x, y, plot.w, 1, {1, 1, 1, 0.05f});
    if (labels && k % 2 == 1) {
      // The numbers end 6 to the left of the plot, aligned to it.
      market_text(area.x, y + 4, plot.x - 6 - area.x, format_compact_amount(value).text, 11, false, palette::DIM_TEXT,
                  TextAlign::Right);
    }
  }
}

void draw_chart_marker(float x, float top, float bottom, float dot_y, const shapes::Colour& dot) {
  shapes::ScratchMesh scratch;
  shapes::write_line(scratch.mesh(), {x, top}, {x, bottom}, 1, palette::with_alpha(palette::LIGHT_TEXT, 0.25f));
  // The larger dot goes in first and shows as a rim 1.3 wide around the coloured one.
  shapes::write_regular_polygon(scratch.mesh(), x, dot_y, 4.5f, 14, 0, INK);
  shapes::write_regular_polygon(scratch.mesh(), x, dot_y, 3.2f, 8, 0, dot);
  scratch.push();
}

// Gives the size of a change held in tenths, without its sign: 123 and -123 both become 12.3. From
// 1000 tenths on the decimal is dropped, so 1234 becomes 123.
std::string weekly_change_figure(std::int64_t tenths) {
  // Negating in unsigned arithmetic keeps the lowest 64-bit value well defined, which negating the
  // signed number would not.
  const std::uint64_t a = tenths < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(tenths)
                                     : static_cast<std::uint64_t>(tenths);
  if (a < 1000) return fmt::format("{}.{}", a / 10, a % 10);
  return format_thousands(a / 10);
}

void draw_market_item_page(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                           std::uint64_t now, const MarketPointer& pointer) {
  const auto& market = state.market_panel.session;
  if (!market || market->shown == nullptr) return;
  const game::ItemDef& item = *market->shown;
  const float X = frame.rect.x, Y = frame.rect.y;
  const float X0 = X + 16;
  std::uint64_t cost_lines = 0;
  // A page of another kind counts as zero cost lines. The form's layout depends on this number, so
  // presses must be tested against a layout made with the same count.
  if (const auto* p = std::get_if<market_page::Item>(&page.page)) cost_lines = p->cost_lines;
  const MarketFormLayout form = layout_market_form(X, Y, cost_lines);

  market_text(X + 16, Y + 122, 172, "\u2039 All items", 14, true, palette::GOLD);
  shapes::fill_rounded_rect({X0, Y + 142, 60, 60}, 8, palette::FIELD_RIM);
  shapes::fill_rounded_rect({X0 + 1, Y + 143, 58, 58}, 7, palette::PANEL_BODY);
  shapes::fill_rect(X0 + 8, Y + 143, 44, 2, palette::SHADOW_STRIP);
  // The art is centred in the 60 by 60 slot: 30 in from X0, and 30 down from Y + 142.
  draw_item_art(item_art_of(item), X0 + 30, Y + 172, 60);
  market_text(X + 90, Y + 162, 396, item.name, 20, true, palette::LIGHT_TEXT);
  market_text(X + 90, Y + 181, 396, item.examine, 13, false, palette::PALE_TEXT);
  market_text(X + 90, Y + 200, 396,
              fmt::format("You have {}", format_thousands(count_in_bank(current_bank_view(state), item))), 14, true,
              palette::LIGHT_TEXT);
  draw_outline_button({X0, Y + 224, 74, 24}, "Price", market->chart_mode == ChartKind::Price, pointer.x, pointer.y, 12);
  draw_outline_button({X + 95, Y + 224, 74, 24}, "Orders", market->chart_mode == ChartKind::Orders, pointer.x, pointer.y, 12);
  // The 30 and 90 day buttons belong to draw_history, so they are absent while the orders are
  // shown.
  if (market->chart_mode == ChartKind::Orders) {
    draw_depth(frame, state, item, pointer);
  } else {
    draw_history(frame, state, *market, item, now, pointer);
  }
  // Drawn in both chart modes; draw_market_form checks for itself whether the session has a form.
  draw_market_form(frame, form, state, pointer);
}

}  // namespace dm::client
