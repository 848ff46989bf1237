// The floor layer's effects: what exists at which age, the geometry the
// missiles and marks are placed by, and a sweep of every kind at three
// zooms over its whole life and past it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../items/recorded.hpp"
#include "client/art/effects/effect_pieces.hpp"
#include "client/art/effects/impacts.hpp"
#include "client/art/effects/item_flights.hpp"
#include "client/art/effects/missiles.hpp"
#include "client/art/effects/work_strikes.hpp"
#include "client/art/effects/writing_marks.hpp"
#include "client/art/nodes/node_art.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using testing_recorded::record;
namespace n = game::nodes;
namespace st = game::stations;

// Only the address of the node is kept, so it must outlive the strike. The worker stands one tile
// to the right of the struck tile.
WorkStrike node_strike(const game::NodeDef& node, float age, std::uint32_t seed = 77) {
  WorkStrike s;
  s.node = &node;
  s.worker_x = 6;
  s.worker_y = 5;
  s.age = age;
  s.seed = seed;
  s.tile = {5, 5, 0};
  return s;
}

// Starts from a tree strike to share its worker, tile and seed 77, then switches the target kind
// and swaps the node pointer for the station pointer.
WorkStrike station_strike(const game::StationDef& station, float age) {
  WorkStrike s = node_strike(n::tree, age);
  s.target_kind = 1;
  s.node = nullptr;
  s.station = &station;
  return s;
}

// One letter a particle, in drawing order.
std::string particle_letters(const WorkStrike& s) {
  std::vector<StrikeParticle> out;
  const auto target = strike_target(s);
  // A strike without a target reads "none", which keeps it apart from the empty string of a strike
  // whose particles have all gone.
  if (!target) return "none";
  // At 48 px a tile, 240 and 288 are tiles 5 and 6, in agreement with the tile and worker of the
  // strikes built above.
  strike_particles(out, s, *target, {240, 240}, {288, 240}, 48);
  std::string letters;
  // The particle's kind is the index into this string, so the letters must stay in the order of
  // the kind values: 0 is w, 1 is c, and so on up to 7 for r.
  for (const StrikeParticle& p : out) letters += "wcsflEdr"[p.kind];
  return letters;
}

// The first seed whose tree strike lets a leaf fall.
std::uint32_t leafy_seed() {
  // The search has no upper limit and ends at the first seed whose noise is below 0.45. The
  // threshold and the last argument of the noise call have to agree with those the strike uses for
  // its leaf, or the leafy rows below fail.
  std::uint32_t seed = 1;
  while (strike_noise(seed, 0, 0x15B6B7A1) >= 0.45f) ++seed;
  return seed;
}

TEST(EffectLifetimes, WhatAStrikeThrowsOffAtEachAge) {
  const std::uint32_t leafy = leafy_seed();
  struct Row {
    const char* what;
    WorkStrike strike;
    const char* letters;
  };
  // Ages are chosen on both sides of each kind's end. For the rock, the flash is gone by 0.1, the
  // sparks by 0.3 and the chips by 0.55, so the string shortens from the front: fsssccc, sssccc,
  // ccc, then nothing.
  const Row rows[] = {
      {"rock at the blow", node_strike(n::copper_rock, 0), "fsssccc"},
      {"rock at 0.05", node_strike(n::copper_rock, 0.05f), "fsssccc"},
      {"rock after the flash", node_strike(n::copper_rock, 0.1f), "sssccc"},
      {"rock after the sparks", node_strike(n::copper_rock, 0.3f), "ccc"},
      {"rock at 0.55", node_strike(n::copper_rock, 0.55f), ""},
      {"rock before the blow", node_strike(n::copper_rock, -0.1f), ""},
      {"leafy tree at the blow", node_strike(n::oak, 0, leafy), "wwwwl"},
      {"leafy tree at 0.8", node_strike(n::oak, 0.8f, leafy), "l"},
      {"leafy tree at 1.3", node_strike(n::oak, 1.3f, leafy), ""},
      {"big shoal", node_strike(n::shrimp_shoal, 0.01f), "rddddddd"},
      {"small shoal", node_strike(n::trout_shoal, 0.01f), "rddd"},
      {"shoal at 0.6", node_strike(n::trout_shoal, 0.6f), ""},
      {"anvil", station_strike(st::anvil, 0), "fsssss"},
      {"anvil at 0.3", station_strike(st::anvil, 0.3f), ""},
      {"furnace", station_strike(st::furnace, 0), "EEEE"},
      {"furnace at 1.1", station_strike(st::furnace, 1.1f), ""},
      {"campfire", station_strike(st::campfire, 0), "EEEEE"},
      {"hearth at 1.1", station_strike(st::hearth, 1.1f), ""},
      {"archery bench", station_strike(st::archery_bench, 0), ""},
  };
  for (const Row& row : rows) {
    // Matching the whole string checks the number, the kinds and the drawing order of the
    // particles together.
    EXPECT_EQ(particle_letters(row.strike), row.letters) << row.what;
  }
}

TEST(EffectLifetimes, FlightsMarksMissilesAndImpactsShowOnlyWithinTheirLives) {
  const ItemFlight flight{.item = &game::items::bone_arrows, .count = 5, .tile = {5, 5, 0}};
  const auto flight_at = [&](ItemFlightKind kind, float age) {
    ItemFlight f = flight;
    f.kind = kind;
    f.age = age;
    // The returned function runs later, after this call has ended, so it holds its own copy of the
    // flight.
    return [f] { draw_item_flight(f, {{240, 240}, {}, false, {288, 288}}, 48); };
  };
  const auto missile_at = [](MissileKind kind, float p) {
    // A missile is placed by progress from 0 to 1 and not by age in seconds. The 192 px between
    // the two points are four 48 px tiles, matching to_x.
    return [kind, p] { draw_missile(Missile{.kind = kind, .to_x = 4, .progress = p}, {100, 100}, {292, 100}, 48, 1); };
  };
  const auto impact_at = [](std::uint64_t kind, float age) {
    return [kind, age] { draw_impact(Impact{.kind = kind, .age = age}, {200, 200}, 48); };
  };
  const auto mark_at = [](float t) { return [t] { draw_writing_mark({200, 200}, t, 48); }; };
  struct Row {
    const char* what;
    std::function<void()> draw;
    bool drawn;
  };
  // The rows pin down which ends are included. A flight is already gone at exactly 0.75, while a
  // missile still shows at progress 1 and an impact at exactly 0.45 or 0.5. Dusty flights outlast
  // the others because of their puffs, and a finished writing mark stays.
  const Row rows[] = {
      {"flight before it starts", flight_at(ItemFlightKind::Gathered, -0.01f), false},
      {"flight at its start", flight_at(ItemFlightKind::Gathered, 0), true},
      {"flight near its end", flight_at(ItemFlightKind::Given, 0.74f), true},
      {"flight at 0.75", flight_at(ItemFlightKind::Gathered, 0.75f), false},
      {"dusty flight's puffs at 0.9", flight_at(ItemFlightKind::GatheredDusty, 0.9f), true},
      {"dusty flight at 1.1", flight_at(ItemFlightKind::GatheredDusty, 1.1f), false},
      {"mark before it starts", mark_at(-0.01f), false},
      {"mark at its start", mark_at(0), true},
      {"mark long done", mark_at(7), true},
      {"missile before the shot", missile_at(MissileKind::Acorn, -0.01f), false},
      {"missile at the shot", missile_at(MissileKind::Acorn, 0), true},
      {"missile on arrival", missile_at(MissileKind::RumbleWave, 1), true},
      {"missile past arrival", missile_at(MissileKind::Arrow, 1.01f), false},
      {"spell impact at 0.45", impact_at(1, 0.45f), true},
      {"spell impact past 0.45", impact_at(1, 0.4501f), false},
      {"puff impact at 0.5", impact_at(2, 0.5f), true},
      {"puff impact past 0.5", impact_at(2, 0.501f), false},
      {"impact before the hit", impact_at(8, -0.01f), false},
      {"arrow impact", impact_at(0, 0.1f), false},
      {"plain arrow impact", impact_at(3, 0), false},
      {"impact of no kind", impact_at(9, 0.1f), false},
  };
  // Not drawn means that nothing at all was recorded, not even a transparent mesh.
  for (const Row& row : rows) EXPECT_EQ(!record(row.draw).empty(), row.drawn) << row.what;
}

TEST(WorkStrikes, ARockStrikeAtFiveHundredthsShowsFlashSparksAndChips) {
  const WorkStrike s = node_strike(n::copper_rock, 0.05f);
  std::vector<StrikeParticle> out;
  strike_particles(out, s, *strike_target(s), {240, 240}, {288, 240}, 48);
  // One flash, three sparks and three chips, in that order; the loop below relies on it when it
  // takes indices 1 to 3 as the sparks.
  ASSERT_EQ(out.size(), 7u);
  const Point H = work_hand_offset(*strike_target(s), 240, 240, 288, 240, 48);
  EXPECT_FLOAT_EQ(out[0].x, H.x);
  // The flash grows with age: 2 + 5 * 0.05 / 0.08 = 5.125 px.
  EXPECT_FLOAT_EQ(out[0].radius, (2 + 5 * 0.05f / 0.08f));
  for (std::size_t i = 1; i <= 3; ++i) {
    // The tail is where the spark was at 0.02 s: part way out from the hand.
    const float tail = std::hypot(out[i].x1 - H.x, out[i].y1 - H.y);
    const float head = std::hypot(out[i].x - H.x, out[i].y - H.y);
    EXPECT_GT(tail, 0.0f);
    // At a steady speed the head would be 0.05 / 0.02 = 2.5 times as far out as the tail, so a
    // factor of 2 leaves some room.
    EXPECT_GT(head, 2 * tail);
  }
}

TEST(WorkStrikes, SameSeedAndAgeDrawTheSameBurstAndAnOnTargetAnvilSparksUp) {
  const WorkStrike s = station_strike(st::anvil, 0.1f);
  EXPECT_TRUE(shapes::meshes_equal(record([&] { draw_work_strike(s, {240, 240}, {240, 240}, 48); }),
                                   record([&] { draw_work_strike(s, {240, 240}, {240, 240}, 48); })));
  std::vector<StrikeParticle> out;
  // Target and worker share one point, which leaves no sideways direction to throw the sparks in.
  strike_particles(out, s, *strike_target(s), {240, 240}, {240, 240}, 48);
  // Without this the loop below would pass on an empty list. There, a smaller y is higher on
  // screen, so each head has to lie above its tail.
  ASSERT_FALSE(out.empty());
  // With no side to work from every spark still leaves upwards within its seeded turn.
  for (const StrikeParticle& p : out) EXPECT_LT(p.y, p.y1 + 1e-3f);
}

TEST(WritingMarks, PhasesFollowTheProgress) {
  const Point feet{200, 200};
  struct Row {
    float t;
    unsigned strokes, discs;
    bool pen;
  };
  // Strokes come first and discs after them, and the counts never drop as t grows. The pen is gone
  // from t = 1, and t = 3 shows that nothing is added later.
  for (const Row& row : {Row{0, 0, 0, true}, Row{0.1f, 1, 0, true}, Row{0.86f, 4, 2, true}, Row{1, 4, 3, false},
                         Row{3, 4, 3, false}}) {
    const WritingPhase phase = writing_phase(feet, row.t, 48);
    EXPECT_EQ(phase.strokes, row.strokes) << row.t;
    EXPECT_EQ(phase.discs, row.discs) << row.t;
    EXPECT_EQ(phase.pen, row.pen) << row.t;
  }
  // At 0.86 the pen rests on the bottom disc.
  const WritingPhase p = writing_phase(feet, 0.86f, 48);
  // In pixels the pen point is about (198.85, 206.43): the feet at (200, 200), the disc 6.24 px
  // below them, and a small offset that also scales with the tile.
  EXPECT_FLOAT_EQ(p.writing_point.x, 200 + 0 - 0.023965f * 48);
  EXPECT_FLOAT_EQ(p.writing_point.y, 200 + 0.13f * 48 + 0.004025f * 48);
  // Once t has reached 1 the drawing no longer depends on it, so 1 and 2.5 must give equal meshes.
  EXPECT_TRUE(shapes::meshes_equal(record([&] { draw_writing_mark(feet, 1, 48); }),
                                   record([&] { draw_writing_mark(feet, 2.5f, 48); })));
}

TEST(Missiles, StartPointsOfAPersonsHandAndStaff) {
  const Point A{100, 100};
  struct Row {
    const char* what;
    MissileKind kind;
    Point to;
    Point start;  // in tiles from A
  };
  // The factors 0.97014 and 0.24254 are 4/√17 and 1/√17, a unit direction four across to one up,
  // followed for 0.27 tiles. For the spell shot to the right this gives a start of about (0.692,
  // -0.165) tiles, or (133.2, 92.1) on screen.
  const Row rows[] = {
      {"arrow straight down", MissileKind::PlainArrow, {100, 400}, {0.05f, 0.24f}},
      {"spell straight down", MissileKind::SpellBolt, {100, 400}, {-0.13f, 0.45f}},
      {"arrow to the right", MissileKind::PlainArrow, {400, 100}, {0.33f, -0.04f}},
      {"spell to the right", MissileKind::SpellBolt, {400, 100}, {0.13f + 0.3f + 0.27f * 0.97014f, -0.1f - 0.27f * 0.24254f}},
  };
  for (const Row& row : rows) {
    const MissilePath path = missile_path(Missile{.kind = row.kind}, A, row.to, 48);
    EXPECT_NEAR(path.start.x, A.x + 48 * row.start.x, 1e-3) << row.what;
    EXPECT_NEAR(path.start.y, A.y + 48 * row.start.y, 1e-3) << row.what;
  }
}

TEST(Missiles, AnArrowAtHalfwayFliesAboveTheLineAndAlongIt) {
  const MissilePath path = missile_path(Missile{.kind = MissileKind::Arrow, .progress = 0.5f}, {100, 100}, {400, 100}, 48);
  const float len = std::hypot(path.end.x - path.start.x, path.end.y - path.start.y);
  const Point mid{(path.start.x + path.end.x) / 2, (path.start.y + path.end.y) / 2};
  // Halfway along, the arrow is lifted by a twentieth of the path's length; a 280 px path would
  // raise it 14 px. Since y grows downwards, the lift is subtracted.
  EXPECT_NEAR(path.at.y, mid.y - 0.05f * len, 1e-3);
  // At the middle of the arc the arrow is parallel to the straight line from start to end, so its
  // angle is that line's angle.
  EXPECT_NEAR(path.theta, std::atan2(path.end.y - path.start.y, path.end.x - path.start.x), 1e-5);
  // From a creature it leaves a quarter tile out and at the shooter's height.
  game::MonsterDef drake;
  drake.key = "drake";
  const MissilePath high = missile_path(Missile{.shooter = &drake}, {100, 100}, {400, 100}, 48);
  // A quarter of a 48 px tile towards the target is 12 px, and three quarters up is 36 px, which
  // gives (112, 64).
  EXPECT_FLOAT_EQ(high.start.x, 112);
  EXPECT_FLOAT_EQ(high.start.y, 100 - 0.75f * 48);
}

TEST(Missiles, SpellLooksComeFromTheScrollOrFallBackToTheSpark) {
  EXPECT_EQ(spell_look(&game::items::flare_scroll).look, 1);
  EXPECT_EQ(spell_look(&game::items::splinter_scroll).look, 2);
  // Arrows are no scroll, so they get look 0 and its own set of colours.
  const SpellLook none = spell_look(&game::items::bone_arrows);
  EXPECT_EQ(none.look, 0);
  EXPECT_EQ(none.colours[2], (shapes::Colour{0.6117647f, 0.7764706f, 1, 1}));
  EXPECT_EQ(none.colours[3], (shapes::Colour{1, 1, 1, 1}));
}

TEST(EffectPieces, TurnedSplinterAndCapLieWhereTheirCornersSay) {
  const auto splinter = record([] { draw_splinter_shard(100, 100, 10, std::numbers::pi_v<float> / 2, {{}, 1}); });
  ASSERT_FALSE(splinter.empty());
  // The body fan's first corner.
  const Point p0 = testing_recorded::fan_corner(splinter[1], 0);
  // Before the turn this corner is 10 along and 1 across. A quarter turn with y pointing down
  // takes (10, 1) to (-1, 10), hence (99, 110).
  EXPECT_NEAR(p0.x, 100 - 0.1f * 10, 1e-3);
  EXPECT_NEAR(p0.y, 100 + 10, 1e-3);
}

// --- The sweep ---

struct Effect {
  std::string name;
  std::vector<Point> tiles;  // on screen, the tiles the effect belongs to
  float life_start, life_end;  // drawn only for ages in [start, end), or [start, end] when inclusive
  std::function<void(float age, float ts)> draw;
  // Set for missiles and impacts, which are still drawn at the exact end of their life; the other
  // effects are already gone there.
  bool inclusive = false;
};

std::vector<Effect> every_effect() {
  std::vector<Effect> out;
  // Gives the centre of a tile in pixels: tile (5, 5) at 48 px is (264, 264).
  const auto at = [](float x, float y, float ts) { return Point{(x + 0.5f) * ts, (y + 0.5f) * ts}; };
  for (const NodeArtEntry& entry : node_art_table()) {
    const game::NodeDef* node = entry.node;
    const NodeArtKind tag = entry.art.tag();
    // The comparison relies on the order of the art kinds: everything up to Conifer counts as a
    // tree and lives 1.3 s for its leaf. Rocks end with their chips at 0.55 s, and the remaining
    // kinds at 0.6 s.
    const float end = tag <= NodeArtKind::Conifer ? 1.3f : tag == NodeArtKind::Rock ? 0.55f : 0.6f;
    out.push_back({"strike on a node", {}, 0, end, [=](float age, float ts) {
                     WorkStrike s = node_strike(*node, age, 123);
                     draw_work_strike(s, at(5, 5, ts), at(6, 5.5f, ts), ts);
                   }});
  }
  for (const game::StationDef* station : {&st::furnace, &st::anvil, &st::campfire, &st::hearth}) {
    out.push_back({std::string("strike on ") + std::string(station->key), {}, 0,
                   station == &st::anvil ? 0.28f : 1.1f, [=](float age, float ts) {
                     draw_work_strike(station_strike(*station, age), at(5, 5, ts), at(4, 6, ts), ts);
                   }});
  }
  for (std::uint32_t k = 0; k < 6; ++k) {
    for (const bool other : {false, true}) {
      // Kind 1 is the one with the longer life, and it is also given a target kind of 1, so that
      // the station is used as a target too.
      out.push_back({"flight " + std::to_string(k), {}, 0, k == 1 ? 1.1f : 0.75f,
                     [=](float age, float ts) {
                       ItemFlight f{.item = &game::items::spark_scroll, .count = 1, .actor_x = 4, .actor_y = 5,
                                    .kind = static_cast<ItemFlightKind>(k), .target_kind = k == 1 ? 1u : 0u,
                                    .station = &st::anvil, .node = &n::salmon_shoal, .age = age};
                       f.tile = {5, 5, 0};
                       draw_item_flight(f, {at(4, 5, ts), at(6, 4, ts), other, at(5, 5, ts)}, ts);
                     }});
    }
  }
  // The mark has no end, so its life is set far beyond the 2 s at which the sweep stops looking.
  out.push_back({"writing mark", {}, 0, 1e9f, [=](float age, float ts) { draw_writing_mark(at(5, 5, ts), age, ts); }});
  // The closures below capture these by value, and the pointers they set refer to the closure's
  // own copies. The effects therefore stay usable after this function has returned.
  game::MonsterDef drake, goat;
  drake.key = "drake";
  goat.key = "no such creature";
  for (std::uint64_t k = 0; k <= 8; ++k) {
    // The cast gives the braced list a single element type; a bare nullptr beside the item
    // pointers would not compile.
    for (const game::ItemDef* item : {static_cast<const game::ItemDef*>(nullptr), &game::items::bone_arrows,
                                      &game::items::spark_scroll, &game::items::flare_scroll,
                                      &game::items::splinter_scroll}) {
      for (const bool creatures : {false, true}) {
        out.push_back({"missile " + std::to_string(k), {}, 0, 1, [=](float p, float ts) {
                         Missile m{.kind = static_cast<MissileKind>(k), .item = item, .progress = p};
                         if (creatures) m.shooter = &drake, m.target = &goat;
                         draw_missile(m, at(3, 4, ts), at(7, 6, ts), ts, 2.5f + p);
                       }, true});
      }
      // Taking k + 1 as well brings in impact kind 9, which stands for no impact. The life comes
      // from impact_duration, so the sweep follows that function and holds no times of its own.
      for (std::uint64_t kind : {k, k + 1}) {
        out.push_back({"impact " + std::to_string(kind), {}, 0, impact_duration(kind), [=](float age, float ts) {
                         // Odd kinds are given a creature as target and even kinds none, so both
                         // paths are taken.
                         draw_impact(Impact{.kind = kind, .item = item, .target = kind % 2 ? &drake : nullptr, .age = age},
                                     at(5, 5, ts), ts);
                       }, true});
      }
    }
  }
  return out;
}

TEST(EffectSweep, EveryKindAtEveryAgeIsRepeatableFiniteNearItsTilesAndOnlyWithinItsLife) {
  for (const float ts : {24.0f, 48.0f, 96.0f}) {
    // At 48 px this box is 144 to 384 by 192 to 336. The checks below widen it by three tiles a
    // side, to 0 to 528 by 48 to 480.
    const float lo_x = 3 * ts, hi_x = 8 * ts, lo_y = 4 * ts, hi_y = 7 * ts;  // every effect's tiles lie in here
    for (const Effect& e : every_effect()) {
      // Goes 0.2 s beyond the end of life, so a flight is followed to 0.95 and the endless mark to
      // 2.2.
      const float last = std::min(e.life_end, 2.0f) + 0.2f;
      for (int step = 0;; ++step) {
        // Worked out from the step number each time, so rounding errors do not add up over the
        // sweep. It begins before 0 to cover ages at which nothing may show.
        const float age = -0.1f + 0.025f * static_cast<float>(step);
        if (age > last) break;
        SCOPED_TRACE(::testing::Message() << e.name << " at " << ts << " px, age " << age);
        const auto first = record([&] { e.draw(age, ts); });
        // Drawing the same age twice shows that no state carries over from one call to the next.
        const auto second = record([&] { e.draw(age, ts); });
        ASSERT_TRUE(shapes::meshes_equal(first, second));
        const bool alive = age >= e.life_start && (e.inclusive ? age <= e.life_end : age < e.life_end);
        if (!alive) {
          // Outside its life an effect must record nothing. Within its life an empty recording is
          // allowed, since some kinds draw nothing at all.
          ASSERT_TRUE(first.empty());
          continue;
        }
        for (const shapes::ShapeMesh& mesh : first) {
          // An index past the vertices would make the renderer read beyond the mesh.
          for (const std::uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
          for (const shapes::ShapeVertex& v : mesh.vertices) {
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
            ASSERT_GE(v.x, lo_x - 3 * ts);
            ASSERT_LE(v.x, hi_x + 3 * ts);
            ASSERT_GE(v.y, lo_y - 3 * ts);
            ASSERT_LE(v.y, hi_y + 3 * ts);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
