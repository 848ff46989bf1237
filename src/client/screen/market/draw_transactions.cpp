/*
 * Draws the transaction history page: filter chips, a heading telling which part of the history is
 * shown, a table of rows and the Older and Newer buttons. transaction_page picks the rows and says
 * whether each button is enabled; the code here only lays them out. Each row goes through
 * draw_transaction_row, which takes its label and colour from kind_look and works out the tax on a
 * sale from the row's own figures.
 */
#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/art/items/item_art.hpp"
#include "client/screen/market/colours.hpp"
#include "client/screen/market/list.hpp"
#include "client/widgets/market_rows.hpp"
#include "client/screen/market/sections.hpp"
#include "client/screen/market/when.hpp"
#include "client/widgets/button.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace mc = market_colours;

namespace {

using u128 = unsigned __int128;

// Used here only as the number in the heading; nothing in this code cuts the list to it.
constexpr std::uint64_t KEPT = 200;
// Indexed by the numeric value of TransactionFilter, so the order has to follow that enum.
constexpr std::array<std::string_view, 5> FILTER_LABELS = {"All", "Sold", "Bought", "Fees", "Orders"};

struct KindLook {
  std::string_view text;
  shapes::Colour colour;
};

// Colours follow the money: Sold shares the colour of coins gained and Bought that of coins spent,
// the reverse of the buy and sell colours on the orders page. Cancelled leaves the switch for the
// final return, which also catches values outside the enum.
KindLook kind_look(protocol::TransactionKind kind) {
  switch (kind) {
    case protocol::TransactionKind::Sold: return {"Sold", mc::BUY};
    case protocol::TransactionKind::Bought: return {"Bought", palette::SELL};
    case protocol::TransactionKind::Fee: return {"Fee", palette::SELL};
    case protocol::TransactionKind::Expired: return {"Expired", palette::PALE_TEXT};
    case protocol::TransactionKind::Cancelled: break;
  }
  return {"Cancelled", palette::PALE_TEXT};
}

// Negates in unsigned arithmetic because the lowest int64 has no positive counterpart and negating
// it as signed would overflow.
std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

void draw_transaction_row(float X0, float y, const MarketListing& t, const LocalMoment& today) {
  const float b = y + 18;
  market_text(X0 + 6, b, 126, when_text(local_moment(t.when), today), 13, false, palette::PALE_TEXT);
  const KindLook look = kind_look(t.kind);
  market_text(X0 + 140, b, 88, look.text, 13, true, look.colour);
  if (t.item != nullptr) {
    draw_item_art(item_art_of(*t.item), X0 + 246, y + 13, 22);
    market_text(X0 + 262, b, 140, t.item->name, 13, false, palette::LIGHT_TEXT);
  }
  market_text(X0 + 410, b, 72, format_thousands(t.count), 13, false, palette::LIGHT_TEXT);
  draw_item_count(t.kind != protocol::TransactionKind::Fee, t.price, X0 + 490, b, X0 + 582, TextStyle{palette::LIGHT_TEXT, 13, false});
  // The sign is written by hand and the digits come from magnitude, so a change of -1,500 shows a
  // true minus sign before "1,500".
  if (t.coins == 0) {
    market_text(X0 + 590, b, 102, "\u2014", 13, false, palette::DIM_TEXT);
  } else if (t.coins > 0) {
    market_text(X0 + 590, b, 102, fmt::format("+{}", format_thousands(magnitude(t.coins))), 13, true, mc::BUY);
  } else {
    market_text(X0 + 590, b, 102, fmt::format("\u2212{}", format_thousands(magnitude(t.coins))), 13, true,
                palette::SELL);
  }
  if (t.kind == protocol::TransactionKind::Sold) {
    // Tax is what the sale was worth less what was received: 10 sold at 50 with 490 coins gained
    // shows "tax 10". Widening before the multiplication keeps a large product from wrapping at 64
    // bits.
    const u128 value = u128{t.count} * t.price;
    const u128 coins = magnitude(t.coins);
    // Guards the unsigned subtraction, and leaves the column empty when no tax was taken.
    if (value > coins) {
      const u128 tax = value - coins;
      const std::uint64_t shown = tax > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(tax);
      market_text(X0 + 700, b, 180, fmt::format("tax {}", format_thousands(shown)), 12, false, palette::DIM_TEXT);
    }
  }
}

}  // namespace

// first counts from zero, hence the + 1: first 10 with 10 rows reads 11–20. The total is added
// only once the server has no more to send.
std::string transactions_heading(const TransactionPage& page) {
  std::string text = fmt::format("Last {} kept", KEPT);
  if (!page.rows.empty()) {
    text += fmt::format(" \u00b7 {}\u2013{}", page.first + 1, page.first + page.rows.size());
  }
  if (!page.more_on_server) text += fmt::format(" of {}", page.total);
  return text;
}

void draw_market_transactions(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                              std::uint64_t now, const MarketPointer& pointer) {
  const std::optional<TransactionPage> shown = transaction_page(state);
  if (!shown) return;
  // Needs an open session; draw_market returns early without one, so its call meets this.
  const auto& market = *state.market_panel.session;
  const float X = frame.rect.x, Y = frame.rect.y, W = frame.rect.w;
  const float X0 = X + 16;
  const float R = X + W - 16;
  const std::vector<shapes::Rect> chips = filter_chip_rects(X, Y, page);
  // Null for any other kind of page. The loop reads layout->chips by the index of chips, so the
  // two lists have to match one to one; draw_market calls this only for the transactions page.
  const auto* layout = std::get_if<market_page::Transactions>(&page.page);
  for (std::size_t i = 0; i < chips.size(); ++i) {
    const TransactionFilter filter = layout->chips[i].filter;
    const auto index = static_cast<std::size_t>(filter);
    const std::string_view label = index < FILTER_LABELS.size() ? FILTER_LABELS[index] : std::string_view();
    draw_outline_button(chips[i], label, filter == market.filter, pointer.x, pointer.y, 13);
  }
  const float x = chips.empty() ? X0 + 16 : chips.back().x + chips.back().w + 16;
  market_text(x, Y + 122, R - x, transactions_heading(*shown), 13, false, palette::PALE_TEXT, TextAlign::Right);

  market_text(X0 + 6, Y + 154, 126, "When", 12, false, palette::DIM_TEXT);
  market_text(X0 + 140, Y + 154, 88, "What", 12, false, palette::DIM_TEXT);
  market_text(X0 + 236, Y + 154, 166, "Item", 12, false, palette::DIM_TEXT);
  market_text(X0 + 410, Y + 154, 72, "Count", 12, false, palette::DIM_TEXT);
  market_text(X0 + 490, Y + 154, 92, "Price", 12, false, palette::DIM_TEXT);
  market_text(X0 + 590, Y + 154, 102, "Coins", 12, false, palette::DIM_TEXT);
  shapes::fill_rect(X0, Y + 160, W - 32, 1, palette::RULE);

  // An ellipsis stands in while the server still has more to send, since an empty page does not
  // yet mean an empty history. Drawing goes on, so the paging buttons appear either way.
  if (shown->rows.empty()) {
    market_text(X0 + 6, Y + 182, R - (X0 + 6), !shown->more_on_server ? "No transactions yet." : "\u2026", 14,
                false, palette::DIM_TEXT);
  }
  // Today's date, looked up once for the page.
  const LocalMoment today = local_moment(now);
  for (std::size_t i = 0; i < shown->rows.size(); ++i) {
    // There is no clip or scrolling here, so the page size has to suit the space: eleven rows end
    // at Y + 460, above the buttons at Y + 466, and a twelfth would run into them.
    const float y = Y + 164 + 27 * static_cast<float>(i);
    if (i % 2 == 1) shapes::fill_rect(X0, y, 888, 26, mc::ROW_BAND);
    draw_transaction_row(X0, y, shown->rows[i], today);
  }
  draw_flat_button({X + 794, Y + 466, 110, 30}, "Older \u203a", shown->older, pointer.x, pointer.y, 14);
  draw_flat_button({X + 674, Y + 466, 110, 30}, "\u2039 Newer", shown->newer, pointer.x, pointer.y, 14);
}

}  // namespace dm::client
