#include "client/screen/frame/layout_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "client/art/text.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/market/market_layout.hpp"
#include "client/session/market/price.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/market/list.hpp"
#include "client/session/closers.hpp"
#include "client/widgets/editor.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

float as_float(std::uint64_t n) { return static_cast<float>(n); }

using Space = PanelSpace;

// ---- the blocks ----

SellLayout sell_block(const Space& s, const NpcTradePanel& offer) {
  const std::uint64_t n = sell_prices(offer).size();
  const float lines = as_float(std::max<std::uint64_t>(n, 1));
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

AmountPickerLayout amount_block(const Space& s, const SessionState& state) {
  const shapes::Rect& v = s.world;
  AmountPickerLayout block;
  if (state.amount_prompt.kind == ORDER_PRICE_PROMPT) {
    std::uint64_t c = 1;
    if (std::optional<CostBreakdown> lines = order_cost_lines(state, current_bank_view(state)); lines)
      c = std::max<std::uint64_t>(lines->lines.size(), 1);
    const float cf = as_float(c);
    const float w = 418;
    const float h = 20 * cf + 262;
    const shapes::Point p = place_panel(s, PanelKind::AmountPicker, w, h, {v.x + v.w / 2 - 209, v.y + v.h / 2 - 161});
    block.price = PricePromptBox{{p.x + 16, p.y + 156, 386, 20 * cf + 48}, c};
    block.frame = frame_at(s, p, w, h, 42);
    block.picture = {p.x + 16, p.y + 46, 44, 44};
    block.number_field = {p.x + 72, p.y + 48, 330, 40};
    block.confirm = {p.x + 16, p.y + 166 + 20 * cf + 48, 386, 32};
  } else {
    const float w = 300;
    const float h = 206;
    const shapes::Point p = place_panel(s, PanelKind::AmountPicker, w, h, {v.x + v.w / 2 - 150, v.y + v.h / 2 - 103});
    block.frame = frame_at(s, p, w, h, 42);
    block.picture = {p.x + 16, p.y + 46, 44, 44};
    block.number_field = {p.x + 72, p.y + 48, 212, 40};
    block.confirm = {p.x + 16, p.y + 158, 268, 32};
  }
  return block;
}

MuteDialogLayout mute_block(const Space& s) {
  const shapes::Rect& v = s.world;
  const shapes::Point p = place_panel(s, PanelKind::MuteDialog, 460, 318, centred(v, 230, 159));
  MuteDialogLayout b;
  b.frame = frame_at(s, p, 460, 318, 46);
  b.duration_label = {p.x + 16, p.y + 56, 200, 18};
  constexpr std::array<float, 4> columns{16, 125, 234, 343};
  for (std::size_t i = 0; i < b.durations.size(); ++i)
    b.durations[i] = {p.x + columns[i % 4], p.y + (i < 4 ? 80.0f : 120.0f), 101, 32};
  b.weeks_field = {p.x + 351, p.y + 125, 34, 22};
  b.weeks_unit = {p.x + 391, p.y + 120, 45, 32};
  b.reason_label = {p.x + 16, p.y + 166, 200, 18};
  b.reason_note = {p.x + 324, p.y + 166, 120, 18};
  b.reason_field = {p.x + 16, p.y + 190, 428, 32};
  b.mute = {p.x + 16, p.y + 262, 300, 34};
  b.cancel = {p.x + 328, p.y + 262, 116, 34};
  return b;
}

UnmuteDialogLayout unmute_block(const Space& s) {
  const shapes::Point p = place_panel(s, PanelKind::UnmuteDialog, 420, 250, centred(s.world, 210, 125));
  UnmuteDialogLayout b;
  b.frame = frame_at(s, p, 420, 250, 46);
  b.name_line = {p.x + 16, p.y + 54, 388, 22};
  b.until_line = {p.x + 16, p.y + 78, 388, 20};
  b.reason_label = {p.x + 16, p.y + 112, 200, 18};
  b.reason_note = {p.x + 284, p.y + 112, 120, 18};
  b.reason_field = {p.x + 16, p.y + 136, 388, 32};
  b.unmute = {p.x + 16, p.y + 196, 260, 34};
  b.cancel = {p.x + 288, p.y + 196, 116, 34};
  return b;
}

std::optional<TradeLayout> trade_block(const Space& s, const SessionState& state) {
  const std::optional<protocol::TradeOffer> rows = offer_rows(state);
  if (!rows) return std::nullopt;
  std::vector<OfferChange> changes;
  std::span<const game::ItemStack> previous;
  if (state.trade_window) {
    changes = offer_changes(state.trade_window->changes);
    previous = state.trade_window->previous;
  }
  const std::uint64_t a = rows->your_offer.size();
  const std::uint64_t b = offer_lines(*rows, changes, previous).size();
  const std::uint64_t r = std::max<std::uint64_t>(3, (std::max(a, b) + 3) / 4);
  const float rf = as_float(r);
  const float g = 44 * rf + 4 * (rf - 1);
  const float w = 422;
  const float h = g + 212;
  const shapes::Point p = place_panel(s, PanelKind::TradeWindow, w, h, {s.world.x + 20, s.world.y + 20});
  TradeLayout block;
  block.frame = frame_at(s, p, w, h, 44);
  block.grids.own = {p.x + 16, p.y + 66, 188, g};
  block.grids.other = {p.x + 218, p.y + 66, 188, g};
  block.grids.rows = r;
  block.footer = {p.x, p.y + g + 102, 422, 110};
  block.accept = {p.x + 16, p.y + g + 160, 228, 36};
  block.decline = {p.x + 254, p.y + g + 160, 152, 36};
  block.my_cells = a;
  block.their_cells = b;
  return block;
}

DuelLayout duel_block(const Space& s) {
  const shapes::Point p = place_panel(s, PanelKind::DuelWindow, 656, 490, {s.world.x + 20, s.world.y + 20});
  DuelLayout b;
  b.frame = frame_at(s, p, 656, 490, 44);
  b.risk = {p.x + 16, p.y + 324, 18, 18};
  b.banner = {p.x + 16, p.y + 392, 624, 34};
  b.accept = {p.x + 16, p.y + 438, 300, 38};
  b.decline = {p.x + 340, p.y + 438, 300, 38};
  return b;
}

BankLayout bank_block(const Space& s, const SessionState& state, const BankContents& contents) {
  const shapes::Point p = place_panel(s, PanelKind::Bank, BANK_WIDTH, BANK_HEIGHT, centred(s.world, 300, 235));
  const PanelFrame frame = frame_at(s, p, BANK_WIDTH, BANK_HEIGHT, 44);
  const float scroll = contents.state != nullptr ? contents.state->scroll : 0.0f;
  return layout_bank(frame, contents, state.loot_chest.size(), scroll);
}

MarketLayout market_block(const Space& s, const SessionState& state, const MarketSession& market) {
  const shapes::Point p = place_panel(s, PanelKind::Market, 920, 512, {s.world.x + (s.world.w - 920) / 2, s.world.y + 12});
  MarketLayout b;
  b.frame = frame_at(s, p, 920, 512, 44);
  const std::uint32_t limit = state.world ? order_limit(state) : 5;
  const std::string orders_label = fmt::format("{} · {}/{}", "My orders", state.my_orders.size(), limit);
  b.page.tab_widths = {text_width("Browse", 13, true) + 26, text_width(orders_label, 13, true) + 26,
                       text_width("Transactions", 13, true) + 26};
  b.page.scroll = 0;
  switch (market.tab) {
    case 1:
      b.page.page = market_page::Orders{state.my_orders.size()};
      break;
    case 2: {
      market_page::Transactions page;
      constexpr std::array<std::string_view, 5> labels{"All", "Sold", "Bought", "Fees", "Orders"};
      for (std::size_t i = 0; i < labels.size(); ++i)
        page.chips.push_back({static_cast<std::uint8_t>(i), text_width(labels[i], 13, true) + 24});
      b.page.page = std::move(page);
      break;
    }
    default:
      if (market.shown != nullptr) {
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

TownBookLayout town_book_block(const Space& s) {
  const shapes::Point p = place_panel(s, PanelKind::TownBook, 600, 512, {s.world.x + s.world.w / 2 - 300, s.world.y + 12});
  TownBookLayout b;
  b.frame = frame_at(s, p, 600, 512, 44);
  b.suggestions_tab = {p.x + 16, p.y + 56, 116, 28};
  b.write_tab = {p.x + 137, p.y + 56, 76, 28};
  b.list = {p.x + 16, p.y + 102, 554, 398};
  b.list_scroll_bar = {p.x + 578, p.y + 102, 6, 398};
  b.editor_heading = {p.x + 16, p.y + 102, 448, 18};
  b.editor_note = {p.x + 464, p.y + 102, 120, 18};
  b.editor = {p.x + 16, p.y + 124, 568, 102};
  b.signing = {p.x + 16, p.y + 238, 196, 32};
  b.send = {p.x + 464, p.y + 238, 120, 32};
  b.cancel = {p.x + 360, p.y + 238, 96, 32};
  b.lower_heading = {p.x + 16, p.y + 278, 568, 20};
  b.lower_list = {p.x + 16, p.y + 312, 568, 188};
  b.divider_y = p.y + 306;
  return b;
}

}  // namespace

namespace layout_step {

void make_dialog(const Space& s, const SessionState& state, ScreenLayout& layout) {
  layout.make = lay_out_make_dialog(s, state);
}

void sell_window(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.npc_trade_panel) layout.sell = sell_block(s, *state.npc_trade_panel);
}

void amount_picker(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (amount_prompt_live(state)) layout.amount_picker = amount_block(s, state);
}

void mute_dialog(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.moderation.mute_dialog_open) layout.mute = mute_block(s);
}

void unmute_dialog(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.moderation.unmute_field) layout.unmute = unmute_block(s);
}

void trade_window(const Space& s, const SessionState& state, ScreenLayout& layout) {
  layout.trade = trade_block(s, state);
}

void duel_window(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.duel_window && !state.duel_window->timer) layout.duel = duel_block(s);
}

void bank(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (std::optional<BankContents> contents = bank_tab_contents(state)) layout.bank = bank_block(s, state, *contents);
}

void market(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.market_panel.session) layout.market = market_block(s, state, *state.market_panel.session);
}

void grave(const Space& s, const SessionState& state, ScreenLayout& layout) {
  layout.grave = lay_out_grave(s, state);
}

void quest_complete(const Space& s, const SessionState& state, ScreenLayout& layout) {
  layout.quest_complete = lay_out_quest_complete(s, state);
}

void conversations(const Space& s, const SessionState& state, ScreenLayout& layout) {
  layout.conversations = lay_out_conversations(s, state);
}

void town_book(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.town_book.book) layout.town_book = town_book_block(s);
}

void map(const Space& s, const SessionState& state, ScreenLayout& layout) {
  layout.map = lay_out_map(s, state);
}

void landlord_sheet(const Space& s, const SessionState& state, ScreenLayout& layout) {
  layout.landlord_sheet = lay_out_landlord_sheet(s, state);
}

}  // namespace layout_step

ScreenLayout layout_screen(const SessionState& state, const ScreenRegions& regions, const PanelPlaces& places,
                           const shapes::Rect& screen) {
  const Space s{places, regions.world_view, screen};
  ScreenLayout layout;
  for (const PanelRow& row : panel_rows()) row.lay_out(s, state, layout);
  return layout;
}

std::array<float, 2> own_draw_position(const SessionState& state) {
  if (!state.world) return {0, 0};
  const WorldMirror& mirror = *state.world;
  for (const FallenFigure& body : state.fights.fallen_figures) {
    if (body.player != mirror.own_player) continue;
    const double age = state.display_tick - static_cast<double>(body.tick);
    if (age >= 0 && age <= (body.yielded != 0 ? 4.2 : 3.5)) return {body.roamer.x, body.roamer.y};
  }
  const MotionSample drawn = pawn_drawn_position(state, mirror, mirror.own_player);
  const Tile tile = mirror.header.own_tile;
  const float tx = static_cast<float>(tile.x);
  const float ty = static_cast<float>(tile.y);
  return {max_num(tx - 3, min_num(drawn.x, tx + 3)), max_num(ty - 3, min_num(drawn.y, ty + 3))};
}

}  // namespace dm::client
