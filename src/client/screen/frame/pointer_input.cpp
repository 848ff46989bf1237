#include "client/screen/frame/pointer_input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "client/text/amount.hpp"
#include "client/screen/trade/window_clicks.hpp"
#include "client/screen/bank/bank_clicks.hpp"
#include "client/screen/bank/worn_deposit.hpp"
#include "client/screen/frame/drop.hpp"
#include "client/screen/market/market_caret.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/moderation/mute_boxes.hpp"
#include "client/screen/frame/panel_clicks.hpp"
#include "client/screen/frame/behind_panels.hpp"
#include "client/screen/frame/side_fields.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/amount/amount_prompt.hpp"
#include "client/screen/market/market_input.hpp"
#include "client/screen/frame/act.hpp"
#include "client/screen/frame/worn_click.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/menu/asks.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/book/book_input.hpp"
#include "client/screen/frame/drag_targets.hpp"
#include "client/screen/moderation/mute_layout.hpp"
#include "client/screen/amount/picker.hpp"
#include "client/screen/frame/wheel_pass.hpp"
#include "client/screen/side/side_clicks.hpp"
#include "client/screen/frame/side_panel.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"

namespace dm::client {
namespace {

using Messages = std::vector<protocol::ClientMessage>;

constexpr float DRAG_SLACK = 4.0f;
constexpr PanelSize MAP_SMALLEST{360.0f, 260.0f};
constexpr PanelSize CONVERSATIONS_SMALLEST{300.0f, 220.0f};
constexpr float MAP_PAN_MARGIN = 24.0f;  // tiles beyond the level's known bounds
constexpr std::uint64_t AMOUNT_FIELD_LIMIT = 16;

void push_request(Messages& out, std::optional<protocol::ClientMessage> message) {
  if (message) out.push_back(std::move(*message));
}

// What a left press on a panel amounts to.
namespace click_outcome {
struct Done { std::optional<protocol::ClientMessage> request; };
struct NotConsumed {};
struct StartTitleDrag { PanelKind kind; PanelFrame frame; };
struct PressBankPile { const game::ItemDef* item; };
struct StartResize { PanelKind kind; PanelSize size; };
}  // namespace click_outcome
using ClickOutcome = std::variant<click_outcome::Done, click_outcome::NotConsumed, click_outcome::StartTitleDrag,
                                  click_outcome::PressBankPile, click_outcome::StartResize>;

bool on_title_bar(const PanelFrame& frame, shapes::Point p) {
  return point_in_rect(frame.title_bar, p.x, p.y) && !point_in_rect(frame.close, p.x, p.y);
}

// ---- the context menu ----

void pick_menu_row(SessionState& state, const ContextMenu& menu, shapes::Point p, Messages& out) {
  const shapes::Rect first = menu_row_box({menu.x, menu.y, menu.width, menu.height}, 0);
  if (p.x < first.x || p.x > first.x + first.w) return;
  const float offset = p.y - first.y;
  if (!(offset >= 0.0f)) return;
  const auto row = static_cast<std::size_t>(offset / first.h);
  if (row >= menu.rows.size()) return;
  push_request(out, act_on_option(state, menu.rows[row].option));
}

// ---- the modal dialogs ----

ClickOutcome click_mute_dialog(SessionState& state, const MuteDialogLayout& dialog, shapes::Point p) {
  const MuteDialogBoxes boxes = mute_dialog_boxes(dialog);
  using K = MuteDialogHit::Kind;
  switch (hit_mute_dialog(dialog.frame, boxes, p.x, p.y).kind) {
    case K::TitleBar: return click_outcome::StartTitleDrag{PanelKind::MuteDialog, dialog.frame};
    default: press_mute_dialog(state.moderation, dialog, p.x, p.y); break;
  }
  return click_outcome::Done{};
}

ClickOutcome click_unmute_dialog(SessionState& state, const UnmuteDialogLayout& dialog, shapes::Point p) {
  using H = UnmuteDialogHit;
  switch (hit_unmute_dialog(dialog.frame, dialog.reason_field, dialog.unmute, dialog.cancel, p.x, p.y)) {
    case H::TitleBar: return click_outcome::StartTitleDrag{PanelKind::UnmuteDialog, dialog.frame};
    default: press_unmute_dialog(state.moderation, dialog, p.x, p.y); break;
  }
  return click_outcome::Done{};
}

ClickOutcome click_amount_picker(SessionState& state, const AmountPickerLayout& picker, shapes::Point p) {
  const PickerHit hit = hit_amount_picker(picker.frame, picker.number_field, picker.confirm, p.x, p.y);
  if (hit.kind == PickerHit::Kind::TitleBar) return click_outcome::StartTitleDrag{PanelKind::AmountPicker, picker.frame};
  if (hit.kind == PickerHit::Kind::NumberField) place_amount_caret(state, picker.number_field, p.x);
  else handle_amount_picker_input(state, hit);
  return click_outcome::Done{};
}

// ---- the panels ----

ClickOutcome click_bank(SessionState& state, const BankLayout& bank, shapes::Point p) {
  using T = BankHit::Tag;
  const BankHit hit = hit_bank(bank, p.x, p.y);
  switch (hit.tag) {
    case T::Outside: return click_outcome::NotConsumed{};
    case T::TitleBar: return click_outcome::StartTitleDrag{PanelKind::Bank, bank.frame};
    case T::Search: {
      if (!state.bank_panel) return click_outcome::Done{};
      TextEntry& search = state.bank_panel->search;
      const shapes::Rect box{bank.search.x + 30, bank.search.y, bank.search.w - 40, bank.search.h};
      search.caret = caret_index_at(box, TextStyle{{}, 14, 0}, search.text, search.caret, p.x);
      state.bank_panel->search_focus = 1;
      return click_outcome::Done{};
    }
    case T::Pile: {
      const std::optional<BankContents> contents = bank_tab_contents(state);
      if (!contents || hit.index >= contents->blocks.size() || hit.position >= contents->blocks[hit.index].size())
        return click_outcome::Done{};
      return click_outcome::PressBankPile{contents->blocks[hit.index][hit.position].item};
    }
    case T::NewTab: return click_outcome::Done{};
    default: click_bank_panel(state, hit); return click_outcome::Done{};
  }
}

// A press on a panel's frame stays with that panel, taken or not.
ClickOutcome from_panel_press(const PanelPress& press) { return click_outcome::Done{press.act}; }

ClickOutcome click_panel(SessionState& state, ScreenUi& ui, const ScreenLayout& layout, const OpenPanel& panel,
                         shapes::Point p, std::uint64_t now, double time) {
  if (on_title_bar(panel.frame, p)) return click_outcome::StartTitleDrag{panel.kind, panel.frame};
  switch (panel.kind) {
    case PanelKind::SellWindow: {
      const SellHit hit = hit_sell_window(*layout.sell, p.x, p.y);
      if (hit.tag == SellHit::Tag::Outside) return click_outcome::NotConsumed{};
      click_sell_window(state, hit, hit.index);
      return click_outcome::Done{};
    }
    case PanelKind::TradeWindow: {
      const TradeHit hit = hit_trade_window(*layout.trade, p.x, p.y);
      if (hit.tag == TradeHit::Tag::Outside) return click_outcome::NotConsumed{};
      click_trade_window(state, hit, hit.index);
      return click_outcome::Done{};
    }
    case PanelKind::DuelWindow: {
      const DuelHit hit = hit_duel_window(*layout.duel, p.x, p.y);
      if (hit.tag == DuelHit::Tag::Outside) return click_outcome::NotConsumed{};
      click_duel_window(state, hit);
      return click_outcome::Done{};
    }
    case PanelKind::Bank: return click_bank(state, *layout.bank, p);
    case PanelKind::Conversations: return from_panel_press(click_conversations(state, ui, layout, p.x, p.y));
    case PanelKind::Map: return from_panel_press(click_map_panel(state, ui, layout, p.x, p.y, time));
    case PanelKind::MakeDialog: return from_panel_press(click_make_dialog(state, layout, p.x, p.y));
    case PanelKind::Grave: return from_panel_press(click_grave(state, layout, p.x, p.y));
    case PanelKind::QuestComplete: return from_panel_press(click_quest_complete(state, layout, p.x, p.y));
    case PanelKind::LandlordSheet: return from_panel_press(click_landlord_sheet(state, layout, p.x, p.y));
    case PanelKind::Market: {
      if (!layout.market) return click_outcome::Done{};
      const MarketHit hit = hit_market(layout.market->frame, layout.market->page, p.x, p.y);
      const bool text_field = hit.tag == MarketHitTag::Search || hit.tag == MarketHitTag::QuantityField ||
                              hit.tag == MarketHitTag::PriceField;
      if (text_field) place_market_caret(state, *layout.market, hit, p.x);
      else handle_market_form_input(state, hit, now);
      return click_outcome::Done{};
    }
    case PanelKind::TownBook:
      if (layout.town_book) handle_book_input(state, *layout.town_book, p.x, p.y);
      return click_outcome::Done{};
    default:
      // The other panels' own handlers take every press on them.
      return click_outcome::Done{};
  }
}

// The first open panel under the pointer, the modal dialogs aside.
const OpenPanel* top_panel(const std::vector<OpenPanel>& open, shapes::Point p) {
  for (const OpenPanel& panel : open) {
    if (panel.kind == PanelKind::AmountPicker || panel.kind == PanelKind::MuteDialog ||
        panel.kind == PanelKind::UnmuteDialog)
      continue;
    if (point_in_rect(panel.frame.area, p.x, p.y) && point_in_rect(panel.frame.rect, p.x, p.y)) return &panel;
  }
  return nullptr;
}

// ---- the left press ----

// Fields the press does not land on let the keyboard go.
void unfocus_missed_fields(SessionState& state, const ScreenLayout& layout, shapes::Point p) {
  if (state.bank_panel) {
    const bool on_search = layout.bank && hit_bank(*layout.bank, p.x, p.y).tag == BankHit::Tag::Search;
    if (!on_search) state.bank_panel->search_focus = 0;
  }
  if (state.market_panel.session && layout.market) {
    MarketSession& market = *state.market_panel.session;
    const auto hit = static_cast<std::uint8_t>(hit_market(layout.market->frame, layout.market->page, p.x, p.y).tag);
    if (market.form && (hit < 9 || hit > 16)) market.form->focus = 2;
    if (hit != 3) market.search_focus = 0;
  }
  if (layout.conversations && !point_in_rect(layout.conversations->frame.rect, p.x, p.y))
    state.conversations.message_focus = 0;
  const bool on_map_search =
      layout.map && hit_map(layout.map->frame, map_panel_boxes(*layout.map), p.x, p.y) == MapHit::Search;
  if (!on_map_search) state.map_sketches.search_focus = 0;
}

void apply_outcome(SessionState& state, ScreenUi& ui, const ClickOutcome& outcome, const ScreenRegions& regions,
                   std::optional<game::Tile> tile, shapes::Point p, Messages& out) {
  std::visit(
      [&](const auto& o) {
        using O = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<O, click_outcome::Done>) {
          push_request(out, o.request);
        } else if constexpr (std::is_same_v<O, click_outcome::NotConsumed>) {
          click_behind_panels(state, ui, regions, tile, p, out);
        } else if constexpr (std::is_same_v<O, click_outcome::StartTitleDrag>) {
          ui.title_drag = TitleDrag{{p.x - o.frame.rect.x, p.y - o.frame.rect.y}, {o.frame.rect.w, o.frame.rect.h}, o.kind};
        } else if constexpr (std::is_same_v<O, click_outcome::PressBankPile>) {
          ui.bank_press = ItemPress{o.item, 0, p, PressState::Pressed};
        } else {
          ui.resize = PanelResize{p, o.size, o.kind};
        }
      },
      outcome);
}

void left_press(SessionState& state, ScreenUi& ui, const ScreenRegions& regions, const ScreenLayout& layout,
                std::optional<game::Tile> tile, shapes::Point p, std::uint64_t now, double time, Messages& out) {
  unfocus_missed_fields(state, layout, p);
  focus_side_fields(state, regions, p);
  if (ui.context_menu) {
    const ContextMenu menu = std::move(*ui.context_menu);
    ui.context_menu.reset();
    pick_menu_row(state, menu, p, out);
    return;
  }
  ClickOutcome outcome = click_outcome::NotConsumed{};
  if (layout.mute) {
    outcome = click_mute_dialog(state, *layout.mute, p);
  } else if (layout.unmute) {
    outcome = click_unmute_dialog(state, *layout.unmute, p);
  } else if (layout.amount_picker) {
    outcome = click_amount_picker(state, *layout.amount_picker, p);
  } else if (const std::vector<OpenPanel> open = open_panel_frames(layout); const OpenPanel* panel = top_panel(open, p)) {
    outcome = click_panel(state, ui, layout, *panel, p, now, time);
  }
  apply_outcome(state, ui, outcome, regions, tile, p, out);
}

// ---- the gestures ----

shapes::Point dragged_position(const TitleDrag& drag, const shapes::Rect& screen, shapes::Point p) {
  const float hi_x = screen.x + screen.w - drag.size.w;
  const float hi_y = screen.y + screen.h - drag.size.h;
  return {std::max(screen.x, std::min(hi_x, p.x - drag.grab.x)), std::max(screen.y, std::min(hi_y, p.y - drag.grab.y))};
}

PanelSize resized(const PanelResize& resize, const shapes::Rect& screen, shapes::Point p) {
  const PanelSize least = resize.kind == PanelKind::Map ? MAP_SMALLEST : CONVERSATIONS_SMALLEST;
  const float most_w = std::max(screen.w, least.w);
  const float most_h = std::max(screen.h, least.h);
  return {std::clamp(resize.size.w + (p.x - resize.press.x), least.w, most_w),
          std::clamp(resize.size.h + (p.y - resize.press.y), least.h, most_h)};
}

void carry_gestures(ScreenUi& ui, const shapes::Rect& screen, const PointerInput& pointer) {
  const shapes::Point p{pointer.x, pointer.y};
  if (ui.title_drag.kind) {
    ui.places.positions[static_cast<std::size_t>(*ui.title_drag.kind)] = dragged_position(ui.title_drag, screen, p);
    if (!pointer.left_held) ui.title_drag.kind.reset();
  }
  if (ui.resize.kind) {
    const PanelSize size = resized(ui.resize, screen, p);
    if (*ui.resize.kind == PanelKind::Map) ui.places.map_size = size;
    if (*ui.resize.kind == PanelKind::Conversations) ui.places.conversations_size = size;
    if (!pointer.left_held) ui.resize.kind.reset();
  }
  if (ui.map_pan.state != MapPanState::None) {
    MapPan& pan = ui.map_pan;
    shapes::Point centre{pan.centre.x - (p.x - pan.press.x) / pan.scale, pan.centre.y - (p.y - pan.press.y) / pan.scale};
    if (pan.state == MapPanState::Bounded) {
      centre.x = std::clamp(centre.x, pan.bounds.x - MAP_PAN_MARGIN, pan.bounds.x + pan.bounds.w + MAP_PAN_MARGIN);
      centre.y = std::clamp(centre.y, pan.bounds.y - MAP_PAN_MARGIN, pan.bounds.y + pan.bounds.h + MAP_PAN_MARGIN);
    }
    ui.places.map_centre = centre;
    ui.places.map_scale = pan.scale;
    if (!pointer.left_held) pan.state = MapPanState::None;
  }
  if (pointer.left_held) {
    for (ItemPress* press : {&ui.bank_press, &ui.worn_press, &ui.pack_press}) {
      if (press->state != PressState::Pressed) continue;
      const float dx = p.x - press->press.x;
      const float dy = p.y - press->press.y;
      if (std::sqrt(dx * dx + dy * dy) > DRAG_SLACK) press->state = PressState::Dragging;
    }
  }
}


// The quest row under the pointer is asked for once, while the list shows
// and nothing covers it.
void ask_for_quest_under_pointer(SessionState& state, const ScreenRegions& regions, const ScreenLayout& layout,
                                 shapes::Point p) {
  if (regions.side_tab != 3 || state.open_quest_sheet || state.quest_search.sort_menu_open != 0) return;
  const std::vector<OpenPanel> open = open_panel_frames(layout);
  if (std::any_of(open.begin(), open.end(), [&](const OpenPanel& o) { return over_panel(o.frame, p.x, p.y); })) return;
  if (const std::optional<QuestRowHit> row = quest_row_at(state, regions, p); row && !row->header)
    ask_quest_once(state, row->quest);
}

// ---- the drop ----

DropTarget drop_target(const SessionState& state, const ScreenRegions& regions, const ScreenLayout& layout,
                       shapes::Point p) {
  const std::vector<OpenPanel> open = open_panel_frames(layout);
  return drop_target_at(state, side_bar_layout(regions), open, layout.bank ? &*layout.bank : nullptr, p.x, p.y);
}

std::optional<BankShown> bank_shown(const SessionState& state, const BankContents* contents, const ScreenLayout& layout,
                                    shapes::Point p) {
  if (contents == nullptr || !state.bank_panel) return std::nullopt;
  BankShown shown;
  shown.tabs = &contents->tabs;
  shown.shown_tab = state.bank_panel->tab;
  shown.searching = !state.bank_panel->search.text.empty();
  shown.tab_count = contents->tabs.size();
  if (layout.bank) {
    const BankHit hit = hit_bank_grid(*layout.bank, p);
    if (hit.tag == BankHit::Tag::Pile && hit.index < contents->blocks.size() &&
        hit.position < contents->blocks[hit.index].size())
      shown.pile_under = contents->blocks[hit.index][hit.position].item;
  }
  return shown;
}

namespace ia = protocol::item_action;
namespace bm = game::bank_move;

void carry_out_drop(SessionState& state, const DropAction& action, std::uint64_t pack_slot,
                    const game::Equipment& worn, Messages& out) {
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, drop_action::SlotClick>) {
          push_request(out, act_on_slot_click(state, a.slot));
        } else if constexpr (std::is_same_v<A, drop_action::Option>) {
          push_request(out, act_on_option(state, a.option));
        } else if constexpr (std::is_same_v<A, drop_action::MovePackPile>) {
          use_pack_item(state, ia::MoveSlot{a.from, a.to});
        } else if constexpr (std::is_same_v<A, drop_action::DepositPile>) {
          move_bank_pile(state, ia::BankMove{bm::Deposit{pack_slot, a.item, a.count, a.tab}});
        } else if constexpr (std::is_same_v<A, drop_action::WithdrawInto>) {
          move_bank_pile(state, ia::BankMove{bm::Withdraw{a.item, a.count, a.slot}});
        } else if constexpr (std::is_same_v<A, drop_action::PromptWithdrawInto>) {
          fill_amount_from_bank(state, a.item, 1, a.slot);
        } else if constexpr (std::is_same_v<A, drop_action::WearFromBank>) {
          move_bank_pile(state, ia::BankMove{bm::WearFromBank{a.item, a.tab}});
        } else if constexpr (std::is_same_v<A, drop_action::MoveInBank>) {
          move_bank_pile(state, ia::BankMove{bm::MoveInBank{a.item, a.tab, a.position}});
        } else if constexpr (std::is_same_v<A, drop_action::WornClick>) {
          push_request(out, click_pack_slot(state, a.slot));
        } else if constexpr (std::is_same_v<A, drop_action::TakeOff>) {
          if (a.slot < worn.worn.size() && worn.worn[a.slot] != nullptr)
            use_pack_item(state, ia::RemoveWorn{a.slot, worn.worn[a.slot], a.into});
        } else {
          deposit_from_slot(state, a.slot, a.tab);
        }
      },
      action);
}

void drop_pressed_items(SessionState& state, ScreenUi& ui, const ScreenRegions& regions, const ScreenLayout& layout,
                        shapes::Point p, Messages& out) {
  const DropTarget target = drop_target(state, regions, layout, p);
  const std::optional<InventoryView> view = current_view_copy(state);
  const game::Inventory pack = view ? view->slots : game::Inventory{};
  const game::Equipment worn = view ? view->worn : game::Equipment{};
  const std::optional<BankContents> contents = bank_tab_contents(state);
  const std::optional<BankShown> shown = bank_shown(state, contents ? &*contents : nullptr, layout, p);
  const std::uint64_t pack_slot = ui.pack_press.slot;
  for (const DropAction& action : release_drag(ui, state, target, pack, worn, shown))
    carry_out_drop(state, action, pack_slot, worn, out);
}

}  // namespace

std::vector<protocol::ClientMessage> handle_panel_input(SessionState& state, ScreenUi& ui, const ScreenRegions& regions,
                                                        const shapes::Rect& screen, const ScreenLayout& layout,
                                                        std::optional<game::Tile> tile, std::uint64_t wall_clock,
                                                        const PointerInput& pointer) {
  Messages out;
  const shapes::Point p{pointer.x, pointer.y};
  std::optional<ScreenLayout> relaid;
  auto current = [&]() -> const ScreenLayout& { return relaid ? *relaid : layout; };
  auto lay_out_again = [&] { relaid = layout_screen(state, regions, ui.places, screen); };

  // 1. The wheel scrolls what it is over; every frame the open lists'
  // offsets are held within their limits.
  handle_wheel(state, ui, regions, layout, pointer);
  if (pointer.wheel != 0.0f) lay_out_again();

  // 2. The right press cancels the item presses; outside any gesture it is
  // the context menu's.
  if (pointer.right_pressed) {
    const bool gesture = ui.bank_press.state != PressState::None || ui.worn_press.state != PressState::None ||
                         ui.pack_press.state != PressState::None || ui.title_drag.kind || ui.resize.kind ||
                         ui.map_pan.state != MapPanState::None;
    ui.bank_press.state = PressState::None;
    ui.worn_press.state = PressState::None;
    ui.pack_press.state = PressState::None;
    if (!gesture) ui.context_menu = open_context_menu(state, regions, current(), screen, tile, p.x, p.y);
    lay_out_again();
  }

  // 3. The left press.
  if (pointer.left_pressed) {
    left_press(state, ui, regions, current(), tile, p, wall_clock, pointer.time, out);
    lay_out_again();
  }

  // 4. The gestures carried over from earlier frames, then the side tab
  // under a dragged item.
  carry_gestures(ui, screen, pointer);
  ask_for_quest_under_pointer(state, regions, current(), p);
  switch_tab_under_drag(state, ui, drop_target(state, regions, current(), p), pointer.time);

  // 5. The release drops what was pressed.
  if (pointer.left_released) drop_pressed_items(state, ui, regions, current(), p, out);
  return out;
}

}  // namespace dm::client
