// A scripted "--attack" with "--right-click", run as the program runs its
// frames: once the fought monster stands on a tile next to the standing
// player, the frame's pointer goes to the middle of that tile and the menu
// opens over it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/screen/frame/world_view.hpp"
#include "client/session/updates/world_fixture.hpp"
#include "client/session/updates/world_update.hpp"
#include "client/shell/app.hpp"
#include "frame_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_world;
namespace e = game::world_event;
namespace mo = menu_option;
namespace cm = protocol::client_message;
namespace ca = protocol::client_action;

constexpr std::uint32_t FOUGHT = 7;
constexpr std::uint32_t BYSTANDER = 5;
const Tile HERE{10, 10, 0};

// How a case changes the update of tick 101 and its events.
struct Change {
  std::function<void(WorldHeader&)> header;
  std::vector<game::WorldEvent> before;  // events ahead of the blow
  double display = 101.0;
};

// The player at HERE, a cow it does not fight on the tile west of it
// (listed first), and the cow it struck at tick 101 where `fought` says.
void fighting(SessionState& s, Tile fought, const Change& change) {
  s = grass_session();
  const auto header = [&](std::uint64_t tick) {
    WorldHeader h = header_at(tick, HERE);
    h.monsters = {monster(BYSTANDER, COW, {9, 10, 0}, 5), monster(FOUGHT, COW, fought, 5)};
    return h;
  };
  apply_world_update(s, header(100), {});
  WorldHeader next = header(101);
  if (change.header) change.header(next);
  std::vector<game::WorldEvent> events = change.before;
  events.push_back(e::Hit{OWN, FOUGHT, 1});
  apply_world_update(s, std::move(next), events);
  s.display_tick = change.display;
}

// A grass tile below the player, inside the world view: where the window's
// pointer rests.
shapes::Point resting_pointer() {
  const shapes::Rect world = screen_regions(1280, 720, SideTab::Inventory).world_view;
  return {world.x + world.w / 2, world.y + world.h / 2 + 60};
}

struct Ran {
  AttackPointer pointer;
  std::optional<ContextMenu> menu;
  std::vector<protocol::ClientMessage> sent;
  SceneView view;  // the frame's world view
};

// One frame of the game mode of an App started with `args`, the session
// `fighting` made in its place.
Ran one_frame(Tile fought, const Change& change, std::vector<std::string> args) {
  testing::internal::CaptureStderr();
  App app = build_app_from(std::move(args));
  testing::internal::GetCapturedStderr();
  auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
  auto [requests, sent] = base::make_channel<protocol::ClientMessage>();
  app.mode.emplace<GameMode>(GameMode{LiveSession{new_session_state(), std::move(inbox), std::move(requests)}, ScreenUi{}});
  SessionState& state = std::get<GameMode>(app.mode).session.state;
  fighting(state, fought, change);
  const float zoom = state.zoom;
  const game::MapLevel level = state.world->current_level.level;
  FrameInput input = frame_at(1.0);
  input.pointer = {resting_pointer().x, resting_pointer().y};
  (void)run_app_frame(app, input);
  const GameMode& game = std::get<GameMode>(app.mode);
  const SceneView view = frame_scene_view(screen_regions(1280, 720, game.session.state.side_tab).world_view, zoom,
                                          1.0f, HERE.x, HERE.y, level);
  return {app.script.attack_pointer, game.ui.context_menu, sent.drain(), view};
}

const std::vector<std::string> ATTACK{"--attack", "cow", "--right-click"};

TEST(ScriptedAttack, PointsAtTheFoughtMonsterNextToThePlayerAndOpensItsMenuThere) {
  const Tile fought{11, 11, 0};
  const Ran ran = one_frame(fought, {}, ATTACK);
  ASSERT_EQ(ran.pointer.set, 1u);
  const float t = ran.view.tile_size;
  EXPECT_FLOAT_EQ(ran.pointer.x, tile_left(ran.view, fought.x) + t / 2) << "the middle of the fought cow's tile";
  EXPECT_FLOAT_EQ(ran.pointer.y, tile_top(ran.view, fought.y) + t / 2);
  EXPECT_EQ(tile_at_pointer(ran.view, ran.pointer.x, ran.pointer.y), fought);

  ASSERT_TRUE(ran.menu) << "the right-click followed at the pointer";
  ASSERT_FALSE(ran.menu->rows.empty());
  EXPECT_EQ(ran.menu->rows.front().option, MenuOption{mo::AttackMonster{FOUGHT}});
  EXPECT_LE(ran.menu->x, ran.pointer.x);
  EXPECT_GE(ran.menu->x + ran.menu->width, ran.pointer.x);

  // The scripted attack itself asked for the nearest cow, the lower id of the two.
  bool asked = false;
  for (const protocol::ClientMessage& m : ran.sent)
    if (const auto* act = std::get_if<cm::Act>(&m))
      asked = asked || act->action == protocol::ClientAction{ca::AttackMonster{BYSTANDER}};
  EXPECT_TRUE(asked);
}

TEST(ScriptedAttack, NoPointerUntilTheFightStandsStillSideBySide) {
  const shapes::Point rest = resting_pointer();
  const std::string mouse = std::to_string(static_cast<int>(rest.x)) + "," + std::to_string(static_cast<int>(rest.y));
  struct Case {
    const char* name;
    Tile fought;
    Change change;
    std::vector<std::string> args;
  };
  const auto gone = [](WorldHeader& h) { h.monsters.pop_back(); };
  const Case cases[] = {
      {"two tiles away", {12, 12, 0}, {}, ATTACK},
      {"on the player's own tile", HERE, {}, ATTACK},
      {"the player has steps to walk", {11, 11, 0}, {[](WorldHeader& h) { h.pending_steps = {{11, 10, 0}}; }}, ATTACK},
      {"the player is still walking to a tile beside it",
       {11, 11, 0},
       {[](WorldHeader& h) { h.own_tile = h.players[0].tile = {10, 11, 0}; }, {}, 100.5},
       ATTACK},
      {"the fought cow is no longer listed", {11, 11, 0}, {gone}, ATTACK},
      // It fell in the update of tick 101 and is still drawn standing.
      {"the fought cow fell", {11, 11, 0}, {gone, {e::MonsterFell{FOUGHT}}, 100.5}, ATTACK},
      {"the pointer is given", {11, 11, 0}, {}, {"--attack", "cow", "--right-click", "--mouse", mouse}},
      {"no right-click asked for", {11, 11, 0}, {}, {"--attack", "cow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool mouse = c.args.size() > 3 && c.args[3] == "--mouse";
    const Ran ran = one_frame(c.fought, c.change, c.args);
    EXPECT_EQ(ran.pointer.set, 0u);
    if (mouse) {
      ASSERT_TRUE(ran.menu) << "the right-click goes where the pointer was put";
      EXPECT_LE(ran.menu->y, rest.y);
    } else {
      EXPECT_FALSE(ran.menu) << "the right-click waits for the pointer, not where the window's rests";
    }
  }
}

}  // namespace
}  // namespace dm::client
