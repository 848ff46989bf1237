/*
 * Checks the words of the status line, held as a StatusText: the text and whether it is boxed.
 * status_text takes the first rule that fits the session, so the tests change one state step by
 * step, or set up one state per row, and watch which rule takes over. Stations, players and
 * persons are looked up by id in the world to get their names. Where an id finds nothing, a
 * general word such as Someone or Working stands in.
 */
#include "client/screen/log/status_line.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

TEST(StatusWords, ActivityWordAndFoughtMonster) {
  // Listen and Talk gain a "to", so that a name can follow straight on.
  EXPECT_EQ(activity_word("Read"), "Reading");
  EXPECT_EQ(activity_word("Listen"), "Listening to");
  EXPECT_EQ(activity_word("Search"), "Searching");
  EXPECT_EQ(activity_word("Talk"), "Talking to");

  SessionState state = new_session_state();
  state.world.emplace();
  state.world->monster_kinds.resize(2);
  state.world->monster_kinds[1].name = "Rat";
  state.world->header.monsters.push_back(HeaderMonster{.id = 5, .kind = 1});
  state.world->header.monsters.push_back(HeaderMonster{.id = 6, .kind = 9});  // a kind past the list
  state.fights.fought_monster = 5;
  EXPECT_EQ(fought_monster(state), nullptr);  // not fighting
  state.fights.fighting = 1;
  ASSERT_NE(fought_monster(state), nullptr);
  EXPECT_EQ(fought_monster(state)->name, "Rat");
  state.fights.fought_monster = 6;
  EXPECT_EQ(fought_monster(state), nullptr);
  // No monster in the header has id 7.
  state.fights.fought_monster = 7;
  EXPECT_EQ(fought_monster(state), nullptr);
}

TEST(StatusText, FirstRuleThatApplies) {
  const game::StationDef* anvil = nullptr;
  const game::RecipeDef* at_anvil = nullptr;
  // The station comes from the game's own recipe tables: the first recipe that has both a station
  // and an output is kept, so the texts below can name both.
  for (const game::Skill skill : game::all_skills)
    for (const game::RecipeDef* r : game::skill_def(skill).recipes)
      if (!at_anvil && r->station && !r->action.outputs.empty()) {
        at_anvil = r;
        anvil = r->station;
      }
  ASSERT_NE(anvil, nullptr);

  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  EXPECT_EQ(status_text(state), (StatusText{"Idle", false}));
  state.world->header.pending_steps.push_back(Tile{});
  EXPECT_EQ(status_text(state), (StatusText{"Walking", false}));

  state.world->stations.push_back(StationEntry{anvil, 44});
  // Kind 2 with entity 44 points at the station entry just added. With a step still pending the
  // text is the walk there; once the steps are cleared it is the work.
  state.target_mark.kind = 2;
  state.target_mark.entity = 44;
  EXPECT_EQ(status_text(state).text, fmt::format("Walking to {}", anvil->name));
  state.world->header.pending_steps.clear();
  EXPECT_EQ(status_text(state), (StatusText{fmt::format("{}ing", anvil->verb), true}));
  // The player's own entry is found by own_name, and its recipe adds the first output's name to
  // the verb.
  state.world->header.own_name = "Ayla";
  HeaderPlayer me;
  me.name = "Ayla";
  me.recipe = at_anvil;
  state.world->header.players.push_back(me);
  EXPECT_EQ(status_text(state).text,
            fmt::format("{}ing {}", anvil->verb, at_anvil->action.outputs.front().item->name));
  // No station has id 45, so the text falls back to Working although the player's recipe is still
  // set.
  state.target_mark.entity = 45;
  EXPECT_EQ(status_text(state).text, "Working");

  // The open bank wins over the work, and with no banker known Someone fills in for the name.
  state.bank_panel.emplace();
  EXPECT_EQ(status_text(state), (StatusText{"Banking with Someone", true}));
  state.current_trade_offer.emplace();
  state.current_trade_offer->name = "Bo";
  EXPECT_EQ(status_text(state), (StatusText{"Trading with Bo", true}));  // the trade wins over the bank
}

// The status bar keeps one text from frame to frame: written over, longer
// and shorter in turn, boxed and not, it stays the text made afresh.
TEST(StatusText, TheKeptTextFollowsEveryChange) {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  // The changes build on each other through the one state they capture, so their order matters.
  // The state runs from Idle to an open market, back to Idle, then to Banking with Someone,
  // Trading with Bo, Walking and Idle.
  const std::vector<std::function<void()>> changes = {
      [] {},
      [&] { state.market_panel.session.emplace(); },
      [&] { state.market_panel.session.reset(); },
      [&] { state.bank_panel.emplace(); },
      [&] {
        state.current_trade_offer.emplace();
        state.current_trade_offer->name = "Bo";
      },
      [&] {
        state.current_trade_offer.reset();
        state.bank_panel.reset();
        state.world->header.pending_steps.push_back(Tile{});
      },
      [&] { state.world->header.pending_steps.clear(); },
  };
  // Starts as 40 letters and boxed, so the first pass must cut it down to Idle and clear the box.
  StatusText kept{std::string(40, 'x'), true};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    changes[i]();
    status_text(state, kept);
    EXPECT_EQ(kept, status_text(state));
  }
}

TEST(StatusText, FollowingAndDuellingGoByTheOrderTarget) {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  const PlayerId bo{3, 9};
  HeaderPlayer p;
  p.id = bo;
  p.name = "Bo";
  state.world->header.players.push_back(p);

  state.followed_player = bo;
  EXPECT_EQ(followed_player(state), std::nullopt);  // the target is not Bo yet
  EXPECT_EQ(status_text(state), (StatusText{"Idle", false}));
  // Kind 6 marks a player as the target; its id and followed_player must agree before following
  // counts.
  state.target_mark = {6, Tile{}, player_target(bo)};
  EXPECT_EQ(followed_player(state), bo);
  EXPECT_EQ(status_text(state), (StatusText{"Following Bo", true}));
  // Bo is gone from the header but still followed, so only the name is lost.
  state.world->header.players.clear();
  EXPECT_EQ(status_text(state), (StatusText{"Following someone", true}));
  state.phase = session_phase::Ended{"bye"};
  EXPECT_EQ(followed_player(state), std::nullopt);
  state.phase = session_phase::Playing{};

  // Long after the countdown, the duel still names the opponent while the
  // order target is the opponent; following that opponent boxes the label.
  state.duel_window.emplace();
  state.duel_window->timer = true;
  state.duel_window->opponent = bo;
  state.duel_window->name = "Bo";
  // The duel starts at tick 10 and the clock stands at 100, 90 ticks on.
  state.duel_window->start_tick = 10;
  state.display_tick = 100;
  EXPECT_EQ(status_text(state), (StatusText{"Duelling Bo", true}));
  state.followed_player.reset();
  EXPECT_EQ(status_text(state), (StatusText{"Duelling Bo", false}));
  state.target_mark = {7, Tile{}, player_target(bo)};  // kind 7 is no target
  EXPECT_EQ(status_text(state), (StatusText{"Idle", false}));
}

// The walk's goal and who speaks the dialogue's page, each row one state.
TEST(StatusText, WalkGoalsAndTheSpeakerOfThePage) {
  const game::NpcDef& smith = game::npcs::toolsmith;
  const game::NpcDef& banker = game::npcs::banker;
  const auto talking = [](const game::NpcDef& npc) { return fmt::format("{} {}", activity_word(npc.verb), npc.name); };
  const auto walking_to = [](PendingOrderArrival& goal, ArrivalKind kind, std::uint64_t id) {
    goal.state = PendingOrderArrival::State::Waiting;
    goal.target_kind = kind;
    goal.target_id = id;
  };
  // One page with one answer and no person named on either, so that a row can add a key to the
  // page or to the answer.
  const auto dialogue = [](SessionState& s, std::uint64_t subject) {
    DialogueState d;
    d.mode = DialogueMode::ShowsPage;
    d.subject = subject;
    game::DialoguePage page;
    page.lines = {"Hello."};
    page.answers.push_back(game::DialogueAnswer{"Who are you?", {"Nobody."}, {}});
    d.pages.push_back(page);
    s.open_dialog = d;
  };
  struct Case {
    const char* what;
    std::function<void(SessionState&)> set;
    StatusText expected;
  };
  // Rows start from a walking player with person 7, the smith, and person 8, the banker, in view.
  // The goal's kind decides whether its id is looked up as a person: Station with 7 stays at plain
  // Walking although 7 is the smith. In a dialogue the subject is the speaker, unless the page's
  // note, or inside an answer that answer's goal text, is the key of another person.
  const std::vector<Case> cases = {
      {"walking to a person", [&](SessionState& s) { walking_to(s.pending_order_arrival, ArrivalKind::Person, 7); },
       {fmt::format("Walking to {}", smith.name), false}},
      {"walking to a banker not in view", [&](SessionState& s) { walking_to(s.pending_order_arrival, ArrivalKind::Bank, 99); },
       {"Walking to Someone", false}},
      {"walking to a broker", [&](SessionState& s) { walking_to(s.pending_order_arrival, ArrivalKind::Market, 8); },
       {fmt::format("Walking to {}", banker.name), false}},
      {"walking to the grave", [&](SessionState& s) { walking_to(s.pending_order_arrival, ArrivalKind::Grave, 1); },
       {"Walking to your grave", false}},
      {"walking to a station goal", [&](SessionState& s) { walking_to(s.pending_order_arrival, ArrivalKind::Station, 7); },
       {"Walking", false}},
      {"a goal but standing", [&](SessionState& s) {
         walking_to(s.pending_order_arrival, ArrivalKind::Person, 7);
         s.world->header.pending_steps.clear();
       },
       {"Idle", false}},
      {"the person spoken to", [&](SessionState& s) { dialogue(s, 7); }, {talking(smith), true}},
      {"a person not in view", [&](SessionState& s) { dialogue(s, 99); }, {"Talking to Someone", true}},
      {"the page names another person", [&](SessionState& s) {
         dialogue(s, 7);
         s.open_dialog->pages[0].note = std::string(banker.key);
       },
       {talking(banker), true}},
      {"a key that names nobody leaves the speaker", [&](SessionState& s) {
         dialogue(s, 7);
         s.open_dialog->pages[0].note = "nobody_at_all";
       },
       {talking(smith), true}},
      {"inside an answer, the answer's person", [&](SessionState& s) {
         dialogue(s, 7);
         s.open_dialog->mode = DialogueMode::ShowsAnswer;
         s.open_dialog->pages[0].answers[0].goal.text = std::string(banker.key);
       },
       {talking(banker), true}},
      {"the player's own thought", [&](SessionState& s) {
         dialogue(s, 7);
         s.open_dialog->message = true;
       },
       {"Walking", false}},
      {"a closed dialogue", [&](SessionState& s) {
         dialogue(s, 7);
         s.open_dialog->mode = DialogueMode::Closed;
       },
       {"Walking", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = new_session_state();
    s.phase = session_phase::Playing{};
    s.world.emplace();
    // The pending step makes Walking the text to fall back on, which shows when a dialogue does
    // not count.
    s.world->header.pending_steps.push_back(Tile{});
    s.world->npcs.push_back(NpcEntry{7, &smith});
    s.world->npcs.push_back(NpcEntry{8, &banker});
    // Runs after the setup so that a row can undo part of it, as the one that clears the steps
    // does.
    c.set(s);
    EXPECT_EQ(status_text(s), c.expected);
  }
}

}  // namespace
}  // namespace dm::client
