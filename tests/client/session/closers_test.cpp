/*
 * Checks how open windows end and what ending them leaves behind in the session: cleared panels,
 * dropped amount prompts and queued requests. It also covers two rules that read the same session,
 * the mark shown on the target of an order and whether the first quest's early step is done. Most
 * cases start from a playing session, because requests and marks depend on the phase; the few that
 * leave the phase alone show the difference. The tables build a fresh session for each case, so no
 * case sees another's changes.
 */
#include "client/session/closers.hpp"

#include <gtest/gtest.h>

#include "client/session/first_quest.hpp"
#include "game/content/catalog.hpp"
#include "session_fixture.hpp"

namespace dm::client {
namespace {

namespace ca = protocol::client_action;
using testing_small_world::session_with_world;

// The own tile matters to the walk cases below: an order to walk to {10, 14, 0} goes nowhere and
// so gets no mark.
SessionState playing_session() {
  SessionState state = session_with_world();
  state.phase = session_phase::Playing{};
  state.world->header.own_tile = {10, 14, 0};
  return state;
}

TEST(CloseOpenDialog, NothingOpenChangesNothingAndQueuesNothing) {
  SessionState state = playing_session();
  close_open_dialog(state);
  EXPECT_TRUE(state.market_requests.empty());
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_FALSE(state.bank_panel || state.market_panel.session || state.make_dialog || state.open_grave);
}

TEST(CloseOpenDialog, ClosesThePanelsWithTheirPromptsAndEndsTheQuote) {
  SessionState state = playing_session();
  state.make_dialog.emplace();
  state.npc_trade_panel.emplace();
  state.bank_panel.emplace();
  state.market_panel.session.emplace();
  state.market_panel.session->shown = &game::items::knife;
  state.quote.emplace();
  state.open_grave = 4;
  state.quest_banner = 2;
  // The kind ties the prompt to the bank panel, so closing that panel has to end the prompt and
  // empty its text as well.
  state.amount_prompt.kind = AmountPromptKind::WithdrawIntoSlot;  // a bank amount
  state.amount_prompt.text = "12";
  // This action still waits inside the open book. It must be moved out before the book is
  // destroyed, or the deletion would be lost.
  state.town_book.book.emplace().actions.push_back(protocol::book_action::Delete{5});
  state.town_book.draft.text = "kept for later";

  close_open_dialog(state);
  EXPECT_FALSE(state.make_dialog || state.npc_trade_panel || state.bank_panel || state.market_panel.session);
  EXPECT_FALSE(state.town_book.book);
  // The draft lives beside the book, not in it, and outlasts the closing.
  EXPECT_EQ(state.town_book.draft.text, "kept for later");
  // Order counts: the waiting deletion comes first and CloseBook last.
  EXPECT_EQ(state.town_book.actions,
            (std::vector<protocol::BookAction>{protocol::book_action::Delete{5}, protocol::book_action::CloseBook{}}));
  EXPECT_FALSE(state.open_grave || state.quest_banner || state.quote);
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_TRUE(state.amount_prompt.text.empty());
  ASSERT_EQ(state.market_requests.size(), 1u);
  // A ShowItem without an item is how the end of the quote is told while playing.
  EXPECT_EQ(state.market_requests[0], protocol::MarketRequest{protocol::market_request::ShowItem{std::nullopt}});
}

// A prompt whose own window stays open survives: offer amounts belong to the
// trade window, which closing dialogs leaves alone.
TEST(CloseOpenDialog, KeepsAPromptWhoseWindowStaysOpen) {
  SessionState state = playing_session();
  state.current_trade_offer.emplace();
  state.amount_prompt.kind = AmountPromptKind::Offer;
  close_open_dialog(state);
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::Offer);
}

// Checks amount_prompt_live() together with end_prompt_without_window(), which clears a prompt
// exactly when the first calls it not live.
TEST(AmountPromptLive, EachKindBelongsToItsWindow) {
  enum Window : std::uint8_t { NONE, BANK, SELL, TRADE, MARKET };
  struct Case {
    AmountPromptKind kind;
    Window open;
    bool live;
  };
  using enum AmountPromptKind;
  // Offer amounts are live with either the npc trade panel or a player's trade offer open. So
  // Offer with SELL stays, while Offer with BANK is reset to None.
  const Case cases[] = {
      {Withdraw, BANK, true},         {WithdrawIntoSlot, BANK, true}, {UnopenedWithdraw, BANK, true},
      {Deposit, BANK, true},          {TakeLoot, BANK, true},         {Withdraw, SELL, false},
      {TakeLoot, MARKET, false},      {Offer, SELL, true},            {RemoveFromOffer, TRADE, true},
      {Offer, BANK, false},           {RemoveFromOffer, NONE, false}, {OrderPrice, MARKET, true},
      {OrderPrice, BANK, false},      {None, BANK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " window " << int{c.open});
    SessionState state = playing_session();
    switch (c.open) {
      case BANK: state.bank_panel.emplace(); break;
      case SELL: state.npc_trade_panel.emplace(); break;
      case TRADE: state.current_trade_offer.emplace(); break;
      case MARKET: state.market_panel.session.emplace(); break;
      case NONE: break;
    }
    state.amount_prompt.kind = c.kind;
    EXPECT_EQ(amount_prompt_live(state), c.live);
    end_prompt_without_window(state);
    // None is not live, yet there is nothing to end, so it stays None like a live kind keeps its
    // own value.
    EXPECT_EQ(state.amount_prompt.kind, c.live || c.kind == None ? c.kind : None);
  }
}

TEST(CloseMarket, OutsidePlayTheQuoteEndsWithoutARequest) {
  // The phase is not set to Playing here, unlike in playing_session(), and that alone keeps the
  // request from being queued.
  SessionState state = session_with_world();
  state.market_panel.session.emplace();
  state.market_panel.session->shown = &game::items::knife;
  state.quote.emplace();
  close_market(state);
  EXPECT_FALSE(state.quote);
  EXPECT_TRUE(state.market_requests.empty());
}

// Runs act_target_mark() over the orders and compares the kind, the entity and the tile of the
// resulting mark.
TEST(ActTargetMark, MarksEachOrdersTarget) {
  struct Case {
    const char* name;
    protocol::ClientAction action;
    std::uint16_t kind;
    std::uint64_t entity;
    Tile tile;
  };
  // Kind 0 marks a tile and leaves the entity at 0; the other kinds name an entity and leave the
  // tile at its default. A followed player's two-part id is packed into one number, the second
  // part in the upper 32 bits: {2, 7} becomes 2 + 7 * 2^32 = 30064771074.
  const Case cases[] = {
      {"walk to the own tile", ca::WalkTo{{10, 14, 0}}, NO_MARK, 0, {}},
      {"walk elsewhere", ca::WalkTo{{11, 14, 0}}, 0, 0, {11, 14, 0}},
      {"gather", ca::Gather{77}, 1, 77, {}},
      {"talk", ca::TalkTo{testing_small_world::BANKER}, 3, testing_small_world::BANKER, {}},
      {"bank", ca::BankAt{5}, 3, 5, {}},
      {"make at a station", ca::MakeRecipe{{}, 20, std::nullopt}, 2, 20, {}},
      {"make in the hands", ca::MakeRecipe{{}, std::nullopt, 1}, NO_MARK, 0, {}},
      {"follow", ca::Follow{{2, 7}}, 6, std::uint64_t{2} | (std::uint64_t{7} << 32), {}},
      {"attack a creature", ca::AttackMonster{9}, 5, 9, {}},
      {"pass", ca::Pass{31}, 4, 31, {}},
      {"survey", ca::Survey{{3, 4, 0}}, 0, 0, {3, 4, 0}},
      {"stop", ca::Stop{}, NO_MARK, 0, {}},
      {"take a listed ground item", ca::TakeGround{500}, 0, 0, {6, 7, 0}},
      {"take a ground item gone", ca::TakeGround{501}, NO_MARK, 0, {}},
      {"open a listed grave", ca::OpenGrave{600}, 0, 0, {8, 9, 0}},
      {"open a grave not listed", ca::OpenGrave{601}, NO_MARK, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState state = playing_session();
    // One ground item and one grave are listed. An order for id 500 or 600 finds its tile here,
    // while 501 and 601 find nothing and give no mark.
    GroundItem ground;
    ground.tile = {6, 7, 0};
    ground.id = 500;
    state.world->ground_items.push_back(ground);
    state.world->header.graves.push_back(GraveMark{600, "Ann", {8, 9, 0}});
    // A non-zero age shows that it restarts with each order, also with one that marks nothing.
    state.target_mark_age = 40;
    act_target_mark(state, c.action);
    EXPECT_EQ(state.target_mark.kind, c.kind);
    EXPECT_EQ(state.target_mark.entity, c.entity);
    EXPECT_EQ(state.target_mark.tile, c.tile);
    // The pending mark is set along with the visible one, NO_MARK included.
    EXPECT_EQ(state.pending_target_mark.kind, c.kind);
    EXPECT_EQ(state.target_mark_age, 0);
  }
}

TEST(ActTargetMark, MarksNothingOutsidePlay) {
  SessionState state = session_with_world();
  // An old mark must be cleared, not merely left without a successor.
  state.target_mark.kind = 2;
  act_target_mark(state, ca::Gather{77});
  EXPECT_EQ(state.target_mark.kind, NO_MARK);
  EXPECT_EQ(state.pending_target_mark.kind, NO_MARK);
}

// The key is the one field that mind_the_paces_done() needs to find the quest.
protocol::QuestDef quest(std::string key) {
  protocol::QuestDef q;
  q.key = std::move(key);
  return q;
}

TEST(MindThePacesDone, FollowsTheFirstQuestsEarlyStep) {
  struct Case {
    const char* name;
    bool with_book;
    std::vector<std::string> keys;  // sorted
    std::vector<protocol::QuestEntry> progress;
    bool done;
  };
  // The number in a progress entry is an index into the keys. In "at step 1" index 1 is
  // mind_the_paces, so it counts as done; in "another quest's entry" index 0 is "a", so its
  // Finished says nothing about the first quest. A missing quest book gives false, but a book
  // without this quest gives true, as there is nothing to wait for.
  const Case cases[] = {
      {"no quest list", false, {}, {}, false},
      {"an empty list", true, {}, {}, true},
      {"not in the list", true, {"a", "b"}, {}, true},
      {"not started", true, {"a", "mind_the_paces"}, {}, false},
      {"at step 0", true, {"a", "mind_the_paces"}, {{1, protocol::AtStep{0}, {}}}, false},
      {"at step 1", true, {"a", "mind_the_paces"}, {{1, protocol::AtStep{1}, {}}}, true},
      {"finished", true, {"mind_the_paces", "z"}, {{0, protocol::Finished{}, {}}}, true},
      {"another quest's entry", true, {"a", "mind_the_paces"}, {{0, protocol::Finished{}, {}}}, false},
      {"first entry decides", true, {"mind_the_paces"},
       {{0, protocol::AtStep{0}, {}}, {0, protocol::Finished{}, {}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState state = new_session_state();
    if (c.with_book) {
      state.quest_book.emplace();
      for (const std::string& key : c.keys) state.quest_book->definitions.push_back(quest(key));
      state.quest_book->progress = c.progress;
    }
    EXPECT_EQ(mind_the_paces_done(state), c.done);
  }
}

}  // namespace
}  // namespace dm::client
