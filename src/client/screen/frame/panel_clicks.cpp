/*
 * Applies a press on a panel to the session. Each click function asks a hit test which part holds
 * the point, changes state or starts a drag in ScreenUi, and returns a PanelPress: whether the
 * press was taken, and a message to send if there is one. Lists are looked up again at the press
 * and indexes checked, since a layout can be older than the state. The press_step functions at the
 * end give these clicks one common signature and need the matching layout to be present.
 */
#include "client/screen/frame/panel_clicks.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "client/art/text.hpp"
#include "client/screen/map/corner_switch.hpp"
#include "client/screen/map/known_bounds.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/make/make_layout.hpp"
#include "client/screen/frame/act.hpp"
#include "client/screen/frame/session_orders.hpp"
#include "client/screen/menu/menu_option.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/grave/grave.hpp"
#include "client/screen/make/make_check.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/screen/map/map_search.hpp"
#include "client/session/conversations.hpp"
#include "client/screen/conversations/conversations.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"
#include "client/widgets/editor.hpp"

namespace dm::client {

namespace {

// TAKEN uses up the press without a message; PASSED means that the point was not on the panel.
constexpr PanelPress TAKEN{true, std::nullopt};
constexpr PanelPress PASSED{false, std::nullopt};

// Whole 18-unit rows of a length, none for a negative or unknown one.
std::size_t rows_in(float length) {
  // A length of 40 gives 2 rows. The test also turns NaN into 0, and the cap keeps the value
  // within what the cast can hold.
  const float rows = std::floor(length / 18);
  return rows > 0 ? static_cast<std::size_t>(std::min(rows, 1e9f)) : 0;
}

// Typing needs an open, unfolded panel with at least one conversation.
bool editor_may_focus(const Conversations& talks, const ConversationsLayout& layout) {
  return talks.panel_open != 0 && !layout.collapsed && !talks.open.empty();
}

}  // namespace

// Choices 0, 1 and 2 give 1, 5 and 10. Choice 3 and anything above it give none, an order without
// a fixed count.
std::optional<std::uint32_t> make_count(std::uint8_t choice) {
  constexpr std::array<std::uint32_t, 4> COUNTS{1, 5, 10, 0};
  const std::uint32_t n = COUNTS[std::min<std::size_t>(choice, 3)];
  if (n == 0) return std::nullopt;
  return n;
}

// ---- the map panel ----


std::optional<shapes::Rect> known_map_bounds(const SessionState& state, game::Level level) {
  return known_map_bounds(state.map_sketches, level);
}

void focus_map_search(SessionState& state) { state.map_sketches.search_focus = 1; }

PanelPress click_map_panel(SessionState& state, ScreenUi& ui, const MapLayout& map, float x, float y, double now) {
  // Asked before the panel's own parts. A press on the results that names no row is still taken,
  // so it cannot start a pan of the map beneath.
  if (const std::optional<MapResultPress> press = map_search_result_at(state, map, x, y)) {
    if (press->row) {
      const std::optional<std::vector<MapSearchResult>> results = map_search_results(state);
      // The results are computed afresh here, so the row from the hit test is checked against
      // their present length.
      if (results && *press->row < results->size()) {
        state.map_sketches.chosen_result = (*results)[*press->row].name;
        state.map_sketches.chosen_time = now;
      }
    }
    return TAKEN;
  }
  const MapPanelBoxes boxes = map_panel_boxes(map);
  const MapHit hit = hit_map(map.frame, boxes, x, y);
  if (is_map_layer(hit)) {
    // The hit's value is the bit number, so value 2 flips the bit worth 4. Layer values must stay
    // below 8, as the mask is one byte.
    state.map_layers = static_cast<std::uint8_t>(state.map_layers ^ (1u << static_cast<std::uint8_t>(hit)));
    return TAKEN;
  }
  switch (hit) {
    case MapHit::Close:
      toggle_corner_switch(state);
      return TAKEN;
    case MapHit::Button9:
      // Keeps the press point and the size at that moment, so the drag can be measured from where
      // it began.
      ui.resize = PanelResize{{x, y}, {map.frame.rect.w, map.frame.rect.h}, PanelKind::Map};
      return TAKEN;
    case MapHit::Button10: {
      const std::optional<shapes::Rect> bounds = known_map_bounds(state, map.view.level);
      // Without known bounds the rectangle is empty and the pan is marked Unbounded, so the state
      // must be read before the rectangle.
      ui.map_pan = MapPan{bounds ? MapPanState::Bounded : MapPanState::Unbounded, bounds.value_or(shapes::Rect{}),
                          {x, y}, map.view.centre, map.view.zoom};
      return TAKEN;
    }
    case MapHit::Search: {
      // Relies on the hit test giving Search only when the box exists, as the optional is not
      // checked here.
      const shapes::Rect& f = *boxes.search;
      // The text starts 30 in and ends 10 before the right edge: a field of 200 leaves 160, and
      // one under 40 leaves 0 instead of a negative width.
      const shapes::Rect text_box{f.x + 30, f.y, std::max(0.0f, f.w - 40), f.h};
      TextEntry& field = state.map_sketches.search_field;
      field.caret = caret_index_at(text_box, TextStyle{{}, 14, 0}, field.text, field.caret, x);
      focus_map_search(state);
      return TAKEN;
    }
    case MapHit::Outside:
      return PASSED;
    default:
      return TAKEN;
  }
}

// ---- the conversations panel ----

ConversationsHit hit_conversations(const ConversationsLayout& layout, float x, float y) {
  using Tag = ConversationsHitTag;
  // The order matters where boxes overlap: the close button and the fold button come first, and a
  // tab's close box is tried before the tab. A folded panel stops after those two buttons, so its
  // hidden parts cannot be hit.
  if (!over_panel(layout.frame, x, y)) return {Tag::Outside, 0};
  if (on_close_button(layout.frame, x, y)) return {Tag::Close, 0};
  if (point_in_rect(layout.collapse, x, y)) return {Tag::Collapse, 0};
  if (layout.collapsed) return {Tag::Inside, 0};
  if (point_in_rect(layout.resize_grip, x, y)) return {Tag::Grip, 0};
  for (std::size_t i = 0; i < layout.tab_closes.size(); ++i)
    if (point_in_rect(layout.tab_closes[i], x, y)) return {Tag::TabClose, i};
  for (std::size_t i = 0; i < layout.tabs.size(); ++i)
    if (point_in_rect(layout.tabs[i], x, y)) return {Tag::Tab, i};
  if (point_in_rect(layout.input, x, y)) return {Tag::Editor, 0};
  const shapes::Rect& m = layout.messages;
  // The lowest 6 units of the message area count as Inside; the height is kept from going
  // negative.
  if (point_in_rect({m.x, m.y, m.w, std::max(m.h - 6, 0.0f)}, x, y)) return {Tag::Messages, 0};
  return {Tag::Inside, 0};
}

// Turns a point in the editor into a caret index by finding the wrapped line under it and then the
// place within that line.
std::uint64_t conversation_caret_at(const Conversations& talks, const ConversationsLayout& layout, float x, float y) {
  const std::string& text = talks.message.text;
  const EditorLines lines = wrap_editor_text(text, 14, layout.frame.rect.w - 44);
  std::size_t caret_line = 0;
  // The last line that starts at or before the caret is the caret's line.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].first <= talks.message.caret) caret_line = i;
  const std::size_t shown = std::max<std::size_t>(rows_in(layout.input.h), 1);
  const std::size_t first = caret_line + 1 > shown ? caret_line + 1 - shown : 0;
  // The text begins 6 below the top of the box. A press below the caret's line counts as on it.
  const std::size_t line = std::min(first + rows_in(y - layout.input.y - 6), caret_line);
  const std::uint64_t at = caret_in_wrapped_text(text, lines, line, x - layout.input.x - 10, 14);
  return std::min<std::uint64_t>(at, count_characters(text));
}

PanelPress click_conversations(SessionState& state, ScreenUi& ui, const ConversationsLayout& block, float x, float y) {
  using Tag = ConversationsHitTag;
  Conversations& talks = state.conversations;
  const ConversationsHit hit = hit_conversations(block, x, y);
  switch (hit.tag) {
    case Tag::Close:
      talks.panel_open = 0;
      talks.message_focus = false;
      return TAKEN;
    case Tag::Collapse:
      // block.collapsed is the state before this press, so the press reverses it. Unfolding marks
      // the shown conversation as read if it is still open; folding takes the focus from the
      // editor.
      talks.panel_folded = block.collapsed ? 0 : 1;
      if (block.collapsed && talks.shown &&
          std::ranges::any_of(talks.open, [&](const Conversation& c) { return c.player == *talks.shown; }))
        touch_conversation(talks, *talks.shown).unread = 0;
      if (!block.collapsed) talks.message_focus = false;
      return TAKEN;
    case Tag::SecondButton:
      return TAKEN;
    case Tag::Tab:
      if (hit.index < talks.open.size()) {
        // Copied, not referenced, because open_conversation gets the whole record and may change
        // the list the name comes from.
        const PlayerName player = talks.open[hit.index].player;
        open_conversation(talks, player);
        if (editor_may_focus(talks, block)) talks.message_focus = true;
      }
      return TAKEN;
    case Tag::TabClose:
      if (hit.index < talks.open.size()) {
        const PlayerName player = talks.open[hit.index].player;
        close_conversation(talks, player);
      }
      return TAKEN;
    case Tag::Editor:
      talks.message.caret = conversation_caret_at(talks, block, x, y);
      talks.message_focus = true;
      return TAKEN;
    case Tag::Messages:
    case Tag::Inside:
      // A press anywhere else inside the panel gives the editor the focus if it may have it, and
      // otherwise takes it away.
      talks.message_focus = editor_may_focus(talks, block);
      return TAKEN;
    case Tag::Grip:
      ui.resize = PanelResize{{x, y}, {block.frame.rect.w, block.frame.rect.h}, PanelKind::Conversations};
      return TAKEN;
    case Tag::Outside:
      return PASSED;
  }
  return PASSED;
}

// ---- the make dialog, the grave, the quest-complete window, the sheet ----

PanelPress click_make_dialog(SessionState& state, const MakeLayout& block, float x, float y) {
  const MakeHit hit = hit_make_dialog(block, x, y);
  switch (hit.tag) {
    case MakeHitTag::Outside:
      return PASSED;
    case MakeHitTag::Close:
      state.make_dialog.reset();
      return TAKEN;
    case MakeHitTag::Button:
      if (state.make_dialog) {
        // Returns from a product's recipes to the tiles; the scroll starts again at the top
        // because the list differs.
        state.make_dialog->picked = false;
        state.make_dialog->scroll = 0;
      }
      return TAKEN;
    case MakeHitTag::Quantity:
      // Capped at 3, the last choice that make_count tells apart.
      state.make_quantity_choice = std::min<std::uint8_t>(hit.small_index, 3);
      return TAKEN;
    case MakeHitTag::Tile:
      if (state.make_dialog && hit.index < state.make_dialog->tiles.size()) {
        state.make_dialog->picked = true;
        state.make_dialog->picked_tile = hit.index;
        state.make_dialog->scroll = 0;
      }
      return TAKEN;
    case MakeHitTag::Card:
    case MakeHitTag::Input: {
      if (!state.make_dialog) return TAKEN;
      const MakeDialog& dialog = *state.make_dialog;
      std::vector<const game::RecipeDef*> shown;
      // Rebuilds the list that the cards show. With tiles in use and none picked it stays empty,
      // so the index check below ends the press.
      if (dialog.tiles_in_use != 0) {
        if (dialog.picked) shown = recipes_for_product(dialog, dialog.picked_tile);
      } else {
        shown = dialog.recipes;
      }
      if (hit.index >= shown.size() || shown[hit.index] == nullptr) return TAKEN;
      const game::RecipeDef* recipe = shown[hit.index];
      // The recipe must also be in the dialog's own list before it can be ordered.
      if (std::ranges::find(dialog.recipes, recipe) == dialog.recipes.end()) return TAKEN;
      if (!is_playing_in_world(state)) return TAKEN;
      const std::optional<InventoryView> view = current_view_copy(state);
      // A recipe that tally_items does not pass for the player's skills, pack and worn items sends
      // nothing, yet the press is still taken.
      if (!view || !tally_items(player_skill_xp(state), *recipe, view->slots, view->worn)) return TAKEN;
      // The order is complete before walk_order runs, since dialog refers into the state which
      // that call may change.
      const protocol::ClientAction order =
          protocol::client_action::MakeRecipe{recipe, dialog.station, make_count(state.make_quantity_choice)};
      return {true, walk_order(state, order)};
    }
    default:
      return TAKEN;
  }
}

PanelPress click_grave(SessionState& state, const GraveLayout& grave, float x, float y) {
  using Tag = GraveHit::Tag;
  const GraveHit hit = hit_grave(grave, x, y);
  switch (hit.tag) {
    case Tag::Outside:
      return PASSED;
    case Tag::Close:
      state.open_grave.reset();
      return TAKEN;
    case Tag::Item: {
      // The piles are read again at the press; a pile that is gone since the layout was made only
      // uses up the press.
      const std::optional<std::vector<game::ItemStack>> piles = grave_items(state);
      if (!piles || hit.index >= piles->size()) return TAKEN;
      return {true, act_on_option(state, menu_option::Take{(*piles)[hit.index].item, hit.index})};
    }
    case Tag::TakeAll:
      // Nothing is returned to send here: the choice is handed to use_pack_item together with the
      // state.
      if (state.open_grave) use_pack_item(state, protocol::item_action::Take{protocol::take_choice::TakeAll{}});
      return TAKEN;
    default:
      return TAKEN;
  }
}

QuestCompleteHit hit_quest_complete(const QuestCompleteLayout& layout, float x, float y) {
  if (!over_panel(layout.frame, x, y)) return QuestCompleteHit::Outside;
  // The button in the window's body closes it just like the one on the frame.
  if (on_close_button(layout.frame, x, y) || point_in_rect(layout.close_button, x, y)) return QuestCompleteHit::Close;
  if (on_title_bar(layout.frame, x, y)) return QuestCompleteHit::TitleBar;
  return QuestCompleteHit::Inside;
}

PanelPress click_quest_complete(SessionState& state, const QuestCompleteLayout& block, float x, float y) {
  switch (hit_quest_complete(block, x, y)) {
    case QuestCompleteHit::Outside:
      return PASSED;
    case QuestCompleteHit::Close:
      state.quest_banner.reset();
      return TAKEN;
    default:
      return TAKEN;
  }
}

// The frame test comes first, so a point off the sheet never counts as its close button.
bool hit_landlord_sheet_close(const LandlordSheetLayout& layout, float x, float y) {
  return over_panel(layout.frame, x, y) && on_close_button(layout.frame, x, y);
}

PanelPress click_landlord_sheet(SessionState& state, const LandlordSheetLayout& sheet, float x, float y) {
  if (!over_panel(sheet.frame, x, y)) return PASSED;
  if (hit_landlord_sheet_close(sheet, x, y)) state.sheet_open = 0;
  return TAKEN;
}

namespace press_step {
namespace {

// Only the message is passed on. The taken flag is dropped, so a press that came back as PASSED
// also ends as Done.
ClickOutcome from_panel_press(const PanelPress& press) { return click_outcome::Done{press.act}; }

}  // namespace

// layout.map is used without a check, so this step may run only while the map is laid out; the
// steps below need their own panels in the same way.
ClickOutcome map(const PanelPressAt& at, ScreenUi& ui, const ScreenLayout& layout) {
  return from_panel_press(click_map_panel(at.state, ui, *layout.map, at.p.x, at.p.y, at.time));
}

ClickOutcome conversations(const PanelPressAt& at, ScreenUi& ui, const ScreenLayout& layout) {
  return from_panel_press(click_conversations(at.state, ui, *layout.conversations, at.p.x, at.p.y));
}

ClickOutcome make_dialog(const PanelPressAt& at, ScreenUi&, const ScreenLayout& layout) {
  return from_panel_press(click_make_dialog(at.state, *layout.make, at.p.x, at.p.y));
}

ClickOutcome grave(const PanelPressAt& at, ScreenUi&, const ScreenLayout& layout) {
  return from_panel_press(click_grave(at.state, *layout.grave, at.p.x, at.p.y));
}

ClickOutcome quest_complete(const PanelPressAt& at, ScreenUi&, const ScreenLayout& layout) {
  return from_panel_press(click_quest_complete(at.state, *layout.quest_complete, at.p.x, at.p.y));
}

ClickOutcome landlord_sheet(const PanelPressAt& at, ScreenUi&, const ScreenLayout& layout) {
  return from_panel_press(click_landlord_sheet(at.state, *layout.landlord_sheet, at.p.x, at.p.y));
}

}  // namespace press_step

}  // namespace dm::client
