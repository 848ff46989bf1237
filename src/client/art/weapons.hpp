#pragma once
// The shared pictures of a shield, a wand with its glowing gem, and a bow.
#include <span>
#include <vector>

#include "client/art/pictures.hpp"

namespace dm::client {

// 28 points clockwise from the top-left corner; the first is not repeated.
std::vector<shapes::Point> shield_outline();
// The same points into a caller's storage.
void shield_outline_into(std::span<shapes::Point, 28> points);

void draw_shield(const ArtPlacement& placement, float u, Palette palette);
void draw_glowing_gem(float x, float y, float r, float u, Palette palette);
void draw_wand(const ArtPlacement& placement, float u, Palette palette);
// d is how far the string is drawn, 0 at rest.
void draw_bow(const ArtPlacement& placement, float u, Palette palette, float d);

}  // namespace dm::client
