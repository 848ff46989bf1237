/*
 * Checks the words derived from a SessionState: the duel banner, the activity wording, the monster
 * being fought and the one-line status. The states are built by hand and changed a few fields at a
 * time, so later checks depend on what earlier lines left set. The status tests thereby show which
 * rule wins when several could apply, and which general word stands in for a missing name.
 */
#include "client/panels/log/status_line.hpp"

#include <gtest/gtest.h>

#include <vector>

#include <fmt/format.h>

#include "game/content/tables.hpp"

namespace dm::client {
namespace {

// A new session with a timed duel added. The display tick is fractional, so moments between ticks
// can be tried: 4.5 seconds before tick 1000 is 7.5 ticks of 0.6, or 992.5.
SessionState duel_at(std::uint64_t start_tick, double display_tick) {
  SessionState state = new_session_state();
  state.duel_window.emplace();
  state.duel_window->timer = true;
  state.duel_window->start_tick = start_tick;
  state.display_tick = display_tick;
  return state;
}

TEST(DuelBanner, CountdownThenDuel) {
  struct Case {
    double seconds_left;  // before the start; negative: ticks after it, in seconds of 0.6 a tick
    std::optional<std::string> text;
    float alpha;
  };
  // The number is the seconds left, rounded up and held at 5, and it fades at the end of its
  // second: with 4.05 left, 0.95 of that second has passed, so alpha is 0.05 / 0.18, about 0.28.
  // "Duel!" is still at 0.8 two ticks after the start and gone by 2.5.
  const std::vector<Case> cases = {
      {4.5, "5", 1.0f},
      {4.05, "5", (1 - 0.95f) / 0.18f},
      {1.0, "1", 1.0f},
      {400.0, "5", 1.0f},  // far off still shows 5
      {0.0, "Duel!", 1.0f},
      {-2 * 0.6, "Duel!", 0.8f},
      {-2.5 * 0.6, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const SessionState state = duel_at(1000, 1000 - c.seconds_left / NOMINAL_TICK);
    const auto banner = duel_banner(state);
    ASSERT_EQ(banner.has_value(), c.text.has_value()) << c.seconds_left;
    if (!banner) continue;
    EXPECT_EQ(banner->text, *c.text) << c.seconds_left;
    EXPECT_NEAR(banner->alpha, c.alpha, 1e-3) << c.seconds_left;
  }
  // One tick before the start would show a number, but a duel window without its timer gives no
  // banner.
  SessionState waiting = duel_at(1000, 999);
  waiting.duel_window->timer = false;
  EXPECT_FALSE(duel_banner(waiting).has_value());
  EXPECT_FALSE(duel_banner(new_session_state()).has_value());
}

TEST(StatusWords, ActivityWordAndFoughtMonster) {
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
  // No listed monster has id 7, whereas 6 is listed but its kind 9 lies past the two kinds; both
  // must give null.
  state.fights.fought_monster = 7;
  EXPECT_EQ(fought_monster(state), nullptr);
}

TEST(StatusText, FirstRuleThatApplies) {
  const game::StationDef* anvil = nullptr;
  const game::RecipeDef* at_anvil = nullptr;
  // Takes the first recipe that has both a station and an output, whichever station that is, so
  // the expected texts below are built from its own name and verb.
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
  state.target_mark.kind = 2;
  state.target_mark.entity = 44;
  EXPECT_EQ(status_text(state).text, fmt::format("Walking to {}", anvil->name));
  state.world->header.pending_steps.clear();
  EXPECT_EQ(status_text(state), (StatusText{fmt::format("{}ing", anvil->verb), true}));
  state.world->header.own_name = "Ayla";
  HeaderPlayer me;
  me.name = "Ayla";
  me.recipe = at_anvil;
  state.world->header.players.push_back(me);
  EXPECT_EQ(status_text(state).text,
            fmt::format("{}ing {}", anvil->verb, at_anvil->action.outputs.front().item->name));
  // Entity 45 is no listed station, so there is no verb to use, though the player's own entry
  // still carries a recipe.
  state.target_mark.entity = 45;
  EXPECT_EQ(status_text(state).text, "Working");

  state.bank_panel.emplace();
  EXPECT_EQ(status_text(state), (StatusText{"Banking with Someone", true}));
  state.current_trade_offer.emplace();
  state.current_trade_offer->name = "Bo";
  EXPECT_EQ(status_text(state), (StatusText{"Trading with Bo", true}));  // the trade wins over the bank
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
  state.target_mark = {6, Tile{}, player_target(bo)};
  EXPECT_EQ(followed_player(state), bo);
  EXPECT_EQ(status_text(state), (StatusText{"Following Bo", true}));
  // The name is looked up in the header's players, so with Bo gone from the list the following
  // holds but names nobody.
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
  state.duel_window->start_tick = 10;
  state.display_tick = 100;
  // The player list is empty by now, so "Bo" comes from the duel window's own name.
  EXPECT_EQ(status_text(state), (StatusText{"Duelling Bo", true}));
  state.followed_player.reset();
  EXPECT_EQ(status_text(state), (StatusText{"Duelling Bo", false}));
  state.target_mark = {7, Tile{}, player_target(bo)};  // kind 7 is no target
  EXPECT_EQ(status_text(state), (StatusText{"Idle", false}));
}

}  // namespace
}  // namespace dm::client
