/*
 * Draws one Dormeur piece, choosing the picture by kind: kinds 0 to 2 are houses with fixed
 * colours, kind 3 takes its colours from the seed, and kinds 4 and 5 are built up here from
 * layered shapes. The caller makes the seed with dormeur_seed and passes it in, so a piece keeps
 * the same seed from frame to frame.
 */
#include "client/art/decor/dormeur.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

// Indexed both by kind and by seed % 3, so reordering it recolours houses and cottages alike.
constexpr std::array<const DormeurPalette*, 3> HOUSE_PALETTES{&DORMEUR_OCHRE, &DORMEUR_ROSE, &DORMEUR_STONE};
constexpr shapes::Colour PLINTH_GREY = rgb(132, 126, 116);

}  // namespace

std::uint32_t dormeur_seed(const game::Tile& tile) {
  // Tile (3, 2) gives 93 ^ 34 = 127.
  return (31u * std::uint32_t{tile.x}) ^ (17u * std::uint32_t{tile.y});
}

const DormeurPalette& dormeur_cottage_palette(std::uint32_t seed) { return *HOUSE_PALETTES[seed % 3]; }

void draw_dormeur_decor(DecorKind kind, float x, float y, float tile, float time, DecorFootprint footprint,
                        std::uint32_t seed) {
  const float w = static_cast<float>(footprint.w), h = static_cast<float>(footprint.h);
  switch (kind) {
    case 0:
    case 1:
    case 2:
      draw_dormeur_house(x, y, w, h, tile, seed, time, 2, *HOUSE_PALETTES[kind]);
      return;
    case 3:
      draw_dormeur_house(x, y, w, h, tile, seed, time, 1, dormeur_cottage_palette(seed));
      return;
    case 4: {
      const float cx = x + w * tile / 2, cy = y + h * tile / 2;
      const float s = 0.95f * tile;
      // Painted back to front: the nest lies under the body, and the head and sleep marks go over
      // both.
      draw_sleep_nest(cx, cy, s);
      draw_sleeper(cx, cy, s, time, DORMEUR_FUR);
      draw_dormeur_head(sleeping_head(cx, cy, s, DORMEUR_FUR));
      draw_sleep_marks(cx, cy, s, time);
      return;
    }
    case 5: {
      const float cx = x + 0.5f * tile, cy = y + 0.72f * tile;
      // The ink ellipse shows as a rim m wide around the stone, never thinner than one pixel: a 20
      // pixel tile would give 0.6, so m becomes 1.
      const float m = std::max(0.03f * tile, 1.0f);
      shapes::fill_ellipse(cx, cy, 0.34f * tile + m, 0.16f * tile + m, INK);
      shapes::fill_ellipse(cx, cy, 0.34f * tile, 0.16f * tile, PLINTH_GREY);
      draw_force_crystal(cx, cy - 0.32f * tile, 0.12f * tile, 0.32f * tile, 0.46f * tile);
      return;
    }
    default:
      return;
  }
}

}  // namespace dm::client
