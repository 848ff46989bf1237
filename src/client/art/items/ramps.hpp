/*
 * Holds constant four-colour ramps that drawers read by position, either directly or through a
 * Palette argument. The bronze knife shows the usual split: entry 1 for the body, 2 for the lit
 * part, 0 for the dark part and 3 for the thin gleam. Entries must therefore stay in order from
 * dark to light, or shadows and highlights trade places. Being inline, each ramp is one object
 * shared by every source that includes it.
 */
#pragma once
// The colour ramps several items share, darkest first. Stations, decor and
// figures that show one of these materials take the same ramp.
#include "client/art/pictures.hpp"

namespace dm::client {

inline constexpr ColourRamp BRONZE_RAMP{rgb(110, 68, 25), rgb(176, 118, 52), rgb(226, 174, 104), rgb(242, 205, 138)};
inline constexpr ColourRamp IRON_RAMP{rgb(59, 64, 71), rgb(133, 141, 151), rgb(194, 200, 207), rgb(232, 235, 238)};
inline constexpr ColourRamp STEEL_RAMP{rgb(24, 32, 46), rgb(61, 85, 120), rgb(127, 159, 202), rgb(225, 236, 251)};
inline constexpr ColourRamp BONE_RAMP{rgb(143, 132, 104), rgb(226, 216, 191), rgb(243, 236, 216), rgb(255, 250, 240)};
inline constexpr ColourRamp FORCE_RAMP{rgb(31, 63, 143), rgb(79, 143, 240), rgb(156, 198, 255), rgb(255, 255, 255)};
inline constexpr ColourRamp BRIGHT_RAMP{rgb(74, 58, 140), rgb(168, 156, 240), rgb(220, 212, 255), rgb(255, 255, 255)};
inline constexpr ColourRamp STILL_RAMP{rgb(18, 68, 63), rgb(47, 149, 133), rgb(127, 224, 207), rgb(226, 255, 249)};
// The arrow shafts write the second and third of these colours out as numbers of their own, so a
// change here does not reach them.
inline constexpr ColourRamp PALE_WOOD_RAMP{rgb(94, 58, 26), rgb(168, 116, 60), rgb(212, 160, 102), rgb(240, 204, 148)};
inline constexpr ColourRamp OAK_RAMP{rgb(63, 37, 16), rgb(122, 76, 38), rgb(166, 113, 62), rgb(207, 157, 98)};
inline constexpr ColourRamp LARCH_RAMP{rgb(74, 36, 24), rgb(141, 79, 54), rgb(184, 119, 90), rgb(220, 164, 134)};
inline constexpr ColourRamp BROWN_COVER_RAMP{rgb(62, 36, 18), rgb(122, 74, 38), rgb(156, 102, 56), rgb(192, 138, 86)};
inline constexpr ColourRamp VIOLET_COVER_RAMP{rgb(30, 21, 48), rgb(61, 43, 92), rgb(86, 64, 126), rgb(122, 98, 166)};
inline constexpr ColourRamp SLATE_COVER_RAMP{rgb(29, 35, 42), rgb(60, 72, 85), rgb(86, 102, 118), rgb(123, 141, 158)};
// The seal and ribbons of the noise notice repeat the first, second and fourth colours as literals
// and have to be changed separately to keep matching.
inline constexpr ColourRamp RED_RAMP{rgb(94, 16, 20), rgb(184, 40, 46), rgb(224, 85, 90), rgb(247, 168, 168)};
inline constexpr ColourRamp LEATHER_RAMP{rgb(74, 44, 20), rgb(138, 90, 46), rgb(176, 122, 66), rgb(214, 164, 104)};
inline constexpr ColourRamp STUDDED_RAMP{rgb(58, 34, 16), rgb(110, 69, 36), rgb(148, 100, 58), rgb(192, 142, 90)};
inline constexpr ColourRamp GRITTED_RAMP{rgb(46, 41, 36), rgb(101, 90, 78), rgb(133, 120, 105), rgb(168, 154, 136)};
inline constexpr ColourRamp LINEN_RAMP{rgb(122, 108, 85), rgb(203, 189, 156), rgb(230, 219, 192), rgb(248, 242, 226)};
inline constexpr ColourRamp NAVY_RAMP{rgb(27, 33, 64), rgb(52, 64, 122), rgb(76, 92, 166), rgb(116, 134, 207)};
inline constexpr ColourRamp DEEP_TEAL_RAMP{rgb(16, 40, 42), rgb(34, 80, 79), rgb(52, 112, 107), rgb(92, 158, 149)};

}  // namespace dm::client
