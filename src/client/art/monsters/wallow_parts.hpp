#pragma once
// What the wallow kinds' drawers share inside this module.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "client/art/monsters/bodies.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/list.hpp"

namespace dm::client::wallow {

// The moss green of the mossbuck's band, the log hermit and the wallow's clumps.
inline constexpr shapes::Colour MOSS{0.3019608f, 0.4392157f, 0.2f, 1};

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

void draw_inkcap(const FacingFrame& g, const CreatureMotion& m);

// One of the inkcap's three mushrooms: where it stands, its stem height,
// cap apex, cap and eye radii, and the phase it steps at.
struct InkcapMushroom {
  float x, h, c, r, e, p;
};
extern const InkcapMushroom INKCAP_MUSHROOMS[3];

// The rows of shaggy scales on a cap from its stem top up to its apex:
// 2 to 7, the first of them not drawn.
std::int32_t inkcap_scale_rows(float stem_top, float apex, float cap_radius);

void draw_loghermit(const FacingFrame& g, const CreatureMotion& m);

// The (start, end) x of each grain stroke of bark row `row` (0..5).
std::vector<std::pair<float, float>> bark_grain_strokes(std::size_t row);

}  // namespace dm::client::wallow
