// The quest list's rows and their order, the sheet's requirements, journal,
// layout and scroll, and the quest card's badge and reward texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/widgets/quest_card.hpp"
#include "client/screen/quests/quest_list.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "quest_book_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing;
using game::StepKey;
using game::StepKeyKind;
using protocol::QuestDifficulty;
using protocol::QuestRegion;

const SkillXp NO_XP{};
const shapes::Rect PANEL{900, 100, 300, 560};

// Turns rows into strings that can be compared at once: a quest row gives its name, a header its
// label and count in brackets, such as "[Easy 4]" or "[Easy 4 folded]".
std::vector<std::string> names_of(const QuestBook& book, const std::vector<QuestListRow>& rows) {
  std::vector<std::string> out;
  for (const QuestListRow& r : rows)
    out.push_back(r.header ? "[" + r.label + " " + std::to_string(r.count) + (r.collapsed ? " folded]" : "]")
                           : book.definitions[r.quest].name);
  return out;
}

TEST(QuestList, AlphabeticIsByteOrderAndStable) {
  QuestBook book;
  // The name serves as the key too, so the two quests called Zebra, at indices 1 and 4, also share
  // a key. Byte order puts capitals before small letters, and the first UTF-8 byte of "Ä" is above
  // both, so it comes last.
  for (const char* name : {"apple", "Zebra", "Apple", "zoo", "Zebra", "Ärger"}) add_quest(book, quest_def(name, name, 1));
  QuestListSettings settings;
  const auto rows = quest_list_rows(settings, book, NO_XP);
  EXPECT_EQ(names_of(book, rows), (std::vector<std::string>{"Apple", "Zebra", "Zebra", "apple", "zoo", "Ärger"}));
  // Equal names keep catalogue order.
  EXPECT_EQ(rows[1].quest, 1);
  EXPECT_EQ(rows[2].quest, 4);
}

// Within a group the order is under way, available, locked, finished. The four Easy names are
// chosen so that this is exactly the reverse of their alphabetical order, and sorting by name
// alone would fail.
TEST(QuestList, GroupsSortByStatusAndFoldOnlyWithoutASearch) {
  QuestBook book;
  const auto done = add_quest(book, quest_def("a", "Alder", 2, QuestDifficulty::Easy));
  const auto started = add_quest(book, quest_def("b", "Birch", 2, QuestDifficulty::Easy));
  const auto locked = add_quest(book, quest_def("c", "Aspen", 2, QuestDifficulty::Easy));
  add_quest(book, quest_def("d", "Beech", 2, QuestDifficulty::Easy), false);  // no details: available
  // The cast makes a difficulty that no group covers. Elm is therefore missing from the difficulty
  // lists, but returns below when the quests are grouped by length.
  add_quest(book, quest_def("e", "Elm", 2, static_cast<QuestDifficulty>(5)));  // in no group
  add_quest(book, quest_def("f", "Fir", 2, QuestDifficulty::Elite));
  set_progress(book, done, protocol::Finished{});
  set_progress(book, started, protocol::AtStep{1});
  book.checked[locked]->skills_needed = {{game::Skill::Mining, 5}};

  QuestListSettings settings;
  settings.mode = QuestListMode::Difficulty;
  EXPECT_EQ(names_of(book, quest_list_rows(settings, book, NO_XP)),
            (std::vector<std::string>{"[Easy 4]", "Birch", "Beech", "Aspen", "Alder", "[Elite 1]", "Fir"}));

  settings.collapsed = {{1, 1}, {2, 4}};  // Easy folded in this mode, a fold of another mode
  EXPECT_EQ(names_of(book, quest_list_rows(settings, book, NO_XP)),
            (std::vector<std::string>{"[Easy 4 folded]", "[Elite 1]", "Fir"}));
  // The search ignores case, opens the folded Easy group while it lasts and lets the header count
  // the matches alone: 1 instead of 4.
  settings.search = "BIR";
  EXPECT_EQ(names_of(book, quest_list_rows(settings, book, NO_XP)), (std::vector<std::string>{"[Easy 1]", "Birch"}));
  settings.search = "nothing like it";
  EXPECT_TRUE(quest_list_rows(settings, book, NO_XP).empty());

  // Starting afresh drops the search and the folds, which would otherwise hide rows in the next
  // mode.
  settings = {};
  settings.mode = QuestListMode::Length;
  // Index 5 is Fir. Nine steps move it to the long group, while the others keep their two.
  book.definitions[5].steps.resize(9);
  EXPECT_EQ(names_of(book, quest_list_rows(settings, book, NO_XP)),
            (std::vector<std::string>{"[Short 5]", "Birch", "Beech", "Elm", "Aspen", "Alder", "[Long 1]", "Fir"}));
}

TEST(QuestList, RowsLie36ApartAndHeadersAfterTheFirstAdd8) {
  const shapes::Rect list{10, 100, 300, 400};
  // 0 stands for a header and 1 for a quest. From 100 the scroll of 5 gives 95; a header takes 28,
  // so 123; a quest takes 36, so 159; the next header comes after 36 and 8 more, at 203; its quest
  // is at 231.
  const auto rects = layout_quest_list_rows(list, {0, 1, 1, 0, 1}, 5);
  const std::vector<float> tops{95, 123, 159, 203, 231};
  ASSERT_EQ(rects.size(), tops.size());
  for (std::size_t i = 0; i < tops.size(); ++i) {
    EXPECT_EQ(rects[i].y, tops[i]) << i;
    EXPECT_EQ(rects[i].x, 14);
    EXPECT_EQ(rects[i].w, 292);
  }
  EXPECT_EQ(rects[0].h, 26);
  EXPECT_EQ(rects[1].h, 34);
  // The extra 8 depends on a row standing above, not on an earlier header: after one quest the
  // header lies at 144.
  EXPECT_EQ(layout_quest_list_rows(list, {1, 0}, 0)[1].y, 100 + 36 + 8);
}

// Two quests share the key "twin", so that one required key gives a row for each, and just the
// finished one is met. "nowhere" matches no quest and gives no row. With two skills and the points
// that makes five.
TEST(QuestSheet, RequirementsListQuestsInCatalogueOrderThenSkillsThenPoints) {
  QuestBook book;
  const auto first = add_quest(book, quest_def("twin", "First twin", 1, QuestDifficulty::Easy, QuestRegion::Dunmarsh, 3));
  const auto quest = add_quest(book, quest_def("q", "The quest", 3));
  const auto second = add_quest(book, quest_def("twin", "Second twin", 1));
  set_progress(book, first, protocol::Finished{});
  CheckedQuest& details = *book.checked[quest];
  details.required_quests = {"twin", "nowhere"};
  details.skills_needed = {{game::Skill::Mining, 2}, {game::Skill::Cooking, 1}};
  // Met by the finished twin, which is worth 3 points.
  details.points_needed = 1;
  SkillXp xp{};
  xp[static_cast<std::size_t>(game::Skill::Mining)] = 24;  // one short of level 2

  const auto needs = quest_requirements(book, quest, xp);
  // The skills appear by their index in the enum, 8 for Mining and 11 for Cooking. Level 1 in
  // Cooking is met with no XP at all.
  const std::vector<QuestRequirement> expected{
      {.kind = QuestRequirementKind::Quest, .quest = first, .met = true},
      {.kind = QuestRequirementKind::Quest, .quest = second, .met = false},
      {.kind = QuestRequirementKind::Skill, .level = 2, .skill = 8, .met = false},
      {.kind = QuestRequirementKind::Skill, .level = 1, .skill = 11, .met = true},
      {.kind = QuestRequirementKind::Points, .points = 1, .met = true},
  };
  EXPECT_EQ(needs, expected);
  EXPECT_EQ(quest_requirement_count(book, quest), 5u);
  EXPECT_EQ(quest_requirement_text(book, needs[2]), "Mining 2");
  EXPECT_EQ(quest_requirement_text(book, needs[4]), "1 Quest point");
  EXPECT_EQ(quest_requirement_text(book, {.kind = QuestRequirementKind::Points, .points = 4}), "4 Quest points");

  // Once begun the sheet shows no requirement rows.
  set_progress(book, quest, protocol::AtStep{0});
  EXPECT_EQ(quest_requirement_count(book, quest), 0u);
  EXPECT_EQ(layout_quest_sheet_head(PANEL, 0).journal_heading.y, PANEL.y + 84 + 10);
  EXPECT_FALSE(layout_quest_sheet_head(PANEL, 0).requirements_box);
  EXPECT_EQ(layout_quest_sheet_head(PANEL, 2).body.y, PANEL.y + 122 + 44 + 30);
}

TEST(QuestSheet, ACompletedQuestOf300StepsShowsDone0To254ThenCompleted) {
  QuestBook book;
  const auto quest = add_quest(book, quest_def("long", "Long road", 300));
  set_progress(book, quest, protocol::Finished{});
  // Step 7 gets no text and must be passed over; done(255) gets one and must still stay out of the
  // journal. The counter is 16 bits wide because an 8-bit one would wrap before reaching 256 and
  // loop for ever.
  for (std::uint16_t i = 0; i < 256; ++i)
    if (i != 7) set_text(book, quest, StepKey::done(static_cast<std::uint8_t>(i)), "step");
  set_text(book, quest, StepKey::all_done(), "All done.");
  set_text(book, quest, StepKey::not_begun(), "Never shown.");
  const auto journal = quest_journal(book, quest);
  ASSERT_EQ(journal.size(), 255u);  // 0..254 without 7, and Completed
  EXPECT_EQ(journal.front().mark, StepKeyKind::StepDone);
  EXPECT_EQ(journal[253].mark, StepKeyKind::StepDone);
  EXPECT_EQ(journal.back().mark, StepKeyKind::AllDone);
  EXPECT_EQ(journal.back().text, "All done.");
}

TEST(QuestSheet, TheCurrentStepShowsFourLinesWithTheRecordsCounters) {
  QuestBook book;
  const auto quest = add_quest(book, quest_def("hunt", "Hunt", 2));
  CheckedStep& step = book.checked[quest]->steps[1];
  // Two items and four keyed counts would make six lines. The record has four counters, so the
  // journal stops at four, and the cow and the sheep drop out.
  step.items_a = {{&game::items::knife, 2}, {&game::items::knife, 1}};
  step.keyed_counts = {{"chicken", 3}, {"nobody", 1}, {"cow", 5}, {"sheep", 6}};
  game::Monster chicken;
  chicken.key = "chicken";
  chicken.name = "Chicken";
  book.monster_kinds = {chicken};
  set_text(book, quest, StepKey::done(0), "Found the trail.");
  set_text(book, quest, StepKey::at(1), "Hunt them.");
  set_progress(book, quest, protocol::AtStep{9}, {5, 0, 1, 2});  // a step past the end is held to the last

  const auto journal = quest_journal(book, quest);
  ASSERT_EQ(journal.size(), 2u);
  const auto& lines = journal[1].lines;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].item, &game::items::knife);
  // The counters go to the lines in order: 5 and 0 for the items, 1 for the chicken, 2 for
  // "nobody". The 5 is above the 2 needed and is passed on as it is.
  EXPECT_EQ(lines[0].progress, 5u);
  // The line points into the book's own list of kinds, so it holds while that list neither grows
  // nor goes away.
  EXPECT_EQ(lines[2].monster, &book.monster_kinds[0]);
  EXPECT_EQ(lines[2].progress, 1u);
  EXPECT_EQ(lines[3].monster, nullptr);
  EXPECT_EQ(lines[3].monster_key, "nobody");
  EXPECT_EQ(quest_step_entry(book.monster_kinds, {}, 0).size(), 0u);
}

TEST(QuestSheet, StartScrollBringsTheCurrentStepIntoViewAndNeverPastTheLargest) {
  QuestBook book;
  const auto quest = add_quest(book, quest_def("q", "Quest", 40));
  std::string words;
  // Sixty words wrap to several rows in this panel, so thirty such entries are much taller than
  // the body and there is something to scroll.
  for (int i = 0; i < 60; ++i) words += "word ";
  for (std::uint8_t i = 0; i < 30; ++i) set_text(book, quest, StepKey::done(i), words);
  set_text(book, quest, StepKey::at(30), "Now this.");
  book.checked[quest]->steps[30].items_a = {{&game::items::knife, 1}};
  set_progress(book, quest, protocol::AtStep{30});

  // Without rewards below it, the current step ends the sheet: the start is the largest scroll.
  const float capped = quest_sheet_start_scroll(PANEL, book, quest);
  EXPECT_GT(capped, 0);
  EXPECT_EQ(capped, lay_out_quest_sheet(PANEL, book, quest, 0)->body.largest_scroll);
  // With room below, the entry before the current step starts at the body's top.
  book.checked[quest]->rewards.assign(12, CheckedItemReward{&game::items::knife, 2});
  // Twelve reward rows below the current step raise the largest scroll, so the start is no longer
  // held back by it.
  const float start = quest_sheet_start_scroll(PANEL, book, quest);
  const auto sheet = lay_out_quest_sheet(PANEL, book, quest, start);
  ASSERT_TRUE(sheet);
  EXPECT_LT(start, sheet->body.largest_scroll);
  // Entries follow the steps from 0, so entry 29 is the last finished step and entry 30 the
  // current one.
  EXPECT_NEAR(sheet->body.entries[29].text.y, sheet->head.body.y, 0.01f);

  // With the current step visible at once, no scroll.
  QuestBook short_book;
  const auto q2 = add_quest(short_book, quest_def("q", "Quest", 2));
  set_text(short_book, q2, StepKey::at(0), "First.");
  set_progress(short_book, q2, protocol::AtStep{0});
  EXPECT_EQ(quest_sheet_start_scroll(PANEL, short_book, q2), 0);

  // At the largest scroll the last reward row ends at the body's bottom.
  const auto full = lay_out_quest_sheet(PANEL, book, quest, 0);
  // The largest scroll is known only from a layout, so the sheet is laid out once at 0 to read it
  // and once more at that scroll.
  const auto at_end = lay_out_quest_sheet(PANEL, book, quest, full->body.largest_scroll);
  const shapes::Rect last = at_end->body.rewards.back().row;
  EXPECT_NEAR(last.y + last.h, at_end->head.body.y + at_end->head.body.h, 0.01f);
}

// Lengths grow in proportion to the size while the centre stays put. At 32 the star's top is 7
// above the centre, 50 - 7 = 43; at 16 the radius of 12.65 is halved.
TEST(QuestCard, BadgeScalesFromItsSize32Shape) {
  const QuestBadgeShape at32 = quest_points_badge_shape(100, 50, 32);
  EXPECT_FLOAT_EQ(at32.radii[0], 12.65f);
  EXPECT_FLOAT_EQ(at32.star[0].x, 100);
  EXPECT_FLOAT_EQ(at32.star[0].y, 43);
  const QuestBadgeShape at16 = quest_points_badge_shape(100, 50, 16);
  EXPECT_FLOAT_EQ(at16.radii[0], 12.65f / 2);
  EXPECT_FLOAT_EQ(at16.star[2].x, 100 + 3.6f);
}

TEST(QuestCard, RewardTexts) {
  const std::string_view knife = game::items::knife.name;
  const std::string woodcutting(game::skill_def(game::Skill::Woodcutting).name);
  // A count of 0 or 1 shows the bare name, 2 puts the number in front, and thousands are
  // shortened, 1500 to "1.5k". Experience is shortened the same way.
  const std::vector<std::pair<CheckedReward, std::string>> cases{
      {CheckedItemReward{&game::items::knife, 0}, std::string(knife)},
      {CheckedItemReward{&game::items::knife, 1}, std::string(knife)},
      {CheckedItemReward{&game::items::knife, 2}, "2 " + std::string(knife)},
      {CheckedItemReward{&game::items::knife, 1500}, "1.5k " + std::string(knife)},
      {CheckedSkillReward{game::Skill::Woodcutting, 2500}, "2.5k " + woodcutting + " XP"},
  };
  for (const auto& [reward, text] : cases) EXPECT_EQ(reward_text(reward), text);
  EXPECT_EQ(quest_points_text(1), "1 Quest point");
  EXPECT_EQ(quest_points_text(2), "2 Quest points");
}

}  // namespace
}  // namespace dm::client
