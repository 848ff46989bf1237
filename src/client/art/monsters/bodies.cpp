/*
 * Routes a creature definition to the code that draws its kind. draw_creature looks up the kind
 * from the key, then takes one of three paths: a plain disc for an unknown key, a laid-out body of
 * several links, or a single body picked from a table. Link bodies get their positions from
 * lay_out_creature, or from whoever calls draw_creature_parts, and their links are drawn back to
 * front. Both kinds of body go through an offscreen target when partly transparent. The ground
 * frame, ground point and depth sort at the end also serve the drawing of single kinds.
 */
#include "client/art/monsters/bodies.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/monsters/barmling.hpp"
#include "client/art/monsters/drake.hpp"
#include "client/art/monsters/farm.hpp"
#include "client/art/monsters/gravelmaw.hpp"
#include "client/art/monsters/great_serpent.hpp"
#include "client/art/monsters/ironshell_tortoise.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/trials/cairn.hpp"
#include "client/art/monsters/trials/hollow_warden.hpp"
#include "client/art/monsters/trials/rough_hewn.hpp"
#include "client/art/monsters/trials/scree_badger.hpp"
#include "client/art/monsters/wallow.hpp"
#include "client/art/offscreen.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// An empty list does not count; testing the size first keeps body[0] from being read then.
bool is_plain_single_link(std::span<const game::RawLink> body) {
  return body.size() == 1 && !body[0].behind && !body[0].by && body[0].size == 1;
}

// The server's links as the body placement reads them, the first 16.
struct PlacedLinks {
  std::array<game::BodyLink, game::MAX_BODY_LINKS> links{};
  std::size_t count = 0;
  std::span<const game::BodyLink> view() const { return {links.data(), count}; }
};

PlacedLinks placed_links(std::span<const game::RawLink> body) {
  PlacedLinks out;
  out.count = std::min(body.size(), game::MAX_BODY_LINKS);
  for (std::size_t i = 0; i < out.count; ++i) {
    const game::RawLink& raw = body[i];
    game::BodyLink& link = out.links[i];
    link.size = raw.size;
    // A link with both fields set counts as By; one with neither keeps the default kind, and
    // missing offsets become 0.
    if (raw.by) {
      link.kind = game::LinkKind::By;
      link.index = *raw.by;
      link.ahead = raw.ahead.value_or(0);
      link.right = raw.right.value_or(0);
    } else if (raw.behind) {
      link.kind = game::LinkKind::Behind;
      link.index = *raw.behind;
    }
  }
  return out;
}

// A multi-part creature with no live link positions, shown in one of eight
// directions.
void draw_laid_out_creature(const game::MonsterDef& def, CreatureKind kind, float x, float y, float facing,
                            float size, const CreatureMotion& motion, float alpha) {
  const LaidOutCreature body = lay_out_creature(def.body, x, y, facing, size);
  const PartsMotion parts{body.tile_px, motion.moving, motion.walk_phase, motion.attack_swing, motion.fall,
                          motion.clock};
  draw_creature_parts(def.body, kind, std::span<const Point>(body.positions.data(), body.count), body.facing,
                      parts, alpha);
}

void draw_rough_hewn_link(const CreatureLinks& links, float facing, const PartsMotion& motion) {
  const float t = motion.tile_px;
  const float c = std::cos(facing), s = std::sin(facing);
  // No lunge up to a swing of 0.55, then a straight rise: 0.775 gives half of 0.14 tiles, 1 gives
  // all of it.
  const float lunge = std::clamp((motion.attack_swing - 0.55f) / 0.45f, 0.0f, 1.0f) * 0.14f * t;
  // The absolute sine gives two hops for each walk cycle; up is negative y.
  const float bob = motion.moving == 1 ? -0.05f * t * std::fabs(std::sin(base::TWO_PI * motion.walk_phase)) : 0.0f;
  const Point& head = links.positions[0];
  const float x = head.x + -0.09f * t + lunge * c;
  const float y = head.y + 0.8f * t + lunge * s + bob;
  const RoughHewnPose pose{motion.moving, motion.walk_phase, c, motion.fall, s < -0.3f};
  draw_rough_hewn_figure(x, y, 0.74f * t, pose);
}

void draw_nothing(const CreatureBodyInput&) {}

void draw_wallow_case(const CreatureBodyInput& in) {
  draw_wallow_creature(in.kind, in.x, in.y, in.facing, in.size, in.motion);
}

using BodyCase = void (*)(const CreatureBodyInput&);

// Indexed by creature kind, so the order must match the kind numbers. Kinds 5 to 8 and 12 draw
// nothing here, as draw_multipart_creature handles them link by link.
constexpr std::array<BodyCase, CREATURE_KIND_COUNT> BODY_CASES{
    draw_chicken,     draw_cow,          draw_sheep,        draw_barmling,     draw_ironshell_tortoise,
    draw_nothing,     draw_nothing,      draw_nothing,      draw_nothing,      draw_hollow_warden,
    draw_cairn,       draw_scree_badger, draw_nothing,      draw_wallow_case,  draw_wallow_case,
    draw_wallow_case, draw_wallow_case,  draw_wallow_case,  draw_wallow_case};

}  // namespace

std::uint8_t facing_octant(float facing) {
  const float steps = std::round(facing / (base::PI / 4.0f));
  const std::int64_t n = base::saturate_cast<std::int32_t>(steps);
  // Octant 0 is up the screen and the count runs clockwise: facing 0 gives 2, and -3π/4 gives -3 +
  // 2 = -1, which the + 8 wraps to 7. The 64-bit n leaves room for the + 2 on a saturated value.
  return static_cast<std::uint8_t>(((n + 2) % 8 + 8) % 8);
}

void draw_creature(const game::MonsterDef& def, float x, float y, float facing, float size,
                   const game::CreaturePose& pose, float clock) {
  const bool dying = pose.dying != 0;
  // The pose's alpha and fall count only while dying; otherwise the creature is opaque and
  // upright.
  const float alpha = dying ? pose.alpha : 1.0f;
  const float fall = dying ? pose.fall : 0.0f;
  const CreatureKind kind = creature_kind_by_name(def.key);

  if (kind == NO_CREATURE_KIND) {
    // The darker disc is wider by 1.3 forty-eighths of the size and shows as a rim: at size 48,
    // radius 15.7 under 14.4.
    shapes::fill_circle(x, y, 0.3f * size + 1.3f * size / 48.0f, {0.09019608f, 0.08235294f, 0.05882353f, alpha});
    shapes::fill_circle(x, y, 0.3f * size, {0.42352942f, 0.4f, 0.37254903f, alpha});
    return;
  }

  const CreatureMotion motion{pose.moving, pose.walk_phase, pose.attack_swing, fall, clock};
  if (is_multipart_kind(kind) && !is_plain_single_link(def.body)) {
    draw_laid_out_creature(def, kind, x, y, facing, size, motion, alpha);
    return;
  }

  if (alpha <= 0.0f) return;
  float tilt = fall * FALL_TILT[kind];
  // The top falls back, away from where the creature looks.
  if (std::cos(facing) >= 0.0f) tilt = -tilt;
  const CreatureBodyInput body{kind, x, y, facing, size, motion};
  // The body input carries no alpha or tilt, so both can only be applied to the picture as a
  // whole; without them the body is drawn directly.
  if (alpha >= 1.0f && tilt == 0.0f) {
    draw_creature_body(body);
    return;
  }
  draw_through_target({x, y + 0.2f * size}, 3.0f * size, tilt, alpha, [&] { draw_creature_body(body); });
}

game::BodyState layout_creature_parts(game::Tile tile, std::span<const game::BodyLink> links, std::uint8_t octant) {
  std::uint32_t deepest = 0;
  for (const game::BodyLink& link : links) {
    if (link.kind == game::LinkKind::Behind) deepest = std::max<std::uint32_t>(deepest, link.index);
  }
  game::BodyState placement;
  placement.head = tile;
  placement.facing = octant;
  if (deepest <= placement.trail.steps.size()) {
    // Each step leads away from the facing, so the trail runs straight back from the head, as far
    // as the highest Behind index: indices 1, 2 and 3 give three steps. A chain longer than the
    // trail can hold leaves the trail at its default.
    for (std::uint32_t i = 0; i < deepest; ++i) placement.trail.steps[i] = game::opposite(octant);
    placement.trail.count = static_cast<std::uint8_t>(deepest);
  }
  return placement;
}

LaidOutCreature lay_out_creature(std::span<const game::RawLink> body, float x, float y, float facing,
                                 float size) {
  const std::uint8_t octant = facing_octant(facing);
  const PlacedLinks placed = placed_links(body);
  // The head's tile cancels out, because positions are taken relative to the footprint's centre.
  const game::BodyState placement = layout_creature_parts({18, 18, 0}, placed.view(), octant);
  const auto [first, last] = game::footprint_bounds(game::body_footprint(placed.view(), placement));
  const float centre_x = static_cast<float>(first.x + last.x) / 2.0f;
  const float centre_y = static_cast<float>(first.y + last.y) / 2.0f;
  const int extent = std::max(last.x - first.x + 1, last.y - first.y + 1);

  LaidOutCreature out;
  out.count = placed.count;
  // The longer side of the footprint fills `size`: a body 5 tiles by 3 at size 100 gets tiles of
  // 20 pixels.
  out.tile_px = size / static_cast<float>(extent);
  const game::LinkPlaces places = game::body_link_places(placed.view(), placement);
  for (std::size_t i = 0; i < placed.count; ++i) {
    // A link of even side is centred on a tile corner.
    const float corner = std::max<int>(placed.links[i].size, 1) % 2 == 0 ? 0.5f : 0.0f;
    const float px = static_cast<float>(std::clamp(places[i].x, 0, 65535)) + corner;
    const float py = static_cast<float>(std::clamp(places[i].y, 0, 65535)) + corner;
    out.positions[i] = {x + (px - centre_x) * out.tile_px, y + (py - centre_y) * out.tile_px};
  }
  const OctantStep step = OCTANT_STEPS[octant];
  // The direction the links were laid out in, not the one asked for, so the parts and their places
  // agree.
  out.facing = std::atan2(static_cast<float>(step.dy), static_cast<float>(step.dx));
  return out;
}

void draw_creature_parts(std::span<const game::RawLink> body, CreatureKind kind, std::span<const Point> positions,
                         float facing, const PartsMotion& motion, float alpha) {
  std::array<std::uint8_t, game::MAX_BODY_LINKS> sizes{};
  const std::size_t size_count = std::min(body.size(), sizes.size());
  for (std::size_t i = 0; i < size_count; ++i) sizes[i] = body[i].size;
  const std::span<const std::uint8_t> size_view(sizes.data(), size_count);
  if (positions.empty() || alpha <= 0.0f) return;
  if (alpha >= 1.0f) {
    draw_creature_links(positions, size_view, kind, facing, motion);
    return;
  }
  // All links go into one target and fade together, rather than each being blended over the next.
  draw_through_target(positions[0], 21.0f * motion.tile_px, 0.0f, alpha,
                      [&] { draw_creature_links(positions, size_view, kind, facing, motion); });
}

LinkOrder creature_link_order(std::span<const Point> positions, std::span<const std::uint8_t> sizes,
                              float tile_px) {
  std::array<DepthEntry, game::MAX_BODY_LINKS> entries;
  const std::size_t count = std::min(positions.size(), entries.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int side = i < sizes.size() ? std::max<int>(sizes[i], 1) : 1;
    // Sorted by the middle of the link's lowest row rather than its centre: with 20 pixel tiles a
    // side of 3 adds 20 to y, a side of 1 adds nothing.
    entries[i] = {static_cast<std::uint8_t>(i), 0.0f, positions[i].y + tile_px * static_cast<float>(side - 1) / 2.0f};
  }
  sort_by_depth(std::span<DepthEntry>(entries.data(), count));
  LinkOrder order;
  order.count = count;
  for (std::size_t i = 0; i < count; ++i) order.links[i] = entries[i].part;
  return order;
}

void draw_creature_links(std::span<const Point> positions, std::span<const std::uint8_t> sizes, CreatureKind kind,
                         float facing, const PartsMotion& motion) {
  const LinkOrder order = creature_link_order(positions, sizes, motion.tile_px);
  // Trimmed to the links that were ordered, since creature_link_order takes at most
  // MAX_BODY_LINKS.
  const CreatureLinks links{positions.first(order.count), sizes};
  for (std::size_t i = 0; i < order.count; ++i) draw_multipart_creature(kind, links, order.links[i], facing, motion);
}

void draw_multipart_creature(CreatureKind kind, const CreatureLinks& links, std::size_t link, float facing,
                             const PartsMotion& motion) {
  switch (kind) {
    case 5: draw_great_serpent_link(links, link, facing, motion); return;
    case 6: draw_giant_tortoise_link(links, link, facing, motion); return;
    case 7: draw_drake_link(links, link, facing, motion); return;
    case 8: draw_gravelmaw_link(links, link, facing, motion); return;
    case 12:
      // The whole figure hangs on the head link, so the others draw nothing.
      if (link == 0 && !links.positions.empty()) draw_rough_hewn_link(links, facing, motion);
      return;
    default: return;
  }
}

void draw_creature_body(const CreatureBodyInput& input) {
  // Kinds come from the key table, but a caller's stray value must not index past it.
  if (input.kind >= BODY_CASES.size()) return;
  BODY_CASES[input.kind](input);
}

GroundFrame ground_frame(const CreatureBodyInput& input) {
  return {input.x, input.y, input.size, std::cos(input.facing), std::sin(input.facing)};
}

Point ground_point(const GroundFrame& g, float f, float s, float h) {
  // f runs along the facing, s to its left and h up. The 0.55 flattens the ground plane but not
  // height: at facing 0 and size 100, f = 1 moves 100 right, s = 1 moves 55 up and h = 1 moves 100
  // up.
  return {g.x + g.size * (f * g.cos_facing + s * g.sin_facing),
          g.y + g.size * (0.55f * (f * g.sin_facing - s * g.cos_facing) - h)};
}

void sort_by_depth(std::span<DepthEntry> entries) {
  // Insertion sort in place, without allocating. Only a strictly smaller key moves forward, so
  // entries with equal keys keep their order.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const DepthEntry moving = entries[i];
    std::size_t j = i;
    while (j > 0 && float_total_less(moving.key, entries[j - 1].key)) {
      entries[j] = entries[j - 1];
      --j;
    }
    entries[j] = moving;
  }
}

}  // namespace dm::client
