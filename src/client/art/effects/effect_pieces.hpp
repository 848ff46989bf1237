#pragma once
// Small pictures the missiles and their impacts share: a crystal splinter,
// an acorn's nut and cap, and a spore cloud.
#include "client/art/pictures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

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
