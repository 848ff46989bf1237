// A busy frame of the game screen: 200 players and 300 people around the
// player, every one sampled on its track and made into a figure, then turned.
#include <benchmark/benchmark.h>

#include "../../tests/client/session/motion/motion_fixture.hpp"
#include "client/session/motion/facing.hpp"
#include "client/session/motion/roamers.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/content/catalog.hpp"

namespace {

using namespace dm;
using namespace dm::client;

constexpr std::uint32_t PLAYERS = 200;
constexpr std::uint32_t PEOPLE = 300;

// Builds a session at tick 1000 whose 200 players stand in rows of 40 and whose 300 people stand
// in rows of 30. The header's lists are filled first and the tracks made from them last.
SessionState crowded_session() {
  SessionState s = testing_motion::session_with_world(1000);
  s.world->pack.assign(28, std::nullopt);
  s.world->pack[0] = game::ItemStack{&game::items::trout, 5};
  for (std::uint32_t i = 0; i < PLAYERS; ++i) {
    const game::PlayerId id = i == 0 ? testing_motion::OWN : game::PlayerId{i + 1, 1};
    const Tile tile{static_cast<std::uint16_t>(100 + i % 40), static_cast<std::uint16_t>(100 + i / 40), 0};
    HeaderPlayer& p = testing_motion::add_player(s, id, tile, "player" + std::to_string(i));
    p.worn.worn[static_cast<std::size_t>(game::EquipPart::Weapon)] = &game::items::bronze_sword;
    // Four stops, one tile and one tick apart, ending a tick after the session's own. Player 45
    // stands on tile (105, 101), so its stops are x = 103, 104, 105 and 106 at ticks 998 to 1001.
    Track track = new_track(998, {static_cast<std::uint16_t>(tile.x - 2), tile.y, 0});
    push_track_stop(track, 999, {static_cast<std::uint16_t>(tile.x - 1), tile.y, 0}, std::nullopt);
    push_track_stop(track, 1000, tile, std::nullopt);
    push_track_stop(track, 1001, {static_cast<std::uint16_t>(tile.x + 1), tile.y, 0}, std::nullopt);
    s.player_tracks.insert_or_assign(id, track);
  }
  testing_motion::add_station(*s.world, game::stations::anvil, {120, 110, 0});
  for (std::uint32_t i = 0; i < PEOPLE; ++i) {
    const bool roams = i % 2 == 0;
    const Tile tile{static_cast<std::uint16_t>(90 + i % 30), static_cast<std::uint16_t>(110 + i / 30), 0};
    const NpcEntry& n = testing_motion::add_npc(s, game::npcs::banker, game::outfits::wool_robe, tile, 0, roams);
    if (roams) s.world->header.roamers.push_back(RoamingNpc{n.id, tile, 2, i % 4 == 0});
  }
  // Must follow the loop above, since it reads the people and roamers out of the finished world.
  update_tracks(s.npc_motion, *s.world);
  return s;
}

void BM_CollectRoamersOfACrowd(benchmark::State& state) {
  SessionState s = crowded_session();
  double t = 1000.0;
  std::vector<game::Roamer> list;
  for (auto _ : state) {
    s.display_tick = t;
    // A sixtieth of a tick a frame, going back to 1000 once past 1001, so the sampled time stays
    // between the last two player stops and never runs off a track.
    t += 1.0 / 60.0;
    if (t > 1001.0) t = 1000.0;
    collect_roamers(s, list);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["figures"] = static_cast<double>(list.size());
}
BENCHMARK(BM_CollectRoamersOfACrowd)->Unit(benchmark::kMicrosecond);

void BM_TurnFiguresOfACrowd(benchmark::State& state) {
  SessionState s = crowded_session();
  double t = 1000.0;
  for (auto _ : state) {
    s.display_tick = t;
    t += 1.0 / 60.0;
    if (t > 1001.0) t = 1000.0;
    // The time step is the same on every frame, also on the one where the tick jumps back to 1000.
    turn_figures(s, 1.0f / 60.0f);
    benchmark::DoNotOptimize(s.player_facing.size());
  }
}
BENCHMARK(BM_TurnFiguresOfACrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
