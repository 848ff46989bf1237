/*
 * Drives the book by presses and keys and checks what they leave behind: the queued requests, the
 * draft, and the flags for the page, the change and the delete question. While the book is open
 * its requests gather in the book's own actions; closing it moves them to town_book.actions, with
 * the close request last. The draft and the sign choice live outside the book and so can outlast
 * it.
 */
#include "client/screen/book/book_input.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "book_fixture.hpp"
#include "client/input/frame_input.hpp"
#include "client/widgets/editor.hpp"

namespace dm::client {
namespace {

using namespace testing_book;
namespace ba = protocol::book_action;

// Lays the book out anew for each press, so the press meets the page and rows as the one before
// left them. The book has to be open.
void press(SessionState& s, shapes::Point at) { handle_book_input(s, book_block(s), at.x, at.y); }

enum class Button { For, Against };

TEST(TownBookVotes, APressOnTheGivenVoteWithdrawsItAndTheOtherVoteReplacesIt) {
  struct Case {
    const char* name;
    std::uint32_t number;
    OwnVote vote_before;
    std::vector<Button> presses;
    std::vector<protocol::BookAction> sent;
    OwnVote vote_after;
  };
  using enum OwnVote;
  // Vote value 0 is For, 1 is Against, and no value withdraws. A change of mind sends the new vote
  // alone, with no withdrawal first: For then Against gives 0, then 1.
  const std::vector<Case> cases = {
      {"For twice", OTHERS, None, {Button::For, Button::For}, {ba::Vote{OTHERS, 0}, ba::Vote{OTHERS, std::nullopt}},
       None},
      {"For then Against", OTHERS, None, {Button::For, Button::Against}, {ba::Vote{OTHERS, 0}, ba::Vote{OTHERS, 1}},
       Against},
      {"Against on a suggestion already voted For", OTHERS, For, {Button::Against}, {ba::Vote{OTHERS, 1}}, Against},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState s = open_book();
    s.town_book.book->suggestions[0].own_vote = c.vote_before;
    const SuggestionRow row = suggestion_row(s, c.number);
    for (const Button b : c.presses) press(s, centre(b == Button::For ? row.for_button : row.against_button));
    EXPECT_EQ(s.town_book.book->actions, c.sent);
    EXPECT_EQ(s.town_book.book->suggestions[0].own_vote, c.vote_after);
  }
}

TEST(TownBookVotes, TheOwnSuggestionsRowTakesNoVote) {
  SessionState s = open_book();
  const SuggestionRow own = suggestion_row(s, MINE);
  ASSERT_EQ(own.votable, 0u);
  const SuggestionRow other = suggestion_row(s, OTHERS);
  // Where the buttons stand on every other row.
  press(s, {own.row.x + (other.for_button.x - other.row.x) + 4, own.row.y + (other.for_button.y - other.row.y) + 4});
  // The rule also holds below the hit test: a direct call for the player's own suggestion, or for
  // a number not in the list, does nothing.
  vote_on_suggestion(s, MINE, OwnVote::For);
  vote_on_suggestion(s, 99, OwnVote::For);  // no such suggestion
  EXPECT_TRUE(s.town_book.book->actions.empty());
  EXPECT_EQ(s.town_book.book->suggestions[1].own_vote, OwnVote::None);
}

std::string text_of(std::size_t characters) { return std::string(characters, 'a'); }

TEST(TownBookWriting, SendAndSaveOnlyWhenTheTextAndTheBookAllowIt) {
  struct Case {
    const char* name;
    std::function<void(SessionState&)> set_up;
    std::vector<protocol::BookAction> sent;
    BookRequestState pending;
  };
  // The fixture has one waiting suggestion already, so 14 more make 15; the read one does not
  // count.
  const auto waiting15 = [](SessionState& s) {
    TownBook& b = *s.town_book.book;
    for (std::uint32_t i = 0; i < 14; ++i) b.own.push_back(OwnSuggestion{"x", 0, {}, 100 + i, 0});
  };
  // Length is counted after trimming: the first case sends 20 characters from a draft of 23. The
  // control character case is long enough, also 23, so the character alone stops it. At 15 waiting
  // a new suggestion is refused but a change goes out, since it adds none to the count.
  const std::vector<Case> cases = {
      {"20 characters", [](SessionState& s) { s.town_book.draft.text = "  " + text_of(20) + " "; },
       {ba::Suggest{text_of(20), 0}}, BookRequestState::New},
      {"19 characters", [](SessionState& s) { s.town_book.draft.text = text_of(19); }, {}, BookRequestState::Idle},
      {"a control character", [](SessionState& s) { s.town_book.draft.text = text_of(20) + "\x01" + text_of(2); }, {},
       BookRequestState::Idle},
      {"signed", [](SessionState& s) { s.town_book.draft.text = text_of(25); s.town_book.sign = true; },
       {ba::Suggest{text_of(25), 1}}, BookRequestState::New},
      {"a second Send before the answer",
       [](SessionState& s) {
         s.town_book.draft.text = text_of(25);
         s.town_book.book->pending = BookRequestState::New;
       },
       {}, BookRequestState::New},
      {"15 waiting", [&](SessionState& s) { waiting15(s); s.town_book.draft.text = text_of(25); }, {},
       BookRequestState::Idle},
      {"15 waiting and a change",
       [&](SessionState& s) {
         waiting15(s);
         change_suggestion(s, WAITING);
       },
       {ba::Change{WAITING, WAITING_TEXT, 1}}, BookRequestState::Change},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState s = open_book();
    s.town_book.write_page = true;
    c.set_up(s);
    // Taken after the set-up, which may load another text into the editor. Send leaves the draft
    // as typed, outer spaces included.
    const std::string before = s.town_book.draft.text;
    press(s, centre(book_block(s).send));
    EXPECT_EQ(s.town_book.book->actions, c.sent);
    EXPECT_EQ(s.town_book.book->pending, c.pending);
    EXPECT_EQ(s.town_book.draft.text, before) << "the editor keeps its text";
  }
}

TEST(TownBookWriting, EditDeleteAndCancelInTheLowerList) {
  SessionState s = open_book();
  s.town_book.write_page = true;
  s.town_book.draft.text = "a new one";
  s.town_book.book->added = true;
  change_suggestion(s, READ);
  EXPECT_FALSE(s.town_book.book->changing) << "a read suggestion can no longer change";
  EXPECT_EQ(s.town_book.draft.text, "a new one");

  // Looked up again at each call, because the rows depend on the session, such as on the delete
  // question.
  const auto waiting_row = [&] {
    for (const BookListRow& row : own_rows(s).rows)
      if (const auto* w = std::get_if<book_row::Waiting>(&row)) return *w;
    return book_row::Waiting{};
  };
  press(s, centre(waiting_row().edit));
  EXPECT_EQ(s.town_book.book->changing, WAITING);
  EXPECT_EQ(s.town_book.draft.text, WAITING_TEXT);
  EXPECT_TRUE(s.town_book.sign) << "the suggestion's own sign choice";
  EXPECT_FALSE(s.town_book.book->added);

  // The row being changed offers neither Edit nor Delete.
  const book_row::Waiting row = waiting_row();
  press(s, centre(row.remove));
  EXPECT_FALSE(s.town_book.book->marked);

  // The delete question, answered "Cancel", then "Delete": the change it was
  // under stops.
  ask_delete_suggestion(s, WAITING);
  // The question's buttons stand where the row's were: "Cancel" over Delete and "Delete" over
  // Edit. A second press in the same place therefore cancels rather than deletes.
  press(s, centre(row.remove));  // the question's "Cancel"
  EXPECT_FALSE(s.town_book.book->marked);
  ask_delete_suggestion(s, WAITING);
  press(s, centre(row.edit));  // the question's "Delete"
  EXPECT_FALSE(s.town_book.book->marked);
  EXPECT_FALSE(s.town_book.book->changing);
  EXPECT_EQ(s.town_book.book->pending, BookRequestState::Idle);
  EXPECT_EQ(s.town_book.draft.text, "");
  EXPECT_EQ(s.town_book.book->actions, (std::vector<protocol::BookAction>{ba::Delete{WAITING}}));
}

TEST(TownBookWriting, CancelStopsAChangeAndEmptiesTheEditor) {
  SessionState s = open_book();
  s.town_book.write_page = true;
  change_suggestion(s, WAITING);
  // Set by hand to stand for a change already sent; Cancel gives up the wait for it too.
  s.town_book.book->pending = BookRequestState::Change;
  press(s, centre(book_block(s).cancel));
  EXPECT_FALSE(s.town_book.book->changing);
  EXPECT_EQ(s.town_book.book->pending, BookRequestState::Idle);
  EXPECT_EQ(s.town_book.draft.text, "");
  // The caret goes back with the text, or it would point past the end of an empty draft.
  EXPECT_EQ(s.town_book.draft.caret, 0u);
}

TEST(TownBookPresses, TabsSigningCloseAndTheTitleBar) {
  SessionState s = open_book();
  // One layout serves the whole test: its tab, signing and close rectangles are pressed on either
  // page.
  const TownBookLayout b = book_block(s);
  press(s, centre(b.write_tab));
  EXPECT_TRUE(s.town_book.write_page);
  press(s, centre(b.signing));
  EXPECT_TRUE(s.town_book.sign);
  s.town_book.book->marked = WAITING;
  press(s, centre(b.suggestions_tab));
  EXPECT_FALSE(s.town_book.write_page);
  EXPECT_FALSE(s.town_book.book->marked) << "a tab closes the delete question";
  press(s, {b.frame.title_bar.x + 40, b.frame.title_bar.y + 10});
  press(s, {b.frame.rect.x - 5, b.frame.rect.y + 100});  // outside
  EXPECT_TRUE(s.town_book.book);
  press(s, centre(b.frame.close));
  EXPECT_FALSE(s.town_book.book);
  EXPECT_EQ(s.town_book.actions, (std::vector<protocol::BookAction>{ba::CloseBook{}}));
}

TEST(TownBookKeys, TheWritePageTakesKeysAndCancelClosesTheBook) {
  SessionState s = open_book();
  type_into_book_editor(s, std::vector<std::uint32_t>{'x'});
  EXPECT_EQ(s.town_book.draft.text, "") << "the list page takes no keys";
  s.town_book.write_page = true;
  s.town_book.book->added = true;
  // One batch: the submit and switch keys neither type anything nor stop the keys after them.
  type_into_book_editor(s, std::vector<std::uint32_t>{'a', KEY_SUBMIT, KEY_SWITCH, 'b'});
  EXPECT_EQ(s.town_book.draft.text, "ab");
  EXPECT_FALSE(s.town_book.book->added) << "typing clears the thanks";
  type_into_book_editor(s, std::vector<std::uint32_t>{'c', KEY_CANCEL, 'd'});
  EXPECT_FALSE(s.town_book.book);
  EXPECT_EQ(s.town_book.draft.text, "abc") << "the draft is kept; the key after the close is dropped";
}

TEST(TownBookEditor, APressPutsTheCaretOnTheShownLineUnderIt) {
  SessionState s = open_book();
  s.town_book.write_page = true;
  const TownBookLayout b = book_block(s);
  std::string text;
  for (int i = 0; i < 120; ++i) text += "word" + std::to_string(i) + " ";
  s.town_book.draft.text = text;
  s.town_book.draft.caret = text.size();  // the last line is shown at the bottom
  const EditorLines lines = wrap_editor_text(text, 13, b.editor.w - 20);
  ASSERT_GT(lines.size(), 6u);
  const std::size_t first_shown = lines.size() - 5;

  // One below the box's top is still above the text, which starts 6 down; the press takes the top
  // line all the same.
  place_book_caret(s, b.editor, b.editor.x + 2, b.editor.y + 1);
  EXPECT_EQ(s.town_book.draft.caret, lines[first_shown].first) << "the top shown line, its start";
  // Back to the end before each press: the caret decides which lines are shown, and the press
  // before has moved it.
  s.town_book.draft.caret = text.size();
  place_book_caret(s, b.editor, b.editor.x + b.editor.w, b.editor.y + 6 + 18 * 1 + 2);
  EXPECT_EQ(s.town_book.draft.caret, lines[first_shown + 1].second) << "the second shown line, its end";
  s.town_book.draft.caret = text.size();
  place_book_caret(s, b.editor, b.editor.x + b.editor.w, b.editor.y + b.editor.h + 300);
  EXPECT_EQ(s.town_book.draft.caret, text.size()) << "below the box: the last shown line";

  s.town_book.draft.text = "";
  s.town_book.draft.caret = 0;
  press(s, centre(b.editor));
  EXPECT_EQ(s.town_book.draft.caret, 0u);
}

TEST(TownBookClosing, TheDraftIsKeptOnlyForANewSuggestionAndTheRequestsLeaveBeforeTheClose) {
  SessionState writing = open_book();
  writing.town_book.draft.text = "half a thought";
  writing.town_book.sign = true;
  vote_on_suggestion(writing, OTHERS, OwnVote::Against);
  // The vote waits in the book until the flush, which moves it out ahead of the close.
  flush_book_draft(writing.town_book);
  EXPECT_EQ(writing.town_book.draft.text, "half a thought");
  EXPECT_TRUE(writing.town_book.sign);
  EXPECT_EQ(writing.town_book.actions, (std::vector<protocol::BookAction>{ba::Vote{OTHERS, 1}, ba::CloseBook{}}));
  flush_book_draft(writing.town_book);
  EXPECT_EQ(writing.town_book.actions.size(), 2u) << "a closed book closes nothing";

  // Text loaded from a suggestion being changed is no draft of a new one, so the flush empties the
  // editor.
  SessionState changing = open_book();
  change_suggestion(changing, WAITING);
  flush_book_draft(changing.town_book);
  EXPECT_EQ(changing.town_book.draft.text, "");
  EXPECT_EQ(changing.town_book.draft.caret, 0u);
}

}  // namespace
}  // namespace dm::client
