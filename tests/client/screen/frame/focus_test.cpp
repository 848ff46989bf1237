// Which text field a left press gives the keyboard to: the side panel's
// friends name field and quest search, and the map's search field, which
// any press elsewhere lets go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/frame/pointer_input.hpp"
#include "client/screen/frame/pointer_fixture.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using testing_pointer::H;
using testing_pointer::SCREEN;
using testing_pointer::W;

// The three focus flags as they stand after a press, in the order name, quests, map, so {0, 1, 0}
// means the quest search alone has the keyboard. The whole struct is compared at once, which also
// catches a field that failed to let go.
struct Fields {
  std::uint8_t name = 0;
  std::uint8_t quests = 0;
  std::uint8_t map = 0;
  friend bool operator==(const Fields&, const Fields&) = default;
};

// The unary plus turns each std::uint8_t into an int; without it the stream would write a raw
// character instead of 0 or 1 in a failure message.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
  return os << "name " << +f.name << " quests " << +f.quests << " map " << +f.map;
}

// The texts matter to the caret test, which expects the caret at 5 after "Wilma" and at 4 after
// "goat". The quest book is filled in because the quest search refuses the keyboard without one.
SessionState focus_session(SideTab tab) {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.world.emplace();
  s.side_tab = tab;
  s.quest_book.emplace();
  s.conversations.name.text = "Wilma";
  s.quest_search.input.text = "goat";
  return s;
}

// The map open at a level that shows its search field.
void open_map_with_search(SessionState& s) {
  // Finds the experience by trial rather than from a fixed number: it stops at the first multiple
  // of 25 that gives level 70, so a changed experience curve does not break the setup.
  std::uint32_t xp = 0;
  while (game::skill_level_for_xp(xp) < 70) xp += 25;
  s.world->header.skills.push_back({static_cast<game::Skill>(12), xp});
  s.map_open = true;
}

// The point is worked out from the same regions and layout that the press is then handled with, so
// it follows the panels when they move. The session is changed in place and callers may look at it
// afterwards, while the ScreenUi is new for each press and carries nothing over.
Fields press(SessionState& s, const std::function<shapes::Point(const ScreenLayout&, const ScreenRegions&)>& at) {
  ScreenUi ui;
  const ScreenRegions regions = screen_regions(W, H, s.side_tab);
  const ScreenLayout layout = layout_screen(s, regions, ui.places, SCREEN);
  const shapes::Point p = at(layout, regions);
  const PointerInput pointer{p.x, p.y, 0.0, 0.0f, false, true, true, false};
  (void)handle_panel_input(s, ui, regions, SCREEN, layout, std::nullopt, 0, pointer);
  return {s.conversations.name_focus, s.quest_search.focus, s.map_sketches.search_focus};
}

using At = std::function<shapes::Point(const ScreenLayout&, const ScreenRegions&)>;

// The side panel's point (dx, dy) from its top left, or from its top right
// when dx is negative.
At side(float dx, float dy) {
  // Captured by value, as the returned function is called long after side has returned. For a
  // panel at x 1000 with width 250, side(-28, 28) lands at x 1222 and side(30, 28) at x 1030.
  return [dx, dy](const ScreenLayout&, const ScreenRegions& r) {
    const shapes::Rect& s = r.side_panel;
    return shapes::Point{dx < 0 ? s.x + s.w + dx : s.x + dx, s.y + dy};
  };
}

// Both the map's block and its search rectangle are dereferenced unchecked, so the session must
// have been through open_map_with_search before this point is asked for. The point lies at half
// the field's height; a negative dx falls to the left of the field.
At map_search(float dx) {
  return [dx](const ScreenLayout& l, const ScreenRegions&) {
    const shapes::Rect f = *map_search_rect(*l.block<PanelKind::Map>());
    return shapes::Point{f.x + dx, f.y + f.h / 2};
  };
}

// Rows come in neighbours: a press inside a field, one near its right end, and one just beyond on
// the button beside it. Other rows press the same point, such as side(60, 45), while something in
// the session keeps the quest search from answering.
TEST(LeftPressFocus, EachFieldTakesTheKeyboardOnlyFromItsOwnPress) {
  struct Case {
    const char* what;
    SideTab tab;
    std::function<void(SessionState&)> setup;
    At at;
    Fields expected;
  };
  const auto none = [](SessionState&) {};
  const std::vector<Case> cases{
      {"the friends name field", SideTab::Social, none, side(30, 28), {1, 0, 0}},
      {"the name field's right end", SideTab::Social, none, side(-52, 28), {1, 0, 0}},
      {"the add button beside it", SideTab::Social, none, side(-28, 28), {0, 0, 0}},
      {"below the name field", SideTab::Social, none, side(30, 50), {0, 0, 0}},
      {"where the name field would be on the quests tab", SideTab::Quests, none, side(30, 20), {0, 0, 0}},
      {"the quest search", SideTab::Quests, none, side(60, 45), {0, 1, 0}},
      {"the quest search's right end", SideTab::Quests, none, side(-122, 45), {0, 1, 0}},
      {"the sort button beside it", SideTab::Quests, none, side(-60, 45), {0, 0, 0}},
      {"the quest search with a quest sheet open", SideTab::Quests, [](SessionState& s) { s.open_quest_sheet = 0; },
       side(60, 45), {0, 0, 0}},
      {"the quest search with the sort list open", SideTab::Quests, [](SessionState& s) { s.quest_search.sort_menu_open = true; },
       side(60, 45), {0, 0, 0}},
      {"the quest search before quest progress is known", SideTab::Quests, [](SessionState& s) { s.quest_book.reset(); },
       side(60, 45), {0, 0, 0}},
      {"the quest search on the friends tab", SideTab::Social, none, side(60, 45), {0, 0, 0}},
      {"the map search", SideTab::Inventory, open_map_with_search, map_search(40), {0, 0, 1}},
      {"the map beside its search", SideTab::Inventory, open_map_with_search, map_search(-20), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = focus_session(c.tab);
    c.setup(s);
    // Every field starts with the keyboard, so a press must let go of it.
    s.conversations.name_focus = true;
    s.quest_search.focus = true;
    s.map_sketches.search_focus = true;
    EXPECT_EQ(press(s, c.at), c.expected);
  }
}

// Presses on the quest list's panel answer the dropdown themselves; any
// other press shuts it.
TEST(LeftPressFocus, APressOffTheQuestListClosesItsSortDropdown) {
  struct Case {
    const char* what;
    SideTab tab;
    bool sheet;
    At at;
  };
  // Ignores the layout and gives a fixed point, which has to stay clear of the side panel for the
  // row to mean a press in the world.
  const At world = [](const ScreenLayout&, const ScreenRegions&) { return shapes::Point{300, 300}; };
  const std::vector<Case> cases{
      {"in the world", SideTab::Quests, false, world},
      {"on the side panel of another tab", SideTab::Inventory, false, side(60, 200)},
      {"on the side panel with a quest sheet open", SideTab::Quests, true, side(60, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = focus_session(c.tab);
    // Index 0 is an open sheet, not the lack of one.
    if (c.sheet) s.open_quest_sheet = 0;
    s.quest_search.sort_menu_open = true;
    (void)press(s, c.at);
    EXPECT_FALSE(s.quest_search.sort_menu_open);
  }
}

// The caret starts at 0, so reaching 5 shows that the first press moved it; the second press then
// starts from 5, so 0 cannot be left over from the setup.
TEST(LeftPressFocus, TheCaretGoesWhereThePressLands) {
  SessionState s = focus_session(SideTab::Social);
  s.conversations.name.caret = 0;
  (void)press(s, side(-53, 28));  // past the end of the text
  EXPECT_EQ(s.conversations.name.caret, 5u);
  (void)press(s, side(20, 28));  // before the text box's left edge
  EXPECT_EQ(s.conversations.name.caret, 0u);

  SessionState q = focus_session(SideTab::Quests);
  q.quest_search.input.caret = 0;
  (void)press(q, side(-123, 45));
  EXPECT_EQ(q.quest_search.input.caret, 4u);
}

}  // namespace
}  // namespace dm::client
