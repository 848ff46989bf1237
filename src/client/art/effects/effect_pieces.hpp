#pragma once
// Small pictures the missiles and their impacts share: a crystal splinter,
// an acorn's nut and cap, and a spore cloud.
#include "client/art/pictures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The dust a missile kicks up and an impact scatters.
inline constexpr shapes::Colour DUST{0.64705884f, 0.6117647f, 0.56078434f, 1};

// c with its alpha replaced by a.
inline shapes::Colour alpha_of(const shapes::Colour& c, float a) { return {c.r, c.g, c.b, a}; }

// Four colours of a spell picture and the stroke width; the splinter reads
// only the third colour (its glowing core) and the width.
struct SplinterStyle {
  ColourRamp colours{};
  float width = 1;
};

void draw_splinter_shard(float x, float y, float length, float angle, const SplinterStyle& style);
// d is pixels per unit.
void draw_acorn_nut(float x, float y, float angle, float d);
// (x, y) is the rim's centre.
void draw_acorn_cap(float x, float y, float angle, float d);
void draw_spore_cloud(float x, float y, float radius, float phase, float dot_scale);

}  // namespace dm::client
