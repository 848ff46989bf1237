// Every special figure across its looks, times and sizes: the same call
// draws the same meshes, and every vertex is finite and near its anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "client/art/peoples/carved_wall.hpp"
#include "client/art/peoples/dormeur.hpp"
#include "client/art/peoples/gardien/gardien.hpp"
#include "client/art/peoples/goat.hpp"
#include "client/art/peoples/judge.hpp"
#include "client/art/peoples/mine_talkers.hpp"
#include "client/art/peoples/sigil_stone.hpp"
#include "client/art/peoples/sleep.hpp"
#include "recorded.hpp"

namespace dm::client {
namespace {

using namespace peoples_test;

// Every figure is drawn at this anchor, which sits well inside positive coordinates. Its size also
// sets the rounding slack in check.
constexpr float X = 300, Y = 200;

// One call: what it draws, and how far from (X, Y) it may reach across and
// above/below.
struct Call {
  std::string name;
  std::function<void()> draw;
  float reach_x, reach_up, reach_down;
};

// Records the call twice and holds the two recordings against each other, then tests each vertex
// of the first. A failed ASSERT leaves only this function, so the sweep carries on with its next
// figure, and the trace names the one that failed.
void check(const Call& c) {
  SCOPED_TRACE(c.name);
  const auto first = record(c.draw);
  const auto second = record(c.draw);
  // Without this, a call that draws nothing would pass the rest, since two empty recordings match
  // and the loops have no vertex to test.
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(shapes::meshes_equal(first, second));
  // Float rounding of the placement, no more.
  const float slack = 1e-4f * (X + Y);
  for (const ShapeMesh& m : first) {
    for (const auto& v : m.vertices) {
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
      ASSERT_LE(std::fabs(v.x - X), c.reach_x + slack);
      // y grows downwards, so the lower bound tests v.y - Y and the upper one Y - v.y. Only the
      // sideways reach is the same both ways.
      ASSERT_LE(v.y - Y, c.reach_down + slack);
      ASSERT_LE(Y - v.y, c.reach_up + slack);
    }
  }
}

// Allows two sizes each way from the anchor: at size 48 a vertex may lie up to 96 off, plus the
// 0.05 of slack.
void check_within_twice_size(const std::string& name, float size, const std::function<void()>& draw) {
  check({name, draw, 2 * size, 2 * size, 2 * size});
}

TEST(SpecialFigureSweep, DormeursJudgeSleepPiecesAndGoat) {
  const ColourRamp fur{rgb(58, 50, 43), rgb(109, 97, 82), rgb(140, 127, 108), rgb(170, 157, 136)};
  for (float size : {10.0f, 20.0f, 48.0f, 100.0f}) {
    const std::string at = " size " + std::to_string(size);
    // Portrait placement: the feet 0.46 size below the anchor at 0.4 size.
    for (std::uint8_t variant = 0; variant < 4; ++variant) {
      for (float turn : {-0.7f, -0.4f, 0.0f, 0.05f, 0.4f, 0.7f}) {
        check_within_twice_size("dormeur " + std::to_string(variant) + " turn " + std::to_string(turn) + at, size,
                                [=] { draw_dormeur(variant, X, Y + 0.46f * size, turn, 0.4f * size); });
      }
    }
    for (float time = 0; time <= 10; time += 0.7f) {
      const std::string when = at + " time " + std::to_string(time);
      check_within_twice_size("judge" + when, size, [=] { draw_sleeping_judge(X, Y, size, time); });
      // The four calls go into one recording, so the nest, body, head and marks are compared and
      // bounded as a single picture.
      check_within_twice_size("sleeper" + when, size, [=] {
        draw_sleep_nest(X, Y, size);
        draw_sleeper(X, Y, size, time, fur);
        draw_dormeur_head(sleeping_head(X, Y, size, fur));
        draw_sleep_marks(X, Y, size, time);
      });
    }
    for (float mirror : {1.0f, -1.0f}) {
      check_within_twice_size("goat standing" + at, size, [=] { draw_rock_goat(X, Y, mirror, size, std::nullopt); });
      // Steps of 0.125 are exact in binary, so the loop does reach phase 1 after eight steps and
      // tests both ends of the range.
      for (float phase = 0; phase <= 1; phase += 0.125f) {
        check_within_twice_size("goat walking " + std::to_string(phase) + at, size,
                                [=] { draw_rock_goat(X, Y, mirror, size, phase); });
      }
    }
  }
}

TEST(SpecialFigureSweep, StonesGardienAndMineTalkers) {
  for (float size : {20.0f, 48.0f, 62.0f, 100.0f}) {
    const std::string at = " size " + std::to_string(size);
    check_within_twice_size("gardien" + at, size, [=] { draw_gardien(X, Y + 0.46f * size, 0.3f * size); });
    for (std::uint32_t seed = 0; seed <= 100; ++seed) {
      // This call gets a point half a size left of and above the anchor, while the bounds are
      // still measured from the anchor itself.
      check_within_twice_size("sigil stone " + std::to_string(seed) + at, size,
                              [=] { draw_sigil_stone(X - 0.5f * size, Y - 0.5f * size, size, seed); });
    }
    for (float time = 0; time <= 10; time += 0.9f) {
      const std::string when = at + " time " + std::to_string(time);
      // Stops before value 4, because the carved wall is drawn below with wider bounds of its own.
      for (std::uint8_t v = 0; v < 4; ++v) {
        check_within_twice_size("mine talker " + std::to_string(v) + when, size,
                                [=] { draw_mine_talker(MineTalkerVariant{v}, X, Y, size, time); });
      }
      // The wall is three sizes wide; its strokes reach a line unit past it.
      const float line = std::max(0.028f * size, 0.9f);
      // At size 48 the line unit is 0.028 × 48 = 1.344, so the wall may reach 76.2 across, 59.6 up
      // and 25.3 down. At size 20 the product is 0.56 and the 0.9 minimum applies.
      check({"carved wall" + when, [=] { draw_mine_talker(MineTalkerVariant::CarvedWall, X, Y, size, time); },
             1.56f * size + line, 1.2136f * size + line, 0.5f * size + line});
    }
  }
}

TEST(SpecialFigureSweep, OnlyTheCarvedWallFollowsTheTime) {
  for (std::uint8_t v = 0; v < 5; ++v) {
    const auto still = record([=] { draw_mine_talker(MineTalkerVariant{v}, X, Y, 48, 0); });
    const auto later = record([=] { draw_mine_talker(MineTalkerVariant{v}, X, Y, 48, 3.7f); });
    // Equal meshes are expected for values 0 to 3 and different ones for 4, so a wall that stopped
    // moving fails too. The int makes the message show a number instead of a character.
    EXPECT_EQ(shapes::meshes_equal(still, later), v != 4) << int{v};
  }
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_gardien(X, Y, 62); }), record([] { draw_gardien(X, Y, 62); })));
}

}  // namespace
}  // namespace dm::client
