/*
 * Draws a fixed yard of dressed figures scaled to the screen, then the fight and heights panels.
 * run_wardrobe_gallery asks wardrobe_sizes for the scale and leaves a cleared screen when there is
 * none. The people are rebuilt each frame from the parsed yard and the time, and the work strikes
 * are derived from that list, so the people come first. One SceneContents then feeds both the yard
 * view and the close-up. Workers find their tree or anvil by tile, which ties their table to the
 * letters in the yard rows.
 */
#include "client/gallery/wardrobe.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "client/art/world/scene.hpp"
#include "client/gallery/fight.hpp"
#include "client/gallery/heights.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/sheet_frame.hpp"
#include "client/gallery/tile_set.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

// Row 7 has its letters in columns 2, 7 and 11, the tiles named as targets in the workers' table.
// Moving a letter alone leaves its workers without a target and fails the check in
// wardrobe_people.
constexpr std::array<std::string_view, 9> YARD_ROWS{
    "@.............", "..............", "..............", "..............", "..............",
    "..............", "..............", "..T....A...T..", "++++++++++++++",
};

game::Equipment bronze_set() {
  return dressed({"bronze_sword", "bronze_kiteshield", "bronze_full_helm", "bronze_platebody", "bronze_platelegs",
                  "bronze_gauntlets", "bronze_boots"});
}
game::Equipment iron_set() {
  return dressed({"iron_sword", "iron_kiteshield", "iron_full_helm", "iron_platebody", "iron_platelegs",
                  "iron_gauntlets", "iron_boots"});
}

game::PersonKind look(int kind) { return kind == 0 ? game::PersonKind::OwnPlayer : game::PersonKind::OtherPlayer; }

// The last flag is stored as cape. Walking and activity stay at Roamer's defaults, so callers set
// them afterwards.
game::Roamer person(std::string_view name, int kind, float x, float y, float facing, game::Equipment worn,
                    bool sway) {
  game::Roamer p;
  p.kind = look(kind);
  p.name = name;
  p.x = x;
  p.y = y;
  p.facing = facing;
  p.worn = worn;
  p.cape = sway;
  return p;
}

// A plain float-to-integer cast is undefined when the value does not fit, hence the saturating
// one.
std::uint16_t work_coordinate(float place) { return base::saturate_cast<std::uint16_t>(place); }

}  // namespace

// The layout takes 14 tiles and 32 pixels across and 19 tiles down, in whole pixels, 48 at most.
// At 1280 by 1080 the width allows 89 and the height (1080 - 284) / 19 = 41, so the tile is 41 and
// the close-up (1080 - 92 - 779) / 3 = 69.
std::optional<WardrobeSizes> wardrobe_sizes(float width, float height) {
  const auto fit = [&](float reserved) {
    return std::min(std::floor(std::min((width - 32.0f) / 14.0f, (height - reserved) / 19.0f)), 48.0f);
  };
  // Reserving 284 pixels leaves at least 284 - 92 = 192 for the close-up, three tiles of 64, so
  // this tile size leaves room to draw it.
  float tile = fit(284.0f);
  // Below 40 the close-up's room goes to the tiles: at 1280 by 720 the first try gives 22, this
  // one (720 - 76) / 19 = 33, and the close-up drops to 0.
  if (tile < 40.0f) tile = fit(76.0f);
  // Negated so that a NaN tile is refused as well.
  if (!(tile >= 21.0f)) return std::nullopt;
  // Can be negative: a wide screen 1000 high gets 48-pixel tiles and -2 here. The caller's test
  // against 64 covers that.
  const float close_up = std::min(std::floor((height - 92.0f - 19.0f * tile) / 3.0f), 96.0f);
  return WardrobeSizes{tile, close_up};
}

game::Sketch wardrobe_sketch() { return gallery_map(YARD_ROWS, "the wardrobe's map is valid"); }

std::vector<game::Roamer> wardrobe_people(const game::Sketch& yard, float t) {
  std::vector<game::Roamer> people;
  people.reserve(26);
  for (std::size_t i = 0; i < COMPASS.size(); ++i) {
    people.push_back(person(COMPASS[i].text, 0, static_cast<float>(i) * 1.5f + 1.0f, 1.0f, COMPASS[i].facing,
                            bronze_set(), 0));
  }
  for (std::size_t i = 0; i < COMPASS.size(); ++i) {
    people.push_back(person(COMPASS[i].text, 1, static_cast<float>(i) * 1.5f + 1.0f, 3.0f, COMPASS[i].facing,
                            iron_set(), 1));
  }

  struct Walker {
    std::string_view name;
    int kind;
    float x;
    float pace;  // the phase is pace x t
    float facing;
    game::Equipment worn;
    bool sway;
  };
  // Walkers step on the spot: t changes the phase, not x. At t = 1.5 the Axe walker's phase is 4 x
  // 1.5 = 6, the others' 3.
  const std::array<Walker, 5> walkers{{
      {"Walking", 0, 1.0f, 2.0f, 0.0f, bronze_set(), 0},
      {"2h", 1, 3.5f, 2.0f, base::PI,
       dressed({"iron_2h_sword", "iron_full_helm", "iron_platebody", "iron_platelegs", "iron_gauntlets", "iron_boots"}),
       0},
      {"Mace", 1, 6.0f, 2.0f, base::PI / 2.0f,
       dressed({"bronze_mace", "iron_kiteshield", "bronze_full_helm", "iron_boots"}), 1},
      {"Axe", 1, 8.5f, 4.0f, 7.0f * base::PI / 4.0f, dressed({"bronze_axe", "bronze_platebody"}), 0},
      {"Dagger", 1, 11.0f, 2.0f, 3.0f * base::PI / 2.0f, dressed({"iron_dagger", "bronze_kiteshield"}), 0},
  }};
  for (const Walker& w : walkers) {
    game::Roamer p = person(w.name, w.kind, w.x, 5.0f, w.facing, w.worn, w.sway);
    p.walking = 1;
    p.walk_phase = w.pace * t;
    people.push_back(std::move(p));
  }

  const auto node_at = [&](std::uint16_t x, std::uint16_t y) -> const game::NodeDef* {
    for (const game::PlacedNode& n : yard.nodes) {
      if (n.tile == game::Tile{x, y, 0}) return n.node;
    }
    return nullptr;
  };
  // Null is a normal answer here: it sends the worker loop on to look for a node.
  const auto station_at = [&](std::uint16_t x, std::uint16_t y) -> const game::StationDef* {
    for (const game::PlacedStation& s : yard.stations) {
      if (s.tile == game::Tile{x, y, 0}) return s.station;
    }
    return nullptr;
  };
  // compass picks the COMPASS row that places the worker beside the target; tool is what the hand
  // holds, whatever weapon is worn.
  struct Worker {
    std::size_t compass;
    int kind;
    game::Tile target;
    std::string_view tool;
    game::Equipment worn;
  };
  const std::array<Worker, 5> workers{{
      {6, 0, {2, 7, 0}, "bronze_axe", bronze_set()},
      {4, 1, {2, 7, 0}, "bronze_axe", iron_set()},
      {6, 0, {7, 7, 0}, "hammer", bronze_set()},
      {1, 1, {7, 7, 0}, "hammer", iron_set()},
      {6, 1, {11, 7, 0}, "bronze_axe", dressed({"bronze_axe", "bronze_full_helm", "bronze_platebody"})},
  }};
  for (const Worker& w : workers) {
    const CompassRow& row = COMPASS[w.compass];
    const float tx = static_cast<float>(w.target.x), ty = static_cast<float>(w.target.y);
    // The worker stands at the compass offset from the target, and atan2 takes the way back, so it
    // faces its work. An offset of (1, 0) gives atan2(0, -1) = pi.
    const float x = tx + static_cast<float>(row.dx), y = ty + static_cast<float>(row.dy);
    game::Roamer p = person(row.text, w.kind, x, y, std::atan2(ty - y, tx - x), w.worn, 0);
    if (const game::StationDef* anvil = station_at(w.target.x, w.target.y)) {
      p.activity = game::FigureActivity::Station;
      p.activity_def = anvil;
      p.recipe = game::recipe_by_key("smith_bronze_sword");
      base::require(p.recipe != nullptr, "the anvil's recipe is in the recipe table");
    } else {
      const game::NodeDef* tree = node_at(w.target.x, w.target.y);
      base::require(tree != nullptr, "a worker's tree stands on the yard");
      p.activity = game::FigureActivity::Node;
      p.activity_def = tree;
    }
    // Keeps the address of what sheet_item returns, so that item must outlive the returned people.
    p.held_tool = &sheet_item(w.tool);
    p.target = {tx, ty};
    p.work_lean = 1.0f;
    p.work_rise = 0.0f;
    p.work_weight = 1.0f;
    p.cape = w.kind == 1 && w.target == game::Tile{7, 7, 0};
    people.push_back(std::move(p));
  }
  return people;
}

// The index counts idle people too: 16 standing and 5 walking come first, so the workers get seeds
// 121 to 125. get_if gives null for the alternative activity_def does not hold, so a record is
// given a station or a node, not both.
std::vector<WorkStrike> wardrobe_work(const std::vector<game::Roamer>& people) {
  std::vector<WorkStrike> work;
  for (std::size_t i = 0; i < people.size(); ++i) {
    const game::Roamer& p = people[i];
    if (p.activity == game::FigureActivity::None) continue;
    WorkStrike w;
    w.target_kind = p.activity == game::FigureActivity::Station ? 1 : 0;
    if (const auto* station = std::get_if<const game::StationDef*>(&p.activity_def)) w.station = *station;
    if (const auto* node = std::get_if<const game::NodeDef*>(&p.activity_def)) w.node = *node;
    w.worker_x = p.x;
    w.worker_y = p.y;
    w.age = 0.1f;
    w.seed = static_cast<std::uint32_t>(i + 100);
    w.tile = {work_coordinate(p.target.x), work_coordinate(p.target.y), 0};
    work.push_back(w);
  }
  return work;
}

void run_wardrobe_gallery(float t) {
  clear_gallery_screen();
  const GallerySize screen = gallery_logical_size();
  const std::optional<WardrobeSizes> sizes = wardrobe_sizes(screen.w, screen.h);
  if (!sizes) return;
  const float g = sizes->tile, u = sizes->close_up;
  draw_sheet_title("Wardrobe", 16.0f, 32.0f, 14.0f * g, 15);

  // The map never changes: parsed once, not every frame.
  static const game::Sketch yard = wardrobe_sketch();
  const game::EmptyTileSource no_walls;
  SceneContents contents;
  for (const game::PlacedNode& n : yard.nodes) contents.nodes.push_back({n.node, n.tile, false, false});
  contents.stations = yard.stations;
  contents.people = wardrobe_people(yard, t);
  contents.work_strikes = wardrobe_work(contents.people);
  const game::MapLevel level = gallery_level(yard);
  contents.map = &yard.map;
  contents.tile_source = &no_walls;
  contents.clock = t;
  const SceneView view = centred_gallery_view({16.0f, 40.0f, 14.0f * g, 9.0f * g}, g, level);
  draw_world_scene(contents, view);

  if (u >= 64.0f) {
    // The strip's three tiles end at least 16 pixels above the bottom edge, because their size was
    // cut from height - 92 and the strip starts 76 below the 19 rows.
    SceneView close = corner_gallery_view({16.0f, 19.0f * g + 76.0f, 14.0f * g, 3.0f * u}, u, level);
    // Replaces the corner view's offsets, setting them 4.5 close-up tiles left of the strip's
    // middle and 2.45 above it.
    close.offset_x = (view.viewport.x + view.viewport.w / 2.0f) - 4.5f * u;
    close.offset_y = (close.viewport.y + close.viewport.h / 2.0f) - 2.45f * u;
    draw_world_scene(contents, close);
  }

  draw_fight_panel(t, g);
  draw_heights_panel(t, g, screen.w, screen.h);
}

}  // namespace dm::client
