#include "client/screen/frame/side_panel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/screen/quests/quest_book_fixture.hpp"
#include "client/screen/quests/quest_list.hpp"
#include "client/screen/side/friends_view.hpp"
#include "client/screen/side/skills_tab.hpp"
#include "client/screen/side/views.hpp"
#include "client/session/social/friends.hpp"
#include "shapes/frame.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using Kind = ScreenCommandKind;

PlayerName name(std::string_view n) { return *player_name(n); }

TEST(SidePanelCommand, FriendsTabRowsAndTheRemovalButtons) {
  SessionState s = new_session_state();
  s.friends = {Friend{FriendState::Online, name("Ann")}, Friend{FriendState::Offline, name("Bo")}};
  s.pending_friend_removal = name("Bo");
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Social);
  const shapes::Rect& p = r.side_panel;
  const shapes::Rect list{p.x, p.y + 78, p.w, p.h - 90};
  const std::vector<FriendRow> rows = layout_friend_rows(list.x, list.w, list.y, friend_groups(s.friends), 0);
  auto row_of = [&](std::string_view who) {
    for (const FriendRow& row : rows)
      if (const auto* f = std::get_if<Friend>(&row.entry); f && f->name == name(who)) return row.box;
    ADD_FAILURE() << who;
    return shapes::Rect{};
  };
  const shapes::Rect ann = row_of("Ann");
  const shapes::Rect bo = row_of("Bo");
  const float by = bo.y + (bo.h - 22) / 2;

  struct Case {
    const char* what;
    shapes::Point at;
    std::optional<Kind> kind;
  };
  const Case cases[] = {
      {"the add button", {p.x + p.w - 30, p.y + 20}, Kind::SubmitFriendField},
      {"a plain row", {ann.x + 40, ann.y + ann.h / 2}, Kind::MessageFriend},
      {"Remove", {bo.x + bo.w - 142 + 30, by + 11}, Kind::ConfirmRemoveFriend},
      {"Cancel", {bo.x + bo.w - 70 + 30, by + 11}, Kind::CancelRemoveFriend},
      {"the confirming row away from its buttons", {bo.x + 20, by + 11}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ScreenCommand> got = side_panel_command(std::nullopt, s, r, c.at);
    ASSERT_EQ(got.has_value(), c.kind.has_value());
    if (got) {
      EXPECT_EQ(got->kind, *c.kind);
    }
  }
  // The side bar's command passes unchanged; other tabs give nothing.
  ScreenCommand tab;
  tab.kind = Kind::ShowTab;
  EXPECT_EQ(side_panel_command(tab, s, r, {ann.x + 40, ann.y + 5}), tab);
  EXPECT_EQ(side_panel_command(std::nullopt, s, screen_regions(1280, 720, SideTab::Inventory), {ann.x + 40, ann.y + 5}), std::nullopt);
}

// What the side panel draws inside a box: the positions and atlas places
// of its vertices there.
std::vector<std::array<float, 4>> panel_vertices_in(const SessionState& s, const ScreenRegions& r, const shapes::Rect& box) {
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  draw_side_panel(r, s, SidePanelLook{});
  std::vector<std::array<float, 4>> drawn;
  for (const shapes::ShapeVertex& v : list.vertices)
    if (v.x >= box.x && v.x <= box.x + box.w && v.y >= box.y && v.y <= box.y + box.h) drawn.push_back({v.x, v.y, v.u, v.v});
  shapes::clear_shape_list(list);
  return drawn;
}

// The caption over a skill sheet's rows is the selected tab's, drawn from
// the tab's own text: captions past a string's inline buffer, so a caption
// read from a copy gone by the time it is drawn is a heap read after free.
TEST(SidePanelDrawn, TheSkillSheetsCaptionIsTheSelectedTabs) {
  std::thread([] {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    const ScreenRegions r = screen_regions(1280, 720, SideTab::Skills);
    SessionState s = new_session_state();
    s.world.emplace();
    SkillSheet sheet;
    sheet.skill = static_cast<std::uint8_t>(game::Skill::Smithing);
    const SheetIcon none{SheetIconKind::None, 0, nullptr, nullptr};
    sheet.tabs = {{{}, none, "Bars", "Smelted at a furnace"}, {{}, none, "Tools", "Hammered on an anvil"}};
    sheet.selected_tab = 1;
    const shapes::Rect& p = r.side_panel;
    const float top = layout_skill_rows(p, sheet).list_top;
    const shapes::Rect caption{p.x + 12, top + 4, 120, 20};
    const auto shown = [&](const SkillSheet& with) {
      s.skill_sheet = with;
      return panel_vertices_in(s, r, caption);
    };

    const auto anvil = shown(sheet);
    EXPECT_FALSE(anvil.empty());
    SkillSheet other_tab = sheet;
    other_tab.tabs[0].header = "Poured into a mould";
    EXPECT_EQ(shown(other_tab), anvil);
    SkillSheet other_caption = sheet;
    other_caption.tabs[1].header = "Ground at a whetstone";
    EXPECT_NE(shown(other_caption), anvil);
    // Past the last tab the caption is empty.
    SkillSheet past_end = sheet;
    past_end.selected_tab = 2;
    EXPECT_TRUE(shown(past_end).empty());
    (void)shapes::take_texture_requests();
  }).join();
}

// More friends than the list holds, scrolled so that a row's marker
// straddles each of the list's edges: what the rows' batches show is cut
// at those edges, on a panel whose left lies far right of its top and
// bottom.
TEST(SidePanelDrawn, FriendRowsShowOnlyInsideTheList) {
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  SessionState s = new_session_state();
  for (int i = 0; i < 40; ++i) s.friends.push_back(Friend{FriendState::Online, name("Fr" + std::to_string(i))});
  s.friends_scroll = 39;  // markers reach 3 past the top edge (the first) and the bottom (the 18th)
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Social);
  const shapes::Rect& p = r.side_panel;
  const shapes::Rect list{p.x, p.y + 78, p.w, p.h - 90};
  ASSERT_GT(p.x, list.y + list.h);

  shapes::ShapeList& drawn = shapes::shape_list();
  shapes::clear_shape_list(drawn);
  draw_side_panel(r, s, SidePanelLook{});
  float top = 1e9f, bottom = -1e9f;
  std::size_t clipped = 0;
  for (const shapes::DrawCommand& c : drawn.commands) {
    if (c.tag != shapes::TAG_DRAW_BATCH_CLIPPED) continue;
    ++clipped;
    const shapes::DrawBatch& b = c.batch;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::uint32_t i = b.first; i < b.end; ++i) {
      const shapes::ShapeVertex& v = drawn.vertices[drawn.indices[i]];
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    // What the scissor lets through of the batch.
    x0 = std::max(x0, float(b.clip_x)), x1 = std::min(x1, float(b.clip_x + b.clip_w));
    y0 = std::max(y0, float(b.clip_y)), y1 = std::min(y1, float(b.clip_y + b.clip_h));
    if (x0 >= x1 || y0 >= y1) continue;
    EXPECT_GE(x0, list.x);
    EXPECT_LE(x1, list.x + list.w);
    top = std::min(top, y0);
    bottom = std::max(bottom, y1);
  }
  shapes::clear_shape_list(drawn);
  EXPECT_GT(clipped, 0u);
  EXPECT_EQ(top, list.y);
  EXPECT_EQ(bottom, list.y + list.h);
}

// Quests in two difficulty groups, more than the list shows, sorted by
// difficulty (sort byte 3).
SessionState quest_screen() {
  SessionState s = new_session_state();
  s.quest_book.emplace();
  using protocol::QuestDifficulty;
  for (int i = 0; i < 30; ++i)
    testing::add_quest(*s.quest_book, testing::quest_def("q", "Quest " + std::to_string(i), 2,
                                                         i < 4 ? QuestDifficulty::Starter : QuestDifficulty::Hard));
  s.quest_search.sort_mode = QuestSortMode::Difficulty;
  return s;
}

TEST(QuestRowAt, RowsHeadersGapsAndTheListsEdges) {
  SessionState s = quest_screen();
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Quests);
  const QuestListPlaces places = quest_list_places(r.side_panel, quest_list_settings(s.quest_search), *s.quest_book, {});
  ASSERT_GE(places.rows.size(), 8u);
  ASSERT_TRUE(places.rows[0].header);
  ASSERT_EQ(places.rows[0].group, 0u);  // Starter
  const auto mid = [&](std::size_t i) {
    return shapes::Point{places.rects[i].x + 20, places.rects[i].y + places.rects[i].h / 2};
  };
  EXPECT_EQ(quest_row_at(s, r, mid(0)), (QuestRowHit{true, 0, 0}));
  EXPECT_EQ(quest_row_at(s, r, mid(1)), (QuestRowHit{false, 0, places.rows[1].quest}));
  EXPECT_EQ(quest_row_at(s, r, mid(5)), (QuestRowHit{true, 3, 0}));  // Hard, 8 above it
  const shapes::Rect& first = places.rects[1];
  EXPECT_EQ(quest_row_at(s, r, {first.x + 20, first.y + first.h + 1}), std::nullopt);  // the gap between rows
  EXPECT_EQ(quest_row_at(s, r, {first.x - 2, first.y + 10}), std::nullopt);            // left of the rows

  // Scrolled so a row straddles the list's top: its hidden part hits nothing.
  s.quest_search.scroll = 50;
  const QuestListPlaces scrolled =
      quest_list_places(r.side_panel, quest_list_settings(s.quest_search), *s.quest_book, {});
  std::size_t straddling = 0;
  while (scrolled.rects[straddling].y + scrolled.rects[straddling].h < scrolled.list.y) ++straddling;
  ASSERT_LT(scrolled.rects[straddling].y, scrolled.list.y);
  const float x = scrolled.rects[straddling].x + 20;
  EXPECT_EQ(quest_row_at(s, r, {x, scrolled.list.y - 1}), std::nullopt);
  EXPECT_TRUE(quest_row_at(s, r, {x, scrolled.list.y + 1}).has_value());
  // Past the list's bottom, though rows go on below it.
  const std::size_t last = scrolled.rects.size() - 1;
  ASSERT_GT(scrolled.rects[last].y, scrolled.list.y + scrolled.list.h);
  EXPECT_EQ(quest_row_at(s, r, {x, scrolled.list.y + scrolled.list.h + 4}), std::nullopt);
  // No quest book: no rows.
  s.quest_book.reset();
  EXPECT_EQ(quest_row_at(s, r, {x, scrolled.list.y + 1}), std::nullopt);
}

TEST(SidePanelCommand, QuestsTabBySheetAndSortMenu) {
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Quests);
  const shapes::Rect& p = r.side_panel;
  const SessionState base = quest_screen();
  const QuestListPlaces places =
      quest_list_places(p, quest_list_settings(base.quest_search), *base.quest_book, {});
  const shapes::Point header{places.rects[0].x + 20, places.rects[0].y + 10};
  const shapes::Point quest_row{places.rects[1].x + 20, places.rects[1].y + 10};
  const shapes::Point sort_button{p.x + p.w - 60, p.y + 45};
  const auto option = [&](std::uint8_t i) {
    const shapes::Rect o = quest_mode_option(p, i);
    return shapes::Point{o.x + 30, o.y + 13};
  };
  const shapes::Point back{p.x + 20, p.y + 20};
  struct Case {
    const char* what;
    bool sheet, menu;
    shapes::Point at;
    std::optional<ScreenCommand> command;
  };
  const auto cmd = [](Kind k, std::uint8_t byte = 0, std::uint16_t quest = 0, std::uint64_t wide = 0) {
    return std::optional<ScreenCommand>(ScreenCommand{k, byte, quest, wide, {}});
  };
  const std::vector<Case> cases = {
      {"a quest row", false, false, quest_row, cmd(Kind::OpenQuestSheet, 0, places.rows[1].quest)},
      {"a group header", false, false, header, cmd(Kind::ToggleQuestGroup, 0, 0, 0)},
      {"the sort button", false, false, sort_button, cmd(Kind::ToggleSortMenu)},
      {"the search field", false, false, {p.x + 40, p.y + 45}, std::nullopt},
      // The menu lists Alphabetic, Difficulty, Length, Region; each row
      // chooses the byte of the mode it shows.
      {"menu: Alphabetic", false, true, option(0), cmd(Kind::ChooseSort, 0)},
      {"menu: Difficulty", false, true, option(1), cmd(Kind::ChooseSort, 3)},
      {"menu: Length", false, true, option(2), cmd(Kind::ChooseSort, 2)},
      {"menu: Region", false, true, option(3), cmd(Kind::ChooseSort, 1)},
      {"menu open, a quest row only closes it", false, true, {quest_row.x, p.y + p.h - 30}, cmd(Kind::ToggleSortMenu)},
      {"sheet: back", true, false, back, cmd(Kind::CloseQuestSheet)},
      {"sheet: elsewhere", true, false, quest_row, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = quest_screen();
    if (c.sheet) s.open_quest_sheet = 2;
    s.quest_search.sort_menu_open = c.menu;
    EXPECT_EQ(side_panel_command(std::nullopt, s, r, c.at), c.command);
  }
}

TEST(QuestSort, TheSortByteNamesItsOwnModes) {
  // The byte counts name, region, length, difficulty; the list counts
  // Alphabetic, Difficulty, Length, Region.
  const std::vector<std::pair<QuestSortMode, QuestListMode>> cases = {
      {QuestSortMode::Alphabetic, QuestListMode::Alphabetic}, {QuestSortMode::Region, QuestListMode::Region},
      {QuestSortMode::Length, QuestListMode::Length},         {QuestSortMode::Difficulty, QuestListMode::Difficulty},
      {static_cast<QuestSortMode>(9), QuestListMode::Alphabetic},
  };
  for (const auto& [sort_mode, mode] : cases) {
    const std::uint8_t byte = std::to_underlying(sort_mode);
    SessionState s = quest_screen();
    s.quest_search.sort_mode = sort_mode;
    s.quest_search.folded_groups = {{sort_mode, 1}, {static_cast<QuestSortMode>(byte + 1), 0}};
    const QuestListSettings settings = quest_list_settings(s.quest_search);
    EXPECT_EQ(settings.mode, mode) << int(byte);
    if (byte <= 3) {
      EXPECT_EQ(quest_sort_mode(mode), sort_mode);
    }
    // A group folded under this byte is folded in the list's own mode.
    EXPECT_EQ(settings.collapsed.front(), (std::pair<std::uint8_t, std::uint64_t>{static_cast<std::uint8_t>(mode), 1}));
  }
  // Choosing "Difficulty" from the menu lists the quests by difficulty.
  SessionState s = quest_screen();
  s.quest_search.sort_mode = QuestSortMode::Alphabetic;
  s.quest_search.sort_menu_open = true;
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Quests);
  const shapes::Rect o = quest_mode_option(r.side_panel, 1);
  const std::optional<ScreenCommand> chosen = side_panel_command(std::nullopt, s, r, {o.x + 30, o.y + 13});
  ASSERT_TRUE(chosen);
  EXPECT_FALSE(apply_screen_command(s, *chosen).has_value());
  const std::vector<QuestListRow> rows = quest_list_rows(quest_list_settings(s.quest_search), *s.quest_book, {});
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(rows.front().header);
  EXPECT_EQ(rows.front().label, quest_group_label(QuestListMode::Difficulty, 0));
}

}  // namespace
}  // namespace dm::client
