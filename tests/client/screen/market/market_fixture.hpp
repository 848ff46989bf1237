/*
 * Gives the drawing tests their state, page layouts and a way to find what was drawn. Each page
 * helper writes the session's tab and that page's data into the shared state, then returns the
 * layout that goes with it. Draw that layout before calling another helper, because the next one
 * overwrites the tab, the quote or the lists. Times are counted from one constant second, so
 * results do not depend on the clock. Colours are looked up in the global shape list, which holds
 * whatever was drawn last.
 */
#pragma once
// A market window at a fixed place over a session built by hand: the world
// with a broker and some trading experience, a bank with coins and logs.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "client/screen/market/market_layout.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/session/market/price.hpp"
#include "client/screen/market/list.hpp"
#include "client/screen/market/market.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "game/content/catalog.hpp"
#include "shapes/list.hpp"

namespace dm::client::testing {

inline constexpr float X = 180, Y = 100, W = 920, H = 512;
inline constexpr float X0 = X + 16;
inline constexpr std::uint64_t NOW = 1'718'000'000;  // 2024-06-10 06:13:20 UTC
// Whole days since the epoch, rounded down: 19,884, with 22,400 seconds of that day already gone.
inline constexpr std::uint64_t TODAY = NOW / 86'400;

inline PanelFrame market_frame() {
  return PanelFrame{{0, 0, 1280, 720}, {X, Y, W, H}, {X + W - 40, Y + 8, 28, 28}, {X, Y, W, 44}};
}

template <class P>
MarketPageLayout page_of(const P& page, float scroll = 0) {
  MarketPageLayout out;
  out.page.emplace<P>(page);
  // Tab widths are given here, not measured from labels. With 16 of margin and 5 between tabs, the
  // third starts at X + 16 + 88 + 5 + 150 + 5.
  out.tab_widths = {88, 150, 120};
  out.scroll = scroll;
  return out;
}

inline MarketPageLayout transactions_page() {
  using F = TransactionFilter;
  return page_of(market_page::Transactions{{{F::All, 44}, {F::Sold, 54}, {F::Bought, 70}, {F::Fees, 52}, {F::Orders, 66}}});
}

// The box around every vertex of the colour inside the region.
inline std::optional<shapes::Rect> bounds_within(const shapes::Colour& colour, const shapes::Rect& region) {
  // Vertices carry 8-bit channels, so the colour is converted first and must then match exactly,
  // alpha included.
  const auto rgba = shapes::to_rgba8(colour);
  std::optional<shapes::Rect> out;
  // The right and bottom edges are kept apart because the width changes when the left edge moves:
  // x values 10, 4, 7 give x = 4, x1 = 10 and a width of 6.
  float x1 = 0, y1 = 0;
  for (const auto& v : shapes::shape_list().vertices) {
    if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} != rgba) continue;
    // Edges count as inside. Vertices are tested, not areas, so a shape covering the region with
    // its corners all outside is not found.
    if (v.x < region.x || v.x > region.x + region.w || v.y < region.y || v.y > region.y + region.h) continue;
    if (!out) {
      out = shapes::Rect{v.x, v.y, 0, 0};
      x1 = v.x, y1 = v.y;
    }
    out->x = std::min(out->x, v.x), out->y = std::min(out->y, v.y);
    x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    out->w = x1 - out->x, out->h = y1 - out->y;
  }
  return out;
}

class MarketTest : public WidgetTest {
 protected:
  SessionState state = new_session_state();

  void SetUp() override {
    WidgetTest::SetUp();
    state.world.emplace();
    state.world->npcs.push_back(NpcEntry{77, &game::npcs::broker});
    state.bank = BankTabs{{{&game::items::coins, 12'345}, {&game::items::logs, 40}}};
    state.market_panel.session.emplace();
    state.market_panel.session->broker = 77;
  }
  MarketSession& market() { return *state.market_panel.session; }

  void draw(const MarketPageLayout& page, float px = -10000, float py = -10000) {
    fresh();
    draw_market(market_frame(), page, state, NOW, px, py);
  }

  // A week of trades before this one and this week's, for the shown item.
  void show_logs_with_history(std::vector<game::HistoryDay> days) {
    market().shown = &game::items::logs;
    PriceHistory kept;
    kept.days = std::move(days);
    kept.last_day = TODAY;
    // An entry already under this key is left as it is, so a second call in one test keeps the
    // first history.
    state.price_histories.emplace("logs", std::move(kept));
  }

  void open_form(std::string quantity, std::string price, protocol::OrderSide side = protocol::OrderSide::Buy) {
    MarketForm f;
    f.item = &game::items::logs;
    f.quantity.text = std::move(quantity);
    f.price.text = std::move(price);
    f.side = side;
    f.duration = 7;
    f.focus = FormFocus::Neither;
    market().form = std::move(f);
    market().shown = &game::items::logs;
  }

  protocol::MyOrder order(protocol::OrderSide side, std::uint64_t quantity, std::uint64_t left,
                          std::uint64_t locked_until = 0, std::uint32_t days = 7) {
    protocol::MyOrder o;
    // The id follows from the orders already held, so push each order before building the next or
    // two will share an id.
    o.id = state.my_orders.size() + 1;
    o.side = side;
    o.item = &game::items::logs;
    o.price = 120;
    o.quantity = quantity;
    o.left = left;
    o.expires = NOW + 3 * 86'400;
    o.locked_until = locked_until;
    o.extra = days;
    return o;
  }
};

}  // namespace dm::client::testing

namespace dm::client::testing {

// Each page of the window filled as a player would see it.
class MarketPagesTest : public MarketTest {
 protected:
  MarketPageLayout browse_page(std::uint8_t category, float scroll) {
    market().tab = MarketTab::Browse;
    market().category = category;
    // The item page lives on the Browse tab too; what tells the grid from it is that no item is
    // shown.
    market().shown = nullptr;
    return page_of(market_page::Browse{market_item_list(market()).size()}, scroll);
  }
  MarketPageLayout item_page(ChartKind chart_mode) {
    market().tab = MarketTab::Browse;
    market().chart_mode = chart_mode;
    std::vector<game::HistoryDay> days;
    // Counts 39 down to 0 without the unsigned value wrapping inside the loop. Every third day is
    // kept, oldest first and ending today: d = 39 gives 44 traded for 6,116 coins, an average of
    // 139 between 129 and 198.
    for (std::uint64_t d = 40; d-- > 0;) {
      if (d % 3 == 0) days.push_back({TODAY - d, 5 + d, 90 + d, 120 + 2 * d, (5 + d) * (100 + d)});
    }
    show_logs_with_history(days);
    // The live quote's days stand in for the kept ones while the item is shown.
    state.quote.emplace();
    state.quote->days = std::move(days);
    state.quote->item = &game::items::logs;
    // Best price first on both sides: buyers go down from 98, sellers up from 104, the price the
    // form below is given.
    state.quote->wanted = {{98, 30}, {95, 12}, {90, 60}};
    state.quote->for_sale = {{104, 8}, {110, 40}, {125, 25}};
    state.quote->wanted_orders = 3;
    state.quote->for_sale_orders = 3;
    open_form("10", "104");
    // This has to follow open_form, which builds a new form with no field in focus.
    market().form->focus = FormFocus::Quantity;
    const auto breakdown = order_form_cost_lines(state, current_bank_view(state));
    return page_of(market_page::Item{breakdown ? breakdown->lines.size() : 3, chart_mode});
  }
  MarketPageLayout orders_page(float scroll) {
    market().tab = MarketTab::Orders;
    // Emptied first so that the ids from order() start at 1 again.
    state.my_orders.clear();
    for (int i = 0; i < 12; ++i) {
      const auto side = i % 3 == 0 ? protocol::OrderSide::Buy : protocol::OrderSide::Sell;
      // What is left falls from 100 to 1 over the twelve rows; a thirteenth would take the
      // unsigned sum below zero. Rows 1, 5 and 9 are locked for another 200 seconds.
      state.my_orders.push_back(order(side, 100, 100 - 9 * static_cast<std::uint64_t>(i), i % 4 == 1 ? NOW + 200 : 0));
    }
    return page_of(market_page::Orders{state.my_orders.size()}, scroll);
  }
  MarketPageLayout transactions(std::uint64_t page_number) {
    market().tab = MarketTab::Transactions;
    state.market_listings.clear();
    for (std::uint64_t i = 0; i < 25; ++i) {
      using K = protocol::TransactionKind;
      const auto kind = static_cast<K>(i % 5);
      const std::int64_t coins = kind == K::Sold ? 480 : kind == K::Bought ? -500 : kind == K::Fee ? -12 : 0;
      // Newest first, 40,000 seconds apart, so the 25 rows reach back about eleven days.
      state.market_listings.push_back({&game::items::logs, NOW - 40'000 * i, 5, 100, coins, kind});
    }
    market().page = page_number;
    return transactions_page();
  }
};

}  // namespace dm::client::testing
