/*
 * Draws dormeur figures into a recorder and reads positions, widths, colours and stacking back
 * from the meshes. A mesh's index is its place in the drawing order, so the tests find a layer by
 * its colour and compare indexes. The head tests go through head_at, which locates the head's fill
 * so that ears and creases can be judged as under or over it. Lengths are fractions of the
 * figure's size, and y grows downwards.
 */
#include "client/art/peoples/dormeur.hpp"

#include <gtest/gtest.h>

#include <numbers>

#include "recorded.hpp"

namespace dm::client {
namespace {

using namespace peoples_test;

constexpr float PI = std::numbers::pi_v<float>;

// The comparison is exact, so the turn has to come in fixed steps, not from a curve of the angle.
// Facing 0.3 is less than π / 8, about 0.39, from octant 0 and still gives its 0.7; the negative
// angles and 2π check the wrapping.
TEST(DormeurTurn, FacingOctantsGiveTheTurnStraightUpAndDownShowTheFront) {
  struct Case {
    float facing, turn;
  };
  for (const Case& c : {Case{0, 0.7f}, Case{PI / 4, 0.4f}, Case{PI / 2, 0}, Case{PI, -0.7f}, Case{3 * PI / 2, 0},
                        Case{-PI / 4, 0.4f}, Case{-PI / 2, 0}, Case{2 * PI, 0.7f}, Case{0.3f, 0.7f}}) {
    EXPECT_EQ(dormeur_turn(c.facing), c.turn) << c.facing;
  }
}

// Fur slots told apart by colour.
const ColourRamp FUR{rgb(10, 0, 0), rgb(0, 20, 0), rgb(0, 0, 30), rgb(40, 40, 0)};
const Colour MUZZLE = rgb(226, 212, 180);

struct HeadDrawing {
  std::vector<ShapeMesh> meshes;
  std::size_t head_fill;  // the head's fur fill, a fan about the head centre
  Point head;
};

HeadDrawing head_at(float turn) {
  const DormeurFigure fig{FUR, 100, 200, turn, 40, 0, 0, 1};
  // With the feet at (100, 200) and size 40 the head centre is (100 + 4 · turn, 120): x is 100
  // from the front and 102.8 at turn 0.7.
  HeadDrawing d{record([&] { draw_dormeur_head(fig); }), 0, {100 + 0.1f * turn * 40, 200 - 2 * 40}};
  for (std::size_t i : in_colour(d.meshes, FUR[1])) {
    // Colour alone need not single out the head, so the fan must also start at the head centre and
    // reach more than 20 pixels, half the size, sideways.
    if (dist(centre(d.meshes[i]), d.head) < 1e-3f && fan_extent(d.meshes[i]).x > 20) {
      d.head_fill = i;
      break;
    }
  }
  return d;
}

TEST(DormeurHead, FrontViewDrawsBothEarsAfterTheHeadLeftThenRightWithCreases) {
  const HeadDrawing d = head_at(0);
  // 0 doubles as "not found", so this fails both when no fill matched and when nothing was drawn
  // before the head.
  ASSERT_GT(d.head_fill, 0u);
  // The only fur[0] strokes are the two creases, both after the head fill.
  const auto creases = in_colour(d.meshes, FUR[0]);
  ASSERT_EQ(creases.size(), 2u);
  EXPECT_GT(creases[0], d.head_fill);
  for (const auto& v : d.meshes[creases[0]].vertices) EXPECT_LT(v.x, d.head.x);
  for (const auto& v : d.meshes[creases[1]].vertices) EXPECT_GT(v.x, d.head.x);
  const auto muzzle = in_colour(d.meshes, MUZZLE);
  ASSERT_FALSE(muzzle.empty());
  EXPECT_POINT_NEAR(centre(d.meshes[muzzle[0]]), d.head.x, d.head.y + 0.14f * 40, 1e-3f);
}

TEST(DormeurHead, SideViewDrawsTheFarEarFirstInDarkFurWithoutCrease) {
  const HeadDrawing d = head_at(0.7f);
  const auto dark = in_colour(d.meshes, FUR[0]);
  // The far ear's fill triangles come before the head, the near crease after.
  ASSERT_FALSE(dark.empty());
  // An unmatched head fill would be index 0, and nothing can come before that, so this also
  // catches a head that was not found.
  EXPECT_LT(dark.front(), d.head_fill);
  EXPECT_GT(dark.back(), d.head_fill);
  std::size_t after = 0;
  for (std::size_t i : dark) after += i > d.head_fill;
  EXPECT_EQ(after, 1u);
  for (std::size_t i : dark) {
    if (i < d.head_fill) {
      for (const auto& v : d.meshes[i].vertices) EXPECT_LT(v.x, d.head.x);
    }
  }
  const auto muzzle = in_colour(d.meshes, MUZZLE);
  EXPECT_NEAR(centre(d.meshes[muzzle[0]]).x - d.head.x, 0.154f * 40, 1e-3f);
}

TEST(DormeurFigure, FarArmComesBeforeTheBodyAndOnlyTheNearLeftArmShines) {
  const Colour dark_fur = rgb(58, 50, 43), light_fur = rgb(140, 127, 108);
  struct Case {
    float turn;
    bool far_arm;
    std::size_t shines;
  };
  for (const Case& c : {Case{0, false, 1}, Case{0.4f, true, 0}, Case{0.7f, true, 0}, Case{-0.7f, true, 1}}) {
    SCOPED_TRACE(c.turn);
    const auto meshes = record([&] { draw_dormeur(0, 100, 200, c.turn, 40); });
    // A line's quad has four vertices; the feet, the first dark fill of the
    // body, are fans.
    const auto dark = in_colour(meshes, dark_fur);
    ASSERT_FALSE(dark.empty());
    EXPECT_EQ(meshes[dark.front()].vertices.size() == 4, c.far_arm);
    EXPECT_EQ(meshes[1].vertices.size() == 4, c.far_arm);  // right after the shadow
    std::vector<std::size_t> shines;
    for (std::size_t i : in_colour(meshes, light_fur)) {
      // The arm's shine is a stroke, so four vertices tell it from fans in the same light fur.
      if (meshes[i].vertices.size() == 4) shines.push_back(i);
    }
    ASSERT_EQ(shines.size(), c.shines);
    for (std::size_t i : shines) EXPECT_LT(mid(meshes[i], 0, 1).x, 100);
  }
}

TEST(DormeurFigure, GirthScalesTheBellyAndItsPatchOnly) {
  const float s = 40, t = 1.2f;
  const DormeurFigure round{FUR, 0, 0, 0, s, 0, 0, 1};
  const DormeurFigure slim{FUR, 0, 0, 0, s, 0, 0, 0.5f};
  const auto full = record([&] { draw_dormeur_body(round); });
  const auto half = record([&] { draw_dormeur_body(slim); });
  // Ink of both feet, belly and chest; the same fills; two lights; the patch.
  ASSERT_EQ(full.size(), 11u);
  ASSERT_EQ(half.size(), 11u);
  // Girth 0.5 brings the belly's half width to 0.43 · 40 = 17.2; the outline still adds its whole
  // 1.2, which makes 18.4.
  EXPECT_NEAR(fan_extent(half[2]).x, 0.43f * s + t, 1e-3f);  // the outline width stays
  // Inks take indexes 0 to 3 and fills 4 to 7 in the same order, so 6 is the belly's fill; 10 is
  // the patch.
  EXPECT_NEAR(fan_extent(half[6]).x, fan_extent(full[6]).x / 2, 1e-3f);
  EXPECT_NEAR(fan_extent(half[10]).x, fan_extent(full[10]).x / 2, 1e-3f);
  for (std::size_t i : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u}) {
    EXPECT_TRUE(shapes::meshes_equal(std::span(&full[i], 1), std::span(&half[i], 1))) << i;
  }
}

TEST(DormeurTrades, ElderPendantStoneIsLargerWithTheSameGlint) {
  const Colour stone = rgb(60, 181, 163), glint = rgb(218, 255, 248);
  const float s = 50;
  struct Seen {
    float span, glint;
  };
  auto pendant = [&](bool large) {
    const DormeurFigure fig{FUR, 0, 0, 0.3f, s, 0, 0, 1};
    const auto meshes = record([&] { draw_dormeur_pendant(fig, large); });
    float top = 1e9f, bottom = -1e9f;
    for (std::size_t i : in_colour(meshes, stone)) {
      for (const auto& v : meshes[i].vertices) top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    }
    const auto g = in_colour(meshes, glint);
    return Seen{bottom - top, radius(meshes.at(g.at(0)))};
  };
  const Seen elder = pendant(true), other = pendant(false);
  EXPECT_NEAR(elder.span, 0.3f * s, 1e-3f);
  EXPECT_NEAR(other.span, 0.22f * s, 1e-3f);
  EXPECT_NEAR(elder.glint, other.glint, 1e-5f);
}

TEST(DormeurTrades, HeldThingsStayWhenTheFigureTurnsWornThingsMove) {
  // The failure messages print int{variant} because a std::uint8_t would be streamed as a
  // character.
  for (std::uint8_t variant = 0; variant < 4; ++variant) {
    const DormeurFigure front{FUR, 100, 200, 0, 40, 0, 0, 1};
    const DormeurFigure turned{FUR, 100, 200, 0.7f, 40, 0, 0, 1};
    EXPECT_TRUE(shapes::meshes_equal(record([&] { draw_dormeur_held(front, variant); }),
                                     record([&] { draw_dormeur_held(turned, variant); })))
        << int{variant};
    const auto worn = record([&] { draw_dormeur_garment(front, variant); });
    // Variants 0 and 1 must draw a garment that changes with the turn; 2 and 3 must draw none, or
    // one that stays put.
    EXPECT_EQ(!worn.empty() && !shapes::meshes_equal(worn, record([&] { draw_dormeur_garment(turned, variant); })),
              variant < 2)
        << int{variant};
  }
}

TEST(DormeurTrades, SmallTagsKeepTheirStringAndHoleAboveTheFloor) {
  // At s = 10 the line unit is 1, so 0.6 and 0.5 of it give way to 0.8 and 0.7.
  const auto tag = record([] { draw_dormeur_tag(10, 50, 60, 0, 1); });
  EXPECT_NEAR(stroke_width(tag.front()), 0.8f, 1e-5f);
  EXPECT_NEAR(radius(tag.back()), 0.7f, 1e-5f);
  // With no lean the tag hangs straight: its bottom 0.2·s·m below the string's end.
  float bottom = 0;
  for (const ShapeMesh& m : tag) {
    if (coloured(m, rgb(220, 203, 156))) {
      for (const auto& v : m.vertices) bottom = std::max(bottom, v.y);
    }
  }
  // The string ends at 60 + 1.6 = 61.6 and the tag reaches 2 further, to 63.6, as m is 1 here.
  EXPECT_NEAR(bottom, 60 + 0.16f * 10 + 0.2f * 10, 1e-4f);
}

}  // namespace
}  // namespace dm::client
