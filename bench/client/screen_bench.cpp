// A frame's own work on the game screen over a full world: the layout of
// every panel open at once, and the world overlays' step (the scene's
// contents and the head-up records, without the drawing) over a mirror of
// 200 players, 300 monsters and 400 ground items in the middle of fights.
#include <benchmark/benchmark.h>

#include <tuple>

#include "../../tests/client/session/motion/motion_fixture.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/screen/world/xp_marks.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/widgets/screen_regions.hpp"
#include "game/content/catalog.hpp"

namespace {

using namespace dm;
using namespace dm::client;

// Builds a session in which everything happens within a few ticks of 1000, so marks, strikes and
// blows are recent at the display time set at the end.
SessionState full_session() {
  SessionState s = testing_motion::session_with_world(1000);
  s.phase = session_phase::Playing{};
  for (std::uint32_t i = 0; i < 200; ++i) {
    // The first player is the session's own, and the others get the ids 2 to 200. The fights below
    // rely on this numbering.
    const game::PlayerId id = i == 0 ? testing_motion::OWN : game::PlayerId{i + 1, 1};
    const Tile tile{static_cast<std::uint16_t>(100 + i % 40), static_cast<std::uint16_t>(100 + i / 40), 0};
    testing_motion::add_player(s, id, tile, "player" + std::to_string(i));
    WorkRecord work;
    work.place = &game::stations::anvil;
    // All three strikes lie before the display tick of 1000.2, the last by just 0.2 ticks.
    work.strikes = {998.5, 999.5, 1000.0};
    work.player_tile = tile;
    work.work_tile = {static_cast<std::uint16_t>(tile.x + 1), tile.y, 0};
    s.player_work.insert_or_assign(id, work);
  }
  game::Monster cow;
  cow.key = "cow";
  cow.name = "Cow";
  cow.body = game::plain_body();
  cow.speed = 4;
  // Set once, before the tracks are made, because each track keeps the address of the first kind.
  // Adding kinds later could move the vector's storage and leave those pointers dangling.
  s.world->monster_kinds = {cow};
  for (std::uint32_t i = 0; i < 300; ++i) {
    const HeaderMonster m{i + 1, 0, Tile{static_cast<std::uint16_t>(80 + i % 30), static_cast<std::uint16_t>(90 + i / 30), 0}, 5};
    s.world->header.monsters.push_back(m);
    s.fights.monster_tracks.insert_or_assign(m.id, MonsterTrack{new_track(999, m.tile), &s.world->monster_kinds[0]});
    // Health falls from 0.9 to 0.5 over the three ticks up to 1000, so every monster has a recent
    // change to show.
    s.fights.health_rings[FighterKey{m.id}] = {{998, 0.9f}, {999, 0.7f}, {1000, 0.5f}};
  }
  // A hundred players each trading blows with a monster.
  for (std::uint32_t i = 0; i < 100; ++i) {
    // Players 2 to 101 are matched with monsters 1 to 100. Starting at 2 leaves the own player out
    // of the fights.
    const FighterKey player{game::PlayerId{i + 2, 1}}, monster{i + 1};
    s.fights.health_rings[player] = {{1000, 0.8f}};
    // The player strikes at tick 996 and the monster answers at 999, which makes 200 blows. They
    // are stored pair by pair, so the list isn't in order of ticks.
    for (const auto& [tick, from, to] : {std::tuple{996u, player, monster}, std::tuple{999u, monster, player}}) {
      Blow b;
      b.tick = tick;
      b.attacker = from;
      b.target = to;
      b.amount = 2;
      s.fights.blows.push_back(b);
    }
  }
  for (std::uint32_t i = 0; i < 400; ++i) {
    GroundItem g;
    // A block of 40 by 10 tiles with one item on each, overlapping the rows where the players
    // stand.
    g.tile = Tile{static_cast<std::uint16_t>(90 + i % 40), static_cast<std::uint16_t>(95 + i / 40), 0};
    g.item = &game::items::knife;
    g.id = i + 1;
    g.count = 1;
    s.world->ground_items.push_back(g);
  }
  for (std::uint32_t i = 0; i < 100; ++i) {
    ItemMark mark;
    mark.code = i % 7;
    mark.item = &game::items::knife;
    mark.tick = 1000;
    s.world_update_marks.item_marks.push_back(mark);
  }
  // A time between ticks, so positions have to be worked out between stops and not just read from
  // one.
  s.display_tick = 1000.2;
  return s;
}

// Sets the state that opens each panel. Those opened with a bare emplace() hold default contents,
// so they add their frames to the layout but no long lists.
void open_everything(SessionState& s) {
  MakeDialog make;
  make.title = "Anvil";
  make.recipes = {&game::recipes::carve_bone_arrowheads, &game::recipes::cut_shafts_logs};
  s.make_dialog = make;
  s.npc_trade_panel.emplace();
  s.amount_prompt.kind = AmountPromptKind::Withdraw;
  s.moderation.mute_dialog_open = true;
  s.moderation.unmute_field = printable_entry(100);
  s.current_trade_offer.emplace();
  s.duel_window.emplace();
  s.bank_panel.emplace();
  s.market_panel.session.emplace();
  s.open_grave = 1;
  s.conversations.panel_open = true;
  s.conversations.open.resize(3);
  s.town_book.book.emplace();
  s.map_open = true;
}

void BM_LayoutScreenEveryPanelOpen(benchmark::State& state) {
  SessionState s = full_session();
  // Done once before the loop, so filling the session isn't part of the measured time.
  open_everything(s);
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const PanelPlaces places;
  for (auto _ : state) {
    ScreenLayout layout = layout_screen(s, regions, places, {0, 0, 1280, 720});
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_LayoutScreenEveryPanelOpen)->Unit(benchmark::kMicrosecond);

void BM_WorldOverlayStepOfAFullMirror(benchmark::State& state) {
  const SessionState s = full_session();
  SceneView view;
  view.viewport = {0, 32, 1000, 528};
  // The origin is in the middle of the block of players, columns 100 to 139 and rows 100 to 104.
  // With tiles of 48 pixels the offsets put that tile's centre at the viewport's centre: 476 + 24
  // = 500 and 272 + 24 = 32 + 264.
  view.origin_x = 120;
  view.origin_y = 102;
  view.offset_x = 476;
  view.offset_y = 272;
  view.level_width = 1000;
  view.level_height = 1000;
  const game::EmptyTileSource tiles;
  std::size_t people = 0, creatures = 0, bars = 0, hits = 0;
  // The frame's scene is kept from frame to frame, as the game screen keeps it.
  WorldScene scene;
  for (auto _ : state) {
    world_scene(s, view, tiles, 1.0f, scene);
    benchmark::DoNotOptimize(scene);
    // This and the next three results are used by nothing else here, so they are handed over to
    // keep the compiler from dropping the work.
    benchmark::DoNotOptimize(shown_work_pulses(s, view));
    benchmark::DoNotOptimize(shown_skill_marks(s));
    benchmark::DoNotOptimize(own_state_at_display_time(s));
    benchmark::DoNotOptimize(current_xp_marks(s));
    // Overwritten in each pass, so the counters report the last frame. The session and view don't
    // change between passes.
    people = scene.contents.people.size();
    creatures = scene.contents.lists.creatures.size();
    bars = scene.contents.lists.health_bars.size();
    hits = scene.contents.lists.hit_numbers.size();
  }
  state.counters["people"] = static_cast<double>(people);
  state.counters["creatures"] = static_cast<double>(creatures);
  state.counters["bars"] = static_cast<double>(bars);
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_WorldOverlayStepOfAFullMirror)->Unit(benchmark::kMicrosecond);

}  // namespace

