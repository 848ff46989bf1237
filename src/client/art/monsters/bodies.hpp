#pragma once
// Every creature is drawn through draw_creature: its art is picked by the
// monster's key, multi-part bodies are laid out and drawn link by link, and
// a fading or toppling creature goes through an offscreen texture. The
// single-body kinds are drawn by draw_creature_body.
//
// Facing is a screen angle in radians: the creature looks along
// (cos facing, sin facing) with y down, so 0 looks right and pi/2 towards
// the viewer. Every length scales with the size it is given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "client/art/creature_kinds.hpp"
#include "game/engine/body.hpp"
#include "game/figures.hpp"
#include "game/monsters.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What every kind drawer reads of a creature's pose; fall is 0 unless it is
// dying, clock the animation time in seconds.
struct CreatureMotion {
  std::uint32_t moving = 0;
  float walk_phase = 0;
  float attack_swing = 0;
  float fall = 0;
  float clock = 0;
};

struct OctantStep {
  int dx = 0;
  int dy = 0;
};

// Clockwise from up, as the body's facing byte and trail steps count them.
inline constexpr std::array<OctantStep, 8> OCTANT_STEPS = [] {
  std::array<OctantStep, 8> steps{};
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = {game::DIRECTION_DX[i], game::DIRECTION_DY[i]};
  return steps;
}();

// (round(facing / (pi/4)) + 2) mod 8, halves away from zero, NaN as 0.
std::uint8_t facing_octant(float facing);

// The creature at anchor (x, y) in logical pixels. A key that names no kind
// draws a neutral placeholder disc.
void draw_creature(const game::MonsterDef& def, float x, float y, float facing, float size,
                   const game::CreaturePose& pose, float clock);

// --- Multi-part bodies ---

// Logical pixels per tile of this drawing, then the creature's motion.
struct PartsMotion {
  float tile_px = 0;
  std::uint32_t moving = 0;
  float walk_phase = 0;
  float attack_swing = 0;
  float fall = 0;
  float clock = 0;
};

// What a link drawer sees: every link's screen position and size byte.
struct CreatureLinks {
  std::span<const shapes::Point> positions;
  std::span<const std::uint8_t> sizes;  // shorter than positions: the rest count as 1
};

// A body at `tile` looking along `octant`, its trail straight behind it
// (empty when a link stands more than 8 steps behind).
game::BodyState layout_creature_parts(game::Tile tile, std::span<const game::BodyLink> links,
                                      std::uint8_t octant);

// A body laid out for the octant of `facing` and fitted, longer side first,
// into a square of side `size` centred on (x, y): where its links stand,
// the pixels a tile spans, and the octant's own angle the links look along.
struct LaidOutCreature {
  std::array<shapes::Point, game::MAX_BODY_LINKS> positions{};
  std::size_t count = 0;
  float tile_px = 0;
  float facing = 0;
};
LaidOutCreature lay_out_creature(std::span<const game::RawLink> body, float x, float y, float facing, float size);

// A whole multi-part creature from its link positions; `body` is the
// monster's own, of which only the sizes are read.
void draw_creature_parts(std::span<const game::RawLink> body, CreatureKind kind,
                         std::span<const shapes::Point> positions, float facing, const PartsMotion& motion,
                         float alpha);

// The order links are drawn in: by the screen y of their lower edge,
// ties in link order. Only the first 16 positions count.
struct LinkOrder {
  std::array<std::uint8_t, game::MAX_BODY_LINKS> links{};
  std::size_t count = 0;
};
LinkOrder creature_link_order(std::span<const shapes::Point> positions, std::span<const std::uint8_t> sizes,
                              float tile_px);

// Every link, the ones lower on the screen over the ones above.
void draw_creature_links(std::span<const shapes::Point> positions, std::span<const std::uint8_t> sizes,
                         CreatureKind kind, float facing, const PartsMotion& motion);

// One link of a multi-part kind; any other kind draws nothing.
void draw_multipart_creature(CreatureKind kind, const CreatureLinks& links, std::size_t link, float facing,
                             const PartsMotion& motion);

// --- Single bodies ---

// One single-body creature in one piece; it never fades, tilts or clips.
struct CreatureBodyInput {
  CreatureKind kind = 0;
  float x = 0;  // the creature's centre on the ground
  float y = 0;
  float facing = 0;
  float size = 48;
  CreatureMotion motion;
};

// Kinds 13..18 go to draw_wallow_creature; the multi-part kinds and any
// value past 18 draw nothing.
void draw_creature_body(const CreatureBodyInput& input);

// The ground shadow of the farm animals, the barmling and the ironshell
// tortoise.
inline constexpr shapes::Colour SHADOW_COLOUR{0.03137255f, 0.039215688f, 0.023529412f, 0.26f};

// The turning ground frame of a body: forward is (cos, sin) on the ground,
// the creature's left (sin, −cos), ground y squashed by 0.55, heights not.
struct GroundFrame {
  float x = 0;
  float y = 0;
  float size = 48;
  float cos_facing = 1;
  float sin_facing = 0;
};

GroundFrame ground_frame(const CreatureBodyInput& input);

// A point f forward, s to the creature's left and h above the anchor, in
// units of size.
shapes::Point ground_point(const GroundFrame& frame, float f, float s, float h);

// One part of a depth-ordered draw list: what it is, its side for a part on
// both sides (+1 right, −1 left), and its depth key (farther is smaller).
struct DepthEntry {
  std::uint8_t part = 0;
  float side = 0;
  float key = 0;
};

// Stable ascending by key in the IEEE total order.
void sort_by_depth(std::span<DepthEntry> entries);

}  // namespace dm::client
