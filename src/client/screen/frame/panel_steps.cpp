/*
 * Connects the panels' own hit tests, click handlers, drawing and tooltips to the frame's passes.
 * A press step finds what the point hit and answers with a ClickOutcome: not consumed, a gesture
 * for the frame to start, or done, with a request where the handler made one. Let-go steps clear a
 * text field's focus when the point is off it, draw steps hand a panel its block and a pointer,
 * and tooltip steps report whether the pointer is on the panel. Outside the let-go steps a panel's
 * block is mostly dereferenced unchecked, so these steps may run only while the panel is laid out.
 */
#include "client/screen/frame/panel_steps.hpp"

#include "client/screen/amount/amount_prompt.hpp"
#include "client/screen/amount/picker.hpp"
#include "client/screen/bank/bank_clicks.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/book/book_input.hpp"
#include "client/screen/book/draw_book.hpp"
#include "client/screen/conversations/draw_conversations.hpp"
#include "client/screen/grave/draw_grave.hpp"
#include "client/screen/quests/draw_quest_complete.hpp"
#include "client/screen/frame/panel_clicks.hpp"
#include "client/screen/frame/pointer_layer.hpp"
#include "client/widgets/stacking.hpp"
#include "client/screen/grave/grave.hpp"
#include "client/screen/make/cards.hpp"
#include "client/screen/make/draw_make.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/landlord/commission_sheet.hpp"
#include "client/screen/map/draw_map.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/market/market.hpp"
#include "client/screen/market/market_caret.hpp"
#include "client/screen/market/market_input.hpp"
#include "client/screen/moderation/draw_mute.hpp"
#include "client/screen/moderation/mute_boxes.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/screen/moderation/mute_layout.hpp"
#include "client/screen/trade/window_clicks.hpp"
#include "client/screen/trade/windows.hpp"
#include "client/screen/trade/windows_layout.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"

namespace dm::client {
namespace {

// A press on a panel's frame stays with that panel, taken or not.
ClickOutcome from_panel_press(const PanelPress& press) { return click_outcome::Done{press.act}; }

}  // namespace

namespace press_step {

// The title bar starts a drag; any other hit, even one off the frame, goes to press_mute_dialog
// and still ends as done. The dialog is modal, so its presses must not pass to a panel behind it.
ClickOutcome mute_dialog(const PanelPressAt& at) {
  const MuteDialogLayout& dialog = *at.layout.mute;
  const MuteDialogBoxes boxes = mute_dialog_boxes(dialog);
  using K = MuteDialogHit::Kind;
  switch (hit_mute_dialog(dialog.frame, boxes, at.p.x, at.p.y).kind) {
    case K::TitleBar: return click_outcome::StartTitleDrag{PanelKind::MuteDialog, dialog.frame};
    default: press_mute_dialog(at.state.moderation, dialog, at.p.x, at.p.y); break;
  }
  return click_outcome::Done{};
}

// Follows mute_dialog, except that the field and button rects come straight from the layout and no
// boxes are derived first.
ClickOutcome unmute_dialog(const PanelPressAt& at) {
  const UnmuteDialogLayout& dialog = *at.layout.unmute;
  using H = UnmuteDialogHit;
  switch (hit_unmute_dialog(dialog.frame, dialog.reason_field, dialog.unmute, dialog.cancel, at.p.x, at.p.y)) {
    case H::TitleBar: return click_outcome::StartTitleDrag{PanelKind::UnmuteDialog, dialog.frame};
    default: press_unmute_dialog(at.state.moderation, dialog, at.p.x, at.p.y); break;
  }
  return click_outcome::Done{};
}

// A press on the number field only places the caret; any hit other than that and the title bar
// goes to handle_amount_picker_input. There is no not-consumed answer, in keeping with the
// picker's modal row in the panel table.
ClickOutcome amount_picker(const PanelPressAt& at) {
  const AmountPickerLayout& picker = *at.layout.amount_picker;
  const PickerHit hit = hit_amount_picker(picker.frame, picker.number_field, picker.confirm, at.p.x, at.p.y);
  if (hit.kind == PickerHit::Kind::TitleBar) return click_outcome::StartTitleDrag{PanelKind::AmountPicker, picker.frame};
  if (hit.kind == PickerHit::Kind::NumberField) place_amount_caret(at.state, picker.number_field, at.p.x);
  else handle_amount_picker_input(at.state, hit);
  return click_outcome::Done{};
}

ClickOutcome sell_window(const PanelPressAt& at) {
  const SellHit hit = hit_sell_window(*at.layout.sell, at.p.x, at.p.y);
  // Outside is answered before the click handler runs, so a press off the window changes nothing
  // here and is left for others to take. Any hit on the window counts as done, whether or not the
  // handler acts on it. The trade and duel windows keep the same order.
  if (hit.tag == SellHit::Tag::Outside) return click_outcome::NotConsumed{};
  click_sell_window(at.state, hit, hit.index);
  return click_outcome::Done{};
}

ClickOutcome trade_window(const PanelPressAt& at) {
  const TradeHit hit = hit_trade_window(*at.layout.trade, at.p.x, at.p.y);
  if (hit.tag == TradeHit::Tag::Outside) return click_outcome::NotConsumed{};
  click_trade_window(at.state, hit, hit.index);
  return click_outcome::Done{};
}

ClickOutcome duel_window(const PanelPressAt& at) {
  const DuelHit hit = hit_duel_window(*at.layout.duel, at.p.x, at.p.y);
  if (hit.tag == DuelHit::Tag::Outside) return click_outcome::NotConsumed{};
  click_duel_window(at.state, hit);
  return click_outcome::Done{};
}

ClickOutcome bank(const PanelPressAt& at) {
  SessionState& state = at.state;
  const BankLayout& bank = *at.layout.bank;
  using T = BankHit::Tag;
  const BankHit hit = hit_bank(bank, at.p.x, at.p.y);
  switch (hit.tag) {
    case T::Outside: return click_outcome::NotConsumed{};
    case T::TitleBar: return click_outcome::StartTitleDrag{PanelKind::Bank, bank.frame};
    case T::Search: {
      // With no bank_panel in the session there is no search text to put a caret in, but the press
      // is still taken.
      if (!state.bank_panel) return click_outcome::Done{};
      TextEntry& search = state.bank_panel->search;
      // The text area starts 30 inside the search field's left edge and ends 10 short of its right
      // edge: a field at x 100 with width 240 gives 130 to 330. This box and the text style below
      // must agree with how the search text is drawn, or the caret lands on a different character
      // from the one pressed.
      const shapes::Rect box{bank.search.x + 30, bank.search.y, bank.search.w - 40, bank.search.h};
      search.caret = caret_index_at(box, TextStyle{{}, 14, 0}, search.text, search.caret, at.p.x);
      // let_go_step::bank spares a point that hits Search by the same hit test, so for one point
      // and layout this focus survives whichever of the two steps runs first.
      state.bank_panel->search_focus = 1;
      return click_outcome::Done{};
    }
    case T::Pile: {
      const std::optional<BankContents> contents = bank_tab_contents(state);
      // The index picks a block and the position a pile within it. Both come from the layout's hit
      // while the contents are read from the state, so both are checked before use: with blocks of
      // 3 and 2 piles, index 1 with position 2 is past the end, and the press ends as done with no
      // pile.
      if (!contents || hit.index >= contents->blocks.size() || hit.position >= contents->blocks[hit.index].size())
        return click_outcome::Done{};
      return click_outcome::PressBankPile{contents->blocks[hit.index][hit.position].item};
    }
    // Taken here so that it does not fall through to click_bank_panel; the press alone changes
    // nothing in this step.
    case T::NewTab: return click_outcome::Done{};
    default: click_bank_panel(state, hit); return click_outcome::Done{};
  }
}

ClickOutcome market(const PanelPressAt& at) {
  const MarketLayout& market = *at.layout.market;
  const MarketHit hit = hit_market(market.frame, market.page, at.p.x, at.p.y);
  const bool text_field =
      hit.tag == MarketHitTag::Search || hit.tag == MarketHitTag::QuantityField || hit.tag == MarketHitTag::PriceField;
  // A text field needs the pointer's x to place its caret; any other hit goes to the form handler,
  // which gets the current time as well.
  if (text_field) place_market_caret(at.state, market, hit, at.p.x);
  else handle_market_form_input(at.state, hit, at.now);
  return click_outcome::Done{};
}

ClickOutcome town_book(const PanelPressAt& at) {
  handle_book_input(at.state, *at.layout.town_book, at.p.x, at.p.y);
  return click_outcome::Done{};
}

ClickOutcome conversations(const PanelPressAt& at) {
  // from_panel_press passes on only the handler's act and does not look at its consumed flag, so a
  // press the handler declined still ends as done.
  return from_panel_press(click_conversations(at.state, at.ui, *at.layout.conversations, at.p.x, at.p.y));
}

ClickOutcome map(const PanelPressAt& at) {
  // The handler's time comes from at.time, while the market step passes at.now; they are separate
  // fields, so do not take one for the other.
  return from_panel_press(click_map_panel(at.state, at.ui, *at.layout.map, at.p.x, at.p.y, at.time));
}

ClickOutcome make_dialog(const PanelPressAt& at) {
  return from_panel_press(click_make_dialog(at.state, *at.layout.make, at.p.x, at.p.y));
}

ClickOutcome grave(const PanelPressAt& at) { return from_panel_press(click_grave(at.state, *at.layout.grave, at.p.x, at.p.y)); }

ClickOutcome quest_complete(const PanelPressAt& at) {
  return from_panel_press(click_quest_complete(at.state, *at.layout.quest_complete, at.p.x, at.p.y));
}

ClickOutcome landlord_sheet(const PanelPressAt& at) {
  return from_panel_press(click_landlord_sheet(at.state, *at.layout.landlord_sheet, at.p.x, at.p.y));
}

}  // namespace press_step

namespace let_go_step {

void bank(SessionState& state, const ScreenLayout& layout, shapes::Point p) {
  if (!state.bank_panel) return;
  // When the bank is not in the layout this is false, so a focus left over from an open bank is
  // cleared too.
  const bool on_search = layout.bank && hit_bank(*layout.bank, p.x, p.y).tag == BankHit::Tag::Search;
  if (!on_search) state.bank_panel->search_focus = 0;
}

void market(SessionState& state, const ScreenLayout& layout, shapes::Point p) {
  // Unlike the bank and map steps, this one leaves the focus as it is when the panel is not laid
  // out.
  if (!state.market_panel.session || !layout.market) return;
  MarketSession& market = *state.market_panel.session;
  const MarketHitTag hit = hit_market(layout.market->frame, layout.market->page, p.x, p.y).tag;
  // This is a range test on the enum's order. A form tag added outside Side to Confirm would drop
  // the form's focus when pressed, and an unrelated tag added between them would keep it.
  const bool on_form = hit >= MarketHitTag::Side && hit <= MarketHitTag::Confirm;  // the order form's tags
  if (market.form && !on_form) market.form->focus = FormFocus::Neither;
  if (hit != MarketHitTag::Search) market.search_focus = 0;
}

void conversations(SessionState& state, const ScreenLayout& layout, shapes::Point p) {
  // The whole frame counts, not just the editor: a press on the messages or a tab keeps the
  // message focus. With no conversations block in the layout, nothing changes.
  if (layout.conversations && !point_in_rect(layout.conversations->frame.rect, p.x, p.y))
    state.conversations.message_focus = 0;
}

void map(SessionState& state, const ScreenLayout& layout, shapes::Point p) {
  const bool on_map_search =
      layout.map && hit_map(layout.map->frame, map_panel_boxes(*layout.map), p.x, p.y) == MapHit::Search;
  // A map that is not laid out also gives false above, so closing it cannot leave its search
  // focused past the next run of this step.
  if (!on_map_search) state.map_sketches.search_focus = 0;
}

}  // namespace let_go_step

namespace draw_step {

void make_dialog(const PanelDrawing& d) { draw_make_dialog(*d.layout.make, d.state, d.pointer); }

void sell_window(const PanelDrawing& d) { draw_sell_window(*d.layout.sell, d.state, d.pointer); }

void amount_picker(const PanelDrawing& d) {
  const AmountPickerLayout& picker = *d.layout.amount_picker;
  // The cost box exists only when the picker has a price; without one the drawing gets an empty
  // optional.
  const PickerPlaces places{picker.frame, picker.picture, picker.number_field, picker.confirm,
                            picker.price ? std::optional(picker.price->cost_box) : std::nullopt};
  draw_amount_picker(places, d.state, d.seen.x, d.seen.y);
}

void mute_dialog(const PanelDrawing& d) {
  // Hands over layout.mute itself rather than its contents, as the unmute dialog and the town book
  // do with theirs.
  draw_mute_dialog(d.state, d.layout.mute, d.seen.x, d.seen.y);
}

void unmute_dialog(const PanelDrawing& d) {
  draw_unmute_dialog(d.state, d.layout.unmute, d.seen.x, d.seen.y);
}

void trade_window(const PanelDrawing& d) { draw_trade_window(*d.layout.trade, d.state, d.pointer); }

void duel_window(const PanelDrawing& d) { draw_duel_window(*d.layout.duel, d.state, d.pointer); }

void bank(const PanelDrawing& d) {
  // An open modal dialog over the bank keeps its piles from lighting up.
  const shapes::Point seen = modal_dialog_has_pointer(d.layout, d.pointer.x, d.pointer.y) ? FAR_POINTER : d.pointer;
  // Uses the pointer masked above, not d.seen. Only a modal dialog masks it here; another panel in
  // front of the bank does not.
  draw_bank(*d.layout.bank, d.state, d.bank_drag, seen.x, seen.y);
}

void market(const PanelDrawing& d) {
  // market_pointer decides from the layout which pointer the market sees, so drawing must use its
  // result and not d.pointer.
  const shapes::Point seen = market_pointer(d.layout, d.pointer);
  draw_market(d.layout.market->frame, d.layout.market->page, d.state, d.wall_clock, seen.x, seen.y);
}

void grave(const PanelDrawing& d) { draw_grave_window(d.state, *d.layout.grave, d.seen); }

void quest_complete(const PanelDrawing& d) {
  draw_quest_complete_window(d.state, *d.layout.quest_complete, d.seen);
}

void conversations(const PanelDrawing& d) {
  draw_conversations_panel(d.state, *d.layout.conversations, d.seen);
}

void town_book(const PanelDrawing& d) {
  draw_town_book(d.state, d.layout.town_book, d.seen.x, d.seen.y);
}

void map(const PanelDrawing& d) { draw_map_panel(d.state, *d.layout.map, d.seen); }

void landlord_sheet(const PanelDrawing& d) {
  draw_landlord_sheet(d.state, *d.layout.landlord_sheet, d.seen);
}

}  // namespace draw_step

namespace tooltip_step {

// Shows no tip, but reporting the pointer as on the dialog ends the tooltip pass, so panels later
// in TOOLTIP_KINDS are not asked and show none through it.
bool modal_dialog(const PanelTooltip& t) { return over_panel(t.frame, t.p.x, t.p.y); }

bool trade_window(const PanelTooltip& t) {
  // The hit test alone decides the answer: on the window the step returns true even where there is
  // nothing to explain, which stops the panels after it. The duel, sell, bank and grave steps work
  // the same way.
  if (hit_trade_window(*t.layout.trade, t.p.x, t.p.y).tag == TradeHit::Tag::Outside) return false;
  trade_tooltip(*t.layout.trade, t.state, t.p.x, t.p.y);
  return true;
}

bool duel_window(const PanelTooltip& t) {
  if (hit_duel_window(*t.layout.duel, t.p.x, t.p.y).tag == DuelHit::Tag::Outside) return false;
  duel_tooltip(*t.layout.duel, t.state, t.p.x, t.p.y);
  return true;
}

bool make_dialog(const PanelTooltip& t) {
  if (!over_panel(t.frame, t.p.x, t.p.y)) return false;
  const SessionState& state = t.state;
  // Declared outside the if so that it outlives the pointer current_view returns, which may refer
  // to it. With no view the tip is skipped and the world is not read, yet the step still claims
  // the pointer.
  std::optional<InventoryView> made;
  if (const InventoryView* view = current_view(state, made))
    make_tooltip(*t.layout.make, state.make_dialog ? &*state.make_dialog : nullptr, state.make_quantity_choice,
                 skill_experience(state.world->header), *view, t.p.x, t.p.y);
  return true;
}

bool sell_window(const PanelTooltip& t) {
  if (hit_sell_window(*t.layout.sell, t.p.x, t.p.y).tag == SellHit::Tag::Outside) return false;
  sell_tooltip(*t.layout.sell, t.state, t.p.x, t.p.y);
  return true;
}

bool bank(const PanelTooltip& t) {
  if (hit_bank(*t.layout.bank, t.p.x, t.p.y).tag == BankHit::Tag::Outside) return false;
  bank_tooltip(*t.layout.bank, t.state, nullptr, t.p.x, t.p.y);
  return true;
}

bool grave(const PanelTooltip& t) {
  if (hit_grave(*t.layout.grave, t.p.x, t.p.y).tag == GraveHit::Tag::Outside) return false;
  grave_tooltip(*t.layout.grave, t.state, t.p.x, t.p.y);
  return true;
}

bool market(const PanelTooltip& t) {
  if (!over_panel(t.frame, t.p.x, t.p.y)) return false;
  // Takes the same wall clock as draw_step::market, so times in the tip and on the panel are
  // reckoned from one source.
  market_tooltip(t.layout.market->frame, t.layout.market->page, t.state, t.wall_clock, t.p.x, t.p.y);
  return true;
}

bool map(const PanelTooltip& t) {
  // A panel in front of the map hides its legend.
  const MapLayout& map = *t.layout.map;
  // The call both shows the tip and tells where the pointer is. It answers false when that is
  // Outside, even if the pointer is over the map's frame, so this step does not claim the whole
  // panel as the market's does.
  return map_legend_tooltip(map.frame, map_panel_boxes(map), t.state.map_layers, t.seen.x, t.seen.y) != MapHit::Outside;
}

}  // namespace tooltip_step

}  // namespace dm::client
