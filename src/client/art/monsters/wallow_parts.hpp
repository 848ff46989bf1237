#pragma once
// What the wallow kinds' drawers share inside this module.
#include <span>

#include "client/art/monsters/bodies.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/list.hpp"

namespace dm::client::wallow {

// The frame-unit helpers every layer table is drawn with.
void limb(const FacingFrame& f, float ax, float ay, float bx, float by, float w, const shapes::Colour& colour);
void ellipse(const FacingFrame& f, float cx, float cy, float rx, float ry, const shapes::Colour& colour);
void outlined_disc(const FacingFrame& f, float cx, float cy, float rx, float ry, const shapes::Colour& fill);
void filled_points(const FacingFrame& f, std::span<const float> table, const shapes::Colour& colour);
void outlined_points(const FacingFrame& f, std::span<const float> table, const shapes::Colour& colour);

// The body drawers; each returns after its last layer.
void draw_grumbleback(const FacingFrame& g, const CreatureMotion& m);
void draw_thistlewisp(const FacingFrame& g, const CreatureMotion& m);
void draw_dungrumbler(const FacingFrame& g, const CreatureMotion& m);
void draw_mossbuck(const FacingFrame& g, const CreatureMotion& m);

// The mossbuck's moss band at station t (0..1) along its back: x, the
// back line and the two edges.
struct MossBandEdge {
  float x, back, top, bottom;
};
MossBandEdge moss_band_edge(float t);

}  // namespace dm::client::wallow
