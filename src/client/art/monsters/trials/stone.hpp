#pragma once
// The worked-stone pieces the stone figures share: chip texture, glowing
// veins, bevelled blocks, chisel marks, struts and seams. Every piece is
// designed in frame units so one design serves every size.
#include <array>
#include <cstddef>
#include <vector>

#include "client/art/monsters/kit.hpp"
#include "shapes/list.hpp"

namespace dm::client {

inline constexpr shapes::Colour vein_glow_colour{0.37f, 0.9f, 0.82f, 0.22f};
inline constexpr shapes::Colour vein_body_colour{0.23529412f, 0.70980394f, 0.6392157f, 1.0f};
inline constexpr shapes::Colour vein_core_colour{0.49803922f, 0.9019608f, 0.83137256f, 1.0f};
inline constexpr shapes::Colour block_light_stone{0.7137255f, 0.6745098f, 0.5921569f, 1.0f};
inline constexpr shapes::Colour block_dark_stone{0.43529412f, 0.40392157f, 0.3529412f, 1.0f};
inline constexpr shapes::Colour block_highlight{0.92156863f, 0.89411765f, 0.827451f, 1.0f};

// A texture of small chips over the rectangle; colour B on every third diagonal.
void fill_chip_grid(const StoneFrame& frame, float cx, float cy, float half_width, float half_height,
                    const shapes::Colour& colour_a, const shapes::Colour& colour_b);

// A glowing vein along a quadratic bend from (x0, y0) to (x1, y1).
void draw_glow_vein(const StoneFrame& frame, float x0, float y0, float x1, float y1, float bend, float width);

// A block of the first `count` corners (4..7) with lit and shaded bevels;
// returns its corners on screen.
std::vector<shapes::Point> draw_bevelled_stone(const StoneFrame& frame, const std::array<shapes::Point, 7>& corners,
                                               std::size_t count, float shade);

// Chisel marks filling an ellipse, leaning by `lean`.
void hatch_ellipse(const StoneFrame& frame, float cx, float cy, float half_width, float half_height, float lean);

// A bone-shaped strut turned by `angle` radians.
void draw_stone_peg(const StoneFrame& frame, float cx, float cy, float angle);

// A glowing seam through the first `count` (3 or 4) points.
void stroke_seam(const StoneFrame& frame, const std::array<shapes::Point, 4>& points, std::size_t count);

}  // namespace dm::client
