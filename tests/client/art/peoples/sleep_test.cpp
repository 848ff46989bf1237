/*
 * Draws sleeping figures at chosen times and sizes and checks which recorded meshes breathe, rise
 * or keep a minimum width. Time is an argument, so two recordings can be compared index by index
 * once their lengths are known to match. The sleeping judge joins a breathing body with three
 * rising marks; the marks are its last meshes, so its tests count back from the end.
 */
#include "client/art/peoples/sleep.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "client/art/peoples/judge.hpp"
#include "recorded.hpp"

namespace dm::client {
namespace {

using namespace peoples_test;

const ColourRamp SLEEP_FUR{rgb(10, 0, 0), rgb(0, 20, 0), rgb(0, 0, 30), rgb(40, 40, 0)};

TEST(Sleeper, BreathingSwellsOnlyTheBodyAndBelly) {
  const float s = 48;
  const auto rest = record([&] { draw_sleeper(0, 0, s, 0, SLEEP_FUR); });
  // At π / 2.6, about 1.21, 1.3 times the time is a quarter turn with sine 1; the swell is
  // expected to be 1.03 there.
  const auto deep = record([&] { draw_sleeper(0, 0, s, std::numbers::pi_v<float> / 2.6f, SLEEP_FUR); });
  ASSERT_EQ(rest.size(), deep.size());
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (!shapes::meshes_equal(std::span(&rest[i], 1), std::span(&deep[i], 1))) changed.push_back(i);
  }
  // The body's outline and fill and the belly; haunch, foot, arm and hand stay.
  ASSERT_EQ(changed, (std::vector<std::size_t>{0, 2, 6}));
  // The outline's width does not breathe, so it is taken off before the factor 1.03 is applied and
  // stays 1.44 pixels at both times.
  const float d = 0.03f * s;
  EXPECT_NEAR(fan_extent(deep[0]).x - d, 1.03f * (fan_extent(rest[0]).x - d), 1e-3f);
  for (std::size_t i : {2u, 6u}) {
    EXPECT_NEAR(fan_extent(deep[i]).x, 1.03f * fan_extent(rest[i]).x, 1e-3f);
    EXPECT_NEAR(fan_extent(deep[i]).y, 1.03f * fan_extent(rest[i]).y, 1e-3f);
  }
}

TEST(Sleeper, SmallSizesKeepOnePixelLines) {
  // At s = 20, 0.03·s is 0.6: the outlines grow by a whole pixel.
  const auto meshes = record([] { draw_sleeper(0, 0, 20, 0, SLEEP_FUR); });
  EXPECT_NEAR(fan_extent(meshes[0]).x, 0.98f * 20 + 1, 1e-4f);
  EXPECT_NEAR(radius(meshes.back()), 0.8f, 1e-5f);  // the gem's glint
}

TEST(SleepMarks, RiseAThirdOfACycleApartAndFadeAsTheyRise) {
  const float s = 50;
  struct Case {
    float time;
    float phases[3];
  };
  // The phases are the fractional part of time / 4 + 0.33 · k. At time 2 the third mark would be
  // at 0.5 + 0.66 = 1.16, so it has started again at 0.16.
  for (const Case& c :
       {Case{0, {0, 0.33f, 0.66f}}, Case{2, {0.5f, 0.83f, 0.16f}}, Case{3.96f, {0.99f, 0.32f, 0.65f}}}) {
    const auto marks = record([&] { draw_sleep_marks(0, 0, s, c.time); });
    ASSERT_EQ(marks.size(), 3u);
    const float halves[3] = {0.07f, 0.11f, 0.15f};
    for (unsigned k = 0; k < 3; ++k) {
      // At time 0 mark 1 has p = 0.33 and h = 5.5, which puts its corner at x = -47.5 - 4.95 - 5.5
      // = -57.95 and y = -40 - 11.55 - 5.5 = -57.05.
      const float p = c.phases[k], h = halves[k] * s;
      // The Z's first point is its top-left corner.
      EXPECT_POINT_NEAR(mid(marks[k], 0, 1), -0.95f * s - 0.3f * s * p - h, -0.8f * s - 0.7f * s * p - h, 2e-3f);
      EXPECT_NEAR(marks[k].vertices[0].a, std::round((1 - p) * 255), 1.0f) << c.time << " " << k;
    }
  }
}

TEST(SleepingJudge, RingStrokesFloorAtThreeAndOneAndAHalfPixels) {
  const Colour gold = rgb(176, 138, 56);
  struct Case {
    float s, ink, gold;
  };
  // Scaled down from s = 100, the ink stroke at 20 would be 1.5, so the expected 3 is the floor at
  // work.
  for (const Case& c : {Case{20, 3, 1.6f}, Case{100, 7.5f, 4}}) {
    const auto meshes = record([&] { draw_sleeping_judge(0, 0, c.s, 0); });
    std::size_t ring = 0;
    for (std::size_t i : in_colour(meshes, gold)) {
      // A polyline has two vertices per point, so 50 vertices pick out the ring with its 25
      // points.
      if (meshes[i].vertices.size() == 50) ring = i;
    }
    ASSERT_GT(ring, 0u);
    EXPECT_NEAR(stroke_width(meshes[ring]), c.gold, 1e-4f) << c.s;
    EXPECT_TRUE(coloured(meshes[ring - 1], INK));
    EXPECT_NEAR(stroke_width(meshes[ring - 1]), c.ink, 1e-4f) << c.s;
  }
}

TEST(SleepingJudge, GoldDotsHaveOnePixelRimsAtEverySize) {
  const float radii[5] = {0.035f, 0.028f, 0.022f, 0.03f, 0.02f};
  for (float s : {10.0f, 48.0f, 100.0f}) {
    const auto meshes = record([&] { draw_sleeping_judge(0, 0, s, 0); });
    // Five rims and dots, then the three marks.
    const std::size_t first = meshes.size() - 3 - 10;
    for (std::size_t k = 0; k < 5; ++k) {
      const ShapeMesh &rim = meshes[first + 2 * k], &dot = meshes[first + 2 * k + 1];
      EXPECT_TRUE(coloured(rim, INK));
      EXPECT_NEAR(radius(dot), radii[k] * s, 1e-4f) << s << " " << k;
      EXPECT_NEAR(radius(rim) - radius(dot), 1, 1e-4f) << s << " " << k;
    }
  }
}

TEST(SleepingJudge, OnlyTheBreathingAndTheMarksChangeWithTime) {
  const auto still = record([] { draw_sleeping_judge(0, 0, 40, 0); });
  const auto later = record([] { draw_sleeping_judge(0, 0, 40, 1.9f); });
  ASSERT_EQ(still.size(), later.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < still.size(); ++i) {
    changed += !shapes::meshes_equal(std::span(&still[i], 1), std::span(&later[i], 1));
  }
  // Body outline, body, belly and the three marks.
  EXPECT_EQ(changed, 6u);
  for (std::size_t i = still.size() - 3; i < still.size(); ++i) {
    EXPECT_FALSE(shapes::meshes_equal(std::span(&still[i], 1), std::span(&later[i], 1)));
  }
}

TEST(SleepingHead, LaysTheTiltedHeadCentreOnTheNest) {
  const DormeurFigure head = sleeping_head(10, 20, 50, SLEEP_FUR);
  // The head centre sits two head sizes above the feet, turned by the tilt.
  const float c = std::cos(head.tilt), n = std::sin(head.tilt), up = -2 * head.size;
  // Turning (0, up) by the tilt gives (-up · n, up · c). The feet must therefore be placed so that
  // the head centre lands at (10 - 34, 20 - 9) = (-24, 11).
  EXPECT_NEAR(head.x - up * n, 10 - 0.68f * 50, 1e-2f);
  EXPECT_NEAR(head.y + up * c, 20 - 0.18f * 50, 1e-2f);
}

}  // namespace
}  // namespace dm::client
