/*
 * Chooses and paints a node's picture. draw_node tests which record the payload holds and whether
 * the node is spent, then passes rocks, shoals and living conifers on, while broadleaf trees and
 * stumps are painted here in layers from back to front. No state is kept between calls: sway comes
 * from the time and the scatter of dots from the seed.
 */
#include "client/art/nodes/node.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/hash.hpp"
#include "client/art/nodes/conifer.hpp"
#include "client/art/nodes/kinds.hpp"
#include "client/art/picture_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using node_kinds::family;
using parts::with_alpha;
using shapes::Colour;
using shapes::Point;


struct Spot {
  std::uint32_t angle, distance;
};
// Each spot has its own salts for angle and distance, so the two draws differ; changing a salt
// moves that spot on the broadleaf trees.
constexpr std::array<Spot, 5> DARK_SPOTS{
    Spot{0x25816BB9u, 0x7B7F333Au}, {0x33D70C08u, 0x6D29548Bu}, {0x092DA4DBu, 0x57D3FC58u},
    {0x66825CAAu, 0x387C0429u}, {0x7CD8F57Du, 0x2226ADFEu}};

void draw_broadleaf(const TreeArt& tree, float x, float y, float t, float time, std::uint32_t seed, float shake) {
  // s is one pixel on a 48 pixel tile, so outlines and dots grow with the tile. k scales the crown
  // alone and w is the trunk's width.
  const float s = t / 48;
  const float k = tree.crown_scale * t;
  const float w = 0.13f * t * tree.trunk_scale;
  shapes::fill_ellipse(x + 0.1f * t, y + 0.3f * t, 0.4f * k, 0.13f * k, NODE_SHADOW);
  shapes::fill_rounded_rect({x - w / 2, y - 0.02f * t, w, 0.32f * t}, 3 * s, tree.trunk[0]);
  shapes::fill_rect(x, y, w / 2, 0.28f * t, tree.trunk[1]);

  // The crown sways about the trunk; the trunk itself stays put.
  const float cx = x + shake + 1.4f * s * std::sin(static_cast<float>(seed) + 1.2f * time);
  const float cy = y - 0.16f * k;
  // The whole crown is inked before any body circle is drawn, so the 2 * s rim survives only
  // around the outside and not where circles overlap.
  for (const CrownCircle& c : tree.crown)
    shapes::fill_circle(cx + c.x * k, cy + c.y * k, c.radius * k + 2 * s, tree.leaves[0]);
  for (const CrownCircle& c : tree.crown) shapes::fill_circle(cx + c.x * k, cy + c.y * k, c.radius * k, tree.leaves[1]);
  const Colour highlight = with_alpha(tree.leaves[2], 0.95f);
  for (const CrownCircle& c : tree.crown)
    shapes::fill_circle(cx + c.x * k - 0.05f * t, cy + c.y * k - 0.06f * t, 0.6f * c.radius * k, highlight);

  const Colour dark = with_alpha(tree.leaves[0], 0.45f);
  for (const Spot& spot : DARK_SPOTS) {
    const float a = base::TWO_PI * seed_unit(seed, spot.angle);
    // A draw of 0 gives 0.12 and a draw of 1 gives 0.27 of k, which keeps the dark spots off the
    // crown's middle.
    const float d = (0.12f + 0.15f * seed_unit(seed, spot.distance)) * k;
    shapes::fill_circle(cx + 0.04f * t + d * std::cos(a), cy + 0.05f * t + d * std::sin(a), 1.6f * s, dark);
  }
  const Colour light = with_alpha(tree.leaves[3], 0.85f);
  for (std::uint32_t i = 0; i < 6; ++i) {
    // family mixes i into the salt, giving each dot its own draws; the three base salts keep
    // angle, distance and radius apart.
    const float a = base::TWO_PI * seed_unit(seed, family(0xC997A0AFu, i));
    const float d = 0.22f * seed_unit(seed, family(0x1F956830u, i)) * k;
    const float r = (1.6f + 1.4f * seed_unit(seed, family(0x75932FB1u, i))) * s;
    shapes::fill_circle(cx - 0.06f * t + d * std::cos(a), cy - 0.08f * t + d * std::sin(a), r, light);
  }
}

void draw_stump(const TreeArt& tree, float x, float y, float t) {
  const float s = t / 48;
  const Colour ring = rgb(148, 106, 62);
  shapes::fill_ellipse(x + 0.05f * t, y + 0.25f * t, 0.22f * t, 0.08f * t, NODE_SHADOW);
  shapes::fill_rounded_rect({x - 0.15f * t - s, y + 0.06f * t - s, 0.3f * t + 2 * s, 0.17f * t + 2 * s}, 4 * s, INK);
  shapes::fill_rounded_rect({x - 0.15f * t, y + 0.06f * t, 0.3f * t, 0.17f * t}, 4 * s, tree.trunk[0]);
  shapes::fill_ellipse(x, y + 0.06f * t, 0.15f * t + s, 0.07f * t + s, INK);
  shapes::fill_ellipse(x, y + 0.06f * t, 0.15f * t, 0.07f * t, tree.trunk[2]);
  std::array<Point, 17> growth;
  // Sixteen steps of 22.5 degrees make 360, so the 17th point falls back on the first and the open
  // polyline closes the ring.
  for (std::size_t k = 0; k < growth.size(); ++k) {
    const float theta = static_cast<float>(k) * 22.5f * base::DEGREE;
    growth[k] = {x + 0.085f * t * std::cos(theta), y + 0.06f * t + 0.038f * t * std::sin(theta)};
  }
  shapes::stroke_polyline(growth, s, ring);
  shapes::fill_circle(x, y + 0.06f * t, 1.2f * s, ring);
  shapes::fill_rect(x + 0.2f * t, y + 0.18f * t, 4 * s, 2 * s, tree.trunk[2]);
  shapes::fill_rect(x - 0.27f * t, y + 0.21f * t, 3 * s, 2 * s, tree.trunk[2]);
}

}  // namespace

void draw_node(const NodeArt* art, float x, float y, float tile, std::uint8_t state, float time, std::uint32_t seed,
               float shake) {
  if (art == nullptr) {
    shapes::fill_circle(x, y, 0.35f * tile, rgb(108, 102, 95));
    return;
  }
  const bool spent = state != 0;
  if (const RockArt* rock = std::get_if<RockArt>(&art->payload)) {
    node_kinds::draw_rock(*rock, x, y, tile, spent, time, seed);
  } else if (const ShoalArt* shoal = std::get_if<ShoalArt>(&art->payload)) {
    node_kinds::draw_shoal(*shoal, x, y, tile, spent, time, seed);
  } else if (const TreeArt* tree = std::get_if<TreeArt>(&art->payload)) {
    // Spent is tested before conifer, so a felled conifer leaves the same stump shape.
    // draw_conifer wants the tile's corner, hence the half tile taken off: centre (100, 100) with
    // tile 48 becomes (76, 76). Shake moves that whole picture, but only the crown of a broadleaf.
    if (spent)
      draw_stump(*tree, x, y, tile);
    else if (tree->conifer)
      draw_conifer(x - tile / 2 + shake, y - tile / 2, tile, seed);
    else
      draw_broadleaf(*tree, x, y, tile, time, seed, shake);
  }
}

}  // namespace dm::client
