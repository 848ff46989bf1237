#include "client/screen/frame/wheel_pass.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>
#include <vector>

#include "client/screen/frame/panel_clicks.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/map/known_bounds.hpp"
#include "client/screen/make/make_layout.hpp"
#include "client/screen/book/book_input.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/quests/quest_list.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "client/screen/frame/wheel.hpp"
#include "client/session/market/pending_forms.hpp"
#include "client/session/market/quotes.hpp"
#include "client/screen/conversations/conversation.hpp"
#include "client/screen/log/log_view.hpp"
#include "game/content/registry.hpp"
#include "shapes/frame.hpp"

namespace dm::client {

namespace {

constexpr float BANK_STEP = 54;
constexpr float BROWSE_STEP = 108;
constexpr float ORDERS_STEP = 40;
constexpr float BOOK_OWN_STEP = 30;
constexpr float BOOK_LIST_STEP = 40;
constexpr float MAKE_STEP = 72;
constexpr float SHEET_STEP = 48;
constexpr float SHEET_HEAD = 28;
constexpr float FRIENDS_STEP = 30;
constexpr float QUEST_LIST_STEP = 36;
constexpr float QUEST_SHEET_STEP = 19;
constexpr float MESSAGE_LINE = 18;

bool inside(const shapes::Rect& r, float x, float y) { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; }

bool over_context_menu(const ScreenUi& ui, float x, float y) {
  return ui.context_menu && inside({ui.context_menu->x, ui.context_menu->y, ui.context_menu->width,
                                    ui.context_menu->height},
                                   x, y);
}

std::optional<PanelKind> front_panel_at(std::span<const OpenPanel> open, float x, float y) {
  for (const OpenPanel& panel : open)
    if (inside(panel.frame.rect, x, y)) return panel.kind;
  return std::nullopt;
}

// The pointer is over the box of an open modal dialog.
bool over_modal_dialog(const ScreenLayout& layout, float x, float y) {
  for (const PanelRow& row : panel_rows())
    if (const PanelFrame* frame = row.frame(layout); row.modal && frame != nullptr && inside(frame->rect, x, y))
      return true;
  return false;
}

// A list scrolled against the wheel's sense: turning the wheel towards the
// player moves further down the list.
void scroll_down_list(const WheelFrame& f, float& remainder, float& offset, float limit, float step) {
  scroll_whole_steps(-f.wheel, remainder, offset, limit, step);
}

void zoom_map(SessionState& state, ScreenUi& ui, const ScreenLayout& layout, const WheelFrame& f) {
  const MapLayout& map = *layout.map;
  if (!inside(map.map_view, f.x, f.y) || map_search_result_at(state, map, f.x, f.y).has_value()) return;
  std::optional<MapBounds> bounds;
  if (const std::optional<shapes::Rect> known = known_map_bounds(state.map_sketches, map.view.level))
    bounds = MapBounds{known->x, known->x + known->w, known->y, known->y + known->h};
  const MapView before{map.view.centre.x, map.view.centre.y, map.view.zoom};
  const MapView after = zoom_map_view(before, map.map_view, f.x, f.y, f.wheel, bounds);
  ui.places.map_centre = shapes::Point{after.x, after.y};
  ui.places.map_scale = after.scale;
}

void scroll_log(SessionState& state, const ScreenUi& ui, const ScreenRegions& regions, const WheelFrame& f,
                bool over_panel) {
  ChatLog& log = state.log;
  if (!inside(regions.chat_panel, f.x, f.y)) {
    // Off the log it returns to its newest line, unless a menu is open.
    if (!ui.context_menu) log.scroll = 0;
    return;
  }
  const bool dialogue = state.open_dialog && state.open_dialog->mode != DIALOGUE_CLOSED;
  if (!f.turned || over_panel || dialogue) return;
  const std::uint64_t total = log_line_count({regions.chat_panel.y, regions.chat_panel.w, regions.chat_line.y}, log);
  scroll_log_lines(f.wheel, log.wheel_remainder, log.scroll, total);
}

void scroll_bank(BankPanel& bank, const BankLayout& block, const WheelFrame& f) {
  const float limit = std::max(0.0f, block.content_height - block.grid.h);
  bank.scroll = std::isnan(bank.scroll) ? limit : std::min(bank.scroll, limit);
  if (f.turned && inside(block.grid, f.x, f.y) && !f.covered) {
    scroll_down_list(f, bank.wheel_remainder, bank.scroll, limit, BANK_STEP);
  }
}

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
    market.scroll = std::isnan(market.scroll) ? limit : std::min(market.scroll, limit);
    if (market.scroll != before) wanted_quote_items(state);

    const bool browse = std::holds_alternative<market_page::Browse>(block.page.page);
    const bool orders = std::holds_alternative<market_page::Orders>(block.page.page);
    const shapes::Rect& p = block.frame.rect;
    const float top = p.y + (browse ? 156.0f : 174.0f);
    const shapes::Rect area{p.x + 16, top, 888, p.y + 500 - top};
    if (f.turned && (browse || orders) && inside(area, f.x, f.y) && !f.covered) {
      scroll_down_list(f, market.wheel_remainder, market.scroll, limit, browse ? BROWSE_STEP : ORDERS_STEP);
      wanted_quote_items(state);
    }
  }
  ask_more_market_rows(state);
}

void scroll_town_book(TownBook& book, bool write_page, const TownBookLayout& block, const WheelFrame& f) {
  if (write_page) {
    if (!inside(block.lower_list, f.x, f.y)) return;
    const BookListRows rows = book_list_rows(block.lower_list, book_own_entries(book), book.marked, book.own_scroll);
    scroll_down_list(f, book.own_wheel_remainder, book.own_scroll, rows.content_height - block.lower_list.h,
                     BOOK_OWN_STEP);
    return;
  }
  if (!inside(block.list, f.x, f.y)) return;
  const SuggestionRows rows = book_row_rects(block.list, book_suggestion_entries(book), book.list_scroll);
  scroll_down_list(f, book.list_wheel_remainder, book.list_scroll, rows.content_height - block.list.h, BOOK_LIST_STEP);
}

void scroll_make_list(MakeDialog& dialog, const MakeLayout& block, const WheelFrame& f) {
  const shapes::Rect& p = block.frame.rect;
  const float limit =
      make_list_scroll_limit(block.list_mode == MAKE_LIST_MODE, block.card_count, block.columns, p.h);
  dialog.scroll = std::isnan(dialog.scroll) ? limit : std::min(dialog.scroll, limit);
  const shapes::Rect cards{p.x + 1, p.y + 86, p.w - 2, std::max(0.0f, make_list_viewport(block))};
  if (f.turned && inside(cards, f.x, f.y) && inside(p, f.x, f.y) && !f.covered) {
    scroll_down_list(f, dialog.wheel_remainder, dialog.scroll, limit, MAKE_STEP);
  }
}

void scroll_skill_sheet(SkillSheet& sheet, const shapes::Rect& side, const SkillXp& xp, const WheelFrame& f) {
  const float rows_height = std::max(0.0f, side.h - SHEET_HEAD);
  const std::uint8_t level = sheet.skill < xp.size() ? game::skill_level_for_xp(xp[sheet.skill]) : std::uint8_t{1};
  fit_skill_sheet_scroll(sheet, rows_height, level);
  if (f.turned && inside({side.x, side.y + SHEET_HEAD, side.w, rows_height}, f.x, f.y))
    scroll_down_list(f, sheet.wheel_remainder, sheet.scroll, skill_sheet_scroll_limit(sheet, rows_height), SHEET_STEP);
}

void scroll_quests(SessionState& state, const shapes::Rect& side, const WheelFrame& f) {
  if (!f.turned || !inside(side, f.x, f.y) || !state.quest_book) return;
  const QuestBook& book = *state.quest_book;
  if (!state.open_quest_sheet) {
    QuestSearch& search = state.quest_search;
    const QuestListPlaces places = quest_list_places(side, quest_list_settings(search), book, player_skill_xp(state));
    scroll_down_list(f, search.wheel_remainder, search.scroll, places.content_height - places.list.h,
                     QUEST_LIST_STEP);
    return;
  }
  const std::uint16_t quest = *state.open_quest_sheet;
  const float limit = quest_sheet_scroll_limit(side, book, quest);
  // A sheet the wheel has not moved yet starts where it was first shown.
  std::pair<float, float> scroll{std::clamp(quest_sheet_start_scroll(side, book, quest), 0.0f, limit), 0.0f};
  if (state.quest_sheet_scroll) scroll = *state.quest_sheet_scroll;
  scroll_down_list(f, scroll.second, scroll.first, limit, QUEST_SHEET_STEP);
  state.quest_sheet_scroll = scroll;
}

void scroll_friends(SessionState& state, const shapes::Rect& side, const WheelFrame& f) {
  const float limit = friends_scroll_limit(state.friends, side.h);
  state.friends_scroll = std::isnan(state.friends_scroll) ? limit : std::min(state.friends_scroll, limit);
  const shapes::Rect view{side.x, side.y + 78, side.w, std::max(0.0f, side.h - 90)};
  if (f.turned && inside(view, f.x, f.y))
    scroll_down_list(f, state.friends_wheel_remainder, state.friends_scroll, limit, FRIENDS_STEP);
}

void scroll_conversation(Conversations& talks, const ConversationsLayout& block, const WheelFrame& f) {
  if (!talks.shown) return;
  const auto open = std::ranges::find(talks.open, *talks.shown, &Conversation::player);
  if (open == talks.open.end()) return;
  const std::size_t lines = conversation_lines(open->player, open->messages, block.frame.rect.w - 34).size();
  const std::size_t shown = static_cast<std::size_t>(std::max(0.0f, std::floor(block.messages.h / MESSAGE_LINE)));
  const float limit = static_cast<float>(lines > shown ? lines - shown : 0) * MESSAGE_LINE;
  // The offset counts up from the newest line, so the wheel's own sense.
  const float d = f.turned && inside(block.messages, f.x, f.y) ? f.wheel : 0.0f;
  scroll_whole_steps(d, talks.wheel_remainder, talks.scroll, limit, MESSAGE_LINE);
}

}  // namespace

namespace wheel_step {

void map(const PanelWheel& w) {
  if (w.f.turned && w.in_front) zoom_map(w.state, w.ui, w.layout, w.f);
}

void bank(const PanelWheel& w) {
  if (w.state.bank_panel) scroll_bank(*w.state.bank_panel, *w.layout.bank, w.f);
}

void market(const PanelWheel& w) { scroll_market(w.state, *w.layout.market, w.f); }

void town_book(const PanelWheel& w) {
  TownBookState& window = w.state.town_book;
  if (w.f.turned && window.book && !w.f.covered)
    scroll_town_book(*window.book, window.write_page != 0, *w.layout.town_book, w.f);
}

void make_dialog(const PanelWheel& w) {
  if (w.state.make_dialog) scroll_make_list(*w.state.make_dialog, *w.layout.make, w.f);
}

void conversations(const PanelWheel& w) { scroll_conversation(w.state.conversations, *w.layout.conversations, w.f); }

}  // namespace wheel_step

void handle_wheel(SessionState& state, ScreenUi& ui, const ScreenRegions& regions, const ScreenLayout& layout,
                  const PointerInput& pointer) {
  WheelFrame f;
  f.x = pointer.x;
  f.y = pointer.y;
  f.wheel = std::isfinite(pointer.wheel) ? pointer.wheel : 0.0f;
  f.turned = f.wheel != 0;
  f.covered = over_modal_dialog(layout, f.x, f.y);
  const std::vector<OpenPanel> open = open_panel_frames(layout);
  const std::optional<PanelKind> front = front_panel_at(open, f.x, f.y);
  const bool over_menu = over_context_menu(ui, f.x, f.y);

  // 1. The world's tile size.
  if (f.turned && inside(regions.world_view, f.x, f.y) && !over_menu && !front) {
    const float scale = shapes::current_view().scale;
    state.zoom = world_zoom(state.zoom, f.wheel, scale > 0 ? std::optional<float>(scale) : std::nullopt,
                            regions.world_view.w, regions.world_view.h);
  }

  // 2. The open panels: the map's zoom about the pointer, the windows'
  // lists kept within their content every frame, the open conversation's
  // messages. Each moves only its own panel's offsets and none reads the
  // log's or the side panel's, so they go together, front first.
  for (const PanelKind kind : STACKING_ORDER) {
    const PanelRow& row = panel_row(kind);
    if (row.wheel != nullptr && row.frame(layout) != nullptr)
      row.wheel({state, ui, layout, f, !over_menu && front == kind});
  }

  // 3. The log: whole lines back from the newest.
  scroll_log(state, ui, regions, f, front.has_value());

  // 4. The side panel's lists.
  const shapes::Rect& side = regions.side_panel;
  switch (regions.side_tab) {
    case 2:
      if (state.skill_sheet) scroll_skill_sheet(*state.skill_sheet, side, player_skill_xp(state), f);
      break;
    case 3: scroll_quests(state, side, f); break;
    case 4: scroll_friends(state, side, f); break;
    default: break;
  }
}

}  // namespace dm::client
