#pragma once
// The farm: barn, hen house, haystack, well, trough, windmill, scarecrow,
// beehives, apple tree, woodpile and three crop fields. Only the barn and
// the fields follow the footprint; the rest stand at fixed offsets from its
// corner. The bees and the windmill's sails move; nothing is seeded.
#include <array>
#include <cstdint>
#include <optional>

#include "client/art/decor/classify.hpp"
#include "game/state/shape.hpp"
#include "shapes/list.hpp"

namespace dm::client {

void draw_farm_decor(DecorKind kind, game::Shape shape, std::uint8_t rotation, float x, float y, float tile,
                     float time);

// The barn over a footprint W × H tiles from (x, y), standing on its bottom
// edge and rising about 6.9 tiles above it.
void draw_barn(float x, float y, float w, float h, float tile);
// The barn's gambrel roof band for wall sides b and c and eave height e
// (screen pixels).
void draw_barn_roof(float b, float c, float e, float tile);
// The barn's eave profile P0..P4 for wall sides b, c and eave height e, in
// tiles; its height at x (NaN off the profile); a plank seam's top at x.
std::array<shapes::Point, 5> barn_eave_profile(float b, float c, float e);
float barn_eave_y(const std::array<shapes::Point, 5>& profile, float x);
float barn_seam_top(const std::array<shapes::Point, 5>& profile, float h, float x);
// The far or near half of the well's coping ring.
void draw_well_coping(float x, float y, float tile, bool far);
// The angles a shaft stone of the well spans on its ellipse, before the
// gaps between stones; none where the shaft's end leaves it too narrow.
struct WellStoneSpan {
  float from = 0;
  float to = 0;
};
std::optional<WellStoneSpan> well_stone_span(std::uint32_t course, std::uint32_t j);
// The well's fixed grid noise in [0, 1).
float farm_noise(std::uint32_t row, std::uint32_t col, std::uint32_t salt);

}  // namespace dm::client
