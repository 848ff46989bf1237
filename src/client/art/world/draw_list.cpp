/*
 * Turns the frame's separate lists into one list of drawable items ordered by screen depth. A
 * cursor walks the lists in the order of the tag values, and next_scene_item hands out one item
 * per call, expanding linked creatures and targets into several. collect_scene_items drains the
 * cursor into a vector, and sort_scene_items then orders it by depth and layer. Items that tie on
 * both keep their collection order, so both the tag order and the stability of the sort affect
 * what is drawn on top.
 */
#include "client/art/world/draw_list.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "base/invariant.hpp"
#include "client/art/pawns/persons.hpp"
#include "client/art/world/target_marks.hpp"
#include "game/state/shape.hpp"

namespace dm::client {
namespace {

using game::Shape;
using game::ShapeKind;

constexpr std::size_t SMALL_SORT = 20;

// offset_y + tile x rows, rows already taken relative to the origin and
// moved to the tile centre by the caller.
float depth_of(const SceneView& v, float rows) { return v.offset_y + v.tile_size * rows; }
float origin_y(const SceneView& v) { return static_cast<float>(v.origin_y); }

// The footprint's extent down the screen; 0 reads as 1.
float extent_down(const Shape& shape, std::uint8_t rotation) {
  // An odd rotation swaps the sides: a shape 3 wide and 1 high reaches 3 rows down when turned
  // once. A disc is the same either way.
  std::size_t e = 0;
  if (shape.kind == ShapeKind::Disc) {
    e = shape.size;
  } else {
    e = (rotation & 1) ? shape.width() : shape.height();
  }
  return static_cast<float>(std::max<std::size_t>(e, 1));
}

bool shape_has_cell(const Shape& shape) {
  const std::size_t w = shape.width(), h = shape.height();
  // The bound of 65536 keeps the casts to 16 bits below from wrapping round to cells already
  // looked at.
  for (std::size_t r = 0; r < h && r < 65536; ++r)
    for (std::size_t c = 0; c < w && c < 65536; ++c)
      if (game::is_occupied(game::shape_cell_at(shape, 0, static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r))))
        return true;
  return false;
}

// How many tiles below its own position a figure is sorted, so that a large body is ordered by its
// lower part. The listed special figures have fixed values; any other dressed figure uses half of
// its smaller side beyond the first tile, so a body of 3 by 2 gives (2 - 1) * 0.5 = 0.5. Undressed
// persons, a missing outfit and a body with no occupied cell give 0.
float figure_allowance(const game::Roamer& person) {
  if (person.kind != game::PersonKind::Dressed || person.outfit == nullptr) return 0.0f;
  const Shape& body = person.outfit->body;
  if (!shape_has_cell(body)) return 0.0f;
  if (const std::optional<SpecialFigure> special = special_figure_of(*person.outfit)) {
    if (special->kind == FigureKind::Dormeur) return 1.15f;
    if (special->kind == FigureKind::SleepingJudge) return 0.3f;
    if (special->kind == FigureKind::Gardien) return 1.0f;
  }
  const std::size_t m = body.kind == ShapeKind::Disc ? body.size : std::min(body.height(), body.width());
  return (static_cast<float>(std::max<std::size_t>(m, 1)) - 1.0f) * 0.5f;
}

float link_size(std::uint8_t size) { return static_cast<float>(size == 0 ? 1 : size); }

// Links a creature record can show: at most its definition's.
std::size_t shown_links(const game::SceneCreature& c) {
  // The limit is checked before the count is used, because the count later serves as an index into
  // the record's links.
  base::require(c.link_count <= game::CREATURE_LINK_LIMIT, "a creature record holds at most 16 link positions");
  // A creature without a definition shows no links, which also keeps link_depth from reading
  // through a null monster.
  const std::size_t defined = c.monster ? c.monster->body.size() : 0;
  return std::min<std::size_t>(c.link_count, defined);
}

float link_depth(const SceneView& v, const game::SceneCreature& c, std::size_t i) {
  const float s = link_size(c.monster->body[i].size);
  // Half the size beyond one tile moves the depth to the link's lowest row. With size 3, y 10 and
  // origin 4 it is 10 + 1 - 4 + 0.5 = 7.5 tiles below offset_y.
  return depth_of(v, (s - 1.0f) * 0.5f + c.links[i].y - origin_y(v) + 0.5f);
}

float ring_depth(const SceneView& v, const SceneTarget& target, std::size_t i) {
  const TargetBody& body = target.body;
  const float base = depth_of(v, target.y - origin_y(v) + 0.5f);
  switch (body.kind) {
    case TargetBody::FOOTPRINT:
      // Moves from the first row of the footprint to its last, so a target 3 high sorts two tiles
      // further down.
      return base + v.tile_size * (static_cast<float>(body.height) - 1.0f);
    case 5:
      return base + 0.2f * v.tile_size;
    case TargetBody::LINKED: {
      // Link positions are offsets from the target's own y. An ellipse index beyond either list
      // adds 0 instead of reading past its end.
      const float o = i < body.link_count && i < body.links.size() ? body.links[i].y : 0.0f;
      const float grow = i < body.body.size() ? (link_size(body.body[i].size) - 1.0f) * 0.5f : 0.0f;
      return depth_of(v, target.y + o + grow - origin_y(v) + 0.5f);
    }
    default:
      return base;
  }
}

SceneItem item(float depth, SceneItemLayer layer, SceneItemTag tag, std::uint64_t thing, std::uint64_t owner = 0) {
  return SceneItem{depth, layer, tag, {}, thing, owner};
}

// Relies on the tags being numbered without gaps from ScatterStone to End; a gap would leave the
// cursor on a value that no case handles.
SceneItemTag following(SceneItemTag tag) { return static_cast<SceneItemTag>(static_cast<std::uint16_t>(tag) + 1); }

std::int32_t total_order_key(float f) {
  const auto bits = std::bit_cast<std::int32_t>(f);
  // Negative floats grow in magnitude as their bits grow, so flipping the lower 31 bits reverses
  // them into ascending order. -0 becomes -1 and +0 stays 0. Comparing integers also gives a NaN a
  // fixed place, where the float operator would break the strict ordering that std::merge needs.
  return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
}

}  // namespace

// The cursor copies the spans but not the records behind them, so the lists must outlive it and
// stay unchanged while it is read.
SceneItemCursor scene_item_cursor(const SceneSources& sources, const SceneView& view) {
  return SceneItemCursor{sources, view};
}

std::size_t scene_item_size_bound(const SceneItemCursor& c) {
  const SceneSources& s = c.sources;
  // Counts only the lists that give exactly one item per record. Decor and passages may be
  // skipped, and creatures and targets vary, so the vector can still grow beyond this.
  return s.stones.size() + s.bushes.size() + s.rock_tops.size() + s.nodes.size() + s.stations.size() +
         s.walls.size() + s.graves.size() + s.people.size();
}

SceneItem next_scene_item(SceneItemCursor& c) {
  const SceneSources& s = c.sources;
  const SceneView& v = c.view;
  const float tile = v.tile_size;
  using T = SceneItemTag;
  using L = SceneItemLayer;
  while (c.list != T::End) {
    const std::size_t i = c.at;
    switch (c.list) {
      case T::ScatterStone:
        // The cursor advances before the return, while i still holds the index of this record. The
        // y is used unchanged, so it must already be a screen coordinate.
        if (i < s.stones.size()) return ++c.at, item(s.stones[i].y, L::Ground, T::ScatterStone, i);
        break;
      case T::Bush:
        if (i < s.bushes.size()) return ++c.at, item(s.bushes[i].y, L::Ground, T::Bush, i);
        break;
      case T::RockTop:
        if (i < s.rock_tops.size()) {
          ++c.at;
          const float r = static_cast<float>(s.rock_tops[i].y);
          return item(depth_of(v, r - 0.4f - origin_y(v) + 0.5f), L::Ground, T::RockTop, i);
        }
        break;
      case T::Node:
        if (i < s.nodes.size()) return ++c.at, item(row_centre_y(v, s.nodes[i].tile.y), L::Ground, T::Node, i);
        break;
      case T::Station:
        if (i < s.stations.size()) {
          ++c.at;
          const game::PlacedStation& st = s.stations[i];
          const float e = st.station ? extent_down(st.station->shape, st.rotation) : 1.0f;
          // Sorts by the centre of the lowest row covered: a station 2 rows deep lies one tile
          // below its own row. A null definition counts as one row.
          return item(row_centre_y(v, st.tile.y) + tile * (e - 1.0f), L::Ground, T::Station, i);
        }
        break;
      case T::Decor:
        while (c.at < s.decor.size()) {
          const std::size_t d = c.at++;
          const game::PlacedDecor& piece = s.decor[d];
          // Skipped pieces advance the cursor without giving an item, hence the loop here in place
          // of a single test.
          if (piece.decor == nullptr || piece.decor->layer == game::DecorLayer::Floor) continue;
          const float r = static_cast<float>(piece.tile.y);
          if (piece.decor->layer == game::DecorLayer::Hung) {
            // This is the same depth as a wall with side 0 on the same row, so the Raised layer is
            // what puts the hung piece in front of that wall.
            return item(depth_of(v, r - 0.4f - origin_y(v) + 0.5f), L::Raised, T::Decor, d);
          }
          const float e = extent_down(piece.decor->shape, piece.rotation);
          // The arch sorts 0.05 tile below its footprint, so it covers a one-tile figure standing
          // in its last row but not one in the row beneath.
          const float foot = piece.decor->key == "gate_arch" ? r + e - 0.45f : r + e - 1.0f;
          return item(depth_of(v, foot - origin_y(v) + 0.5f), L::Ground, T::Decor, d);
        }
        break;
      case T::Wall:
        if (i < s.walls.size()) {
          ++c.at;
          const game::PlacedWall& w = s.walls[i];
          // Relative to the top of the tile the depth is 0.1 for side 0 and 0.98 otherwise, so a
          // one-tile figure at 0.5 is drawn over the first and behind the second.
          const float k = w.side != 0 ? 0.48f : -0.4f;
          return item(depth_of(v, static_cast<float>(w.tile.y) + k - origin_y(v) + 0.5f), L::Ground, T::Wall, i);
        }
        break;
      case T::Passage:
        while (c.at < s.passages.size()) {
          const std::size_t p = c.at++;
          if (!s.passages[p].standing) continue;
          return item(row_centre_y(v, s.passages[p].tile.y) + 0.2f * tile, L::Ground, T::Passage, p);
        }
        break;
      case T::Grave:
        if (i < s.graves.size()) {
          ++c.at;
          SceneItem grave = item(row_centre_y(v, s.graves[i].y), L::Ground, T::Grave, i);
          grave.tile = s.graves[i];
          return grave;
        }
        break;
      case T::Creature:
        while (c.at < s.creatures.size()) {
          const game::SceneCreature& cr = s.creatures[c.at];
          const std::size_t index = c.at;
          if (cr.has_links == 0) {
            ++c.at;
            return item(screen_y(v, cr.y), L::Raised, T::Creature, index);
          }
          // Both counters at 0 mean the record has not been started, so its links are counted once
          // and not on every call.
          if (c.part == 0 && c.parts == 0) c.parts = shown_links(cr);
          if (cr.pose.dying != 0) {
            // A dying creature becomes a single item at the depth of its lowest link. With no
            // links to show it keeps the lowest finite float and sorts before every finite depth.
            float deepest = std::numeric_limits<float>::lowest();
            for (std::size_t l = 0; l < c.parts; ++l) {
              const float d = link_depth(v, cr, l);
              if (d > deepest) deepest = d;  // a NaN is passed over
            }
            ++c.at;
            c.part = c.parts = 0;
            return item(deepest, L::Raised, T::Creature, index);
          }
          if (c.part < c.parts) {
            const std::size_t l = c.part++;
            // Each link is an item of its own, so other things can be drawn between the parts of
            // one creature. The owner leads back to the creature.
            return item(link_depth(v, cr, l), L::Raised, T::CreatureLink, l, index);
          }
          ++c.at;
          c.part = c.parts = 0;
        }
        break;
      case T::Person:
        if (i < s.people.size()) {
          ++c.at;
          const game::Roamer& p = s.people[i];
          const L layer = p.kind == game::PersonKind::OwnPlayer ? L::OwnFigure : L::Raised;
          return item(depth_of(v, p.y + figure_allowance(p) - origin_y(v) + 0.5f), layer, T::Person, i);
        }
        break;
      case T::TargetRing:
        while (c.at < s.targets.size()) {
          const SceneTarget& target = s.targets[c.at];
          if (c.part == 0 && c.parts == 0) c.parts = target_part_ellipses(target.body).size();
          if (c.part < c.parts) {
            const std::size_t e = c.part++;
            return item(ring_depth(v, target, e), L::TargetRing, T::TargetRing, e, c.at);
          }
          ++c.at;
          c.part = c.parts = 0;
        }
        break;
      // Links have no list of their own; the Creature case issues them, and the cursor merely
      // steps across this value.
      case T::CreatureLink: case T::End:
        break;
    }
    // Reached only when the current list has nothing left. The counters must restart, or the next
    // list would begin partway through.
    c.list = following(c.list);
    c.at = 0;
    c.part = c.parts = 0;
  }
  // The cursor stays at End, so further calls keep returning this item.
  return item(0.0f, L::Ground, T::End, 0);
}

void collect_scene_items(const SceneSources& sources, const SceneView& view, std::vector<SceneItem>& items) {
  SceneItemCursor cursor = scene_item_cursor(sources, view);
  items.clear();
  items.reserve(scene_item_size_bound(cursor));
  for (SceneItem next = next_scene_item(cursor); next.tag != SceneItemTag::End; next = next_scene_item(cursor)) {
    items.push_back(next);
  }
}

bool scene_item_less(const SceneItem& a, const SceneItem& b) {
  const std::int32_t ka = total_order_key(a.depth);
  const std::int32_t kb = total_order_key(b.depth);
  if (ka != kb) return ka < kb;
  return a.layer < b.layer;
}

void sort_scene_items_small(std::span<SceneItem> items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    const SceneItem moving = items[i];
    std::size_t j = i;
    // The strict comparison stops at an equal item, which is what keeps the sort stable.
    for (; j > 0 && scene_item_less(moving, items[j - 1]); --j) items[j] = items[j - 1];
    items[j] = moving;
  }
}

void sort_scene_items(std::span<SceneItem> items) {
  if (items.size() < 2) return;
  if (items.size() <= SMALL_SORT) {
    sort_scene_items_small(items);
    return;
  }
  // Runs of SMALL_SORT by insertion, then bottom-up merges; the scratch
  // keeps its capacity across frames.
  thread_local std::vector<SceneItem> scratch;
  const std::size_t n = items.size();
  for (std::size_t at = 0; at < n; at += SMALL_SORT) {
    sort_scene_items_small(items.subspan(at, std::min(SMALL_SORT, n - at)));
  }
  scratch.resize(n);
  std::span<SceneItem> from = items;
  std::span<SceneItem> to = scratch;
  // With 50 items the runs are 20, 20 and 10; the pass at width 20 gives 40 and 10, and the pass
  // at width 40 gives 50. std::merge prefers the first range on ties, so order is kept, and it may
  // not write over its input, hence the two buffers.
  for (std::size_t width = SMALL_SORT; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n);
      const std::size_t hi = std::min(lo + 2 * width, n);
      std::merge(from.begin() + lo, from.begin() + mid, from.begin() + mid, from.begin() + hi, to.begin() + lo,
                 scene_item_less);
    }
    std::swap(from, to);
  }
  // After an odd number of passes the result is in the scratch buffer: 30 items take one pass and
  // need this copy, 50 take two and do not.
  if (from.data() != items.data()) std::copy(from.begin(), from.end(), items.begin());
}

}  // namespace dm::client
