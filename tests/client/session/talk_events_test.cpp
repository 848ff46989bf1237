/*
 * Checks how world events about talking to people turn into what the client shows: the open
 * dialogue, lines said in the world, facing directions, the arrival of a pending order and the
 * quest banner. A handler finds the person in the mirrored world and the pages in the session's
 * quest book, then fills open_dialog or closes it when something is missing. Repeated talks step
 * through a list and wrap around, so several tests call the same handler more than once on one
 * session. Most sessions come from session_with_book, which puts one quest and the given dialogue
 * records on top of the small test world.
 */
#include "client/session/talk_events.hpp"

#include <gtest/gtest.h>

#include "client/session/quest_book.hpp"
#include "session_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_small_world;
namespace ev = game::world_event;
using game::QuestTalk;

// The optional name ties a page to one person. Without it the page names nobody, which matters
// when a quest list holds pages for several people.
protocol::DialoguePage page_of(std::string line, std::optional<std::string> npc = std::nullopt) {
  return protocol::DialoguePage{{std::move(line)}, {}, std::move(npc)};
}

// Joins the lines of all pages into one list and gives an empty list when there is no dialogue. It
// does not look at the mode, so tests for a closed dialogue check the mode instead.
std::vector<std::string> shown_lines(const SessionState& state) {
  std::vector<std::string> lines;
  if (!state.open_dialog) return lines;
  for (const game::DialoguePage& page : state.open_dialog->pages) lines.insert(lines.end(), page.lines.begin(), page.lines.end());
  return lines;
}

// A session whose quest book holds one quest, quest 0, given by the toolsmith.
SessionState session_with_book(std::vector<protocol::DialogueRecord> changes,
                               std::vector<protocol::QuestEntry> progress = {}) {
  SessionState state = session_with_world();
  protocol::QuestDef def;
  def.key = "q";
  def.name = "Q";
  def.npc = std::string(game::npcs::toolsmith.key);
  // Two steps make step 1 a valid place for the progress entries used below.
  def.steps.resize(2);
  // The book must be in place before the dialogue records are applied, because the next line
  // writes into it.
  state.quest_book = check_quest_defs({def}, std::move(progress));
  apply_quest_progress(*state.quest_book, std::move(changes));
  return state;
}

// Gives a person's texts and pages recognisable labels: the two texts are "A" and "B" and the
// remaining lists are "L1", "L2" and so on, so a test can tell from the label which list was read.
protocol::PersonDialogue record_for(std::string_view npc, protocol::DialoguePages pages) {
  protocol::PersonDialogue record;
  record.name = std::string(npc);
  record.opening_pages = std::move(pages);
  record.opening_text = "A";
  record.rest_text = "B";
  for (std::size_t i = 0; i < record.rest_pages.size(); ++i) record.rest_pages[i] = {page_of(fmt::format("L{}", i + 1))};
  return record;
}

// Two pages and three talks: the third shows "first" again, so the position is remembered between
// calls and wraps at the end.
TEST(WorldTalk, PagesShownInTurn) {
  SessionState state = session_with_book({record_for(game::npcs::banker.key, {page_of("first"), page_of("second")})});
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    npc_tells_of_world(state, ev::NpcTellsOfWorld{BANKER});
    ASSERT_TRUE(state.open_dialog);
    EXPECT_EQ(state.open_dialog->mode, DialogueMode::ShowsPage);
    EXPECT_EQ(state.open_dialog->subject, BANKER);
    EXPECT_EQ(state.open_dialog->quest_flag, false);
    shown.push_back(shown_lines(state).at(0));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"first", "second", "first"}));

  // A person without a record, a record without pages, a person not in the
  // mirror, or no book at all: the dialogue closes.
  const auto closes = [](SessionState state, std::uint64_t who) {
    state.open_dialog = DialogueState{};
    state.open_dialog->mode = DialogueMode::ShowsPage;
    npc_tells_of_world(state, ev::NpcTellsOfWorld{who});
    return state.open_dialog->mode == DialogueMode::Closed;
  };
  // The toolsmith is in the world but has no record here, while 99 is nobody in the world at all.
  EXPECT_TRUE(closes(state, TOOLSMITH));
  EXPECT_TRUE(closes(state, 99));
  EXPECT_TRUE(closes(session_with_book({record_for(game::npcs::banker.key, {})}), BANKER));
  EXPECT_TRUE(closes(session_with_world(), BANKER));
}

// Page kinds and list kinds are numbered differently, and the table fixes the mapping; 9 and 12
// show numbers that pass through unchanged. Just kind 8 looks at the second argument: 2 leads to
// list 12, 0 and 1 lead to list 11.
TEST(QuestTalk, ListKindFromPageKind) {
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> kinds = {{0, 0}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 8},
                                                                    {6, 7}, {7, 10}, {9, 9}, {12, 12}};
  // A uint8_t would be printed as a character, so it is widened to int to give a readable number
  // on failure.
  for (const auto& [page_kind, list_kind] : kinds) EXPECT_EQ(quest_list_kind(page_kind, 1), list_kind) << int{page_kind};
  EXPECT_EQ(quest_list_kind(8, 2), 12);
  EXPECT_EQ(quest_list_kind(8, 1), 11);
  EXPECT_EQ(quest_list_kind(8, 0), 11);
}

// An aside is page kind 8, so it reads list 12 once the quest is finished and list 11 before that,
// whether the quest is under way or not started.
TEST(QuestTalk, AsideOfACompletedQuestReadsTheCompletedList) {
  // The records are built anew for each case because every session takes over its own set.
  const auto changes = [] {
    return std::vector<protocol::DialogueRecord>{
        protocol::StepDialogue{0, {11, 0}, {page_of("under way", "banker"), page_of("other person", "elder"), page_of("nobody")}},
        protocol::StepDialogue{0, {12, std::nullopt}, {page_of("done", "banker")}},
        record_for(game::npcs::banker.key, {page_of("own page")}),
    };
  };
  // The cast yields the talk value with number 8, the one page kind whose list depends on
  // progress.
  const ev::NpcTalksOfQuest aside{BANKER, 0, 0, static_cast<QuestTalk>(8)};
  struct Case {
    const char* what;
    std::vector<protocol::QuestEntry> progress;
    std::vector<std::string> in_turn;  // kept pages, then the person's own, one at a time
  };
  const std::vector<Case> cases = {
      {"complete", {{0, protocol::Finished{}, {}}}, {"done", "own page", "done"}},
      {"in progress", {{0, protocol::AtStep{1}, {}}}, {"under way", "own page", "under way"}},
      {"not started", {}, {"under way", "own page", "under way"}},
  };
  for (const Case& c : cases) {
    // A new session per case starts the turn from the beginning. Of the three pages in list 11 the
    // banker shows just the one that names him; the elder's page and the unnamed one are left out.
    // His own page follows, and then the turn wraps.
    SessionState state = session_with_book(changes(), c.progress);
    for (const std::string& want : c.in_turn) {
      npc_talks_of_quest(state, aside);
      ASSERT_TRUE(state.open_dialog) << c.what;
      EXPECT_EQ(shown_lines(state), std::vector<std::string>{want}) << c.what;
      // The flag and quest number stay set even when the page shown is the person's own, because
      // the talk still belongs to the quest.
      EXPECT_EQ(state.open_dialog->quest_flag, true);
      EXPECT_EQ(state.open_dialog->quest, 0);
      EXPECT_EQ(state.open_dialog->follow_up.kind, FollowUpKind::Nothing);
    }
  }
}

// An offer draws on four records: the story in list 3, the replies to yes and no in lists 1 and 2,
// and the texts for the question and the button. If one of the tested pieces is missing, nothing
// is offered, so the player never faces a choice without an answer behind it.
TEST(QuestTalk, AnOfferNeedsItsTextsAndBothLists) {
  const ev::NpcTalksOfQuest offer{TOOLSMITH, 0, 0, static_cast<QuestTalk>(1)};
  const protocol::StepDialogue story{0, {3, std::nullopt}, {page_of("will you help?")}};
  const protocol::StepDialogue yes{0, {1, std::nullopt}, {page_of("thank you")}};
  const protocol::StepDialogue no{0, {2, std::nullopt}, {page_of("pity")}};
  const protocol::QuestTexts texts{0, "Help the toolsmith?", "Accept"};

  SessionState without_offer = session_with_book({story, yes, no});
  // An open dialogue is set up first to show that a failed offer closes it and does not leave the
  // old page standing.
  without_offer.open_dialog = DialogueState{};
  without_offer.open_dialog->mode = DialogueMode::ShowsPage;
  npc_talks_of_quest(without_offer, offer);
  EXPECT_EQ(without_offer.open_dialog->mode, DialogueMode::Closed);

  SessionState without_list = session_with_book({story, yes, texts});
  npc_talks_of_quest(without_list, offer);
  // No dialogue was open before, so both outcomes are accepted: none at all, or one that is
  // closed.
  EXPECT_FALSE(without_list.open_dialog && without_list.open_dialog->mode != DialogueMode::Closed);

  SessionState full = session_with_book({story, yes, no, texts});
  npc_talks_of_quest(full, offer);
  ASSERT_TRUE(full.open_dialog);
  const DialogueFollowUp& f = full.open_dialog->follow_up;
  EXPECT_EQ(f.kind, FollowUpKind::QuestOffer);
  EXPECT_EQ(f.first, "Help the toolsmith?");
  EXPECT_EQ(f.second, "Accept");
  // The pages for both answers are already stored with the offer, list 1 for accepting and list 2
  // for declining, so the follow-up holds what either choice will show.
  EXPECT_EQ(f.first_pages.at(0).lines, std::vector<std::string>{"thank you"});
  EXPECT_EQ(f.second_pages.at(0).lines, std::vector<std::string>{"pity"});
  // With a single story page the question and button appear together with its text at once.
  EXPECT_EQ(dialogue_page(*full.open_dialog),
            DialogueView(dialogue_view::WithFollowUp{{}, "will you help?", "Help the toolsmith?", "Accept"}));

  // No list for the page kind closes the dialogue; so does a session without a book.
  SessionState nothing = session_with_book({});
  nothing.open_dialog = DialogueState{};
  nothing.open_dialog->mode = DialogueMode::ShowsPage;
  // The book exists but has no list for the story of this quest, and that alone closes the
  // dialogue.
  npc_talks_of_quest(nothing, ev::NpcTalksOfQuest{TOOLSMITH, 0, 0, QuestTalk::Story});
  EXPECT_EQ(nothing.open_dialog->mode, DialogueMode::Closed);
}

// The placeholder is replaced wherever it occurs, twice in the line and once in the reply to an
// answer. The count comes from the quest's progress and is 0 when there is none.
TEST(QuestTalk, HaveBecomesTheProgressCount) {
  const auto changes = [] {
    protocol::DialoguePage page{{"You have {have} of 5, {have} so far."}, {{"ok", {"{have} it is"}, 0, std::nullopt}}, std::nullopt};
    // The list is stored under kind 5 and index 1, so just a talk that gives index 1 finds it.
    return std::vector<protocol::DialogueRecord>{protocol::StepDialogue{0, {5, 1}, {page}}};
  };
  const ev::NpcTalksOfQuest some{TOOLSMITH, 0, 1, QuestTalk::Some};
  // The first count is 3 and the others are 9, so reading the wrong one would show up as "You have
  // 9 of 5".
  SessionState counted = session_with_book(changes(), {{0, protocol::AtStep{1}, {3, 9, 9, 9}}});
  npc_talks_of_quest(counted, some);
  EXPECT_EQ(shown_lines(counted), std::vector<std::string>{"You have 3 of 5, 3 so far."});
  EXPECT_EQ(counted.open_dialog->pages[0].answers[0].reply, std::vector<std::string>{"3 it is"});

  SessionState none = session_with_book(changes());
  npc_talks_of_quest(none, some);
  EXPECT_EQ(shown_lines(none), std::vector<std::string>{"You have 0 of 5, 0 so far."});

  // Another index is another list.
  SessionState other = session_with_book(changes());
  npc_talks_of_quest(other, ev::NpcTalksOfQuest{TOOLSMITH, 0, 2, QuestTalk::Some});
  EXPECT_FALSE(other.open_dialog && other.open_dialog->mode != DialogueMode::Closed);
}

TEST(QuestTalk, HandingInFollowsWithKindTwo) {
  // Handing in reads list 7, and its follow-up is StepTalk, unlike the offer above or the asides
  // that have none.
  SessionState state = session_with_book({protocol::StepDialogue{0, {7, std::nullopt}, {page_of("hand it over")}}});
  npc_talks_of_quest(state, ev::NpcTalksOfQuest{TOOLSMITH, 0, 0, QuestTalk::HandIn});
  ASSERT_TRUE(state.open_dialog);
  EXPECT_EQ(state.open_dialog->follow_up.kind, FollowUpKind::StepTalk);
}

// AlreadyHave opens a dialogue, while the other answers tried here are stored as timed lines for
// the person. The last argument is the time that goes with such a line.
TEST(NpcAnswers, AnswerOneOpensALineTheOthersAreSaid) {
  SessionState state = session_with_world();
  npc_answers(state, ev::NpcAnswers{TOOLSMITH, game::NpcAnswer::AlreadyHave}, 100);
  ASSERT_TRUE(state.open_dialog);
  // The toolsmith gets a general line built around the name, whereas the grate below answers with
  // the line from its own definition.
  EXPECT_EQ(shown_lines(state), std::vector<std::string>{"The Toolsmith has nothing to say about it."});
  EXPECT_EQ(state.open_dialog->quest_flag, false);
  EXPECT_EQ(state.open_dialog->follow_up.kind, FollowUpKind::Nothing);

  npc_answers(state, ev::NpcAnswers{GRATE, game::NpcAnswer::AlreadyHave}, 100);
  EXPECT_EQ(shown_lines(state), std::vector<std::string>{std::string(game::npcs::air_grate.lines.already_have)});

  // Lines for one person are kept in order of arrival, each with its time. The answer from 99, who
  // is not in the world, creates no entry, which the size check at the end confirms.
  npc_answers(state, ev::NpcAnswers{BANKER, game::NpcAnswer::Gift}, 100);
  npc_answers(state, ev::NpcAnswers{BANKER, game::NpcAnswer::Bought}, 101);
  npc_answers(state, ev::NpcAnswers{99, game::NpcAnswer::Gift}, 101);
  const auto& said = state.npc_lines.entries.at(BANKER);
  EXPECT_EQ(said, (std::vector<std::pair<std::uint64_t, std::string>>{
                      {100, std::string(game::npcs::banker.lines.gift)}, {101, std::string(game::npcs::banker.lines.bought)}}));
  EXPECT_EQ(state.npc_lines.entries.size(), 1u);
}

// Directions have length 1. From the banker at (10, 10) to Bob at (14, 10) the difference is (4,
// 0), which becomes (1, 0) for the banker and (-1, 0) for Bob.
TEST(TalkToNpc, ThePersonAndThePlayerTurnToEachOther) {
  SessionState state = session_with_world();
  talk_to_npc(state, ev::TalkToNpc{BANKER, BOB}, 50);  // the banker at (10, 10), Bob at (14, 10)
  using Entry = std::pair<std::uint64_t, std::array<float, 2>>;
  EXPECT_EQ(state.npc_timed_entries.entries.at(BANKER), (std::vector<Entry>{{50, {1.0f, 0.0f}}}));
  EXPECT_EQ(state.facing_hints.at(BOB), (std::array<float, 2>{-1.0f, 0.0f}));

  // Standing on the person's tile: no direction, and no NaN.
  talk_to_npc(state, ev::TalkToNpc{TOOLSMITH, OWN}, 51);
  // Moves the player onto the toolsmith's own tile. The distance is then 0, and dividing by it
  // would give NaN, so the direction has to stay (0, 0).
  state.world->header.players[0].tile = {20, 20, 0};
  talk_to_npc(state, ev::TalkToNpc{TOOLSMITH, OWN}, 52);
  EXPECT_EQ(state.facing_hints.at(OWN), (std::array<float, 2>{0.0f, 0.0f}));
  // The turn is still recorded with its time although it has no direction; back() picks it because
  // the talk at 51 left an entry before it.
  EXPECT_EQ(state.npc_timed_entries.entries.at(TOOLSMITH).back(), (Entry{52, {0.0f, 0.0f}}));

  // Someone who is not in the header, or a person not in the mirror: nothing.
  SessionState quiet = session_with_world();
  // Both sides must be known before anything is written. With one of them missing, neither the
  // person's turn nor the player's facing may be stored.
  talk_to_npc(quiet, ev::TalkToNpc{BANKER, PlayerId{8, 8}}, 50);
  talk_to_npc(quiet, ev::TalkToNpc{99, BOB}, 50);
  EXPECT_TRUE(quiet.npc_timed_entries.entries.empty());
  EXPECT_TRUE(quiet.facing_hints.empty());
}

constexpr std::array<std::string_view, 3> THREE_BY_THREE = {"XXX", "XXX", "XXX"};
// Kept at namespace scope because the test stores its address in the world's entry for the banker.
const game::OutfitDef wide_look{.key = "wide", .name = "Wide", .body = game::Shape::of_rows(THREE_BY_THREE)};

// The banker stands at (10, 10) and covers 3 by 3 tiles, so the centre is (11, 11). Bob at (11,
// 15) therefore faces straight up, (0, -1). Measured from the corner tile the direction would lean
// sideways, which is how the test tells the two apart.
TEST(TalkToNpc, APersonOfSeveralTilesFacesFromItsCentreAndDoesNotTurn) {
  SessionState state = session_with_world();
  NpcEntry& banker = state.world->npcs[0];
  banker.look = &wide_look;
  state.world->header.players[1].tile = {11, 15, 0};  // Bob straight below the footprint's centre (11, 11)
  talk_to_npc(state, ev::TalkToNpc{BANKER, BOB}, 50);
  // A person this large records no turn, although Bob still turns towards the centre.
  EXPECT_FALSE(state.npc_timed_entries.entries.contains(BANKER));
  EXPECT_EQ(state.facing_hints.at(BOB), (std::array<float, 2>{0.0f, -1.0f}));
}

// An event completes the saved order when an order is waiting and both the kind and the id agree.
// The time of arrival is stored in the same step.
TEST(OrderArrived, OnlyTheSavedTargetArrives) {
  const auto waiting_for = [](ArrivalKind kind, std::uint64_t id) {
    SessionState state = session_with_world();
    state.pending_order_arrival.state = PendingOrderArrival::State::Waiting;
    state.pending_order_arrival.target_kind = kind;
    state.pending_order_arrival.target_id = id;
    return state;
  };
  struct Case {
    game::WorldEvent event;
    ArrivalKind kind;
    std::uint64_t id;
    bool arrives;
  };
  // The first five rows pair each event with its kind of target. The last three differ in one way
  // each: the right person but another kind, the right kind but another person, and a station
  // event for an order that waits for a person.
  const std::vector<Case> cases = {
      {ev::StationReached{FURNACE}, ArrivalKind::Station, FURNACE, true},
      {ev::ReadyToTrade{BANKER}, ArrivalKind::Person, BANKER, true},
      {ev::AtBank{BANKER}, ArrivalKind::Bank, BANKER, true},
      {ev::AtMarket{BANKER}, ArrivalKind::Market, BANKER, true},
      {ev::AtGrave{7}, ArrivalKind::Grave, 7, true},
      {ev::AtBank{BANKER}, ArrivalKind::Market, BANKER, false},
      {ev::AtBank{TOOLSMITH}, ArrivalKind::Bank, BANKER, false},
      {ev::StationReached{BANKER}, ArrivalKind::Person, BANKER, false},
  };
  for (const Case& c : cases) {
    SessionState state = waiting_for(c.kind, c.id);
    // The event goes through apply_talk_events as a list of one, so the choice of handler is
    // tested along with the match.
    apply_talk_events(state, std::span(&c.event, 1), 77);
    EXPECT_EQ(state.pending_order_arrival.state,
              c.arrives ? PendingOrderArrival::State::Arrived : PendingOrderArrival::State::Waiting)
        << "event " << c.event.index();
    // The time must stay 0 when nothing arrived, so a near miss leaves no trace.
    EXPECT_EQ(state.pending_order_arrival.arrival_tick, c.arrives ? 77u : 0u);
  }
  SessionState none = session_with_world();
  // Kind and id both match here, but no order is waiting. The state alone has to stop the arrival,
  // or leftovers of an earlier order could complete again.
  none.pending_order_arrival.target_kind = ArrivalKind::Bank;
  none.pending_order_arrival.target_id = BANKER;
  order_arrived(none, ArrivalKind::Bank, BANKER, 77);
  EXPECT_EQ(none.pending_order_arrival.state, PendingOrderArrival::State::None);
}

// The book holds quest 0 alone. Finishing quest 1, which it does not know, clears the banner and
// does not leave quest 0 standing; without a book no banner appears either.
TEST(QuestDone, TheBannerShowsAKnownQuest) {
  SessionState state = session_with_book({});
  quest_done(state, ev::QuestDone{0});
  EXPECT_EQ(state.quest_banner, 0);
  quest_done(state, ev::QuestDone{1});
  EXPECT_FALSE(state.quest_banner);
  SessionState no_book = session_with_world();
  quest_done(no_book, ev::QuestDone{0});
  EXPECT_FALSE(no_book.quest_banner);
}

// The sub-kind selects the pages: 0 opens the offer with its two choices, 1 steps through a list
// of its own, and 9 shows "L5" and leads to the return of a commission.
TEST(CommissionTalk, EachSubKindItsPages) {
  SessionState state = session_with_book({record_for(game::npcs::landlord.key, {page_of("hello")})});
  // Two pages are put in the list that sub-kind 1 reads, so that taking turns can be seen: three
  // talks show the first, the second and the first again.
  state.quest_book->npc_dialogues[0].lists[3] = {game::one_line_page("first choice"), game::one_line_page("second choice")};

  commission_talk(state, ev::CommissionTalk{LANDLORD, 0});
  ASSERT_TRUE(state.open_dialog);
  // "L1" is the offer itself, "A" and "B" label the two choices, and "L2" and "L3" are the pages
  // that follow them.
  EXPECT_EQ(shown_lines(state), std::vector<std::string>{"L1"});
  EXPECT_EQ(state.open_dialog->follow_up.kind, FollowUpKind::Commission);
  EXPECT_EQ(state.open_dialog->follow_up.first, "A");
  EXPECT_EQ(state.open_dialog->follow_up.second, "B");
  EXPECT_EQ(state.open_dialog->follow_up.first_pages.at(0).lines, std::vector<std::string>{"L2"});
  EXPECT_EQ(state.open_dialog->follow_up.second_pages.at(0).lines, std::vector<std::string>{"L3"});

  std::vector<std::string> in_turn;
  for (int i = 0; i < 3; ++i) {
    commission_talk(state, ev::CommissionTalk{LANDLORD, 1});
    in_turn.push_back(shown_lines(state).at(0));
    EXPECT_EQ(state.open_dialog->follow_up.kind, FollowUpKind::Nothing);
  }
  EXPECT_EQ(in_turn, (std::vector<std::string>{"first choice", "second choice", "first choice"}));

  commission_talk(state, ev::CommissionTalk{LANDLORD, 9});
  EXPECT_EQ(shown_lines(state), std::vector<std::string>{"L5"});
  EXPECT_EQ(state.open_dialog->follow_up.kind, FollowUpKind::CommissionReturn);

  // An emptied list must close the dialogue. The turn remembered from the talks above has no page
  // left to point at.
  state.quest_book->npc_dialogues[0].lists[3].clear();
  commission_talk(state, ev::CommissionTalk{LANDLORD, 1});
  EXPECT_EQ(state.open_dialog->mode, DialogueMode::Closed);

  // The book is there but has no record for the landlord, so the dialogue opened below has to be
  // closed.
  SessionState no_record = session_with_book({});
  no_record.open_dialog = DialogueState{};
  no_record.open_dialog->mode = DialogueMode::ShowsPage;
  commission_talk(no_record, ev::CommissionTalk{LANDLORD, 0});
  EXPECT_EQ(no_record.open_dialog->mode, DialogueMode::Closed);
}

}  // namespace
}  // namespace dm::client
