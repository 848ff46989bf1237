#pragma once
// What the hands hold, until the held-item pictures and poses are built:
// the records the figure and the work poses fill, a pose chooser that never
// picks a held pose (the arms rest), and drawers that draw nothing. The one
// real piece is the hand, which the two-handed rest grip needs now.
#include <cstdint>

#include "client/art/pictures.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Where an upright held picture lies on screen.
struct HeldFrame {
  shapes::Point shoulder_a, shoulder_b, hand_a, hand_b;
  shapes::Point origin;      // the picture's grip
  shapes::Point axis{0, -1};  // unit, from the grip towards the head
  float stretch_u = 1, stretch_v = 1;
  float mirror = 1;
  shapes::Point aim;
  float scale = 1;  // logical pixels per design unit
  float grip = 0;   // design units
};

// A tool swung at its work.
struct ToolWork {
  HeldFrame frame;
  float wet = 0;  // how far a net is in the water, 0..1
  std::uint8_t in_front = 0;
  std::uint32_t fishing = 0;
  shapes::Point line_end;
  float sag = 0;
  float pull = 0;
  const game::ItemDef* item = nullptr;
};

enum class HeldVariant : std::uint32_t {
  ToolWork = 0,
  ItemInHands = 1,
  Spit = 2,
  KnifeWork = 3,
  Wielded = 4,
  BowDraw = 5,
  Cast = 6,
  Nothing = 7,
};

struct HeldPose {
  HeldVariant variant = HeldVariant::Nothing;
  std::uint8_t in_front = 0;  // variants 0..4
  std::uint8_t behind = 0;    // variants 5 and 6
  ToolWork tool;              // variant 0
};

// Whether the figure draws the pose before its body.
constexpr bool held_behind(const HeldPose& pose) {
  const auto v = static_cast<std::uint32_t>(pose.variant);
  if (v <= 4) return pose.in_front == 0;
  if (v <= 6) return pose.behind == 1;
  return false;
}

struct HandLook {
  shapes::Colour sleeve;
  std::uint32_t gloved = 0;
  ColourRamp glove{};
};

// Always Nothing for now.
HeldPose pawn_held_pose(const game::Roamer& figure, float x, float y, float size, float c, float s,
                        shapes::Point body);
// Draws nothing for now.
void draw_held_item(const HeldPose& held, const HandLook& look, float size, float time);

// A hand at (x, y): gloved in the glove's ramp, or bare.
void draw_hand(float x, float y, const HandLook& look, float size);
// An arm stroked from the shoulder to the hand, with a disc at the shoulder.
void draw_arm(shapes::Point shoulder, shapes::Point hand, const HandLook& look, float size);

// The weapon hanging from a resting hand.
struct RestGrip {
  shapes::Point hand;
  const game::ItemDef* weapon = nullptr;
  float angle = 0;  // θ, radians
};

// The Shield slot's thing at the other hand.
struct OffHand {
  ColourRamp ramp{};
  ColourRamp gem{};
  shapes::Point place;
  float tilt = 0;
  std::uint8_t tome_kind = 2;  // 2: not a tome
  std::uint8_t face = 1;       // 1 when the shield's face is seen
};

// Draw nothing for now.
void draw_weapon_at_rest(const RestGrip& grip, float size);
void draw_off_hand(const OffHand& off, float size);

}  // namespace dm::client
