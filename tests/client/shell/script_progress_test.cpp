/*
 * Checks how scripted_scene_ready decides that everything the options ask for has happened in a
 * session, and which option it names in pending_option while something is still awaited. A table
 * covers single calls, each on a session played to tick 100. The remaining tests cover a session
 * without a world and repeated calls on one ScriptProgress, which carries what earlier calls saw
 * into later ones.
 */
#include "client/shell/script_progress.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/screen/frame/frame_fixture.hpp"

namespace dm::client {
namespace {

using testing_frame::played_session;

// One row of the table: `ask` edits default Options, then `setup` changes the session and the
// progress, and both run before the single call under test.
struct ReadyCase {
  const char* name;
  std::function<void(Options&)> ask;
  std::function<void(SessionState&, ScriptProgress&)> setup;
  bool ready;
  // Compared only when `ready` is false, so the empty text in the ready rows checks nothing.
  std::string pending;
};

TEST(ScriptProgress, ReadinessAndThePendingName) {
  const auto none = [](SessionState&, ScriptProgress&) {};
  const std::vector<ReadyCase> cases = {
      {"nothing asked", [](Options&) {}, none, true, ""},
      {"all done but fewer ticks than --skip", [](Options& o) { o.skip = 101; }, none, false, "--skip"},
      {"--skip reached", [](Options& o) { o.skip = 100; }, none, true, ""},
      {"a --walk not yet there", [](Options& o) { o.actions.walk = std::pair{12, 10}; }, none, false, "--walk"},
      {"a --walk to the tile the player stands on is done at once",
       [](Options& o) { o.actions.walk = std::pair{10, 10}; }, none, true, ""},
      {"the first pending action of the groups is named",
       [](Options& o) {
         // Set in the opposite order to the expected answer: the name comes from the function's
         // own order of actions, in which --eat precedes --market.
         o.actions.market = true;
         o.actions.eat = true;
       },
       none, false, "--eat"},
      {"a done mark lets the next action be named",
       [](Options& o) {
         // The same two options as the row above, but the done mark alone settles --eat, with no
         // meal in the session.
         o.actions.market = true;
         o.actions.eat = true;
       },
       [](SessionState&, ScriptProgress& p) { p.done.eat = true; }, false, "--market"},
      {"--trade waits for the sell window", [](Options& o) { o.actions.trade = true; }, none, false, "--trade"},
      {"--trade is done once the sell window is open", [](Options& o) { o.actions.trade = true; },
       [](SessionState& s, ScriptProgress&) { s.npc_trade_panel = NpcTradePanel{}; }, true, ""},
      {"--trade is not done by a trade with a player", [](Options& o) { o.actions.trade = true; },
       [](SessionState& s, ScriptProgress&) { s.trade_window = TradeWindow{}; }, false, "--trade"},
      {"--trade-with is not done by a sell window", [](Options& o) { o.actions.trade_with = "Bob"; },
       [](SessionState& s, ScriptProgress&) { s.npc_trade_panel = NpcTradePanel{}; }, false, "--trade-with"},
      {"--trade-back is not done by a sell window", [](Options& o) { o.actions.trade_back = "Bob"; },
       [](SessionState& s, ScriptProgress&) { s.npc_trade_panel = NpcTradePanel{}; }, false, "--trade-with"},
      {"--trade-with is done by the trade window", [](Options& o) { o.actions.trade_with = "Bob"; },
       [](SessionState& s, ScriptProgress&) { s.trade_window = TradeWindow{}; }, true, ""},
      {"--trade-back waits for a trade as --trade-with",
       [](Options& o) { o.actions.trade_back = "Bob"; }, none, false, "--trade-with"},
      {"--unmute is waited for as --mute", [](Options& o) { o.actions.unmute = "Bob"; }, none, false, "--mute"},
      {"a moment not yet seen", [](Options& o) { o.actions.after = Moment::Meal; }, none, false, "--after"},
      {"a meal whose tick the display has reached",
       [](Options& o) { o.actions.after = Moment::Meal; },
       [](SessionState& s, ScriptProgress&) {
         // The meal at tick 90 counts because the display, at 95.0, has passed it.
         s.fights.last_meal_tick = 90;
         s.display_tick = 95.0;
       },
       true, ""},
      {"a shot counts half a tick later",
       [](Options& o) { o.actions.after = Moment::Shot; },
       [](SessionState& s, ScriptProgress&) {
         // The shot at tick 95 counts from 95.5, so a display at 95.4 is just too early.
         s.fights.last_shot_tick = 95;
         s.display_tick = 95.4;
       },
       false, "--after"},
      {"--pages with no dialogue open is finished", [](Options& o) { o.actions.pages = 2; }, none, true, ""},
  };
  for (const ReadyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Options options;
    c.ask(options);
    // Session and progress are made anew for each row; a done mark left from one row would
    // otherwise settle an action in a later one.
    SessionState s = played_session(100);
    ScriptProgress progress;
    c.setup(s, progress);
    EXPECT_EQ(scripted_scene_ready(progress, options, s), c.ready);
    if (!c.ready) {
      EXPECT_EQ(progress.pending_option, c.pending);
    }
  }
}

TEST(ScriptProgress, WithoutAWorldTheSkipIsPending) {
  Options options;
  ScriptProgress progress;
  const SessionState s = new_session_state();
  EXPECT_FALSE(scripted_scene_ready(progress, options, s));
  EXPECT_EQ(progress.pending_option, "--skip");
  // True although the call returned false: no action was asked for, so only the ticks hold the
  // scene back.
  EXPECT_TRUE(progress.all_done);
}

TEST(ScriptProgress, ObservationsAndReadinessAreSticky) {
  Options options;
  options.actions.walk = std::pair{12, 10};
  options.actions.after = Moment::Meal;
  SessionState s = played_session(100);
  ScriptProgress progress;
  // Marked by hand as sent, so the pending step set next is taken as the walk under way.
  progress.walk_sent = true;
  s.world->header.pending_steps = {Tile{11, 10, 0}};
  EXPECT_FALSE(scripted_scene_ready(progress, options, s));
  EXPECT_TRUE(progress.walk_moved);
  EXPECT_EQ(progress.pending_option, "--walk");  // still walking

  s.world->header.pending_steps.clear();  // stopped short of the tile, but it moved
  s.fights.last_meal_tick = 90;
  s.display_tick = 95.0;
  EXPECT_TRUE(scripted_scene_ready(progress, options, s));
  // Both signs that made the scene ready are withdrawn, the meal gone and a step pending again,
  // yet the same progress must still answer ready.
  s.fights.last_meal_tick.reset();
  s.world->header.pending_steps = {Tile{11, 10, 0}};
  EXPECT_TRUE(scripted_scene_ready(progress, options, s));
}

}  // namespace
}  // namespace dm::client
