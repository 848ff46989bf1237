/*
 * Turns the open market session into a block that the panel passes can draw, click, scroll and
 * type into. The layout step reads the session and rebuilds the page description, and the press,
 * draw, tooltip, wheel and let-go steps take that block back, so hit tests and drawing work from
 * the same page and tab widths. The state they share is the market session inside the session
 * state; it holds the tab, the scroll, the search and the order form. Steps that change the scroll
 * or take typed keys also ask again for the quotes that are wanted.
 */
#include "client/screen/market/market_steps.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <variant>

#include <fmt/format.h>

#include "client/art/text.hpp"
#include "client/screen/market/market.hpp"
#include "client/screen/market/market_caret.hpp"
#include "client/screen/market/market_input.hpp"
#include "client/screen/market/market_typing.hpp"
#include "client/session/market/market_list.hpp"
#include "client/session/market/pending_forms.hpp"
#include "client/session/market/price.hpp"
#include "client/session/market/quotes.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/wheel.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

// These are the same row heights as the 108 and 40 in market_scroll_limit; change them together,
// or a wheel step no longer matches a row.
constexpr float BROWSE_STEP = 108;
constexpr float ORDERS_STEP = 40;

// Gives the furthest scroll, which is the content's height less the visible height, and 0 when the
// list fits. The tile count rounds up to rows of 7: 22 tiles make 4 rows, 108 * 4 - 8 = 424 high,
// so the limit is 424 - 344 = 80. Ten orders make 398, so the limit is 72.
float market_scroll_limit(const MarketPage& page) {
  if (const auto* browse = std::get_if<market_page::Browse>(&page)) {
    const auto rows = static_cast<float>((browse->tiles + 6) / 7);
    return std::max(0.0f, std::max(0.0f, 108 * rows - 8) - 344);
  }
  if (const auto* orders = std::get_if<market_page::Orders>(&page)) {
    const auto rows = static_cast<float>(orders->orders);
    return std::max(0.0f, std::max(0.0f, 40 * rows - 2) - 326);
  }
  return 0;  // the item page and the transactions scroll nothing
}

void scroll_market(SessionState& state, const MarketLayout& block, const WheelFrame& f) {
  if (state.market_panel.session) {
    MarketSession& market = *state.market_panel.session;
    const float limit = market_scroll_limit(block.page.page);
    const float before = market.scroll;
    // std::min would hand a NaN straight back, so NaN is sent to the limit instead. Only the upper
    // end is held here; a list that has shrunk pulls the offset back with it.
    market.scroll = std::isnan(market.scroll) ? limit : std::min(market.scroll, limit);
    if (market.scroll != before) wanted_quote_items(state);

    const bool browse = std::holds_alternative<market_page::Browse>(block.page.page);
    const bool orders = std::holds_alternative<market_page::Orders>(block.page.page);
    const shapes::Rect& p = block.frame.rect;
    // The list starts lower on the orders page. With the bottom at 500 the area is 344 or 326
    // high, the same visible heights market_scroll_limit subtracts.
    const float top = p.y + (browse ? 156.0f : 174.0f);
    const shapes::Rect area{p.x + 16, top, 888, p.y + 500 - top};
    if (f.turned && (browse || orders) && point_in_rect(area, f.x, f.y) && !f.covered) {
      scroll_down_list(f, market.wheel_remainder, market.scroll, limit, browse ? BROWSE_STEP : ORDERS_STEP);
      wanted_quote_items(state);
    }
  }
  // Runs on every call, even with no session or an unturned wheel, because rows can be needed
  // without any scrolling.
  ask_more_market_rows(state);
}

}  // namespace

// Returns no block while no session is open. Otherwise it places the 920 by 512 panel, by default
// centred across the world area and 12 below its top, then measures the tabs and describes the
// page to show.
std::optional<MarketLayout> MarketSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  if (!state.market_panel.session) return std::nullopt;
  const MarketSession& market = *state.market_panel.session;
  const shapes::Point p =
      place_panel(s, PanelKind::Market, 920, 512, {s.world.x + (s.world.w - 920) / 2, s.world.y + 12});
  MarketLayout b;
  b.frame = frame_at(s, p, 920, 512, 44);
  // Without a world there is nothing to work the limit out from, so the tab label falls back to 5.
  const std::uint32_t limit = state.world ? order_limit(state) : 5;
  const MarketLabel orders_label = orders_tab_label(state.my_orders.size(), limit);
  b.page.tab_widths = {text_width("Browse", 13, true) + 26, text_width(orders_label.view(), 13, true) + 26,
                       text_width("Transactions", 13, true) + 26};
  b.page.scroll = 0;
  switch (market.tab) {
    case MarketTab::Orders:
      b.page.page = market_page::Orders{state.my_orders.size()};
      break;
    case MarketTab::Transactions: {
      market_page::Transactions page;
      constexpr std::array<std::string_view, 5> labels{"All", "Sold", "Bought", "Fees", "Orders"};
      // The index itself becomes the filter, so the labels must stand in the order of the
      // TransactionFilter values.
      for (std::size_t i = 0; i < labels.size(); ++i)
        page.chips.push_back({static_cast<TransactionFilter>(i), text_width(labels[i], 13, true) + 24});
      b.page.page = std::move(page);
      break;
    }
    case MarketTab::Browse:
      if (market.shown != nullptr) {
        // Three lines are assumed when the form yields no cost breakdown. The count goes into the
        // page so that the form's layout can follow the height of its cost box.
        std::uint64_t lines = 3;
        if (std::optional<CostBreakdown> cost = order_form_cost_lines(state, current_bank_view(state)); cost)
          lines = cost->lines.size();
        b.page.page = market_page::Item{lines, market.chart_mode};
      } else {
        b.page.page = market_page::Browse{kept_market_item_list(market).size()};
      }
      break;
  }
  return b;
}

// One hit test decides the route: the three text fields place the caret from the pointer's x, and
// every other hit, Outside included, goes to the form input. The press is answered as done either
// way.
ClickOutcome MarketSteps::press(const PanelPressAt& at, const MarketLayout& market) {
  const MarketHit hit = hit_market(market.frame, market.page, at.p.x, at.p.y);
  const bool text_field =
      hit.tag == MarketHitTag::Search || hit.tag == MarketHitTag::QuantityField || hit.tag == MarketHitTag::PriceField;
  if (text_field) place_market_caret(at.state, market, hit, at.p.x);
  else handle_market_form_input(at.state, hit, at.now);
  return click_outcome::Done{};
}

void MarketSteps::draw(const PanelDrawing& d, const MarketLayout& market) {
  draw_market(market.frame, market.page, d.state, d.wall_clock, d.behind_modal.x, d.behind_modal.y);
}

// Answers true anywhere over the panel, even when no hint is drawn there.
bool MarketSteps::tooltip(const PanelTooltip& t, const MarketLayout& market) {
  if (!over_panel(market.frame, t.p.x, t.p.y)) return false;
  market_tooltip(market.frame, market.page, t.state, t.wall_clock, t.p.x, t.p.y);
  return true;
}

void MarketSteps::wheel(const PanelWheel& w, const MarketLayout& market) { scroll_market(w.state, market, w.f); }

// Takes the keyboard from whichever field the point is not on: the form keeps its focus on any of
// its own controls, the search only on its own field. Without a block nothing changes.
void MarketSteps::let_go(SessionState& state, const MarketLayout* market, shapes::Point p) {
  if (!state.market_panel.session || !market) return;
  MarketSession& session = *state.market_panel.session;
  const MarketHitTag hit = hit_market(market->frame, market->page, p.x, p.y).tag;
  // This range test relies on the declaration order of MarketHitTag; a tag added between Side and
  // Confirm counts as part of the form.
  const bool on_form = hit >= MarketHitTag::Side && hit <= MarketHitTag::Confirm;  // the order form's tags
  if (session.form && !on_form) session.form->focus = FormFocus::Neither;
  if (hit != MarketHitTag::Search) session.search_focus = false;
}

// The search field or a focused field of the order form.
bool MarketSteps::takes_keys(const SessionState& state) {
  const std::optional<MarketSession>& market = state.market_panel.session;
  if (!market) return false;
  return market->search_focus || (market->form && market->form->focus != FormFocus::Neither);
}

// Dereferences the session untested, so it may be called only while one is open, which takes_keys
// returning true guarantees.
void MarketSteps::typed_keys(const PanelKeys& k) {
  if (type_into_two_fields(*k.state.market_panel.session, k.keys) == MarketTyping::SubmitForm)
    submit_market_form(k.state);
  // Typing can change the search and so the items listed, hence the new request after any key.
  if (!k.keys.empty()) wanted_quote_items(k.state);
}

std::optional<PackClickAnswer> MarketSteps::pack_click(const PackSlotAt& at) {
  static const game::ItemDef* const COINS = game::item_by_key("coins");
  // A slot index past the end and an empty slot both become null, which the next test turns into
  // no answer.
  const game::ItemDef* item = at.slot < at.slots.size() && at.slots[at.slot] ? at.slots[at.slot]->item : nullptr;
  if (!at.state.market_panel.session || item == nullptr || item == COINS) return std::nullopt;
  // The count is raised to at least 1, so the form is never filled with a quantity of zero.
  fill_market_price(at.state, item, protocol::OrderSide::Sell,
                    std::max<std::uint64_t>(game::held_count(at.slots, *item), 1));
  return PackClickAnswer{};
}

}  // namespace dm::client
