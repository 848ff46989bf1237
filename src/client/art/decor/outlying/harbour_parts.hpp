/*
 * Holds the colours as compile-time constants and declares the boat recipes that harbour.cpp calls
 * and harbour_boats.cpp defines. The constants are inline, so both sources can include them
 * without clashing definitions. A recipe expects a frame from boat_frame and a tile size in the
 * same pixels as that frame.
 */
#pragma once
// The harbour's palette and its boat recipes, shared by the harbour's two
// source files.
#include <array>
#include <cstdint>

#include "client/art/decor/outlying/harbour.hpp"
#include "client/art/pictures.hpp"

namespace dm::client {
namespace harbour_colours {

inline constexpr shapes::Colour WOOD_DARK = rgb(90, 60, 34);
// Serves as the lit partner of WOOD_DARK in the stick and lit_oval calls, and as a plain colour
// elsewhere, as on the rowboat's thwarts.
inline constexpr shapes::Colour WOOD = rgb(117, 81, 47);
inline constexpr shapes::Colour HOLD = rgb(42, 28, 18);
inline constexpr shapes::Colour TIMBER_DARK = rgb(74, 58, 42);
inline constexpr shapes::Colour TIMBER = rgb(125, 106, 82);
inline constexpr shapes::Colour TIMBER_LIT = rgb(156, 135, 107);
inline constexpr shapes::Colour ROPE = rgb(184, 154, 106);
inline constexpr shapes::Colour CANVAS = rgb(216, 207, 180);
inline constexpr shapes::Colour CANVAS_LIT = rgb(234, 227, 204);
inline constexpr shapes::Colour NET = rgb(111, 138, 122);
inline constexpr shapes::Colour NET_LIT = rgb(138, 166, 150);
inline constexpr shapes::Colour NET_MESH = rgb(63, 82, 72);
inline constexpr shapes::Colour FLOAT_YELLOW = rgb(224, 192, 96);
inline constexpr shapes::Colour FLOAT_ORANGE = rgb(216, 112, 58);
inline constexpr shapes::Colour BARREL = rgb(122, 78, 42);
inline constexpr shapes::Colour BARREL_LIT = rgb(150, 101, 58);
inline constexpr shapes::Colour PENNANT = rgb(176, 74, 54);
inline constexpr shapes::Colour SALMON = rgb(216, 112, 90);
inline constexpr shapes::Colour TEAL = rgb(47, 122, 110);
inline constexpr shapes::Colour FUR_DARK = rgb(58, 36, 22);
inline constexpr shapes::Colour FUR = rgb(110, 74, 46);
inline constexpr shapes::Colour FUR_LIT = rgb(140, 102, 64);
inline constexpr shapes::Colour FUR_PALE = rgb(216, 192, 160);
inline constexpr shapes::Colour IRON_DARK = rgb(30, 31, 34);
inline constexpr shapes::Colour IRON = rgb(60, 62, 68);
inline constexpr shapes::Colour IRON_LIT = rgb(90, 93, 100);
inline constexpr shapes::Colour WICKER_DARK = rgb(90, 64, 32);
inline constexpr shapes::Colour WICKER = rgb(154, 120, 64);
inline constexpr shapes::Colour WICKER_LIT = rgb(184, 149, 90);
inline constexpr shapes::Colour FISH = rgb(200, 210, 216);
inline constexpr shapes::Colour SEAWEED = rgb(61, 106, 58);
inline constexpr shapes::Colour STONE_DARK = rgb(78, 74, 68);
inline constexpr shapes::Colour STONE = rgb(132, 126, 116);
inline constexpr shapes::Colour STONE_LIT = rgb(163, 157, 146);
inline constexpr shapes::Colour SLATE_DARK = rgb(84, 76, 68);
inline constexpr shapes::Colour SLATE = rgb(108, 98, 88);
inline constexpr shapes::Colour WATER_SHADOW{0.04f, 0.12f, 0.22f, 0.25f};
// The RGB of WOOD at half opacity, so the dark hold shows through the boards; it has to be painted
// after HOLD.
inline constexpr shapes::Colour HOLD_BOARD = rgb(117, 81, 47, 0.5f);
inline constexpr shapes::Colour GROUND_SHADOW{0, 0, 0, 0.2f};

inline constexpr shapes::Colour TRIM_BLUE = rgb(47, 95, 138);
inline constexpr shapes::Colour TRIM_RED = rgb(176, 74, 54);
inline constexpr shapes::Colour TRIM_YELLOW = rgb(224, 192, 96);
// The seeded recipes index this with seed % 3, so a change of its length has to be made there too.
inline constexpr std::array<shapes::Colour, 3> TRIMS{TRIM_BLUE, TRIM_RED, TRIM_YELLOW};

}  // namespace harbour_colours

namespace harbour_art {

// The seed chooses the trim colour and nothing else, here and in the fishing boat.
void draw_rowboat(const BoatFrame& frame, std::uint32_t seed, float tile);
void draw_fishing_boat(const BoatFrame& frame, std::uint32_t seed, float tile);
void draw_cog(const BoatFrame& frame, float tile);
// time sways one corner of the sail; the rest of the ship does not depend on it.
void draw_sea_ship(const BoatFrame& frame, float tile, float time);
// Paints a keel, ribs and props without calling draw_boat_hull, so it has no water shadow.
void draw_hull_frame(const BoatFrame& frame, float tile);

}  // namespace harbour_art
}  // namespace dm::client
