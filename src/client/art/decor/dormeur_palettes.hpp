#pragma once
// The Dormeur quarter's colours: three house palettes and the fur of the
// Dormeurs who sleep in its nests.
#include <array>

#include "client/art/pictures.hpp"

namespace dm::client {

// Four ramps dark to light (walls 0-3, stone 4-7, turf and moss 8-11,
// wood 12-15) and three blooms (16-18).
using DormeurPalette = std::array<shapes::Colour, 19>;

inline constexpr DormeurPalette DORMEUR_OCHRE{
    rgb(110, 80, 52),   rgb(174, 135, 88),  rgb(199, 161, 112), rgb(223, 191, 140), rgb(78, 74, 68),
    rgb(132, 126, 116), rgb(163, 157, 146), rgb(196, 190, 178), rgb(41, 68, 27),    rgb(75, 118, 44),
    rgb(103, 150, 58),  rgb(140, 185, 85),  rgb(58, 36, 20),    rgb(106, 67, 37),   rgb(132, 88, 58),
    rgb(163, 118, 79),  rgb(242, 230, 160), rgb(233, 163, 184), rgb(246, 241, 228)};
inline constexpr DormeurPalette DORMEUR_ROSE{
    rgb(122, 74, 76),   rgb(191, 137, 132), rgb(213, 164, 158), rgb(232, 195, 187), rgb(60, 64, 70),
    rgb(103, 109, 118), rgb(133, 139, 147), rgb(167, 172, 179), rgb(34, 61, 29),    rgb(61, 103, 44),
    rgb(86, 132, 57),   rgb(120, 163, 77),  rgb(29, 55, 57),    rgb(56, 97, 99),    rgb(77, 124, 124),
    rgb(108, 156, 153), rgb(246, 241, 228), rgb(242, 230, 160), rgb(216, 232, 240)};
inline constexpr DormeurPalette DORMEUR_STONE{
    rgb(102, 102, 94),  rgb(166, 164, 151), rgb(192, 189, 176), rgb(218, 215, 203), rgb(78, 62, 48),
    rgb(135, 112, 90),  rgb(163, 139, 114), rgb(194, 169, 144), rgb(82, 74, 30),    rgb(138, 132, 56),
    rgb(166, 160, 76),  rgb(198, 192, 104), rgb(72, 26, 22),    rgb(135, 52, 40),   rgb(166, 74, 58),
    rgb(196, 106, 82),  rgb(176, 122, 184), rgb(214, 154, 208), rgb(242, 230, 160)};

// The brown fur of the sleeping Dormeurs.
inline constexpr ColourRamp DORMEUR_FUR{rgb(58, 50, 43), rgb(109, 97, 82), rgb(140, 127, 108), rgb(170, 157, 136)};

}  // namespace dm::client
