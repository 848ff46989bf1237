/*
 * Connects the sell, trade and duel windows to the panel passes. Each lay_out returns nothing when
 * its window is not to be shown, and otherwise fixes the rectangles that press, draw and tooltip
 * are later handed, so that all of them work on the same geometry. A press or tooltip outside the
 * window is declined; anywhere inside, the window claims it, even on a spot that holds no control.
 */
#include "client/screen/trade/trade_steps.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "client/screen/trade/window_clicks.hpp"
#include "client/screen/trade/windows.hpp"
#include "client/session/motion/trade_offers.hpp"

namespace dm::client {

std::optional<SellLayout> SellWindowSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  if (!state.npc_trade_panel) return std::nullopt;
  const std::uint64_t n = sell_prices(*state.npc_trade_panel).size();
  // An empty offer still gets the height of one row, where "Nothing yet." is drawn, while
  // block.rows keeps the true count of 0. Three rows give a height of 42 * 3 + 178 = 304 and put
  // the buttons at 104 + 126 = 230.
  const float lines = static_cast<float>(std::max<std::uint64_t>(n, 1));
  const float w = 350;
  const float h = 42 * lines + 178;
  const shapes::Point p = place_panel(s, PanelKind::SellWindow, w, h, {s.world.x + 24, s.world.y + 24});
  SellLayout block;
  block.frame = frame_at(s, p, w, h, 44);
  block.sell = {p.x + 16, p.y + 104 + 42 * lines, 200, 34};
  block.clear = {p.x + 226, block.sell.y, 108, 34};
  block.rows = n;
  return block;
}

ClickOutcome SellWindowSteps::press(const PanelPressAt& at, const SellLayout& window) {
  const SellHit hit = hit_sell_window(window, at.p.x, at.p.y);
  if (hit.tag == SellHit::Tag::Outside) return click_outcome::NotConsumed{};
  click_sell_window(at.state, hit, hit.index);
  return click_outcome::Done{};
}

void SellWindowSteps::draw(const PanelDrawing& d, const SellLayout& window) {
  draw_sell_window(window, d.state, d.pointer);
}

bool SellWindowSteps::tooltip(const PanelTooltip& t, const SellLayout& window) {
  if (hit_sell_window(window, t.p.x, t.p.y).tag == SellHit::Tag::Outside) return false;
  sell_tooltip(window, t.state, t.p.x, t.p.y);
  return true;
}

std::optional<TradeLayout> TradeWindowSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  const std::optional<protocol::TradeOffer> rows = offer_rows(state);
  if (!rows) return std::nullopt;
  std::vector<OfferChange> changes;
  std::span<const game::ItemStack> previous;
  if (state.trade_window) {
    changes = offer_changes(state.trade_window->changes);
    previous = state.trade_window->previous;
  }
  const std::uint64_t a = rows->your_offer.size();
  // Their cells are counted from offer_lines, not from the plain offer, because drawing and the
  // menu number the cells by that list.
  const std::uint64_t b = offer_lines(*rows, changes, previous).size();
  // Four cells to a row, rounded up, with at least three rows. For 13 cells this is (13 + 3) / 4 =
  // 4 rows, so g is 44 * 4 + 4 * 3 = 188 and the window is 400 high; 12 cells stay at 3 rows and
  // 352.
  const std::uint64_t r = std::max<std::uint64_t>(3, (std::max(a, b) + 3) / 4);
  const float rf = static_cast<float>(r);
  const float g = 44 * rf + 4 * (rf - 1);
  const float w = 422;
  const float h = g + 212;
  const shapes::Point p = place_panel(s, PanelKind::TradeWindow, w, h, {s.world.x + 20, s.world.y + 20});
  TradeLayout block;
  block.frame = frame_at(s, p, w, h, 44);
  // The width of 188 is four cells of 44 with three gaps of 4, so it is tied to the four per row
  // above.
  block.grids.own = {p.x + 16, p.y + 66, 188, g};
  block.grids.other = {p.x + 218, p.y + 66, 188, g};
  block.grids.rows = r;
  // The footer starts at g + 102 and is 110 high, ending exactly at the window's height of g +
  // 212.
  block.footer = {p.x, p.y + g + 102, 422, 110};
  block.accept = {p.x + 16, p.y + g + 160, 228, 36};
  block.decline = {p.x + 254, p.y + g + 160, 152, 36};
  block.my_cells = a;
  block.their_cells = b;
  return block;
}

ClickOutcome TradeWindowSteps::press(const PanelPressAt& at, const TradeLayout& window) {
  const TradeHit hit = hit_trade_window(window, at.p.x, at.p.y);
  if (hit.tag == TradeHit::Tag::Outside) return click_outcome::NotConsumed{};
  click_trade_window(at.state, hit, hit.index);
  return click_outcome::Done{};
}

void TradeWindowSteps::draw(const PanelDrawing& d, const TradeLayout& window) {
  draw_trade_window(window, d.state, d.pointer);
}

bool TradeWindowSteps::tooltip(const PanelTooltip& t, const TradeLayout& window) {
  if (hit_trade_window(window, t.p.x, t.p.y).tag == TradeHit::Tag::Outside) return false;
  trade_tooltip(window, t.state, t.p.x, t.p.y);
  return true;
}

std::optional<DuelLayout> DuelWindowSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  // Once the timer is set the window gives way to the round timer of pending_duel_timer.
  if (!state.duel_window || state.duel_window->timer) return std::nullopt;
  const shapes::Point p = place_panel(s, PanelKind::DuelWindow, 656, 490, {s.world.x + 20, s.world.y + 20});
  DuelLayout b;
  b.frame = frame_at(s, p, 656, 490, 44);
  b.risk = {p.x + 16, p.y + 324, 18, 18};
  b.banner = {p.x + 16, p.y + 392, 624, 34};
  // Two buttons of 300 with 24 between them leave a margin of 16 on both sides of the 656.
  b.accept = {p.x + 16, p.y + 438, 300, 38};
  b.decline = {p.x + 340, p.y + 438, 300, 38};
  return b;
}

ClickOutcome DuelWindowSteps::press(const PanelPressAt& at, const DuelLayout& window) {
  const DuelHit hit = hit_duel_window(window, at.p.x, at.p.y);
  if (hit.tag == DuelHit::Tag::Outside) return click_outcome::NotConsumed{};
  click_duel_window(at.state, hit);
  return click_outcome::Done{};
}

void DuelWindowSteps::draw(const PanelDrawing& d, const DuelLayout& window) {
  draw_duel_window(window, d.state, d.pointer);
}

bool DuelWindowSteps::tooltip(const PanelTooltip& t, const DuelLayout& window) {
  if (hit_duel_window(window, t.p.x, t.p.y).tag == DuelHit::Tag::Outside) return false;
  duel_tooltip(window, t.state, t.p.x, t.p.y);
  return true;
}

}  // namespace dm::client
