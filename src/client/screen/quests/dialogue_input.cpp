/*
 * Moves the open quest dialogue on from clicks and keys, and queues what its end or its answers
 * ask for. A line page or a chosen answer runs through finish_dialogue_step, whose result
 * apply_dialogue_result carries out by closing the dialogue and perhaps sending. A yes or no goes
 * another way: it sends first and keeps the dialogue, except for a confirmation, which closes it.
 * The state's open_dialog is shared by all of this, and closing destroys the record, so a pointer
 * to it must not be used afterwards.
 */
#include "client/screen/quests/dialogue_input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "client/input/frame_input.hpp"
#include "client/session/motion/item_moves.hpp"

namespace dm::client {

namespace {

namespace ia = protocol::item_action;
using HitTag = QuestDialogueHit::Tag;
using Tag = DialogueResult::Tag;

// A record in Closed mode counts as no dialogue, so callers need only test for null.
DialogueState* open_dialogue_of(SessionState& state) {
  if (!state.open_dialog || state.open_dialog->mode == DialogueMode::Closed) return nullptr;
  return &*state.open_dialog;
}

bool is_line_page(const DialogueView& page) { return std::holds_alternative<dialogue_view::Line>(page); }
bool is_question_page(const DialogueView& page) {
  return std::holds_alternative<dialogue_view::WithFollowUp>(page);
}

// A trade that is still due to open holds requests back just like an open one.
bool trading(const SessionState& state) { return state.trade_window.has_value() || state.pending_trade_opening.due; }

void close_and_release(SessionState& state) {
  if (state.open_dialog) drop_open_dialog(*state.open_dialog);
  state.open_dialog.reset();
}

// Sends a request of the dialogue unless a trade holds it back; false when held back.
bool send_request(SessionState& state, protocol::ItemAction action) {
  if (trading(state)) {
    game::Refusal refusal;
    refusal.kind = game::RefusalKind::NotWhileTrading;
    refusal_text(state.log, action, refusal);
    return false;
  }
  queue_item_action(state.item_actions, std::move(action));
  return true;
}

// The line and the marks belong to one step, so they start afresh with each step entered.
void go_to_step(DialogueState& dialogue, std::uint64_t step) {
  dialogue.page = step;
  dialogue.line = 0;
  dialogue.marks = {};
}

}  // namespace

// Advances the record itself and only reports a close or a send; the caller must pass the result
// to apply_dialogue_result for either to happen. The mode goes back to the page first, so an
// answer's reply is left behind whatever the outcome.
DialogueResult finish_dialogue_step(DialogueState& dialogue, std::uint8_t outcome) {
  dialogue.mode = DialogueMode::ShowsPage;
  const bool silent = dialogue.message;
  switch (outcome) {
    case 0: {
      // With three pages, page 1 moves on to page 2, and page 2 falls through to the follow-up.
      if (dialogue.page + 1 < dialogue.pages.size()) {
        go_to_step(dialogue, dialogue.page + 1);
        return {};
      }
      const DialogueFollowUp& end = dialogue.follow_up;
      // A message never sends at its end, and a step talk also needs the quest flag; without them
      // the dialogue just closes.
      if (end.kind == FollowUpKind::StepTalk && !silent && dialogue.quest_flag)
        return {Tag::Send, ia::DialogueStep{dialogue.subject, dialogue.quest, end.step}};
      if (end.kind == FollowUpKind::CommissionReturn && !silent)
        return {Tag::Send, ia::ReturnCommission{dialogue.subject}};
      return {Tag::Close, std::nullopt};
    }
    case 1:
      return {};
    case 2:
      // The empty case is kept apart because 0 - 1 would wrap to a huge unsigned page number.
      go_to_step(dialogue, dialogue.pages.empty() ? 0 : dialogue.pages.size() - 1);
      return {};
    default:
      return {Tag::Close, std::nullopt};
  }
}

void apply_dialogue_result(SessionState& state, DialogueResult result) {
  if (result.tag == Tag::Nothing) return;
  // The close comes before the send, so a request that a trade holds back leaves its refusal in
  // the log and no open dialogue.
  close_and_release(state);
  if (result.tag != Tag::Send || !result.action || !is_playing_in_world(state)) return;
  (void)send_request(state, std::move(*result.action));
}

void continue_dialogue(SessionState& state) {
  DialogueState* dialogue = open_dialogue_of(state);
  if (dialogue == nullptr || !is_line_page(dialogue_page(*dialogue))) return;
  DialogueResult result;
  // Tested before any page is indexed; a dialogue without steps ends here with a plain close.
  if (dialogue->page >= dialogue->pages.size()) {
    result.tag = Tag::Close;
  } else if (dialogue->mode == DialogueMode::ShowsAnswer) {
    const game::DialoguePage& step = dialogue->pages[dialogue->page];
    // A chosen answer that does not exist reads as one without lines.
    const game::DialogueAnswer* answer =
        dialogue->chosen_answer < step.answers.size() ? &step.answers[dialogue->chosen_answer] : nullptr;
    const std::uint64_t next = dialogue->answer_line + 1;
    if (answer == nullptr || next >= answer->reply.size())
      result = finish_dialogue_step(*dialogue, answer ? answer->goal.kind : std::uint8_t{3});
    else
      dialogue->answer_line = next;
  } else {
    const std::uint64_t next = dialogue->line + 1;
    if (next >= dialogue->pages[dialogue->page].lines.size()) result = finish_dialogue_step(*dialogue, 0);
    else dialogue->line = next;
  }
  apply_dialogue_result(state, std::move(result));
}

// An answer with reply lines switches to showing them, and its goal takes effect once
// continue_dialogue has passed the last one. An answer without a reply applies its goal at once.
void choose_dialogue_choice(SessionState& state, std::uint64_t index) {
  DialogueState* dialogue = open_dialogue_of(state);
  if (dialogue == nullptr || is_line_page(dialogue_page(*dialogue))) return;
  if (dialogue->page >= dialogue->pages.size()) return;
  const game::DialoguePage& step = dialogue->pages[dialogue->page];
  if (index >= step.answers.size()) return;
  const game::DialogueAnswer& answer = step.answers[index];
  // Goal 1 stays on this step, so the mark outlives the answer; the other goals leave the step or
  // close, and the marks go with it.
  if (index < dialogue->marks.size() && answer.goal.kind == 1) dialogue->marks[index] = true;
  if (answer.reply.empty()) {
    // The answer refers into the dialogue's pages, which this call may release, so nothing may
    // read it afterwards.
    apply_dialogue_result(state, finish_dialogue_step(*dialogue, answer.goal.kind));
    return;
  }
  dialogue->mode = DialogueMode::ShowsAnswer;
  dialogue->chosen_answer = index;
  dialogue->answer_line = 0;
}

void choose_dialogue_answer(SessionState& state, bool yes) {
  DialogueState* dialogue = open_dialogue_of(state);
  if (dialogue == nullptr) return;
  const bool question_page = is_question_page(dialogue_page(*dialogue));
  const FollowUpKind end = dialogue->follow_up.kind;
  const bool silent = dialogue->message;

  if (end == FollowUpKind::Confirm && question_page) {
    // Taken out before the close, which resets the follow-up's action along with the pages.
    std::optional<protocol::ItemAction> action = std::move(dialogue->follow_up.action);
    close_and_release(state);
    if (yes && action) use_pack_item(state, std::move(*action));
    return;
  }

  protocol::ItemAction request;
  if (end == FollowUpKind::Commission && !silent) {
    if (!question_page) return;
    request = ia::TakeCommission{dialogue->subject, static_cast<std::uint8_t>(yes ? 1 : 0)};
  } else {
    if (silent || !dialogue->quest_flag || !question_page) return;
    request = ia::AnswerDialogue{dialogue->subject, dialogue->quest, static_cast<std::uint8_t>(yes ? 1 : 0)};
  }
  if (!is_playing_in_world(state)) return;
  // A request held back by a trade leaves the question on screen, so the player can answer again
  // later.
  if (!send_request(state, std::move(request))) return;

  if (end == FollowUpKind::QuestOffer || end == FollowUpKind::Commission) {
    DialogueFollowUp& follow = dialogue->follow_up;
    // The chosen pages are copied out first, because the drop below clears both lists.
    std::vector<game::DialoguePage> steps = yes ? follow.first_pages : follow.second_pages;
    drop_open_dialog(*dialogue);
    dialogue->pages = std::move(steps);
    // The answered question goes with the old follow-up, so it does not return after the new
    // pages.
    dialogue->follow_up = DialogueFollowUp{};
    dialogue->mode = DialogueMode::ShowsPage;
    go_to_step(*dialogue, 0);
  }
}

void drop_answer_pages(DialogueFollowUp& follow_up) {
  follow_up.first_pages.clear();
  follow_up.second_pages.clear();
  follow_up.action.reset();
}

void drop_open_dialog(DialogueState& dialog) {
  dialog.pages.clear();
  drop_answer_pages(dialog.follow_up);
}

// ---- the panel ----

namespace {

// The panel's drawing code writes 176, 129 and 334 out as plain numbers, so a change here has to
// be made there too.
constexpr float BUTTON_W = 176;
constexpr float BUTTON_H = 32;
constexpr float TEXT_LEFT = 129;
constexpr float TEXT_COLUMN_MARGIN = 334;

}  // namespace

// Three buttons with gaps of 7 share the text column. A panel 1000 wide has a column of 666, so
// each button is floor(652 / 3) = 217 wide and they start at 129, 353 and 577 from the panel's
// left edge.
shapes::Rect dialogue_choice_rect(const shapes::Rect& panel, std::uint64_t index) {
  const float column = std::max(0.0f, panel.w - TEXT_COLUMN_MARGIN);
  const float bw = std::floor((column - 14) / 3);
  return {panel.x + TEXT_LEFT + static_cast<float>(index) * (bw + 7), panel.y + panel.h - 47, bw, BUTTON_H};
}

// Sits 39 above the no button, which leaves a gap of 7 between the two.
shapes::Rect dialogue_yes_rect(const shapes::Rect& panel) {
  return {panel.x + panel.w - 191, panel.y + panel.h - 86, BUTTON_W, BUTTON_H};
}

shapes::Rect dialogue_no_rect(const shapes::Rect& panel) {
  return {panel.x + panel.w - 191, panel.y + panel.h - 47, BUTTON_W, BUTTON_H};
}

namespace {

// The right and bottom edges are outside, so rectangles that touch never both claim a point.
bool inside(const shapes::Rect& r, shapes::Point p) {
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

std::size_t answer_count(const DialogueView& page) {
  if (const auto* a = std::get_if<dialogue_view::WithAnswers>(&page)) return a->answers.size();
  if (const auto* q = std::get_if<dialogue_view::WithFollowUp>(&page)) return q->answers.size();
  return 0;
}

}  // namespace

// Uses the same rectangles as the drawing, so a press lands on what is seen. The no button's place
// means Continue on a line page and No on a question, which is why the page is needed.
QuestDialogueHit hit_quest_dialogue(const shapes::Rect& panel, shapes::Point pointer, const DialogueView& page) {
  if (!inside(panel, pointer)) return {};
  const std::size_t answers = answer_count(page);
  for (std::size_t i = 0; i < answers; ++i) {
    if (inside(dialogue_choice_rect(panel, i), pointer)) return {HitTag::Choice, i};
  }
  if (is_question_page(page)) {
    if (inside(dialogue_yes_rect(panel), pointer)) return {HitTag::Yes, 0};
    if (inside(dialogue_no_rect(panel), pointer)) return {HitTag::No, 0};
  } else if (is_line_page(page) && inside(dialogue_no_rect(panel), pointer)) {
    return {HitTag::Continue, 0};
  }
  return {HitTag::Inside, 0};
}

// Returns true for the whole panel, even where the press hits no button.
bool click_quest_dialogue(SessionState& state, const shapes::Rect& panel, shapes::Point pointer) {
  const DialogueState* dialogue = open_dialogue_of(state);
  if (dialogue == nullptr) return false;
  const QuestDialogueHit hit = hit_quest_dialogue(panel, pointer, dialogue_page(*dialogue));
  switch (hit.tag) {
    case HitTag::Outside: return false;
    case HitTag::Inside: return true;
    case HitTag::Continue: continue_dialogue(state); return true;
    case HitTag::Yes: choose_dialogue_answer(state, true); return true;
    case HitTag::No: choose_dialogue_answer(state, false); return true;
    case HitTag::Choice: choose_dialogue_choice(state, hit.index); return true;
  }
  return true;
}

// Looks only at whether a record exists, so one in Closed mode also takes the keys until cancel
// removes it.
bool DialogueKeys::takes_keys(const SessionState& state) { return state.open_dialog.has_value(); }

void DialogueKeys::typed_keys(const PanelKeys& k) {
  SessionState& state = k.state;
  // Cancel may close the dialogue midway through the frame's keys, so the record is looked up
  // again for each later key.
  for (const std::uint32_t key : k.keys) {
    if (key == KEY_CANCEL) {
      if (state.open_dialog) {
        drop_open_dialog(*state.open_dialog);
        state.open_dialog.reset();
      }
    } else if (key == KEY_SPACE) {
      continue_dialogue(state);
    }
  }
}

}  // namespace dm::client
