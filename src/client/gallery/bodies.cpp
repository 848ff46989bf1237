/*
 * Lays out monsters built from linked parts on a grass map and draws them with their covered tiles
 * and target rings. gallery_bodies is the one source of placements: animate_gallery_bodies turns
 * them into scene creatures, gallery_body_tiles into highlighted tiles, and run_bodies_gallery
 * joins both with three people for draw_world_scene. The order of the list matters, because the
 * poses and the rings find the four extras by their distance from its end. Nothing is kept between
 * calls; the placements are worked out again each time.
 */
#include "client/gallery/bodies.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <expected>
#include <span>
#include <utility>
#include <string>
#include <string_view>

#include "client/art/monsters/bodies.hpp"
#include "client/art/world/scene.hpp"
#include "client/art/world/target_marks.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/sheet_frame.hpp"
#include "client/gallery/tile_set.hpp"
#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "game/content/tables.hpp"
#include "game/state/sector/codec.hpp"
#include "game/state/shape.hpp"

namespace dm::client {
namespace {

constexpr std::size_t WIDTH = 106;
constexpr std::size_t HEIGHT = 56;
constexpr game::Tile BANKER_TILE{52, 36, 0};

// The checked links of a monster's body, as the placement reads them.
struct Links {
  game::MonsterBody body;
  std::span<const game::BodyLink> view() const { return *body; }
};

// Invalid links stop the program, so callers need not check for failure.
Links links_of(const game::MonsterDef& def) {
  std::expected<game::MonsterBody, game::ContentError> body = game::validate_body_links(def.body);
  if (!body) base::stop_program("a gallery monster's body is valid");
  return Links{std::move(*body)};
}

std::uint16_t clamp_tile(float v) { return base::saturate_cast<std::uint16_t>(v); }

// One monster's block of eight cells, filled row by row. x0 and y0 are its top left tile, cell is
// the side of a square cell and gap the free tiles between cells, all in tiles.
struct Group {
  std::string_view monster;
  std::uint16_t x0, y0;
  std::uint16_t columns, cell, gap;
};
// The blocks are set by hand so that they neither overlap nor leave the map. The drake's two rows
// of 8 end at y 15 and the tortoise starts at 17; the gravelmaw's two columns of 10 with a gap
// reach x 104 of 105.
constexpr std::array<Group, 5> GROUPS{{
    {"great_serpent", 0, 0, 4, 10, 1},
    {"drake", 47, 0, 4, 8, 0},
    {"giant_tortoise", 47, 17, 4, 8, 0},
    {"gravelmaw", 84, 0, 2, 10, 1},
    {"rough_hewn", 62, 45, 4, 4, 1},
}};

}  // namespace

game::Sketch bodies_sketch() {
  const std::string grass(WIDTH, '.');
  const std::string corner = std::string(WIDTH - 1, '.') + "@";
  // The rows are views of the two strings above, which must live until gallery_map has read them.
  std::array<std::string_view, HEIGHT> rows;
  rows.fill(grass);
  rows.back() = corner;
  return gallery_map(rows, "the bodies' map is valid");
}

std::vector<GalleryBody> gallery_bodies() {
  std::vector<GalleryBody> out;
  // Five groups of eight facings, and the four extras.
  out.reserve(44);
  for (const Group& group : GROUPS) {
    const game::MonsterDef& def = sheet_monster(group.monster);
    const Links links = links_of(def);
    for (std::uint8_t f = 0; f < 8; ++f) {
      // Facing 6 of the serpent falls in column 2, row 1, so with cells of 10 and a gap of 1 its
      // cell starts at 22, 11.
      const std::uint16_t column = f % group.columns, row = f / group.columns;
      const auto origin_x = static_cast<std::uint16_t>(group.x0 + column * (group.cell + group.gap));
      const auto origin_y = static_cast<std::uint16_t>(group.y0 + row * (group.cell + group.gap));
      // Measured between tile indices: a cell of 10 starting at 22 covers 22 to 31, and its centre
      // is 26.5.
      const float half = static_cast<float>(group.cell - 1) * 0.5f;
      const float centre_x = static_cast<float>(origin_x) + half, centre_y = static_cast<float>(origin_y) + half;

      // Where a body lies around its head depends on its links and facing, so it is first laid out
      // at 40, 40 and measured. The head is then shifted by the distance from the footprint's
      // middle to the cell's centre. If the trial covers x 40 to 46, its middle is 43; for a
      // centre of 26.5 the shift rounds from -16.5 to -17, and the head goes to 23.
      const game::BodyState trial = layout_creature_parts({40, 40, 0}, links.view(), f);
      const auto [low, high] = game::footprint_bounds(game::body_footprint(links.view(), trial));
      const float foot_x = (static_cast<float>(low.x) + static_cast<float>(high.x)) / 2.0f;
      const float foot_y = (static_cast<float>(low.y) + static_cast<float>(high.y)) / 2.0f;
      const game::Tile head{clamp_tile(std::round(centre_x - foot_x) + 40.0f),
                            clamp_tile(std::round(centre_y - foot_y) + 40.0f), 0};
      out.push_back({&def, layout_creature_parts(head, links.view(), f)});
    }
  }

  const auto given = [](std::array<game::Direction, 8> steps) {
    game::Trail trail;
    trail.steps = steps;
    trail.count = 8;
    return trail;
  };
  // The order of these four counts: animate_gallery_bodies makes the third from last, the drake,
  // attack and the last, the tortoise, walk. The serpents' trails are written out step by step;
  // the other two take the standard layout for their facing.
  const game::MonsterDef& serpent = sheet_monster("great_serpent");
  out.push_back({&serpent, {{18, 27, 0}, given({5, 5, 6, 6, 6, 5, 5, 6}), 1}});
  const game::MonsterDef& drake = sheet_monster("drake");
  out.push_back({&drake, layout_creature_parts({26, 35, 0}, links_of(drake).view(), 6)});
  out.push_back({&serpent, {{37, 27, 0}, given({8, 8, 8, 8, 8, 8, 8, 8}), 4}});
  const game::MonsterDef& tortoise = sheet_monster("giant_tortoise");
  out.push_back({&tortoise, layout_creature_parts({41, 38, 0}, links_of(tortoise).view(), 2)});
  return out;
}

std::vector<game::SceneCreature> animate_gallery_bodies(float t) {
  const std::vector<GalleryBody> bodies = gallery_bodies();
  const std::size_t n = bodies.size();
  std::vector<game::SceneCreature> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const GalleryBody& body = bodies[i];
    const Links links = links_of(*body.monster);
    const game::LinkPlaces places = game::body_link_places(links.view(), body.placement);
    game::SceneCreature c;
    // Of the 44 bodies only index 43 walks and, below, only index 41 swings; the rest stand still.
    c.pose.moving = i + 1 == n ? 1 : 0;
    c.pose.walk_phase = t * 1.5f;
    c.pose.attack_swing = i + 3 == n ? 1.0f : 0.0f;
    c.has_links = 1;
    // Links past the limit are left out.
    const std::size_t count = std::min(links.view().size(), game::CREATURE_LINK_LIMIT);
    for (std::size_t k = 0; k < count; ++k) {
      const int k_size = std::max<int>(links.view()[k].size, 1) - 1;
      // Half a tile for an even size, nothing for an odd one, as the centre of an even link lies
      // between tiles. Size 2 gives 0.5 - 0, size 3 gives 1 - 1, and size 4 gives 1.5 - 1.
      const float offset = static_cast<float>(k_size) * 0.5f - static_cast<float>(k_size / 2);
      c.links[k] = {static_cast<float>(std::clamp(places[k].x, 0, 65535)) + offset,
                    static_cast<float>(std::clamp(places[k].y, 0, 65535)) + offset};
    }
    c.link_count = static_cast<std::uint8_t>(count);
    c.monster = body.monster;
    // The first link doubles as the creature's position; a body without links stands on its head
    // tile.
    if (count > 0) {
      c.x = c.links[0].x;
      c.y = c.links[0].y;
    } else {
      c.x = static_cast<float>(body.placement.head.x);
      c.y = static_cast<float>(body.placement.head.y);
    }
    c.facing = creature_facing(body.placement.facing);
    out.push_back(c);
  }
  return out;
}

std::vector<game::Tile> gallery_body_tiles(const std::vector<GalleryBody>& bodies) {
  std::vector<game::Tile> out;
  for (const GalleryBody& body : bodies) {
    if (body.placement.facing == game::NO_STEP) continue;
    const Links links = links_of(*body.monster);
    const game::BodyFootprint footprint = game::body_footprint(links.view(), body.placement);
    for (int cell = 0; cell < game::BodyFootprint::CELLS; ++cell) {
      if (footprint.cell(cell)) out.push_back(footprint.cell_tile(cell));
    }
  }
  return out;
}

void run_bodies_gallery(float t) {
  clear_gallery_screen();
  const float width = gallery_logical_size().w;
  draw_sheet_title("Bodies", 16.0f, 24.0f, width - 32.0f, 20);

  game::Sketch field = bodies_sketch();
  const game::OutfitDef& giant = game::sample_giant_outfit();
  const game::NpcDef* banker_def = nullptr;
  for (const game::NpcDef* def : game::npc_defs()) {
    if (def->key == "banker") banker_def = def;
  }
  base::require(banker_def != nullptr, "the banker is in the people table");
  field.people = {game::PlacedNpc{BANKER_TILE, banker_def, &giant, 0, false}};
  const game::MapLevel level = gallery_level(field);
  // 1272 by 672 is the whole map at 12 pixels a tile: 106 x 12 and 56 x 12.
  const SceneView view = corner_gallery_view({(width - 1272.0f) / 2.0f, 44.0f, 1272.0f, 672.0f}, 12.0f, level);

  const game::EmptyTileSource no_walls;
  SceneContents contents;
  // One tile in from BANKER_TILE each way, the middle of the 3 by 3 footprint that is ringed
  // below.
  game::Roamer banker = gallery_person("Banker", game::PersonKind::Dressed, 53.0f, 37.0f, base::PI / 2.0f);
  banker.outfit = &giant;
  contents.people.push_back(std::move(banker));
  contents.people.push_back(gallery_person("Client", game::PersonKind::OtherPlayer, 56.0f, 37.0f, base::PI));
  contents.people.push_back(gallery_person("Sword", game::PersonKind::OwnPlayer, 9.0f, 32.0f, 7.0f * base::PI / 4.0f));
  contents.lists.creatures = animate_gallery_bodies(t);

  contents.lists.highlight_tiles = gallery_body_tiles(gallery_bodies());
  game::ShapeTiles walk(giant.body, 0, BANKER_TILE);
  while (const std::optional<game::Tile> tile = game::next_shape_tile(walk)) {
    contents.lists.highlight_tiles.push_back(*tile);
  }

  // Only the walk phase depends on the time, so the links lie just where the drawn creatures have
  // them. Counting back four needs at least four bodies, or the unsigned index would wrap.
  const std::vector<game::SceneCreature> still = animate_gallery_bodies(0.0f);
  for (std::size_t i = still.size() - 4; i < still.size(); ++i) {
    const game::SceneCreature& c = still[i];
    if (c.has_links == 0) continue;
    SceneTarget target;
    target.body.kind = TargetBody::LINKED;
    // The target carries its position separately, so its links are offsets from it and the first
    // is 0, 0.
    for (std::size_t k = 0; k < c.link_count; ++k) target.body.links[k] = {c.links[k].x - c.x, c.links[k].y - c.y};
    target.body.link_count = c.link_count;
    target.body.body = c.monster->body;
    target.definition = c.monster;
    target.x = c.x;
    target.y = c.y;
    outline_linked_target(target, view, t);
    contents.targets.push_back(std::move(target));
  }
  SceneTarget counter;
  counter.body.kind = TargetBody::FOOTPRINT;
  counter.body.width = 3;
  counter.body.height = 3;
  counter.x = static_cast<float>(BANKER_TILE.x);
  counter.y = static_cast<float>(BANKER_TILE.y);
  contents.targets.push_back(std::move(counter));

  // The scene holds plain pointers to these locals, which have to last until the draw call
  // returns.
  contents.map = &field.map;
  contents.tile_source = &no_walls;
  contents.clock = t;
  draw_world_scene(contents, view);
}

}  // namespace dm::client
