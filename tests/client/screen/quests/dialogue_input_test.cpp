/*
 * Plays a quest dialogue through its input functions and checks two results: the page then showing
 * and the item actions queued in item_actions.to_send. playing_with opens a dialogue in a fresh
 * session, press or a direct call acts on it, and shown reduces the visible page to a short
 * string. The cases cover turning lines, choosing answers, settling the closing question and
 * confirming a pack action, as well as the states that hold a message back. The last two tests go
 * from a point on the panel to the button hit, and from a click to the queued message.
 */
#include "client/screen/quests/dialogue_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace ia = protocol::item_action;
using game::DialogueAnswer;
using game::DialoguePage;

constexpr std::uint64_t PERSON = 77;
constexpr std::uint16_t QUEST = 4;

// The outcome says where the talk goes once any reply lines are read. In these tests 0 goes on to
// the next step, 1 stays on the step and marks the answer, and 2 chosen on the first step lands on
// the third.
DialogueAnswer answer(std::string label, std::vector<std::string> reply, std::uint8_t outcome) {
  return DialogueAnswer{std::move(label), std::move(reply), game::DialogueGoal{outcome, std::nullopt}};
}

DialoguePage page(std::vector<std::string> lines, std::vector<DialogueAnswer> answers = {}) {
  return DialoguePage{std::move(lines), std::move(answers), std::nullopt};
}

// Puts the quest at step 6 in the book and hands QUEST and PERSON to the dialogue, which is where
// the ids in the expected messages come from. The returned session always has open_dialog set up
// by open_dialogue, so tests can change it directly.
SessionState playing_with(std::vector<DialoguePage> pages, DialogueFollowUp end, bool quest_flag = true) {
  SessionState s = testing_motion::session_with_world();
  s.phase = session_phase::Playing{};
  QuestBook book;
  book.progress.push_back(protocol::QuestEntry{QUEST, protocol::AtStep{6}, {}});
  s.quest_book = std::move(book);
  open_dialogue(s.open_dialog, std::move(pages), std::move(end), quest_flag, QUEST, PERSON);
  return s;
}

// What the panel shows, in a few words: "closed", "line:<text>", "line!:<text>"
// on the last page, "answers:<text>", "question:<text>".
std::string shown(const SessionState& s) {
  // A dialogue that was never opened and one whose mode is Closed read the same, so a test need
  // not know which way it ended.
  if (!s.open_dialog || s.open_dialog->mode == DialogueMode::Closed) return "closed";
  const DialogueView view = dialogue_page(*s.open_dialog);
  if (const auto* l = std::get_if<dialogue_view::Line>(&view))
    return std::string(l->last ? "line!:" : "line:") + std::string(l->text);
  if (const auto* a = std::get_if<dialogue_view::WithAnswers>(&view)) return "answers:" + std::string(a->text);
  // Takes for granted that the two checks above leave one alternative. If DialogueView gained
  // another, std::get would throw here and the test would fail.
  const auto& q = std::get<dialogue_view::WithFollowUp>(view);
  return "question:" + std::string(q.text);
}

enum class Press : std::uint8_t { Continue, Yes, No, Choice0, Choice1 };

void press(SessionState& s, Press p) {
  switch (p) {
    case Press::Continue: continue_dialogue(s); break;
    case Press::Yes: choose_dialogue_answer(s, true); break;
    case Press::No: choose_dialogue_answer(s, false); break;
    case Press::Choice0: choose_dialogue_choice(s, 0); break;
    case Press::Choice1: choose_dialogue_choice(s, 1); break;
  }
}

// The yes branch has two pages and the no branch one, so shown tells them apart by more than their
// words: "Splendid." is not the last line and reads "line:", while "Pity." ends the talk and reads
// "line!:".
DialogueFollowUp end_of(FollowUpKind kind) {
  DialogueFollowUp end;
  end.kind = kind;
  end.first = "Yes";
  end.second = "No";
  end.first_pages = {page({"Splendid."}), page({"Off you go."})};
  end.second_pages = {page({"Pity."})};
  end.step = 3;  // the talk's own step, apart from the book's 6
  return end;
}

TEST(QuestDialogue, PagesTurnAnswerAndEndAsTheirStepsSay) {
  const std::vector<DialoguePage> two_steps = {page({"Hello.", "Fine day."}), page({"Bye."})};
  const std::vector<DialoguePage> with_answers = {
      page({"Well?"}, {answer("Again", {}, 1), answer("Tell me", {"It is so.", "Truly."}, 0),
                       answer("Skip", {}, 2), answer("Leave", {}, 3)}),
      page({"Middle."}), page({"Last.", "Really last."})};
  struct Case {
    const char* name;
    std::vector<DialoguePage> pages;
    FollowUpKind end;
    bool silent;
    std::vector<Press> presses;
    std::string after;
    std::vector<protocol::ItemAction> sent;
  };
  using enum FollowUpKind;
  // The three lines of two_steps take three Continue presses to close: the first turns the line,
  // the second moves to "Bye.", the third ends the talk and sends what the follow-up kind calls
  // for. In the last case Choice1 shows "It is so.", one Continue shows "Truly.", and the next
  // applies outcome 0 and reaches "Middle.". Continue leaves an answer page alone, and a choice
  // leaves a line page alone, so neither press can skip what the page asks.
  const std::vector<Case> cases = {
      {"a line turns", two_steps, Nothing, 0, {Press::Continue}, "line:Fine day.", {}},
      {"the step's last line goes to the next step", two_steps, Nothing, 0, {Press::Continue, Press::Continue},
       "line!:Bye.", {}},
      {"past the end of a plain dialogue it closes", two_steps, Nothing, 0, {Press::Continue, Press::Continue, Press::Continue},
       "closed", {}},
      {"a quest step's talk ends by telling the server", two_steps, StepTalk, 0,
       {Press::Continue, Press::Continue, Press::Continue}, "closed", {ia::DialogueStep{PERSON, QUEST, 3}}},
      {"a silent step talk only closes", two_steps, StepTalk, 1, {Press::Continue, Press::Continue, Press::Continue},
       "closed", {}},
      {"a commission's return is sent at the end", {page({"Done?"})}, CommissionReturn, 0, {Press::Continue}, "closed",
       {ia::ReturnCommission{PERSON}}},
      {"an answer page does not turn", with_answers, Nothing, 0, {Press::Continue}, "answers:Well?", {}},
      {"an answer on a line page does nothing", two_steps, Nothing, 0, {Press::Choice0}, "line:Hello.", {}},
      {"an answer leading back keeps the step", with_answers, Nothing, 0, {Press::Choice0}, "answers:Well?", {}},
      {"an answer's reply lines are read first", with_answers, Nothing, 0, {Press::Choice1}, "line:It is so.", {}},
      {"after the reply the answer's outcome applies", with_answers, Nothing, 0,
       {Press::Choice1, Press::Continue, Press::Continue}, "line:Middle.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState s = playing_with(c.pages, end_of(c.end));
    // Must follow playing_with, which opens the dialogue. With message set, the end of a step talk
    // queues nothing.
    s.open_dialog->message = c.silent;
    for (const Press p : c.presses) press(s, p);
    EXPECT_EQ(shown(s), c.after);
    EXPECT_EQ(s.item_actions.to_send, c.sent);
  }
}

TEST(QuestDialogue, AnAnswerLeadingBackMarksItselfAndOneLeadingOnJumps) {
  SessionState s = playing_with({page({"Well?"}, {answer("Again", {}, 1), answer("Skip", {}, 2)}), page({"Middle."}),
                                 page({"Last.", "Really last."})},
                                DialogueFollowUp{});
  choose_dialogue_choice(s, 0);
  // Marks go by the answer's place in the list, so choosing answer 0 sets the first. They belong
  // to the current step: were they kept after the jump, answers of another step would show as
  // already chosen.
  EXPECT_EQ(s.open_dialog->marks, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(shown(s), "answers:Well?");
  choose_dialogue_choice(s, 1);
  EXPECT_EQ(shown(s), "line:Last.");
  EXPECT_EQ(s.open_dialog->marks, (std::array<bool, 3>{}));  // cleared with the step
  choose_dialogue_choice(s, 5);  // no such answer, and a line page besides
  EXPECT_EQ(shown(s), "line:Last.");
}

TEST(QuestDialogue, AQuestionIsAnsweredAndTheChosenStepsFollow) {
  struct Case {
    const char* name;
    FollowUpKind end;
    bool yes;
    protocol::ItemAction sent;
    std::string after;
  };
  const Case cases[] = {
      {"yes to a question", FollowUpKind::QuestOffer, true, ia::AnswerDialogue{PERSON, QUEST, 1}, "line:Splendid."},
      {"no to a question", FollowUpKind::QuestOffer, false, ia::AnswerDialogue{PERSON, QUEST, 0}, "line!:Pity."},
      {"yes to a commission", FollowUpKind::Commission, true, ia::TakeCommission{PERSON, 1}, "line:Splendid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState s = playing_with({page({"Will you help?"})}, end_of(c.end));
    ASSERT_EQ(shown(s), "question:Will you help?");
    continue_dialogue(s);  // a question page does not turn
    ASSERT_EQ(shown(s), "question:Will you help?");
    choose_dialogue_answer(s, c.yes);
    EXPECT_EQ(s.item_actions.to_send, std::vector<protocol::ItemAction>{c.sent});
    EXPECT_EQ(shown(s), c.after);
    // With the kind back at Nothing, reaching the end of the chosen pages cannot ask or send the
    // same thing a second time.
    EXPECT_EQ(s.open_dialog->follow_up.kind, FollowUpKind::Nothing);  // the answered steps end plainly
  }
}

TEST(QuestDialogue, AQuestionAnsweredDuringATradeIsRefusedAndStays) {
  SessionState s = playing_with({page({"Will you help?"})}, end_of(FollowUpKind::QuestOffer));
  // An open trade window is enough to refuse the answer. The question stays up and the log gives
  // the reason, so the player can answer once the trade is over.
  s.trade_window.emplace();
  choose_dialogue_answer(s, true);
  EXPECT_TRUE(s.item_actions.to_send.empty());
  EXPECT_EQ(shown(s), "question:Will you help?");
  ASSERT_FALSE(s.log.lines.empty());
  EXPECT_EQ(s.log.lines.back().text, "Can't do that: not while trading");
}

TEST(QuestDialogue, NothingIsSentWithoutAQuestOrWhileSilent) {
  // Either condition alone blocks the answer: the first pair lacks the quest flag, the second has
  // it but is silent. The question stays open in both.
  for (const auto& [quest_flag, silent] : {std::pair{false, false}, std::pair{true, true}}) {
    SessionState s = playing_with({page({"Will you help?"})}, end_of(FollowUpKind::QuestOffer), quest_flag);
    s.open_dialog->message = silent;
    choose_dialogue_answer(s, true);
    EXPECT_TRUE(s.item_actions.to_send.empty());
    EXPECT_EQ(shown(s), "question:Will you help?");
  }
}

TEST(QuestDialogue, AConfirmationTriesItsActionOnYesOnly) {
  const game::ItemDef& sheet = game::items::coins;
  const protocol::ItemAction tear = ia::TearUp{2, &sheet};
  struct Case {
    const char* name;
    bool yes;
    bool held;  // the slot still holds the item
    std::vector<protocol::ItemAction> sent;
  };
  const Case cases[] = {
      {"yes tries it through the pack rules", true, true, {tear}},
      {"no only closes", false, true, {}},
      {"yes to an item no longer there sends nothing", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFollowUp end = end_of(FollowUpKind::Confirm);
    end.action = tear;
    // The quest flag is off, yet the yes case still sends: a confirmation, unlike a quest offer,
    // does not depend on it.
    SessionState s = playing_with({page({"Tear it up?"})}, std::move(end), 0);
    InventoryView view;
    view.slots = game::Inventory(28);
    // The action names slot 2 and the coins. Leaving the slot empty stands for an item that went
    // away while the question was open; yes must then close the dialogue without sending.
    if (c.held) view.slots[2] = game::ItemStack{&sheet, 1};
    s.inventory_view.view = std::move(view);
    ASSERT_EQ(shown(s), "question:Tear it up?");
    choose_dialogue_answer(s, c.yes);
    EXPECT_EQ(shown(s), "closed");
    EXPECT_EQ(s.item_actions.to_send, c.sent);
  }
}

TEST(QuestDialoguePanel, ButtonsLieWhereThePageOffersThem) {
  const shapes::Rect panel{0, 560, 1000, 160};
  const dialogue_view::Line line{"Hi", false};
  const dialogue_view::WithAnswers answers{{{"A", 0}, {"B", 0}}, "Pick"};
  const dialogue_view::WithFollowUp question{{}, "Well?", "Yes", "No"};
  using T = QuestDialogueHit::Tag;
  // The text column is 1000 - 334 = 666 wide; answers are floor(652 / 3) = 217 wide, 7 apart.
  struct Case {
    const char* name;
    DialogueView page;
    shapes::Point at;
    QuestDialogueHit hit;
  };
  // Answers start at x 129 and repeat every 224, so the second spans 353 to 570 and 354 hits it,
  // 349 falls in the gap after 346, and 582 is where a third would be. The yes button's place
  // counts as Inside on a line page, because only the buttons the page offers can be hit.
  const Case cases[] = {
      {"continue", line, {820, 700}, {T::Continue, 0}},
      {"a line page has no yes button", line, {820, 650}, {T::Inside, 0}},
      {"outside", line, {500, 500}, {T::Outside, 0}},
      {"second answer", answers, {129 + 224 + 1, 700}, {T::Choice, 1}},
      {"the gap between answers", answers, {129 + 217 + 3, 700}, {T::Inside, 0}},
      {"no answer past the list", answers, {129 + 448 + 5, 700}, {T::Inside, 0}},
      {"a question page has no continue above its no button", question, {820, 600}, {T::Inside, 0}},
      {"yes button", question, {820, 560 + 160 - 86 + 4}, {T::Yes, 0}},
      {"no button", question, {820, 560 + 160 - 47 + 4}, {T::No, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hit_quest_dialogue(panel, c.at, c.page), c.hit);
  }
}

TEST(QuestDialoguePanel, AClickOnYesAnswersTheQuestion) {
  const shapes::Rect panel{0, 560, 1000, 160};
  SessionState s = playing_with({page({"Will you help?"})}, end_of(FollowUpKind::QuestOffer));
  // A click outside the panel returns false and must leave the question as it was, or the next
  // click would have nothing to answer.
  EXPECT_FALSE(click_quest_dialogue(s, panel, {500, 100}));
  EXPECT_TRUE(click_quest_dialogue(s, panel, {820, 640}));
  const std::vector<protocol::ItemAction> yes = {ia::AnswerDialogue{PERSON, QUEST, 1}};
  EXPECT_EQ(s.item_actions.to_send, yes);
  EXPECT_EQ(shown(s), "line:Splendid.");
}

}  // namespace
}  // namespace dm::client
