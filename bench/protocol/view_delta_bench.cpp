// Decoding and applying one busy step of the view: 200 entities in view,
// most of them moving, new ones arriving, blows, and item events.
#include <benchmark/benchmark.h>

// g++ 12 takes the variants moved into the edit lists below for uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cstdlib>

#include "game/content/registry.hpp"
#include "protocol/link/view_apply.hpp"
#include "protocol/messages/game_records.hpp"

namespace {

using namespace dm::protocol;
using dm::game::Tile;

// These counts tie the view to the delta: busy_delta() writes its edits to match the lists
// busy_view() makes, so both must use the same numbers.
constexpr std::uint32_t PLAYERS = 80;
constexpr std::uint32_t MONSTERS = 80;
constexpr std::uint32_t WALKERS = 20;
constexpr std::uint32_t MARKS = 20;

// The state each delta is applied to. Players stand in rows of 20 from (990, 990), so player 45 is
// at (995, 992); the monsters' rows start 20 tiles further east.
View busy_view() {
  View v;
  v.tick = 5000;
  v.name = "me";
  v.position = {1000, 1000, 0};
  const auto* sword = dm::game::item_by_key("bronze_sword");
  for (std::uint32_t i = 0; i < PLAYERS; ++i) {
    ViewPlayer p;
    p.id = {i, 1};
    p.name = "player" + std::to_string(i);
    p.place = {static_cast<std::uint16_t>(990 + i % 20), static_cast<std::uint16_t>(990 + i / 20), 0};
    p.work = Work{1, 2, 30, nullptr};
    p.worn.worn[0] = sword;
    v.players.push_back(std::move(p));
  }
  for (std::uint32_t i = 0; i < MONSTERS; ++i) {
    ViewMonster m;
    m.id = 100 + i;
    m.kind = static_cast<std::uint16_t>(i % 19);
    m.place = {static_cast<std::uint16_t>(1010 + i % 20), static_cast<std::uint16_t>(990 + i / 20), 0};
    m.facing = 2;
    m.trail = dm::game::Trail{{6, 6, 6, 8, 8, 8, 8, 8}, 3};
    v.monsters.push_back(m);
  }
  for (std::uint32_t i = 0; i < WALKERS; ++i) v.walkers.push_back(ViewWalker{i, {1000, static_cast<std::uint16_t>(980 + i), 0}, 4, false});
  for (std::uint32_t i = 0; i < MARKS; ++i) v.marks.push_back(ViewMark{i, {995, static_cast<std::uint16_t>(995 + i), 0}, 5100});
  return v;
}

// Edits carry no ids for those already in view: they go by their order in the lists, so the edits
// must run in step with busy_view().
Bytes busy_delta() {
  ViewDelta d;
  d.ticks = 1;
  d.own = {own_change::Move{{1, 0}}, own_change::ChangePath{path_change::Steps{{2, 2, 3}}}};
  // Every other player steps, the rest are kept; a few arrive.
  for (std::uint32_t i = 0; i < PLAYERS; i += 2) {
    // Each pair accounts for two players, one kept and one changed, so 40 pairs cover all 80.
    d.players.push_back(Keep{1});
    // The alternative is picked by its position in the variant, so reordering the variant's types
    // would change what this builds. As i is even here, the steps are only 0, 2, 4 and 6.
    d.players.push_back(PlayerEdit{std::in_place_index<3>, PlayerChange{.kind = 0, .step = static_cast<std::uint8_t>(i % 8)}});
  }
  std::vector<SeenPlayer> arrivals;
  for (std::uint32_t i = 0; i < 10; ++i) {
    SeenPlayer p;
    // Numbered 80 to 89, after the view's 0 to 79, so no arrival shares an id with a player
    // already there.
    p.id = {PLAYERS + i, 1};
    p.name = "newcomer";
    // Signed, from (0, -5) to (9, -5), unlike the unsigned map tiles in busy_view().
    p.place = {static_cast<std::int32_t>(i), -5};
    arrivals.push_back(std::move(p));
  }
  // Comes after the 40 pairs, so the arrivals follow the players already listed.
  d.players.push_back(Insert<SeenPlayer>{std::move(arrivals)});
  std::vector<MonsterEdit> monsters;
  // Every monster changes, so the list needs no Keep between edits.
  for (std::uint32_t i = 0; i < MONSTERS; ++i) {
    monsters.push_back(MonsterEdit{std::in_place_index<3>, MonsterChange{.kind = 0, .step = 2}});
  }
  d.monsters = std::move(monsters);
  for (std::uint32_t i = 0; i < WALKERS; ++i) {
    d.walkers.push_back(WalkerEdit{std::in_place_index<3>, WalkerChange{.kind = 0, .facing = 4}});
  }
  d.marks = {Drop{5}, Insert<TimedMark>{{TimedMark{99, {1, 1}, 20}}}};
  const auto* logs = dm::game::item_by_key("logs");
  for (std::uint32_t i = 0; i < 20; ++i) {
    d.events.push_back(dm::game::world_event::ItemsGained{logs, i + 1});
    d.blows.push_back(Blow{2, i, PLAYERS + 10 + i, 20});
  }
  Bytes out;
  // A delta that can't be written leaves nothing worth timing, so the program stops here.
  if (!write_view_record(out, d)) std::abort();
  return out;
}

// The view is const and every iteration applies the delta to it afresh; carrying the result
// forward would leave the edits out of step with the lists after the first round.
void BM_DecodeAndApplyViewDelta(benchmark::State& state) {
  const View view = busy_view();
  const Bytes bytes = busy_delta();
  for (auto _ : state) {
    // A new reader starts again at the first byte. The delta has to be decoded each time anyway,
    // as it is moved into the apply.
    Reader in(bytes);
    auto delta = read_view_record(in);
    if (!delta) std::abort();
    auto step = apply_view_delta(view, std::move(*delta));
    if (!step) state.SkipWithError(text(step.error()).c_str());
    benchmark::DoNotOptimize(step);
  }
  // Counts encoded bytes, though the time covers applying as well as decoding.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeAndApplyViewDelta)->Unit(benchmark::kMicrosecond);

}  // namespace
