/*
 * Moves keyboard focus between the side panel's two text fields on a press and sets the caret in
 * the one that was hit. Each focus flag is cleared first and set again only if its tab is showing
 * and the press falls in its box, so one press cannot focus both.
 */
#include "client/screen/frame/side_fields.hpp"

#include <algorithm>

#include "client/screen/frame/screen_parts.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"

namespace dm::client {
namespace {


void place_caret(TextEntry& field, const shapes::Rect& text_box, std::uint16_t size, float x) {
  field.caret = caret_index_at(text_box, TextStyle{{}, size, false}, field.text, field.caret, x);
}

}  // namespace

void focus_side_fields(SessionState& state, const ScreenRegions& regions, shapes::Point p) {
  const shapes::Rect& s = regions.side_panel;

  Conversations& talks = state.conversations;
  const shapes::Rect name_field{s.x + 12, s.y + 12, s.w - 64, 32};
  talks.name_focus = false;
  if (regions.side_tab == SideTab::Social && point_in_rect(name_field, p.x, p.y)) {
    // The text starts 10 inside the field's left edge; its width is held at zero for panels
    // narrower than 84.
    place_caret(talks.name, {s.x + 22, s.y + 12, std::max(0.0f, s.w - 84), 32}, 15, p.x);
    talks.name_focus = true;
  }

  QuestSearch& quests = state.quest_search;
  // The sort dropdown stays open only for presses on the quest list's panel.
  if (regions.side_tab != SideTab::Quests || state.open_quest_sheet || !point_in_rect(s, p.x, p.y)) quests.sort_menu_open = false;
  // Read after the line above has settled the menu flag: while the sort menu stays open, a press
  // cannot focus the search field.
  const bool list_shown = regions.side_tab == SideTab::Quests && !state.open_quest_sheet && !quests.sort_menu_open &&
                          state.quest_book.has_value();
  quests.focus = false;
  if (list_shown && point_in_rect(quest_search_box(s), p.x, p.y)) {
    place_caret(quests.input, {s.x + 42, s.y + 30, std::max(0.0f, s.w - 174), 30}, 14, p.x);
    quests.focus = true;
  }
}

}  // namespace dm::client
