/*
 * Draws the page of the player's own orders: a count against the limit with a gauge, column
 * headings, and a clipped, scrolling list with Modify and Cancel buttons. draw_market_orders
 * places the rows and draw_row fills one in, taking its wording from the three text helpers. Those
 * helpers depend on nothing but their arguments, and times are handled as whole seconds.
 */
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/art/items/item_art.hpp"
#include "client/session/market/price.hpp"
#include "client/screen/market/colours.hpp"
#include "client/widgets/market_rows.hpp"
#include "client/screen/market/sections.hpp"
#include "client/widgets/button.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace mc = market_colours;

namespace {

// a + t (b − a) per component, opaque.
shapes::Colour mix(const shapes::Colour& a, const shapes::Colour& b, float t) {
  return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), 1.0f};
}

// y is the top of the row, and the x offsets repeat those of the headings in draw_market_orders,
// so a column has to be moved in both places. An order without an item leaves its icon and name
// blank.
void draw_row(float X0, float y, const protocol::MyOrder& order, std::uint64_t now, const MarketPointer& pointer) {
  const bool buy = order.side == protocol::OrderSide::Buy;
  const shapes::Colour& c = buy ? mc::BUY : palette::SELL;
  shapes::fill_rounded_rect({X0 + 6, y + 10, 44, 18}, 9, mix(palette::bytes(27, 30, 35), c, 0.45f));
  shapes::fill_rounded_rect({X0 + 7, y + 11, 42, 16}, 8, mix(palette::PANEL_BODY, c, 0.14f));
  draw_text_in_box({X0 + 8, y + 10, 40, 18}, buy ? "BUY" : "SELL", TextStyle{c, 11, true}, TextAlign::Centre);
  if (order.item != nullptr) {
    draw_item_art(item_art_of(*order.item), X0 + 76, y + 19, 28);
    market_text(X0 + 96, y + 24, 110, order.item->name, 14, false, palette::LIGHT_TEXT);
  }
  draw_item_count(true, order.price, X0 + 214, y + 24, X0 + 282, TextStyle{c, 14, true});

  shapes::fill_rounded_rect({X0 + 290, y + 15, 100, 8}, 4, palette::PANEL_BODY);
  // This test keeps the unsigned subtraction from wrapping and also rules out a zero quantity as
  // divisor.
  const bool filled = order.quantity > order.left;
  if (filled) {
    const double share = static_cast<double>(order.quantity - order.left) / static_cast<double>(order.quantity);
    // 50 filled of 200 gives a bar 25 long. Tiny shares are raised to 8, the bar's height, so that
    // the rounded ends still fit: 1 of 1,000 would otherwise be 0.1 long.
    shapes::fill_rounded_rect({X0 + 290, y + 15, std::max(8.0f, static_cast<float>(100 * share)), 8}, 4, c);
  }
  market_text(X0 + 400, y + 24, 152, fill_text(order.quantity, order.left, buy), 13, false,
              filled ? palette::LIGHT_TEXT : palette::PALE_TEXT);
  market_text(X0 + 560, y + 24, 92, expiry_text(order.expires, now), 13, false, palette::PALE_TEXT);

  const shapes::Rect modify{X0 + 660, y + 5, 112, 28};
  // While the lock runs, a plain box with the countdown stands in for the button and ignores the
  // pointer. The branch also guarantees that locked_until - now cannot wrap; when the two are
  // equal the button is back.
  if (now < order.locked_until) {
    shapes::fill_rounded_rect(modify, 7, palette::RIM_DARK);
    shapes::fill_rounded_rect({X0 + 661, y + 6, 110, 26}, 6, palette::FACE);
    draw_text_in_box({X0 + 670, y + 5, 92, 28}, modify_wait_text(order.locked_until - now),
                     TextStyle{palette::DIM_TEXT, 13, true}, TextAlign::Centre);
  } else {
    draw_flat_button(modify, "Modify", true, pointer.x, pointer.y, 13);
  }
  draw_flat_button({X0 + 780, y + 5, 76, 28}, "Cancel", true, pointer.x, pointer.y, 13);
}

}  // namespace

// Shows at most two units and rounds down: 90,000 seconds left gives "1d 1h", 7,199 gives "1h" and
// 3,599 gives "59m". An expiry already past counts as zero left and reads "0m".
std::string expiry_text(std::uint64_t expires, std::uint64_t now) {
  const std::uint64_t left = expires > now ? expires - now : 0;
  if (left >= 86'400) return fmt::format("{}d {}h", left / 86'400, left / 3'600 % 24);
  if (left / 3'600 % 24 != 0) return fmt::format("{}h", left / 3'600 % 24);
  return fmt::format("{}m", left / 60 % 60);
}

// Minutes are not split into hours, and seconds are padded to two digits: 125 gives 2:05 and 3,661
// gives 61:01.
std::string modify_wait_text(std::uint64_t wait) {
  return fmt::format("Modify \u00b7 {}:{:02}", wait / 60, wait % 60);
}

// If left exceeds quantity the filled part is taken as 0 instead of wrapping to a huge number.
std::string fill_text(std::uint64_t quantity, std::uint64_t left, bool buy) {
  const std::uint64_t filled = quantity > left ? quantity - left : 0;
  return fmt::format("{} / {} {}", format_thousands(filled), format_thousands(quantity), buy ? "bought" : "sold");
}

void draw_market_orders(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                        std::uint64_t now, const MarketPointer& pointer) {
  const float X = frame.rect.x, Y = frame.rect.y, W = frame.rect.w;
  const float X0 = X + 16;
  const std::uint64_t orders = state.my_orders.size();
  const std::uint32_t limit = order_limit(state);
  market_text(X0, Y + 120, W - 32, fmt::format("{} / {} orders", orders, limit), 16, true, palette::LIGHT_TEXT);
  shapes::fill_rounded_rect({X0, Y + 130, 200, 6}, 3, palette::PANEL_BODY);
  // The divisor is at least 1, so a limit of 0 cannot yield NaN, and the cap keeps the gauge
  // inside its 200 track when there are more orders than the limit. Three of ten gives 60.
  const float f = std::min(1.0f, static_cast<float>(orders) / static_cast<float>(std::max<std::uint32_t>(limit, 1)));
  if (f > 0) shapes::fill_rounded_rect({X0, Y + 130, std::max(6.0f, 200 * f), 6}, 3, palette::GOLD);
  market_text(X0 + 62, Y + 162, 144, "Item", 12, false, palette::DIM_TEXT);
  market_text(X0 + 214, Y + 162, 68, "Price", 12, false, palette::DIM_TEXT);
  market_text(X0 + 290, Y + 162, 262, "Filled", 12, false, palette::DIM_TEXT);
  market_text(X0 + 560, Y + 162, 92, "Expires", 12, false, palette::DIM_TEXT);
  shapes::fill_rect(X0, Y + 168, W - 32, 1, palette::RULE);
  if (orders == 0) {
    market_text(X0 + 62, Y + 198, W - 94, "No open orders.", 14, false, palette::DIM_TEXT);
    return;
  }
  const shapes::ClipRect saved = shapes::clip_rect_slot();
  const shapes::Rect list{X0, Y + 174, 888, 326};
  // Set only after the headings are drawn and the empty case has returned, so the clip affects
  // rows alone and is put back after the loop.
  shapes::set_clip_rect({1, list});
  // A row scrolled partly out lights its buttons under the pointer as it
  // is; only their hits are held to the list.
  const float offset = market_scroll_offset(page);
  for (std::uint64_t i = 0; i < orders; ++i) {
    const float y = Y + 174 + 40 * static_cast<float>(i) - offset;
    if (y + 38 < Y + 174) continue;
    if (y > Y + 500) break;
    // Banding follows the order's index, not its place on screen, so a row keeps its shade while
    // the list scrolls.
    if (i % 2 == 1) shapes::fill_rect(X0, y, 888, 38, mc::ROW_BAND);
    draw_row(X0, y, state.my_orders[i], now, pointer);
  }
  shapes::set_clip_rect(saved);
}

}  // namespace dm::client
