/*
 * Walks a sorted list of scene items and hands each record to its drawer, and works out the motion
 * that ongoing work gives to nodes, stations and people. An item's tag chooses the record list and
 * its index is checked against that list, so a stale index draws nothing. Drawers run directly or
 * pass through the art cache with a key that names whatever changes the picture. One Drawer serves
 * the whole list, so its scratch arrays hold the values of the creature mapped last. The strike
 * functions further down feed back into it: a shaking tree or a glowing station leaves the cache
 * and is drawn live.
 */
#include "client/art/world/scene_items.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <variant>

#include "base/invariant.hpp"
#include "client/art/creature_kinds.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/nodes/node.hpp"
#include "client/art/nodes/node_art.hpp"
#include "client/art/pawns/persons.hpp"
#include "client/art/pawns/work_poses.hpp"
#include "client/art/stations/station.hpp"
#include "client/art/walls/wall.hpp"
#include "client/art/world/art_cache.hpp"
#include "client/art/world/passages.hpp"
#include "client/art/world/target_marks.hpp"
#include "client/art/world/recorded_decor.hpp"
#include "client/art/world/stones.hpp"
#include "game/state/shape.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using T = SceneItemTag;

// The unit vector, or zero when its length has no finite positive reciprocal.
Point unit_or_zero(float x, float y) {
  // Three bad cases end in zero here: a zero length gives an infinite reciprocal, an overflowing
  // square gives 0, and NaN fails the finite test.
  const float inv = 1.0f / std::sqrt(x * x + y * y);
  if (!(std::isfinite(inv) && inv > 0)) return {0, 0};
  return {x * inv, y * inv};
}

float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// Where the tool ends for a body at B working along E, in units of 48 to a tile. The hand poses
// are worked out in closed form and ignore C; the others ask the pose motion for its aim.
Point tool_tip(WorkPose pose, Point E, Point B, Point C) {
  switch (pose) {
    case WorkPose::HandWork: return {B.x + 13.44f * E.x, B.y + 7.392f * E.y + 6.72f};
    case WorkPose::CrouchedHandWork:
    case WorkPose::BenchWork: {
      const bool crouched = pose == WorkPose::CrouchedHandWork;
      // Bench work tilts the direction downwards: E = (1, 0) becomes (0.969, 0.247), still of
      // length 1, while E = (0, 1) becomes (0, 1.216). Crouched work uses E as it is.
      const Point F = crouched ? E : Point{0.9689124f * E.x, 0.9689124f * E.y + 0.2474039f};
      const float near = crouched ? 4.32f : 5.76f, far = crouched ? 40.176f : 11.808f;
      const float len = std::hypot(F.x, F.y);
      // Crouched with a zero E there is no reach, and the tip rests 2.4 below B.
      const Point reach = len > 0.001f ? Point{far * F.x, far * F.y} : Point{0, -far * len};
      return {B.x + near * F.x + reach.x, B.y + 2.4f + near * F.y + reach.y};
    }
    // These leave the switch for the motion code below. They are listed rather than caught by a
    // default, so the compiler can point out a pose added later.
    case WorkPose::AxeChop: case WorkPose::PickaxeSwing: case WorkPose::HammerStrike: case WorkPose::NetCast:
    case WorkPose::Rod: case WorkPose::Roasting: break;
  }
  ToolWork out;
  work_pose_motion(out, pose, E.x, E.y, B, C, 1.0f, 48);
  return out.frame.aim;
}

// Kinds drawn in parts along their links. The numbers must match what creature_kind_by_name
// returns, and both creature drawers go through this test so that they agree on which kinds have
// parts.
constexpr bool is_multipart(CreatureKind kind) { return kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 12; }

// Built as an aggregate from its first three members, and the initialisers of tile, scale and time
// read view and contents, so the references must stay declared first. It owns none of them and
// must not outlive the frame's data. Scale is 1 at 48 pixels to a tile and 0.5 at 24.
struct Drawer {
  const SceneSources& sources;
  const SceneContents& contents;
  const SceneView& view;
  float tile = view.tile_size;
  float scale = view.tile_size / 48;
  float time = contents.clock;
  // Reused between items.
  std::array<Point, game::CREATURE_LINK_LIMIT> links{};
  std::array<std::uint8_t, game::CREATURE_LINK_LIMIT> sizes{};

  Point screen(float x, float y) const { return {screen_x(view, x), screen_y(view, y)}; }

  void node(const SceneNode& n) const {
    const NodeArt* art = node_art_of(n.node);
    // The seed comes from the tile alone, so a node keeps its look between frames. It is not
    // unique: tiles (13, 0) and (0, 7) both give 91.
    const std::uint32_t seed = 7u * n.tile.x + 13u * n.tile.y;
    const float shake = node_shake(contents.work_strikes, n.tile, scale);
    // View and time are arguments because the cache may call this with a view other than the
    // frame's. Using the members here would put the cached picture in the wrong place.
    const auto draw = [&n, art, seed, shake](const SceneView& v, float t) {
      draw_node(art, column_centre_x(v, n.tile.x), row_centre_y(v, n.tile.y), v.tile_size, n.depleted, t, seed, shake);
    };
    // Only a standing tree moves with the shake, and a shaking one is drawn
    // live; the rest goes through the cache, which finds the moving ones.
    const TreeArt* tree = art != nullptr ? std::get_if<TreeArt>(&art->payload) : nullptr;
    if (tree != nullptr && !n.depleted && shake != 0) {
      draw(view, time);
      return;
    }
    // Depletion is part of the key, so a node that runs out or recovers does not keep its former
    // picture. A null node is keyed by an empty name.
    draw_cached_art(NodeArtKey{n.tile, n.depleted, n.node != nullptr ? n.node->key : std::string_view{}},
                    contents.terrain_cache_key, view, time, draw);
  }

  void station(const game::PlacedStation& s) const {
    if (s.station == nullptr) return;
    // Worked out before the cache is asked, because the result decides whether the cache may be
    // used.
    const StationGlow glow = station_glow(s, contents.work_strikes, contents.people);
    const auto draw = [&s, glow](const SceneView& v, float t) {
      draw_station(*s.station, s.rotation, column_centre_x(v, s.tile.x), row_centre_y(v, s.tile.y), v.tile_size, t,
                   glow.flash, glow.use);
    };
    // A flashing or used station is drawn live; the still one is cached.
    if (!(glow.flash == 0 && glow.use == 0)) {
      draw(view, time);
      return;
    }
    draw_cached_art(StationArtKey{s.tile, s.rotation, s.station->key}, contents.terrain_cache_key, view, time, draw);
  }

  void wall(const game::PlacedWall& w) const {
    if (w.wall == nullptr) return;
    // The neighbourhood goes into both the key and the drawing. When a neighbour changes the
    // context, the key changes with it and the old picture is no longer matched. Without a tile
    // source the wall is drawn with context 0.
    const std::uint64_t context = contents.tile_source != nullptr ? contents.tile_source->neighbourhood(w.tile, w.side) : 0;
    draw_cached_art(wall_art_key(w.tile, w.side, context, w.wall->key), contents.terrain_cache_key, view, time,
                    [&w, context](const SceneView& v, float t) {
                      draw_wall(w, context, tile_left(v, w.tile.x), tile_top(v, w.tile.y), v.tile_size, t);
                    });
  }

  // A leftover fall value must not tilt a living creature, so it is passed on only while the
  // creature is dying.
  PartsMotion motion(const game::SceneCreature& c, float clock) const {
    const bool dying = c.pose.dying != 0;
    return PartsMotion{tile, c.pose.moving, c.pose.walk_phase, c.pose.attack_swing, dying ? c.pose.fall : 0.0f, clock};
  }

  std::size_t map_links(const game::SceneCreature& c) {
    // Checked before the copy, because links has exactly CREATURE_LINK_LIMIT places. Entries past
    // the returned count belong to an earlier creature, so callers must pass the count along with
    // the array.
    if (c.link_count > game::CREATURE_LINK_LIMIT) base::stop_program("a creature holds more than 16 link positions");
    for (std::size_t i = 0; i < c.link_count; ++i) links[i] = screen(c.links[i].x, c.links[i].y);
    return c.link_count;
  }

  void creature(const game::SceneCreature& c) {
    if (c.monster == nullptr) return;
    // The place shifts the clock so that neighbours of one kind do not move in step: at (2, 1) it
    // runs 1.4 + 1.3 = 2.7 ahead. creature_link uses the same formula, which keeps separately
    // drawn links in phase.
    const float clock = time + 0.7f * c.x + 1.3f * c.y;
    const Point anchor = screen(c.x, c.y);
    if (c.has_links == 0) {
      draw_creature(*c.monster, anchor.x, anchor.y, c.facing, tile, c.pose, clock);
      return;
    }
    const std::size_t count = map_links(c);
    // Marked as linked but holding no positions: there is no place to draw it.
    if (count == 0) return;
    const CreatureKind kind = creature_kind_by_name(c.monster->key);
    if (is_multipart(kind)) {
      const bool dying = c.pose.dying != 0;
      // Alpha counts only while dying; otherwise the parts are opaque whatever the pose holds.
      draw_creature_parts(c.monster->body, kind, std::span<const Point>(links.data(), count), c.facing,
                          motion(c, clock), dying ? c.pose.alpha : 1.0f);
    } else {
      // A linked creature of a one-piece kind stands on its first link, not on its own x and y.
      draw_creature(*c.monster, links[0].x, links[0].y, c.facing, tile, c.pose, clock);
    }
  }

  // Draws one link, so that other items can be sorted between the links of a single creature. The
  // links are mapped again on each call, since another creature may have used the scratch array in
  // between.
  void creature_link(const game::SceneCreature& c, std::size_t link) {
    if (c.monster == nullptr || c.has_links == 0) return;
    const CreatureKind kind = creature_kind_by_name(c.monster->key);
    if (!is_multipart(kind)) return;
    const std::size_t count = map_links(c);
    // A body list longer than the scratch array is cut to fit, and a shorter one yields a shorter
    // span than the links.
    const std::size_t n_sizes = std::min(c.monster->body.size(), sizes.size());
    for (std::size_t i = 0; i < n_sizes; ++i) sizes[i] = c.monster->body[i].size;
    const float clock = time + 0.7f * c.x + 1.3f * c.y;
    draw_multipart_creature(kind,
                            CreatureLinks{std::span<const Point>(links.data(), count),
                                          std::span<const std::uint8_t>(sizes.data(), n_sizes)},
                            link, c.facing, motion(c, clock));
  }

  void person(const game::Roamer& p) const {
    const Point at = screen(p.x, p.y);
    draw_person(p, at.x, at.y, tile, figure_scale(p.kind, p.outfit) * tile, time);
  }

  // For a linked target the outline is split by ellipse, and one call draws just the front pieces
  // of the given one, which lets the ring be sorted among the links. Other bodies ignore the
  // ellipse number and get a single ring.
  void ring(const SceneTarget& target, std::size_t ellipse) const {
    if (target.body.kind == TargetBody::NO_BODY) return;
    if (target.body.kind == TargetBody::LINKED) {
      for (const ContourPiece& piece : target.outline) {
        if (!piece.front || piece.ellipse != ellipse) continue;
        // The wide dark stroke goes first, so it shows as an edge of (5.5 - 3.5) / 2 = 1 scaled
        // pixel on both sides of the bright one.
        shapes::stroke_polyline(piece.points, 5.5f * scale, {0.09019608f, 0.08235294f, 0.05882353f, 0.45f});
        shapes::stroke_polyline(piece.points, 3.5f * scale, {0.9490196f, 0.7882353f, 0.29803923f, 1});
      }
      return;
    }
    const GroundEllipse e = target_ellipse(target.body);
    const Point c = screen(target.x, target.y);
    // The target's ellipse is measured in tiles from its position, hence the scaling by tile on
    // top of the screen point.
    draw_target_ring(c.x + e.cx * tile, c.y + e.cy * tile, e.rx * tile, e.ry * tile, scale, time, 0,
                     std::numbers::pi_v<float>);
  }

  void item(const SceneItem& it) {
    // Gives null for an index past the end. The comparison is made before the index is narrowed,
    // so a huge value cannot wrap into range. The list comes by value, so sources must be views
    // such as spans; a pointer into a copied container would dangle.
    const auto at = [](auto list, std::uint64_t i) -> decltype(&list[0]) {
      return i < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
    };
    switch (it.tag) {
      case T::ScatterStone:
        if (const ScatterStone* s = at(sources.stones, it.thing)) {
          draw_cached_art(StoneArtKey{s->tile, s->index}, contents.terrain_cache_key, view, time,
                          [s, this](const SceneView& v, float) {
                            // The record's position belongs to the frame's view, so it is moved to
                            // the view being drawn into, and the scale is taken from that view
                            // too.
                            draw_scatter_stone(*s, record_position(s->x, s->y, s->tile, view, v), v.tile_size / 48);
                          });
        }
        break;
      case T::Bush:
        if (const Bush* b = at(sources.bushes, it.thing)) {
          draw_cached_art(BushArtKey{b->tile, b->index}, contents.terrain_cache_key, view, time,
                          [b, this](const SceneView& v, float) {
                            draw_bush(*b, record_position(b->x, b->y, b->tile, view, v), v.tile_size / 48);
                          });
        }
        break;
      case T::RockTop:
        if (const RockTopRow* r = at(sources.rock_tops, it.thing)) draw_rock_top_row(*r, view);
        break;
      case T::Node:
        if (const SceneNode* n = at(sources.nodes, it.thing)) node(*n);
        break;
      case T::Station:
        if (const game::PlacedStation* s = at(sources.stations, it.thing)) station(*s);
        break;
      case T::Decor:
        if (const game::PlacedDecor* d = at(sources.decor, it.thing)) {
          draw_decor_cached(*d, view, contents.terrain_cache_key, time);
        }
        break;
      case T::Wall:
        if (const game::PlacedWall* w = at(sources.walls, it.thing)) wall(*w);
        break;
      case T::Passage:
        if (const ScenePassage* p = at(sources.passages, it.thing); p != nullptr && p->passage != nullptr) {
          // Width and height are the distance to the next tile's edge rather than tile_size, so
          // the passage ends exactly where the next tile begins.
          const float left = tile_left(view, p->tile.x), top = tile_top(view, p->tile.y);
          draw_passage(*p->passage, p->standing, p->rotation,
                       {left, top, tile_left(view, p->tile.x + 1) - left, tile_top(view, p->tile.y + 1) - top});
        }
        break;
      // A grave has no record; the item's own tile is enough.
      case T::Grave: draw_grave(it.tile, view); break;
      case T::Creature:
        if (const game::SceneCreature* c = at(sources.creatures, it.thing)) creature(*c);
        break;
      case T::CreatureLink:
        // Here owner selects the record and thing selects the link within it. Target rings are
        // addressed in the same way.
        if (const game::SceneCreature* c = at(sources.creatures, it.owner)) {
          creature_link(*c, static_cast<std::size_t>(it.thing));
        }
        break;
      case T::Person:
        if (const game::Roamer* p = at(sources.people, it.thing)) person(*p);
        break;
      case T::TargetRing:
        if (const SceneTarget* t = at(sources.targets, it.owner)) ring(*t, static_cast<std::size_t>(it.thing));
        break;
      case T::End: break;
    }
  }
};

}  // namespace

void draw_scene_items(std::span<const SceneItem> items, const SceneSources& sources, const SceneContents& contents,
                      const SceneView& view) {
  Drawer drawer{sources, contents, view};
  for (const SceneItem& item : items) drawer.item(item);
}

game::FigurePoint working_position(const game::Roamer& person) {
  const game::FigurePoint here{person.x, person.y};
  if (person.activity == game::FigureActivity::None) return here;
  const std::optional<WorkTarget> target = work_target_of(person.activity_def);
  if (!target) return here;
  const WorkPose pose = work_pose_of(person.work_mode, person.held_tool, *target);
  // The search runs at a fixed 48 units to a tile, the size the pose offsets are written for, so
  // the result does not depend on the zoom.
  const Point P{48 * person.x, 48 * person.y};
  const Point Tp{48 * person.target.x, 48 * person.target.y};
  // Zero when the person stands on the target. The gap along E is then 0 as well, and the position
  // stays unchanged.
  const Point E = unit_or_zero(Tp.x - P.x, Tp.y - P.y);
  float d = 0;
  if (pose == WorkPose::Rod) {
    // The rod has a fixed pull of 7.2 units, 0.15 of a tile, and needs no search.
    d = 0.15f * 48;
  } else {
    const Point C = work_hand_offset(*target, Tp.x, Tp.y, P.x, P.y, 48);
    const auto body = [&](float pull) { return Point{P.x + pull * E.x, P.y + pull * E.y - 4.8f}; };
    // How far the tip falls short of the hand point, measured along E. A negative value means it
    // already reaches past.
    const auto gap = [&](float pull) {
      const Point tip = tool_tip(pose, E, body(pull), C);
      return dot({C.x - tip.x, C.y - tip.y}, E);
    };
    // Three rounds close on the pull; it never pushes away, nor past half a tile.
    d = std::clamp(gap(0), 0.0f, 24.0f);
    // Hand poses move one to one with the body, so they settle at once: with E = (1, 0) and the
    // hand point 30 ahead, the first gap is 30 - 13.44 = 16.56 and the next is 0. A point 48 ahead
    // would ask for 34.56 and stops at 24. The later rounds serve poses whose reach changes with
    // the distance.
    d = std::clamp(d + gap(d), 0.0f, 24.0f);
    d = std::clamp(d + gap(d), 0.0f, 24.0f);
  }
  // Weight 0 leaves the person in place and 1 applies the full pull, so a person can ease into
  // work without a jump.
  const float blend = person.work_weight;
  return {person.x + blend * d * E.x / 48, person.y + blend * d * E.y / 48};
}

float figure_scale(game::PersonKind kind, const game::OutfitDef* outfit) {
  if (kind != game::PersonKind::Dressed || outfit == nullptr) return 1;
  if (const std::optional<SpecialFigure> row = special_figure_of(*outfit)) {
    switch (row->kind) {
      case FigureKind::Dormeur: return 3.3f;
      case FigureKind::SleepingJudge: return 1.6f;
      case FigureKind::Gardien: return 3;
      // These two get no fixed size and are measured by their body like ordinary outfits.
      case FigureKind::RockGoat: case FigureKind::MineTalker: break;
    }
  }
  const game::Shape& body = outfit->body;
  game::ShapeTiles cells(body, 0, game::Tile{0, 0, 0});
  // A body without a single tile has no usable size and counts as 1.
  if (!game::next_shape_tile(cells)) return 1;
  // The shorter side decides, so a body of 2 by 3 tiles is drawn at 2.
  const std::size_t m = std::min(body.height(), body.width());
  return std::max(static_cast<float>(m), 1.0f);
}

float node_shake(std::span<const WorkStrike> strikes, game::Tile node, float scale) {
  float shake = 0;
  for (const WorkStrike& s : strikes) {
    // Written as a negated range so that a NaN age is skipped too, along with strikes that have
    // not landed yet.
    if (s.tile != node || !(s.age >= 0 && s.age < 0.6f)) continue;
    const Point n = unit_or_zero(s.worker_x - static_cast<float>(node.x), s.worker_y - static_cast<float>(node.y));
    // Struck from the side it shakes away from the striker; from above or below, up and down the screen.
    const float w = std::fabs(n.x) > 0.3f ? -2.4f * (n.x > 0 ? 1.0f : -1.0f) : 1.44f;
    // A fading sine, summed over the strikes. At scale 1 and age 0.05 a side blow moves the node
    // 0.99 * 0.67 * 2.4, about 1.6 pixels. By age 0.6 the factor is 0.008, so the cut-off does not
    // show as a jump.
    shake += std::sin(34 * s.age) * std::exp(-8 * s.age) * w * scale;
  }
  return shake;
}

StationGlow station_glow(const game::PlacedStation& station, std::span<const WorkStrike> strikes,
                         std::span<const game::Roamer> people) {
  StationGlow glow;
  if (station.station == nullptr) return glow;
  // A footprint of a few tiles is walked once and kept; a larger one is
  // walked afresh for each question.
  std::array<game::Tile, 16> kept;
  std::size_t kept_count = 0;
  bool all_kept = true;
  {
    game::ShapeTiles cells(station.station->shape, station.rotation, station.tile);
    while (const auto t = game::next_shape_tile(cells)) {
      // Exactly 16 tiles still fit; only a seventeenth switches to walking the shape afresh.
      if (kept_count == kept.size()) {
        all_kept = false;
        break;
      }
      kept[kept_count++] = *t;
    }
  }
  const auto any_tile = [&](const auto& pred) {
    if (all_kept) return std::any_of(kept.begin(), kept.begin() + kept_count, pred);
    game::ShapeTiles cells(station.station->shape, station.rotation, station.tile);
    while (const auto t = game::next_shape_tile(cells)) {
      if (pred(*t)) return true;
    }
    return false;
  };
  // A shape without tiles matches no strike and no worker, so both levels stay 0.
  if (!any_tile([](game::Tile) { return true; })) return glow;
  for (const WorkStrike& s : strikes) {
    if (!(s.age >= 0 && s.age < 1.3f) || !any_tile([&](game::Tile t) { return t == s.tile; })) continue;
    // The strongest strike wins instead of a sum, which keeps the flash between 0 and 1 however
    // many strikes overlap.
    glow.flash = std::max(glow.flash, std::exp(-6 * s.age));
  }
  for (const game::Roamer& p : people) {
    if (p.activity == game::FigureActivity::None || p.work_mode == 2) continue;
    // Compared exactly, so a target matches only when it holds whole tile coordinates.
    if (any_tile([&](game::Tile t) {
          return p.target.x == static_cast<float>(t.x) && p.target.y == static_cast<float>(t.y);
        })) {
      // Must follow the strike loop, since it reads the final flash. A strike of age 0.1 gives a
      // flash of 0.55 and a use of 0.80; without one the use is 0.55. The value does not depend on
      // who works, so the first match ends the search.
      glow.use = 0.55f + 0.45f * glow.flash;
      break;
    }
  }
  return glow;
}

}  // namespace dm::client
