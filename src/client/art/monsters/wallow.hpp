#pragma once
// The six wallow creatures (kinds 13..18), drawn in profile from layered
// curve shapes, with the legs, gait, antlers and fronds they share. Every
// piece draws in a FacingFrame, so one design serves both directions.
#include <cstdint>

#include "client/art/creature_kinds.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/monsters/kit.hpp"

namespace dm::client {

// +1 when cos(facing) >= 0, else -1 (NaN gives -1).
float wallow_facing_sign(float facing);

// One creature standing on (x, y); a kind outside 13..18 draws nothing.
void draw_wallow_creature(CreatureKind kind, float x, float y, float facing, float size, CreatureMotion motion);

// How far a foot swings forward and lifts at phase p with stride k; a foot
// lifts only on the forward swing.
struct LegGait {
  float swing = 0;
  float lift = 0;
};
LegGait leg_gait(bool moving, float phase, float stride, float a, float c);

void draw_stout_leg(const FacingFrame& frame, std::int32_t moving, float phase, float top_x, float top_y,
                    float stride, std::uint8_t far_side);
void draw_jointed_leg(const FacingFrame& frame, std::int32_t moving, float phase, const float (&joints)[6],
                      float stride, std::uint8_t far_side);
void draw_hind_leg(const FacingFrame& frame, std::int32_t moving, float phase, float top_x, float stride,
                   std::uint8_t far_side);
void draw_fore_leg(const FacingFrame& frame, std::int32_t moving, float phase, float top_x, float stride,
                   std::uint8_t far_side);
void draw_cloven_hoof(const FacingFrame& frame, float hx, float hy, std::uint8_t far_side);
void draw_leg_trio(const FacingFrame& frame, std::uint8_t gait, float phase, std::uint8_t far_side);

// An antler's branches as drawn: twelve tapered segments, beam first.
struct AntlerSegment {
  float x0, y0, x1, y1, w0, w1;
};
extern const AntlerSegment ANTLER_SEGMENTS[12];

void draw_mossy_antler(const FacingFrame& frame, float nod, float raise, std::uint8_t far_side);
void draw_fern_frond(const FacingFrame& frame, float x, float y, float lean);

}  // namespace dm::client
