// Node pictures: the table found by identity, trees and stumps, rocks and
// seams, shoals, and every node drawn soundly across sizes, times and shakes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "client/art/nodes/conifer.hpp"
#include "client/art/nodes/node.hpp"
#include "client/art/nodes/node_art.hpp"
#include "client/art/pictures.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client {
namespace {

using namespace tile_art_test;
namespace nodes = game::nodes;

// Checks node pictures by recording the meshes that draw_node pushes and measuring them, so no
// pixels are rendered. A test takes a node definition, finds its art by address, draws it at a
// fixed centre, then picks meshes out by push order, colour, vertex count or bounding box. Several
// tests draw the same node twice, changing only state or shake, so that whatever differs comes
// from that one input. The expected sizes are fractions of the tile, and the expected colours come
// from the art record itself. The last test sweeps the whole table and the missing-art case for
// finite, bounded and repeatable output.
class Nodes : public shapes::testing::DrawingTest {};

// The centre of the tile, not its corner: at tile 48 the tile covers 176 to 224 across and 126 to
// 174 down. The conifer takes a corner instead, hence the half-tile offset where the larch is
// compared with it.
constexpr float X = 200, Y = 150;

// Returns the table's own entry by reference, so draw can pass its address on to draw_node.
const NodeArt& art(const game::NodeDef& node) {
  const NodeArt* found = node_art_of(&node);
  EXPECT_NE(found, nullptr) << node.key;
  return *found;
}

// A straight blend of all four channels: t = 0 gives a, t = 1 gives b, and 0.65 gives 35% of a
// with 65% of b. Colours stay as floats here and become bytes only when compared with a mesh.
Colour mix(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// State 0 is the living node and 1 the spent one. The defaults are the rest pose, which tests with
// exact positions rely on.
std::vector<ShapeMesh> draw(const game::NodeDef& node, float tile, std::uint8_t state, float time = 0,
                            std::uint32_t seed = 0, float shake = 0) {
  return record([&] { draw_node(&art(node), X, Y, tile, state, time, seed, shake); });
}

TEST_F(Nodes, TableFindsEachNodeByItsDefinition) {
  struct Row {
    const game::NodeDef* node;
    NodeArtKind tag;
  };
  using enum NodeArtKind;
  // The rows stand in table order, because the loop compares index by index. A node added to the
  // table needs its row at the same position here.
  const std::array<Row, NODE_ART_ENTRIES> rows{{
      {&nodes::tree, Broadleaf}, {&nodes::oak, Broadleaf}, {&nodes::copper_rock, Rock}, {&nodes::tin_rock, Rock},
      {&nodes::iron_rock, Rock}, {&nodes::force_seam, Rock}, {&nodes::bright_seam, Rock}, {&nodes::larch, Conifer},
      {&nodes::salt_vein, Rock}, {&nodes::still_seam, Rock}, {&nodes::anthracite_rock, Rock},
      {&nodes::shrimp_shoal, Shoal}, {&nodes::trout_shoal, Shoal}, {&nodes::salmon_shoal, Shoal},
  }};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].node->key);
    EXPECT_EQ(node_art_table()[i].node, rows[i].node);
    // Compares addresses, not contents: the lookup must hand back the entry inside the table.
    EXPECT_EQ(node_art_of(rows[i].node), &node_art_table()[i].art);
    EXPECT_EQ(node_art_table()[i].art.tag(), rows[i].tag);
  }
  // The pose a person fishing there takes: a cast net for shrimp, else a rod.
  EXPECT_EQ(std::get<ShoalArt>(art(nodes::shrimp_shoal).payload).pose, WorkPose::NetCast);
  EXPECT_EQ(std::get<ShoalArt>(art(nodes::trout_shoal).payload).pose, WorkPose::Rod);
  EXPECT_EQ(std::get<ShoalArt>(art(nodes::salmon_shoal).payload).pose, WorkPose::Rod);
  // The same key in another record is another node.
  const game::NodeDef lookalike = nodes::tree;
  EXPECT_EQ(node_art_of(&lookalike), nullptr);
  EXPECT_EQ(node_art_of(nullptr), nullptr);
}

TEST_F(Nodes, NodeWithoutArtIsOnlyAGreyDisc) {
  // Time, seed and shake are non-zero on purpose. The box below is still centred on X, from 183.2
  // to 216.8, so a shake of 2 must not move the disc.
  const auto meshes = record([] { draw_node(nullptr, X, Y, 48, 0, 1.5f, 9, 2); });
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_TRUE(coloured(meshes[0], rgb(108, 102, 95)));
  const Box b = box_of(meshes[0]);
  EXPECT_NEAR(b.x0, X - 0.35f * 48, 1e-3f);
  EXPECT_NEAR(b.x1, X + 0.35f * 48, 1e-3f);
  EXPECT_NEAR(b.cy(), Y, 1e-3f);
}

TEST_F(Nodes, FelledLarchIsAStumpInTheLarchsColours) {
  const TreeArt& larch = std::get<TreeArt>(art(nodes::larch).payload);
  const float t = 48;
  const auto meshes = draw(nodes::larch, t, 1);
  // Not the conifer, which rises well above its tile.
  const Box all = box_of(meshes);
  EXPECT_GT(all.y0, Y - 0.1f * t);
  EXPECT_LT(all.y1, Y + 0.5f * t);
  // Bark body and cut face in the larch's own trunk colours.
  const auto bark = in_colour(meshes, larch.trunk[0]);
  // Fatal, because bark[0] is read next.
  ASSERT_EQ(bark.size(), 1u);
  EXPECT_NEAR(box_of(*bark[0]).w(), 0.3f * t, 1e-3f);
  EXPECT_EQ(in_colour(meshes, larch.trunk[2]).size(), 3u);  // the cut face and two chips
}

TEST_F(Nodes, OaksCrownShadowAndTrunkGrowWithItsScales) {
  const float t = 48;
  for (const game::NodeDef* node : {&nodes::tree, &nodes::oak}) {
    SCOPED_TRACE(node->key);
    const TreeArt& tree = std::get<TreeArt>(art(*node).payload);
    // Crown and shadow sizes scale with k, while the trunk's width follows trunk_scale and the
    // shadow's sideways offset follows the bare tile.
    const float k = tree.crown_scale * t;
    // Seed 0 at time 0 and no shake: the crown stands right over the trunk.
    const auto meshes = draw(*node, t, 0);
    ASSERT_GE(meshes.size(), 3u);
    const Box shadow = box_of(meshes[0]);
    EXPECT_TRUE(coloured(meshes[0], Colour{0, 0, 0, 0.28f}));
    EXPECT_NEAR(shadow.w(), 0.8f * k, 0.01f);
    EXPECT_NEAR(shadow.h(), 0.26f * k, 0.01f);
    EXPECT_NEAR(shadow.cx(), X + 0.1f * t, 0.01f);
    const Box trunk = box_of(meshes[1]);
    EXPECT_TRUE(coloured(meshes[1], tree.trunk[0]));
    EXPECT_NEAR(trunk.w(), 0.13f * t * tree.trunk_scale, 1e-3f);
    EXPECT_NEAR(trunk.cx(), X, 1e-3f);
    const auto body = in_colour(meshes, tree.leaves[1]);
    // One mesh in this leaf colour for each crown entry, pushed in the same order, so body[0] can
    // be held against crown[0].
    ASSERT_EQ(body.size(), tree.crown.size());
    const Box first = box_of(*body[0]);
    EXPECT_NEAR(first.cx(), X + tree.crown[0].x * k, 1e-3f);
    EXPECT_NEAR(first.cy(), Y - 0.16f * k + tree.crown[0].y * k, 1e-3f);
    EXPECT_NEAR(first.w(), 2 * tree.crown[0].radius * k, 1e-3f);
  }
}

TEST_F(Nodes, OnlyALivingTreeShakesAndOnlyInItsCrown) {
  const float t = 48, shake = 3;
  const std::uint32_t seed = 7 * 12 + 13 * 30;
  for (const game::NodeDef* node : {&nodes::tree, &nodes::oak}) {
    SCOPED_TRACE(node->key);
    // Both drawings share time and seed, so any sway cancels in the difference and only the shake
    // is left.
    const auto still = draw(*node, t, 0, 2.5f, seed, 0);
    const auto shaken = draw(*node, t, 0, 2.5f, seed, shake);
    ASSERT_EQ(still.size(), shaken.size());
    // Shadow, trunk and trunk shade stay; every crown vertex moves by the shake.
    for (std::size_t i = 0; i < still.size(); ++i) {
      ASSERT_EQ(still[i].vertices.size(), shaken[i].vertices.size());
      for (std::size_t v = 0; v < still[i].vertices.size(); ++v) {
        // The first three meshes are shadow, trunk and trunk shade, so the push order matters
        // here. The shake is purely sideways, which is why y must match exactly.
        EXPECT_NEAR(shaken[i].vertices[v].x - still[i].vertices[v].x, i < 3 ? 0 : shake, 1e-3f) << i;
        EXPECT_EQ(shaken[i].vertices[v].y, still[i].vertices[v].y) << i;
      }
    }
  }
  // The living larch hands its shaken tile corner to the conifer.
  EXPECT_TRUE(shapes::meshes_equal(draw(nodes::larch, t, 0, 2.5f, seed, shake),
                                   record([&] { draw_conifer(X - t / 2 + shake, Y - t / 2, t, seed); })));
  for (const NodeArtEntry& entry : node_art_table()) {
    for (const std::uint8_t state : {std::uint8_t{0}, std::uint8_t{1}}) {
      // Relies on the order of the enumerators: the tree kinds must come no later than Conifer,
      // and other kinds after it. A kind placed before it would have its living state skipped.
      // Felled trees are still checked, since stumps must not shake.
      if (entry.art.tag() <= NodeArtKind::Conifer && state == 0) continue;
      SCOPED_TRACE(entry.node->key);
      EXPECT_TRUE(shapes::meshes_equal(draw(*entry.node, t, state, 2.5f, seed, 0),
                                       draw(*entry.node, t, state, 2.5f, seed, shake)));
    }
  }
}

TEST_F(Nodes, SpentSeamShowsNineGreyStubsAndASingleDarkVein) {
  const float t = 48;
  const Colour seam_body = rgb(74, 79, 92), seam_ink = rgb(35, 38, 46);
  for (const game::NodeDef* node : {&nodes::force_seam, &nodes::bright_seam, &nodes::still_seam}) {
    SCOPED_TRACE(node->key);
    const RockArt& rock = std::get<RockArt>(art(*node).payload);
    const auto living = draw(*node, t, 0, 1.0f, 77);
    const auto spent = draw(*node, t, 1, 1.0f, 77);
    const auto stubs = in_colour(spent, mix(rock.ore[1], seam_body, 0.65f));
    ASSERT_EQ(stubs.size(), 9u);
    // Span is the longest distance between two vertices, so a tilted stub measures the same as an
    // upright one: 2 × 0.066 × 48 = 6.336.
    for (const ShapeMesh* stub : stubs) EXPECT_NEAR(span_of(*stub), 2 * 0.066f * t, 0.01f);
    // No glow, no vein colours, no shards and no star.
    for (const ShapeMesh& m : spent) {
      // tinted ignores alpha, so even a faint leftover of the glow would be caught.
      EXPECT_FALSE(tinted(m, rock.ore[1]));
      EXPECT_FALSE(tinted(m, rock.ore[2]));
      EXPECT_FALSE(tinted(m, rock.ore[3]));
    }
    // Counted against the living seam, which uses the same ink elsewhere; the one extra mesh is
    // the dark vein.
    EXPECT_EQ(in_colour(spent, seam_ink).size(), in_colour(living, seam_ink).size() + 1);
    // The living seam shows its glow and its full-length crystals.
    bool glow = false;
    // The alpha test tells the see-through glow from opaque meshes in the same colour.
    for (const ShapeMesh& m : living) glow = glow || (tinted(m, rock.ore[2]) && m.vertices[0].a < 255);
    EXPECT_TRUE(glow);
  }
}

TEST_F(Nodes, SpentPlainRockShowsACrackInsteadOfNuggets) {
  const float t = 48;
  for (const game::NodeDef* node : {&nodes::copper_rock, &nodes::salt_vein, &nodes::anthracite_rock}) {
    SCOPED_TRACE(node->key);
    const RockArt& rock = std::get<RockArt>(art(*node).payload);
    const auto living = draw(*node, t, 0, 0, 1234);
    const auto spent = draw(*node, t, 1, 0, 1234);
    EXPECT_EQ(in_colour(living, rock.ore[1]).size(), 5u);
    EXPECT_TRUE(in_colour(spent, rock.ore[1]).empty());
    EXPECT_EQ(in_colour(spent, mix(rock.stone[1], rock.stone[0], 0.25f)).size(), 1u);
    EXPECT_EQ(in_colour(spent, rock.stone[0]).size(), in_colour(living, rock.stone[0]).size() + 1);
    // Every plain rock, salt's pink one too, keeps the one fixed light.
    EXPECT_EQ(in_colour(living, rgb(191, 184, 174, 0.8f)).size(), 1u);
    // in_colour compares alpha too, so this pins the light at half its living strength, 0.4
    // against 0.8.
    EXPECT_EQ(in_colour(spent, rgb(191, 184, 174, 0.4f)).size(), 1u);
  }
}

TEST_F(Nodes, SeamTwinklesAboveItsCrystals) {
  const float t = 48, s = 1;
  const RockArt& rock = std::get<RockArt>(art(nodes::force_seam).payload);
  struct Case {
    float time;
    // Empty when no star is expected.
    std::optional<float> radius;
  };
  // Seed 0: the twinkle peaks where 0.9 × time is a quarter turn and hides
  // where its cube falls below 0.05.
  for (const Case c : {Case{1.7453293f, 6 * s}, Case{5.2359877f, std::nullopt}}) {
    SCOPED_TRACE(c.time);
    const auto meshes = draw(nodes::force_seam, t, 0, c.time, 0);
    // The star is pushed last when it shows. When it is hidden, the last mesh must fail the tint
    // or the position check.
    const ShapeMesh& last = meshes.back();
    const Box b = box_of(last);
    const bool star = tinted(last, rock.ore[3]) && std::abs(b.cx() - (X - 0.02f * t)) < 1e-3f &&
                      std::abs(b.cy() - (Y - 0.63f * t)) < 1e-3f;
    EXPECT_EQ(star, c.radius.has_value());
    if (!c.radius) continue;
    EXPECT_NEAR(b.w(), 2 * *c.radius, 1e-3f);
    EXPECT_GE(last.vertices[0].a, 254);
  }
}

TEST_F(Nodes, ShoalsDrawTheirOwnFishOrShrimp) {
  const float t = 48;
  struct Case {
    const game::NodeDef* node;
    std::size_t bodies, tails, feelers;
  };
  for (const Case c : {Case{&nodes::trout_shoal, 4, 4, 0}, Case{&nodes::shrimp_shoal, 7, 0, 14},
                       Case{&nodes::salmon_shoal, 3, 3, 0}}) {
    SCOPED_TRACE(c.node->key);
    const ShoalArt& shoal = std::get<ShoalArt>(art(*c.node).payload);
    const auto meshes = draw(*c.node, t, 0, 3.3f, 99);
    std::size_t bodies = 0, tails = 0, feelers = 0;
    // Bodies, tails and feelers share one colour, so the vertex count tells them apart: 3 for a
    // tail, 4 for a feeler, 36 for a body. Changing how finely bodies are tessellated means
    // changing the 36.
    for (const ShapeMesh* m : in_colour(meshes, mix(shoal.fish[0], rgb(29, 74, 128), 0.15f))) {
      if (m->vertices.size() == 3) ++tails;
      if (m->vertices.size() == 4) ++feelers;
      if (m->vertices.size() == 36) {
        ++bodies;
        EXPECT_NEAR(span_of(*m), 0.17f * t * shoal.fish_size, 0.01f);
      }
    }
    EXPECT_EQ(bodies, c.bodies);
    EXPECT_EQ(tails, c.tails);
    EXPECT_EQ(feelers, c.feelers);
  }
}

TEST_F(Nodes, RipplesStartHalfACycleApartAndFadeAsTheyGrow) {
  const float t = 48, s = 1;
  // Seed 0 at time 0: one ring at the start of its cycle, one halfway.
  const auto meshes = draw(nodes::trout_shoal, t, 0, 0, 0);
  std::vector<std::pair<float, int>> rings;  // width, alpha byte
  for (const ShapeMesh& m : meshes) {
    const Box b = box_of(m);
    // The vertex count and the width limits, 4.8 to 38.4, keep other pale meshes out of the list.
    if (tinted(m, rgb(228, 241, 247)) && m.vertices.size() == 50 && b.w() > 0.1f * t && b.w() < 0.8f * t)
      rings.emplace_back(b.w(), m.vertices[0].a);
  }
  ASSERT_EQ(rings.size(), 2u);
  // Width is the diameter plus one stroke, half of it on each side: 2 × 0.12 × 48 + 1.6 = 13.12.
  // Halfway through the cycle the radius is 0.27 tile, giving 27.52, and the alpha has halved.
  EXPECT_NEAR(rings[0].first, 2 * 0.12f * t + 1.6f * s, 0.05f);
  EXPECT_EQ(rings[0].second, shapes::to_rgba8(Colour{0, 0, 0, 0.5f})[3]);
  EXPECT_NEAR(rings[1].first, 2 * 0.27f * t + 1.6f * s, 0.05f);
  EXPECT_EQ(rings[1].second, shapes::to_rgba8(Colour{0, 0, 0, 0.25f})[3]);
}

TEST_F(Nodes, SpentShoalKeepsOneFaintRing) {
  for (const game::NodeDef* node : {&nodes::shrimp_shoal, &nodes::trout_shoal, &nodes::salmon_shoal}) {
    for (const float time : {0.0f, 1.7f, 4.4f, 10.0f}) {
      SCOPED_TRACE(time);
      const auto meshes = draw(*node, 48, 1, time, 41);
      ASSERT_EQ(meshes.size(), 1u);
      EXPECT_TRUE(tinted(meshes[0], rgb(228, 241, 247)));
      // 0.22 × 255 is 56.1, so 57 leaves room for rounding.
      EXPECT_LE(meshes[0].vertices[0].a, 57);  // 0.22 of full
      const Box b = box_of(meshes[0]);
      // The radius is at most 0.42 tile, and the 2 leaves room for the stroke.
      EXPECT_LE(b.w(), 2 * 0.42f * 48 + 2);
    }
  }
}

TEST_F(Nodes, EveryNodeDrawsSoundlyAtEverySize) {
  // The null entry puts the placeholder disc through the same sweep.
  std::vector<const NodeArt*> arts{nullptr};
  for (const NodeArtEntry& entry : node_art_table()) arts.push_back(&entry.art);
  for (const NodeArt* a : arts) {
    for (const std::uint8_t state : {std::uint8_t{0}, std::uint8_t{1}}) {
      for (const float t : {12.0f, 19.0f, 20.0f, 48.0f, 96.0f}) {
        for (const float time : {0.0f, 1.3f, 6.1f, 10.0f}) {
          for (const float shake : {-3.0f, 0.0f, 3.0f}) {
            for (const std::uint32_t seed : {0u, 7u * 3 + 13u * 4, 7u * 65535 + 13u * 65535}) {
              // The placeholder has no tag, so the trace prints 9 for it.
              SCOPED_TRACE(testing::Message() << (a ? static_cast<int>(a->tag()) : 9) << " state " << int{state} << " tile " << t
                                              << " time " << time << " shake " << shake << " seed " << seed);
              expect_sound_picture([&] { draw_node(a, X, Y, t, state, time, seed, shake); },
                                   {X - 3.5f * t, Y - 3.5f * t, X + 3.5f * t, Y + 3.5f * t});
              // A fatal failure inside the helper returns only from the helper. Stopping here
              // keeps one bad picture from being reported again across the 360 cases of each art.
              if (HasFatalFailure()) return;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
