#include "client/screen/frame/layout_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "client/art/text.hpp"
#include "client/screen/frame/known_bounds.hpp"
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

// IEEE minNum and maxNum: a NaN operand is ignored.
float mn(float a, float b) { return std::fmin(a, b); }
float mx(float a, float b) { return std::fmax(a, b); }

std::uint64_t rows_of(std::uint64_t n, std::uint64_t c) { return std::max<std::uint64_t>(1, (n + c - 1) / c); }

float as_float(std::uint64_t n) { return static_cast<float>(n); }

float line_height(std::uint16_t size) {
  const LineMetrics m = text_line_metrics(size, false);
  return m.ascent - m.descent;
}

using Space = PanelSpace;

std::uint8_t skill_level(const SessionState& state, std::size_t skill) {
  if (!state.world) return 0;
  return game::skill_level_for_xp(skill_experience(state.world->header)[skill]);
}

// ---- the blocks ----

MakeLayout make_block(const Space& s, const MakeDialog& dialog) {
  const shapes::Rect& v = s.world;
  const float t = text_width(dialog.title, 16, true) + 10;
  float wt = t + text_width("What would you like to make?", 13, false);
  for (const game::ItemDef* tile : dialog.tiles)
    if (tile != nullptr) wt = mx(wt, t + text_width(tile->name, 13, false) + 36);
  const float w_min = mx(std::ceil(wt + 16 + 68), 304);

  MakeLayout block;
  float w = 0;
  float h = 0;
  shapes::Point p;
  if (dialog.tiles.empty()) {
    const std::uint64_t n = dialog.recipes.size();
    std::uint64_t c = 2;
    if (n <= 1 || v.w < 620) {
      c = 1;
    } else if (n > 2 && v.w >= 920) {
      const float half = as_float((n + 1) / 2);
      if (v.h < 92 * half + 12 * (half - 1) + 102) c = 3;
    }
    const float cf = as_float(c);
    const float r = as_float(rows_of(n, c));
    w = mx(288 * cf + 12 * (cf - 1) + 32, w_min);
    h = 92 * r + 12 * (r - 1) + 102;
    p = place_panel(s, PanelKind::MakeDialog, w, h, {v.x + (v.w - w) / 2, v.y + (v.h - h) / 2 - 20});
    block.columns = c;
    block.card_count = n;
    block.list_mode = 0;
  } else {
    const std::uint64_t c = v.w >= 620 ? 2 : 1;
    const float cf = as_float(c);
    w = mx(288 * cf + 12 * (cf - 1) + 32, w_min);
    std::uint64_t most = 0;
    for (std::uint64_t i = 0; i < dialog.tiles.size(); ++i)
      most = std::max<std::uint64_t>(most, recipes_for_product(dialog, i).size());
    const float cap = mx(v.h - 88, 162);
    const float r = as_float(rows_of(most, c));
    const float placed_h = mn(64 * r + 8 * (r - 1) + 102, cap);
    p = place_panel(s, PanelKind::MakeDialog, w, placed_h, {v.x + (v.w - w) / 2, v.y + (v.h - placed_h) / 2 - 20});
    block.columns = c;
    if (!dialog.picked) {
      const std::uint64_t g = make_tile_columns(w);
      const float q = as_float(rows_of(dialog.tiles.size(), g));
      h = 104 * q + 12 * (q - 1) + 102;
      block.tile_count = dialog.tiles.size();
      block.list_mode = 1;
    } else {
      const std::uint64_t n = recipes_for_product(dialog, dialog.picked_tile).size();
      const float rr = as_float(rows_of(n, c));
      const float content = 64 * rr + 8 * (rr - 1);
      h = mn(content + 102, cap);
      const float visible = mx(h - 86 - (content > h - 102 ? 12.0f : 16.0f), 0);
      block.scroll = mn(mx(content - visible, 0), mx(dialog.scroll, 0));
      block.card_count = n;
      block.list_mode = MAKE_LIST_MODE;
    }
    p = keep_on_screen(s, p, w, h);
  }
  block.frame = frame_at(s, p, w, h, 40);
  if (block.list_mode == MAKE_LIST_MODE) {
    block.has_button = 1;
    block.button = {p.x + 12, p.y + 9, 30, 28};
    const float tx = p.x + 46;
    block.frame.title_bar = {tx, p.y, mx(p.x + w - 42 - tx, 0), 40};
  }
  return block;
}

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
      for (std::size_t i = 0; i < labels.size(); ++i)
        page.chips.push_back({static_cast<TransactionFilter>(i), text_width(labels[i], 13, true) + 24});
      b.page.page = std::move(page);
      break;
    }
    case MarketTab::Browse:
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

GraveLayout grave_block(const Space& s, std::uint64_t n) {
  const float w = 444;
  const float h = 52 * as_float(std::max<std::uint64_t>((n + 7) / 8, 1)) + 112;
  const shapes::Point p = place_panel(s, PanelKind::Grave, w, h, centred(s.world, 222, 212));
  GraveLayout b;
  b.frame = frame_at(s, p, w, h, 38);
  b.take_all = {p.x + 384, p.y + h - 48, 44, 38};
  b.cells = n;
  return b;
}

std::optional<QuestCompleteLayout> quest_complete_block(const Space& s, const SessionState& state) {
  if (!state.quest_book || !state.quest_banner) return std::nullopt;
  const std::uint16_t quest = *state.quest_banner;
  const QuestBook& book = *state.quest_book;
  if (quest >= book.checked.size() || !book.checked[quest]) return std::nullopt;
  std::uint64_t items = 0;
  bool xp = false;
  for (const CheckedReward& reward : book.checked[quest]->rewards) {
    if (std::holds_alternative<CheckedItemReward>(reward)) ++items;
    else if (std::get<CheckedSkillReward>(reward).amount != 0) xp = true;
  }
  // The window lists the quest points first, on a row of their own.
  const bool points = book.checked[quest]->points > 0;
  const std::uint64_t r = (points ? 1 : 0) + items + (xp ? 1 : 0);
  const float a = line_height(20);
  const float b = line_height(15);
  const float rf = as_float(r);
  const float w = 400;
  const float h = a + b + 34 * rf + 144;
  const shapes::Point p = place_panel(s, PanelKind::QuestComplete, w, h, {s.world.x + s.world.w / 2 - 200, s.world.y + s.world.h / 2 - h / 2});
  QuestCompleteLayout block;
  for (std::uint64_t i = 0; i < r; ++i) {
    const float ry = p.y + 82 + a + b + 34 * as_float(i);
    block.rewards.push_back({{p.x + 22, ry, 356, 34}, {p.x + 22, ry + 2, 30, 30}, {p.x + 62, ry, 316, 34}});
  }
  block.frame = frame_at(s, p, w, h, 38);
  block.picture = {p.x + 176, p.y + 18, 48, 48};
  block.heading = {p.x + 22, p.y + 70, 356, a};
  block.quest_name = {p.x + 22, p.y + 70 + a, 356, b};
  block.close_button = {p.x + 22, p.y + 94 + a + b + 34 * rf, 356, 34};
  return block;
}

ConversationsLayout conversations_block(const Space& s, const Conversations& talks) {
  const PanelSize stored = s.places.conversations_size.value_or(PanelSize{440, 300});
  const float w = mn(mx(stored.w, 300), mx(s.screen.w, 300));
  float h = mn(mx(stored.h, 220), mx(s.screen.h, 220));
  const bool collapsed = talks.panel_folded != 0;
  if (collapsed) h = 47;
  const EditorLines lines = wrap_editor_text(talks.message.text, 14, w - 44);
  const float shown = as_float(std::min<std::size_t>(lines.size(), 3));
  const float input_h = lines.empty() ? 30.0f : 18 * shown + 12;
  const shapes::Point p = place_panel(s, PanelKind::Conversations, w, h, {s.world.x + 12, s.world.y + s.world.h - h - 10});

  ConversationsLayout b;
  const float k = as_float(talks.open.size());
  const float t = std::clamp(((w - 24) - 6 * (k - 1)) / k, 52.0f, 98.0f);
  for (std::size_t i = 0; i < talks.open.size(); ++i) {
    const shapes::Rect tab{p.x + 12 + as_float(i) * (t + 6), p.y + 54, t, 26};
    b.tabs.push_back(tab);
    b.tab_closes.push_back({tab.x + tab.w - 20, tab.y + 2, 18, tab.h - 4});
  }
  b.frame = frame_at(s, p, w, h, 46);
  b.frame.title_bar.w = mx(w - 74, 0);
  b.collapse = {p.x + w - 70, p.y + 10, 26, 26};
  b.grip_dots = {p.x + w - 92, p.y + 18.5f};
  b.name = {p.x + 16, p.y + 10, mx(w - 116, 0), 26};
  b.messages = {p.x + 12, p.y + 88, w - 24, mx(h - input_h - 108, 0)};
  b.input = {p.x + 12, p.y + h - 12 - input_h, w - 24, input_h};
  b.resize_grip = {p.x + w - 18, p.y + h - 18, 16, 16};
  b.collapsed = collapsed;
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

// The centre of the known cells of a level, in tiles; none when none is known.
std::optional<shapes::Point> known_centre(const MapSketches& sketches, game::Level level) {
  const std::optional<shapes::Rect> known = known_map_bounds(sketches, level);
  if (!known) return std::nullopt;
  return shapes::Point{known->x + known->w / 2, known->y + known->h / 2};
}

struct AtlasBonus {
  std::string_view key;
  std::uint32_t least;
  std::uint32_t bonus;
};
constexpr std::array<AtlasBonus, 3> ATLASES{{
    {"bound_atlas", 60, 5},
    {"illuminated_atlas", 75, 10},
    {"master_atlas", 90, 15},
}};

std::uint8_t map_level(const SessionState& state) {
  if (!state.world) return 1;
  std::uint32_t level = skill_level(state, 12);
  std::optional<InventoryView> made;
  if (const InventoryView* view = current_view(state, made)) {
    const game::ItemDef* shield = view->worn.worn[1];
    for (const AtlasBonus& atlas : ATLASES)
      if (shield != nullptr && shield->key == atlas.key && level >= atlas.least) level += atlas.bonus;
  }
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(std::min<std::uint32_t>(level, 255), 200));
}

MapLayout map_block(const Space& s, const SessionState& state) {
  const game::Level level = state.world ? state.world->header.own_tile.level : 0;
  const shapes::Point centre =
      s.places.map_centre.value_or(known_centre(state.map_sketches, level).value_or(shapes::Point{0, 0}));
  const float zoom = std::clamp(s.places.map_scale.value_or(5.0f), 1.0f, 14.0f);
  const std::uint8_t l = map_level(state);
  const PanelSize stored = s.places.map_size.value_or(PanelSize{820, 500});
  const float w = mn(mx(stored.w, 360), mx(s.screen.w, 360));
  const float h = mn(mx(stored.h, 260), mx(s.screen.h, 260));
  const float r = l > 29 ? 80.0f : 44.0f;
  const shapes::Point p = place_panel(s, PanelKind::Map, w, h, {s.world.x + 12, s.world.y + 10});
  MapLayout b;
  if (l > 29) b.layer_row = shapes::Rect{p.x + 8, p.y + 50, w - 16, 30};
  b.frame = frame_at(s, p, w, h, 44);
  b.header_text = {p.x + 16, p.y + 10, mx(w - 84, 0), 26};
  b.divider_y = p.y + 44;
  b.map_view = {p.x + 8, p.y + r + 6, w - 16, h - r - 14};
  b.resize_grip = {p.x + w - 18, p.y + h - 18, 16, 16};
  b.view = {b.map_view, centre, zoom, level};
  b.map_level = l;
  return b;
}

LandlordSheetLayout sheet_block(const Space& s, std::uint8_t marks) {
  const shapes::Point p = place_panel(s, PanelKind::LandlordSheet, 440, 392, centred(s.world, 220, 196));
  const float m = static_cast<float>(marks);
  LandlordSheetLayout b;
  for (std::uint8_t i = 0; i < marks; ++i) b.marks.push_back({p.x + 437 - 26 * m + 26 * static_cast<float>(i), p.y + 348});
  b.frame = frame_at(s, p, 440, 392, 44);
  b.title = measure_text_line(p.x + 16, p.y + 28, 378, 16, true);
  b.content = {p.x + 10, p.y + 52, 420, 262};
  b.first_line = measure_text_line(p.x + 16, p.y + 344, 396 - 26 * m, 15, true);
  b.second_line = measure_text_line(p.x + 16, p.y + 366, 396 - 26 * m, 14, false);
  return b;
}

}  // namespace

namespace layout_step {

void make_dialog(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.make_dialog) layout.make = make_block(s, *state.make_dialog);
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
  if (std::optional<std::vector<game::ItemStack>> piles = grave_items(state)) layout.grave = grave_block(s, piles->size());
}

void quest_complete(const Space& s, const SessionState& state, ScreenLayout& layout) {
  layout.quest_complete = quest_complete_block(s, state);
}

void conversations(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.conversations.panel_open != 0 && !state.conversations.open.empty())
    layout.conversations = conversations_block(s, state.conversations);
}

void town_book(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.town_book.book) layout.town_book = town_book_block(s);
}

void map(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.map_open) layout.map = map_block(s, state);
}

void landlord_sheet(const Space& s, const SessionState& state, ScreenLayout& layout) {
  if (state.sheet_open != 0 && state.sheet_sketches)
    layout.landlord_sheet = sheet_block(s, state.commission ? state.commission->first : 0);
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
  return {mx(tx - 3, mn(drawn.x, tx + 3)), mx(ty - 3, mn(drawn.y, ty + 3))};
}

}  // namespace dm::client
