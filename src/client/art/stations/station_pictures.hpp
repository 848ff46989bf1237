#pragma once
// The picture of each station kind, as draw_station hands over to it: (x, y)
// the anchor tile's centre, `tile` its side in pixels, designed for 48-pixel
// tiles. Each reads only the arguments it takes.
#include <cstdint>

#include "client/art/pictures.hpp"

namespace dm::client {

// The colours several station pictures share.
namespace station_colours {
inline constexpr shapes::Colour STONE = rgb(108, 102, 95);
inline constexpr shapes::Colour WOOD_DARK = rgb(71, 48, 27);
inline constexpr shapes::Colour WOOD = rgb(107, 69, 39);
inline constexpr shapes::Colour WOOD_LIGHT = rgb(201, 156, 100);
inline constexpr shapes::Colour WOOD_GRAIN = rgb(148, 106, 62);
inline constexpr shapes::Colour SOOT = rgb(36, 31, 28);
inline constexpr shapes::Colour MORTAR = rgb(56, 52, 47);
inline constexpr shapes::Colour IRON_DARK = rgb(58, 64, 72);
inline constexpr shapes::Colour IRON_LIGHT = rgb(89, 98, 108);
inline constexpr shapes::Colour FIRE_GLOW = rgb(255, 194, 74);
inline constexpr shapes::Colour QUILL = rgb(233, 225, 204);
}  // namespace station_colours

// The fire light's breathing at `time` seconds, 0..1; furnace, campfire and
// hearth glow with it together.
float station_flicker(float time);

void draw_furnace(float x, float y, float tile, float time, float flash);
// `use` above 0 lays the hot bar on the face, brighter towards 1.
void draw_anvil(float x, float y, float tile, float use);
void draw_campfire(float x, float y, float tile, float time, float flash);
void draw_hearth(float x, float y, float tile, float time, float flash);

// The 2 x 1 tables: even rotations lie along x, odd ones along y, and
// rotations 2 and 3 put the things on them at the other end.
void draw_archery_bench(std::uint8_t rotation, float x, float y, float tile);
void draw_alchemy_table(std::uint8_t rotation, float x, float y, float tile, float time);
void draw_drafting_table(std::uint8_t rotation, float x, float y, float tile);

// Still and the same from every side.
void draw_lectern(float x, float y, float tile);

}  // namespace dm::client
