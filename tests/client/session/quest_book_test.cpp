/*
 * Builds quest definitions in memory, has check_quest_defs resolve their text keys against the
 * game's catalog into a QuestBook, and compares what the functions reading that book answer. The
 * book's definitions and checked entries share one index, so a quest that fails the check still
 * keeps its place. Progress entries decide which journal parts a quest calls for, and
 * apply_quest_progress brings the texts that quest_has_open_step looks for. The dialogue test
 * stands apart: it fills a DialogueState and compares the view that dialogue_page derives from it.
 */
#include "client/session/quest_book.hpp"

#include <gtest/gtest.h>

#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

using game::StepKey;
using protocol::QuestDef;

// Returns a definition whose references all resolve, with at least one reference of each kind the
// check follows: giver, step person, step item, reward item, reward skill, needed skill and kept
// pair. A test can then break exactly one of them and know that nothing else is the cause.
QuestDef good_quest(std::string key) {
  QuestDef def;
  def.key = key;
  def.name = key + " name";
  def.npc = std::string(game::npcs::toolsmith.key);
  def.points = 2;
  def.lines = {"a line"};
  protocol::QuestDefStep step;
  step.npc = std::string(game::npcs::banker.key);
  step.items_a = {{std::string(game::items::knife.key), 1}};
  step.text = "bring the knife";
  // Two equal steps let a case spoil the first or the second alone, which shows that the check
  // goes past step 0.
  def.steps = {step, step};
  def.rewards = {protocol::ItemReward{std::string(game::items::knife.key), 1},
                 protocol::SkillReward{std::string(game::skill_def(game::Skill::Melee).key), 50}};
  def.skills_needed = {{std::string(game::skill_def(game::Skill::Mining).key), 3}};
  def.keeps = {{std::string(game::npcs::banker.key), std::string(game::items::knife.key)}};
  return def;
}

// A single bad reference costs the quest its checked entry but neither removes its definition nor
// touches its neighbours.
TEST(CheckQuestDefs, EveryBrokenReferenceLeavesTheQuestUnchecked) {
  struct Case {
    const char* what;
    // A captureless lambda converts to this plain function pointer, so each row can carry its own
    // edit of the good quest.
    void (*spoil)(QuestDef&);
  };
  // Each row breaks one reference by adding or replacing a key, except "no steps", where the empty
  // list itself is refused. The "Toolsmith" row shows that keys are matched with their case.
  const std::vector<Case> cases = {
      {"giver", [](QuestDef& d) { d.npc = "nobody"; }},
      {"giver by case", [](QuestDef& d) { d.npc = "Toolsmith"; }},
      {"no steps", [](QuestDef& d) { d.steps.clear(); }},
      {"step person", [](QuestDef& d) { d.steps[1].npc = "nobody"; }},
      {"step first items", [](QuestDef& d) { d.steps[0].items_a.push_back({"no_such_item", 1}); }},
      {"step second items", [](QuestDef& d) { d.steps[1].items_b.push_back({"no_such_item", 1}); }},
      {"reward item", [](QuestDef& d) { d.rewards.push_back(protocol::ItemReward{"no_such_item", 1}); }},
      {"reward skill", [](QuestDef& d) { d.rewards.push_back(protocol::SkillReward{"juggling", 1}); }},
      {"skill needed", [](QuestDef& d) { d.skills_needed["juggling"] = 1; }},
      {"kept person", [](QuestDef& d) { d.keeps.push_back({"nobody", std::string(game::items::knife.key)}); }},
      {"kept item", [](QuestDef& d) { d.keeps.push_back({std::string(game::npcs::banker.key), "no_such_item"}); }},
  };
  for (const Case& c : cases) {
    QuestDef bad = good_quest("second");
    c.spoil(bad);
    // The spoiled quest stands between two good ones, so a check that stopped at the first
    // failure, or dropped the bad entry and shifted the rest, would show at index 2 or in the
    // size.
    const std::vector<QuestDef> defs = {good_quest("first"), bad, good_quest("third")};
    const QuestBook book = check_quest_defs(defs, {});
    // An ASSERT, because the lines below index checked up to 2.
    ASSERT_EQ(book.checked.size(), 3u);
    // The definitions stay whole and in order, the bad one included; only its checked entry is
    // empty.
    EXPECT_EQ(book.definitions, defs) << c.what;
    EXPECT_TRUE(book.checked[0]) << c.what;
    EXPECT_FALSE(book.checked[1]) << c.what;
    EXPECT_TRUE(book.checked[2]) << c.what;
    EXPECT_FALSE(quest_has_open_step(book, 1)) << c.what;  // an unchecked quest counts as unknown
  }
}

TEST(CheckQuestDefs, ResolvesEveryReference) {
  protocol::QuestEntry progress{0, protocol::AtStep{1}, {}};
  const QuestBook book = check_quest_defs({good_quest("first")}, {progress});
  // The entry is dereferenced next, so the test has to stop here if the quest did not pass.
  ASSERT_TRUE(book.checked[0]);
  const CheckedQuest& q = *book.checked[0];
  // Addresses are compared, not contents: a resolved reference points at the catalog's own entry
  // and is not a copy.
  EXPECT_EQ(q.giver, &game::npcs::toolsmith);
  ASSERT_EQ(q.steps.size(), 2u);
  EXPECT_EQ(q.steps[0].npc, &game::npcs::banker);
  ASSERT_EQ(q.steps[0].items_a.size(), 1u);
  EXPECT_EQ(q.steps[0].items_a[0].item, &game::items::knife);
  ASSERT_EQ(q.rewards.size(), 2u);
  EXPECT_EQ(std::get<CheckedItemReward>(q.rewards[0]).item, &game::items::knife);
  EXPECT_EQ(std::get<CheckedSkillReward>(q.rewards[1]).skill, game::Skill::Melee);
  // Needed skills go in keyed by text and come out as pairs of skill and level, here Mining with
  // 3.
  EXPECT_EQ(q.skills_needed, (std::vector<std::pair<game::Skill, std::uint8_t>>{{game::Skill::Mining, 3}}));
  EXPECT_EQ(q.keeps.front().first, &game::npcs::banker);
  EXPECT_EQ(book.progress, std::vector<protocol::QuestEntry>{progress});
}

// journal_parts turns progress into the list of parts to show: a done part for each step already
// passed, then one part for where the quest stands now.
TEST(JournalParts, WhatTheProgressCallsFor) {
  using S = StepKey;
  struct Case {
    std::size_t steps;
    std::optional<protocol::QuestState> state;
    std::vector<StepKey> parts;
  };
  // A step index past the end is held at the last step: AtStep{5} with three steps gives done 0,
  // done 1 and at 2. Finished lists both steps as done and adds all_done. A quest without a
  // progress entry reads the same as NotStarted.
  const std::vector<Case> cases = {
      {3, protocol::AtStep{5}, {S::done(0), S::done(1), S::at(2)}},
      {3, protocol::AtStep{0}, {S::at(0)}},
      {2, protocol::Finished{}, {S::done(0), S::done(1), S::all_done()}},
      {2, protocol::NotStarted{}, {S::not_begun()}},
      {2, std::nullopt, {S::not_begun()}},
  };
  for (const Case& c : cases) {
    QuestDef def = good_quest("q");
    def.steps.resize(c.steps);
    std::vector<protocol::QuestEntry> progress;
    // An empty state adds no entry at all, which is how the last row differs from the NotStarted
    // one.
    if (c.state) progress.push_back({0, *c.state, {}});
    const QuestBook book = check_quest_defs({def}, progress);
    EXPECT_EQ(journal_parts(book, 0), c.parts) << c.steps;
  }
}

// A step is open while a journal part that the progress calls for has no stored text, so the
// answer changes both when texts arrive and when progress moves.
TEST(QuestHasOpenStep, TrueUntilEveryPartHasItsText) {
  QuestBook book = check_quest_defs({good_quest("q")}, {});
  EXPECT_TRUE(quest_has_open_step(book, 0));
  // Journal texts for another quest and another part do not count.
  apply_quest_progress(book, {protocol::StepText{1, StepKey::not_begun(), "x"}, protocol::StepText{0, StepKey::all_done(), "y"}});
  EXPECT_TRUE(quest_has_open_step(book, 0));
  // Without progress the only part called for is not_begun, so this one text closes the quest.
  apply_quest_progress(book, {protocol::StepText{0, StepKey::not_begun(), "offer"}});
  EXPECT_FALSE(quest_has_open_step(book, 0));
  EXPECT_FALSE(quest_has_open_step(book, 7));  // past the definitions

  // Moving on to step 1 calls for done(0) and at(1). Neither has a text yet, so the quest is open
  // again although its not_begun text is still stored.
  book.progress = {{0, protocol::AtStep{1}, {}}};
  EXPECT_TRUE(quest_has_open_step(book, 0));
  apply_quest_progress(book, {protocol::StepText{0, StepKey::done(0), "a"}, protocol::StepText{0, StepKey::at(1), "b"}});
  EXPECT_FALSE(quest_has_open_step(book, 0));
}

// One page with one line and no answers, enough to tell by its text which change won.
protocol::DialoguePages pages_saying(std::string text) {
  return {protocol::DialoguePage{{std::move(text)}, {}, std::nullopt}};
}

// Changes are applied in list order, and a later one replaces an earlier one with the same key.
// Most kinds are therefore sent twice in one batch, and the second must win.
TEST(ApplyQuestProgress, EveryChangeKind) {
  QuestBook book = check_quest_defs({good_quest("q")}, {});
  protocol::PersonDialogue first{"banker", pages_saying("first"), "a", "b", {}};
  protocol::PersonDialogue other{"elder", pages_saying("other"), "a", "b", {}};
  protocol::PersonDialogue second{"banker", pages_saying("second"), "c", "d", {}};
  apply_quest_progress(book, {protocol::StepDialogue{0, {4, 2}, pages_saying("old")},
                              protocol::StepDialogue{0, {4, 2}, pages_saying("new")},
                              protocol::StepDialogue{0, {3, std::nullopt}, pages_saying("offer")},
                              protocol::QuestTexts{0, "Take it?", "Yes"}, protocol::QuestTexts{0, "Really?", "Sure"},
                              first, other, second, protocol::StepText{0, StepKey::at(1), "old"},
                              protocol::StepText{0, StepKey::at(1), "new"}});
  // Three dialogues come in for two people. The banker's second one does not take over the old
  // slot: the earlier entry goes and the new one is added at the end, which puts "elder" first.
  ASSERT_EQ(book.npc_dialogues.size(), 2u);
  EXPECT_EQ(book.npc_dialogues[0].npc, "elder");
  EXPECT_EQ(book.npc_dialogues[1].npc, "banker");
  EXPECT_EQ(book.npc_dialogues[1].pages[0].lines, std::vector<std::string>{"second"});
  EXPECT_EQ(book.npc_dialogues[1].first, "c");
  EXPECT_EQ(book.quest_lists.size(), 2u);
  // Kind 4 was sent with index 2, so the index is part of its key; asking for index 3 below finds
  // nothing.
  EXPECT_EQ(book.quest_lists.at(quest_list_key(0, 4, 2))[0].lines, std::vector<std::string>{"new"});
  // A kind without an index ignores the one asked for.
  EXPECT_EQ(book.quest_lists.at(quest_list_key(0, 3, 9))[0].lines, std::vector<std::string>{"offer"});
  EXPECT_FALSE(book.quest_lists.contains(quest_list_key(0, 4, 3)));
  EXPECT_EQ(book.quest_offers.at(0).first, "Really?");
  EXPECT_EQ(book.journal_texts.at(JournalKey{0, StepKey::at(1)}).text, "new");
}

game::DialoguePage page(std::vector<std::string> lines, std::vector<game::DialogueAnswer> answers = {}) {
  return game::DialoguePage{std::move(lines), std::move(answers), std::nullopt};
}
// The follow number decides what comes after the last line of the reply; the table below covers 0
// to 3.
game::DialogueAnswer answer(std::string label, std::vector<std::string> reply, std::uint8_t follow) {
  return game::DialogueAnswer{std::move(label), std::move(reply), game::DialogueGoal{follow, std::nullopt}};
}

// dialogue_page is checked as a plain function of the state: position, mode, marks and follow-up
// go in, one view comes out.
TEST(DialoguePage, TheViewOfWhatIsOnScreen) {
  using dialogue_view::Line;
  using dialogue_view::WithAnswers;
  using dialogue_view::WithFollowUp;
  const game::DialoguePage two_lines = page({"one", "two"});
  const game::DialoguePage asks =
      page({"choose"}, {answer("a", {"ra1", "ra2"}, 0), answer("b", {"rb"}, 1), answer("c", {"rc"}, 2),
                        answer("d", {"rd"}, 3)});
  struct Case {
    const char* what;
    std::vector<game::DialoguePage> pages;
    DialogueMode mode;
    std::uint64_t page, line, chosen, answer_line;
    std::uint8_t follow_up;
    // The bool of a Line is false while something is still to come, and true at the last line of
    // the last page or when the position points at nothing.
    DialogueView view;
  };
  // After an answer's last line, follow 0 goes by the page: true on the last page, false if
  // another comes. Follow 1 and 2 give false even on the last page, and follow 3 gives true even
  // with a page left. Follow-up kind 1 shows its offer on the last line of the last page, while
  // kind 2 leaves the plain line.
  const std::vector<Case> cases = {
      {"first of two lines", {two_lines, two_lines}, DialogueMode::ShowsPage, 0, 0, 0, 0, 0, Line{"one", false}},
      {"last line, not last page", {two_lines, two_lines}, DialogueMode::ShowsPage, 0, 1, 0, 0, 0, Line{"two", false}},
      {"last line of last page", {two_lines, two_lines}, DialogueMode::ShowsPage, 1, 1, 0, 0, 0, Line{"two", true}},
      {"line beyond the page", {two_lines}, DialogueMode::ShowsPage, 0, 7, 0, 0, 0, Line{"", true}},
      {"past the last page", {two_lines}, DialogueMode::ShowsPage, 1, 0, 0, 0, 0, Line{"", true}},
      {"no pages", {}, DialogueMode::ShowsAnswer, 0, 0, 0, 0, 0, Line{"", true}},
      {"answers, the fourth unmarked", {asks}, DialogueMode::ShowsPage, 0, 0, 0, 0, 0,
       WithAnswers{{{"a", true}, {"b", false}, {"c", true}, {"d", false}}, "choose"}},
      {"a follow-up on the last page", {two_lines}, DialogueMode::ShowsPage, 0, 1, 0, 0, 1,
       WithFollowUp{{}, "two", "offer", "yes"}},
      {"follow-up kind 2 shows none", {two_lines}, DialogueMode::ShowsPage, 0, 1, 0, 0, 2, Line{"two", true}},
      {"a follow-up waits for the last page", {asks, two_lines}, DialogueMode::ShowsPage, 0, 0, 0, 0, 3,
       WithAnswers{{{"a", true}, {"b", false}, {"c", true}, {"d", false}}, "choose"}},
      {"answer line with more to come", {asks}, DialogueMode::ShowsAnswer, 0, 0, 0, 0, 0, Line{"ra1", false}},
      {"answer's last line, follow 0, last page", {asks}, DialogueMode::ShowsAnswer, 0, 0, 0, 1, 0, Line{"ra2", true}},
      {"answer's last line, follow 0, not last page", {asks, two_lines}, DialogueMode::ShowsAnswer, 0, 0, 0, 1, 0,
       Line{"ra2", false}},
      {"answer's last line, follow 1", {asks}, DialogueMode::ShowsAnswer, 0, 0, 1, 0, 0, Line{"rb", false}},
      {"answer's last line, follow 2", {asks}, DialogueMode::ShowsAnswer, 0, 0, 2, 0, 0, Line{"rc", false}},
      {"answer's last line, follow 3", {asks, two_lines}, DialogueMode::ShowsAnswer, 0, 0, 3, 0, 0, Line{"rd", true}},
      // Mended: an answer or answer line that does not exist.
      {"chosen answer out of range", {asks}, DialogueMode::ShowsAnswer, 0, 0, 4, 0, 0, Line{"", true}},
      {"answer line out of range", {asks}, DialogueMode::ShowsAnswer, 0, 0, 1, 1, 0, Line{"", true}},
      {"answer of a page without answers", {two_lines}, DialogueMode::ShowsAnswer, 0, 0, 0, 0, 0, Line{"", true}},
  };
  for (const Case& c : cases) {
    DialogueState d;
    d.pages = c.pages;
    d.mode = c.mode;
    d.page = c.page;
    d.line = c.line;
    d.chosen_answer = c.chosen;
    d.answer_line = c.answer_line;
    // Three marks for four answers: the answer without a mark of its own must come out as false
    // instead of reading past the end.
    d.marks = {true, false, true};
    d.follow_up = DialogueFollowUp{static_cast<FollowUpKind>(c.follow_up), "offer", "yes", {}, {}};
    EXPECT_EQ(dialogue_page(d), c.view) << c.what;
  }
}

}  // namespace
}  // namespace dm::client
