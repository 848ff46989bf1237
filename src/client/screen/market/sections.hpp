#pragma once
// The pages of the market window, each a section of `draw_market`, and the
// texts they show, kept apart so that they can be checked alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/art/chart/history.hpp"
#include "client/art/text.hpp"

#include "client/screen/market/market_layout.hpp"
#include "client/screen/market/list.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"

namespace dm::client {

// The pointer as the pages see it: the frame's pointer while it is over the
// panel, else far away, so that nothing shows hover that `hit_market` would
// not report.
struct MarketPointer {
  float x = -10000;
  float y = -10000;
  MarketHit hit;
};

// A text at (x, baseline, width): the line box and the text in it; the
// right edge of the drawn text.
float market_text(float x, float baseline, float width, std::string_view text, std::uint16_t size, bool bold,
                  const shapes::Colour& colour, TextAlign align = TextAlign::Left);

// A price or count grid across a plot: a faint line per step, and on odd
// steps, when `labels`, the amount right-aligned left of the plot.
void draw_count_grid(const shapes::Rect& area, const shapes::Rect& plot, std::uint64_t scale_top, std::uint64_t step,
                     bool labels);

// The hover mark of a chart: a line down the plot and a ringed dot.
void draw_chart_marker(float x, float top, float bottom, float dot_y, const shapes::Colour& dot);

// The bar of the history chart's column under the pointer, if any.
const HistoryBar* hovered_history_bar(const HistoryChart& chart, float px, float py);

// The chart's rectangle on the item page.
shapes::Rect market_chart_rect(const PanelFrame& frame);

void draw_market_item_page(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                           std::uint64_t now, const MarketPointer& pointer);
void draw_market_form(const PanelFrame& frame, const MarketFormLayout& form, const SessionState& state,
                      const MarketPointer& pointer);
void draw_market_orders(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                        std::uint64_t now, const MarketPointer& pointer);
void draw_market_transactions(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                              std::uint64_t now, const MarketPointer& pointer);

// "1 day", else "{} days".
std::string duration_label(std::uint32_t days);

// The week-on-week change in tenths: "0.5", "12.3", or whole coins with
// separators from 100 on ("1,234").
std::string weekly_change_figure(std::int64_t tenths);

// What is left of an order's time: "{}d {}h", "{}h" or "{}m".
std::string expiry_text(std::uint64_t expires, std::uint64_t now);

// "Modify · M:SS" while the wait lasts.
std::string modify_wait_text(std::uint64_t wait);

// "{} / {} bought" or "… sold".
std::string fill_text(std::uint64_t quantity, std::uint64_t left, bool buy);

// "Last 200 kept", the shown rows and, when the server holds no more, the total.
std::string transactions_heading(const TransactionPage& page);

}  // namespace dm::client
