#pragma once
// What a figure's hands hold: the frames that place an upright held picture
// on screen (swung, foreshortened and mirrored in a pose, or hanging from a
// resting hand), the pose records the figure fills, and the drawers of the
// held pictures, the arms and the hands.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "client/art/pictures.hpp"
#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Where an upright held picture lies on screen. Design points have x across
// and y along the item, negative y towards its head; the hand holds (0, grip).
struct HeldFrame {
  shapes::Point shoulder_a, shoulder_b, hand_a, hand_b;
  shapes::Point origin;       // the picture's grip
  shapes::Point axis{0, -1};  // unit, from the grip towards the head
  float stretch_u = 1, stretch_v = 1;
  float mirror = 1;
  shapes::Point aim;
  float scale = 1;  // logical pixels per design unit
  float grip = 0;   // design units

  shapes::Point map(float x, float y) const;
  shapes::Point map(shapes::Point p) const { return map(p.x, p.y); }
};

// The same picture hanging from a resting hand, turned by θ about it.
struct RestFrame {
  shapes::Point hand;
  float cos = 1, sin = 0;
  float scale = 1;
  float grip = 0;

  shapes::Point map(float x, float y) const;
  shapes::Point map(shapes::Point p) const { return map(p.x, p.y); }
};

shapes::Point frame_point(const HeldFrame& frame, float x, float y);
std::vector<shapes::Point> map_frame_points(const HeldFrame& frame, std::span<const shapes::Point> points);
shapes::Point rest_point(const RestFrame& frame, float x, float y);

inline shapes::Point HeldFrame::map(float x, float y) const { return frame_point(*this, x, y); }
inline shapes::Point RestFrame::map(float x, float y) const { return rest_point(*this, x, y); }

// A tool swung at its work.
struct ToolWork {
  HeldFrame frame;
  float wet = 0;  // how far a net is in the water, 0..1
  bool in_front = false;
  std::uint32_t fishing = 0;  // 1: a rod with its line
  shapes::Point line_end;     // where the line meets the water
  float sag = 0;
  float pull = 0;
  const game::ItemDef* item = nullptr;
};

// Something held out in both hands, one on each side of it.
struct ItemInHands {
  shapes::Point shoulder_a, shoulder_b, hand_a, hand_b;
  shapes::Point item_point;
  bool in_front = false;
  const game::ItemDef* item = nullptr;
};

// A roasting stick with the food on it.
struct Spit {
  HeldFrame frame;
  bool in_front = false;
  const game::ItemDef* food = nullptr;
};

// A knife carving the piece the other hand holds.
struct KnifeWork {
  HeldFrame frame;
  bool in_front = false;
  const game::ItemDef* product = nullptr;
  const game::ItemDef* knife = nullptr;
};

// A weapon, or bare fists, in a fight.
struct Wielded {
  HeldFrame frame;
  bool in_front = false;
  const game::ItemDef* item = nullptr;
};

// A shortbow held out towards the target with its string drawn.
struct BowDraw {
  shapes::Point aim;  // unit, towards the target
  float slant = 1;    // tilts the bow
  shapes::Point shoulder_a, shoulder_b, bow_hand, string_hand;
  float draw = 0;  // 0..1
  bool behind = false;
  const game::ItemDef* bow = nullptr;
  const game::ItemDef* ammo = nullptr;
  bool nocked = false;  // an arrow on the string
};

// A wand, a staff or the bare hand pointed with a glow at its tip.
struct Cast {
  shapes::Point shoulder, hand;
  shapes::Point focus;  // what the hand points at
  bool behind = false;
  const game::ItemDef* item = nullptr;
  float glow = 0;  // 0..1, 0 none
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

// The variant's record is the one its tag names; the others stay default.
struct HeldPose {
  HeldVariant variant = HeldVariant::Nothing;
  bool in_front = false;      // variants 0..4
  bool behind = false;        // variants 5 and 6
  ToolWork tool;              // variant 0
  ItemInHands hands;          // 1
  Spit spit;                  // 2
  KnifeWork knife;            // 3
  Wielded wielded;            // 4
  BowDraw bow;                // 5
  Cast cast;                  // 6
};

// Whether the figure draws the pose before its body.
constexpr bool held_behind(const HeldPose& pose) {
  const auto v = static_cast<std::uint32_t>(pose.variant);
  if (v <= 4) return !pose.in_front;
  if (v <= 6) return pose.behind;
  return false;
}

struct HandLook {
  shapes::Colour sleeve;
  std::uint32_t gloved = 0;
  ColourRamp glove{};
};

// The pose's picture, arms and hands; Nothing draws nothing.
void draw_held_item(const HeldPose& held, const HandLook& look, float size, float time);

// A hand at (x, y): gloved in the glove's ramp, or bare.
void draw_hand(float x, float y, const HandLook& look, float size);
// An arm stroked from the shoulder to the hand, with a disc at the shoulder.
void draw_arm(shapes::Point shoulder, shapes::Point hand, const HandLook& look, float size);

// The eleven points of a fishing line from the rod tip to the float, which
// bobs on the water at `water`; sag 1/1.1 or more pulls it straight, pull
// draws the float towards the tip.
std::array<shapes::Point, 11> fishing_line(shapes::Point tip, shapes::Point water, float sag, float pull, float size,
                                           float time);

// An arm turned by α in the upright plane through the facing (c, s), from
// the body point C: shoulders, hands at 0.19 and 0.12 size, the grip at
// 0.09 size, the aim `reach` pixels further, axis, stretches and mirror.
// Scale and grip are the caller's.
HeldFrame arm_frame(float alpha, float c, float s, shapes::Point C, float size, float reach);
// Whether that arm's thing points towards the viewer.
bool arm_in_front(float alpha, float s);

// The held picture of an item by its picture's kind: tools, knife, bow,
// wand, staff and melee weapons; anything else, or no picture, draws
// nothing. `wet` shows water in a working net.
void draw_held_picture(const HeldFrame& frame, const game::ItemDef* item, float wet);

// Tools by sub-kind: 0 axe, 1 pickaxe, 2 hammer, 3 fishing net, 4 rod;
// 5 draws nothing. A work tool is the same with water in a wet net.
void draw_held_tool(const HeldFrame& frame, float scale, std::uint8_t sub_kind, Palette ramp);
void draw_work_tool(const HeldFrame& frame, float scale, std::uint8_t sub_kind, Palette ramp, float wet);
void draw_held_handle(const HeldFrame& frame, float scale);
// Dagger, sword, mace, two-handed sword (0..3).
void draw_held_melee(const HeldFrame& frame, float scale, std::uint8_t sub_kind, Palette ramp);
void draw_held_knife(const HeldFrame& frame, float scale);
void draw_held_bow(const HeldFrame& frame, float scale, Palette wood);
void draw_held_wand(const HeldFrame& frame, float scale, Palette wood, Palette gem);
void draw_held_staff(const HeldFrame& frame, float scale, Palette wood, Palette gem);
// A wooden rod between two design points, w units thick, lit up and left on screen.
void draw_shaded_rod(const HeldFrame& frame, shapes::Point p0, shapes::Point p1, float w, float scale, Palette wood);

// The same pictures hanging from a resting hand.
void draw_rest_tool(const RestFrame& frame, float scale, std::uint8_t sub_kind, Palette ramp);
void draw_rest_handle(const RestFrame& frame, float scale);
void draw_rest_melee(const RestFrame& frame, float scale, std::uint8_t sub_kind, Palette ramp);
void draw_rest_knife(const RestFrame& frame, float scale);
void draw_rest_bow(const RestFrame& frame, float scale, Palette wood);
void draw_rest_wand(const RestFrame& frame, float scale, Palette wood, Palette gem);
void draw_rest_staff(const RestFrame& frame, float scale, Palette wood, Palette gem);
void draw_rest_rod(const RestFrame& frame, shapes::Point p0, shapes::Point p1, float w, float scale, Palette wood);

// The weapon hanging from a resting hand.
struct RestGrip {
  shapes::Point hand;
  const game::ItemDef* weapon = nullptr;
  float angle = 0;  // θ, radians
};

// The tome the Shield slot holds, by its picture's sub-kind.
enum class TomeKind : std::uint8_t { Primer = 0, Tome = 1, None = 2 };

// The Shield slot's thing at the other hand.
struct OffHand {
  ColourRamp ramp{};
  ColourRamp gem{};
  shapes::Point place;
  float tilt = 0;
  TomeKind tome_kind = TomeKind::None;
  bool face = true;  // the shield's face is seen, not its back
};

// The rest frame of the grip for a figure of `size`.
RestFrame rest_frame_of(const RestGrip& grip, float size);
// By the weapon's picture; no picture or another kind draws nothing.
void draw_weapon_at_rest(const RestGrip& grip, float size);
// A tome, or a kite shield's face or back.
void draw_off_hand(const OffHand& off, float size);

}  // namespace dm::client
