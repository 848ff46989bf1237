/*
 * Builds a fixed country map of 80 by 42 tiles from tables and draws it with its people.
 * country_sketch_rows supplies the ground characters, country_gallery_map adds decor, walls and
 * NPCs, and country_gallery_scene joins that map with the standing figures for run_country_gallery
 * to draw. The map and its tile set are built on first use and kept, while the figures are made
 * anew for each scene. COUNTRY_NPCS feeds both the map's people and the figures, so changing a row
 * moves both together.
 */
#include "client/gallery/country.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "base/angles.hpp"
#include "client/art/world/scene.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/tile_set.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace d = game::decor;
namespace o = game::outfits;
namespace w = game::walls;
using base::PI;

// Positions are tiles of the 80 by 42 map. The array's size is written out: a row added without
// raising it does not compile, but a row removed without lowering it leaves an empty row at the
// end.
const std::array<GalleryDecorRow, 104> COUNTRY_DECOR = {{
    // The harbour.
    {&d::sea_ship, 1, 6}, {&d::cog, 1, 12}, {&d::fishing_boat, 1, 18}, {&d::fishing_boat, 7, 18, 1},
    {&d::rowboat, 11, 18}, {&d::rowboat, 1, 24}, {&d::rowboat, 6, 24, 1}, {&d::warehouse, 24, 6},
    {&d::crane, 22, 13}, {&d::bollard, 22, 17}, {&d::harbour_fire, 22, 19}, {&d::bollard, 22, 26},
    {&d::net_rack, 25, 15}, {&d::lobster_pots, 28, 15}, {&d::fish_crates, 29, 15}, {&d::rope_coil, 30, 15},
    {&d::anchor, 31, 15}, {&d::otter, 27, 18}, {&d::hull_frame, 24, 22},
    // The Dormeur houses.
    {&d::dormeur_house_ochre, 35, 6}, {&d::dormeur_house_rose, 45, 6}, {&d::dormeur_house_stone, 55, 6},
    {&d::dormeur_cottage, 65, 7}, {&d::sleep_nest, 36, 16}, {&d::sleep_nest, 40, 16},
    {&d::force_crystal, 44, 16}, {&d::force_crystal, 46, 17},
    // The curio shop.
    {&d::curio_shelf, 54, 16}, {&d::tall_clock, 56, 16}, {&d::pictures, 58, 16}, {&d::curio_shelf, 61, 16},
    {&d::sheeted_chair, 54, 19}, {&d::rug_basket, 56, 19}, {&d::curio_table, 58, 20}, {&d::junk_heap, 62, 19},
    {&d::antique_sign, 66, 21},
    // The study.
    {&d::bookshelf, 66, 14}, {&d::star_chart, 68, 14}, {&d::bookshelf, 69, 14}, {&d::specimen_case, 71, 14},
    {&d::orrery, 72, 14}, {&d::lectern, 73, 16}, {&d::writing_desk, 66, 17}, {&d::book_piles, 66, 19},
    {&d::rune_circle, 68, 17}, {&d::training_dummy, 71, 19}, {&d::shard_crate, 72, 19}, {&d::tea_stove, 74, 14},
    {&d::robe_pegs, 75, 14}, {&d::alchemist_bed, 77, 14}, {&d::crow_perch, 76, 18},
    // The farm.
    {&d::barn, 35, 26}, {&d::windmill, 45, 28}, {&d::coop, 50, 26}, {&d::haystack, 54, 26}, {&d::well, 57, 26},
    {&d::trough, 60, 26}, {&d::woodpile, 64, 26}, {&d::scarecrow, 66, 26}, {&d::beehives, 68, 26},
    {&d::fruit_tree, 70, 26}, {&d::crop_wheat, 51, 31}, {&d::crop_cabbage, 54, 31}, {&d::crop_pumpkin, 57, 31},
    {&d::laundry_line, 66, 34}, {&d::notice_board, 70, 34}, {&d::wagon, 72, 34}, {&d::garden, 66, 37},
    // The foothills.
    {&d::scree, 36, 36}, {&d::raptor_crag, 40, 34}, {&d::drystone_hut, 42, 34}, {&d::big_boulder, 46, 34},
    {&d::sigil_stone, 48, 34}, {&d::boulder, 34, 36}, {&d::salt_lick, 46, 37}, {&d::trail_cairn, 48, 37},
    {&d::larch, 35, 40}, {&d::alpine_flowers, 38, 39}, {&d::alpine_flowers, 39, 40}, {&d::claim_stake, 42, 39},
    {&d::barred_gallery, 47, 40},
    // The mine.
    {&d::canvas_tent, 72, 22}, {&d::canvas_tent, 75, 22, 1}, {&d::headframe, 72, 25}, {&d::spoil_heap, 76, 25},
    {&d::rails, 72, 28}, {&d::rails, 73, 28}, {&d::rails, 74, 28}, {&d::rails, 75, 28}, {&d::ore_cart, 74, 28},
    {&d::wheelbarrow, 77, 28}, {&d::assay_counter, 72, 31},
    // The wallow.
    {&d::wallow, 35, 21}, {&d::thistle_clump, 38, 22}, {&d::dung_balls, 40, 22}, {&d::mossy_stones, 42, 22},
    {&d::inkcap_ring, 45, 21}, {&d::empty_log, 48, 22}, {&d::mossy_stones, 51, 23, 1}, {&d::mossy_stones, 53, 24, 2},
    {&d::mossy_stones, 56, 23, 3}, {&d::empty_log, 59, 23, 1}, {&d::empty_log, 61, 24, 2}, {&d::empty_log, 64, 23, 3},
}};

// x and y name the tile where the look's footprint begins, not where the figure stands;
// country_gallery_roamers adds the way to the middle.
struct NpcRow {
  const game::NpcDef* npc;
  const game::OutfitDef* look;
  std::uint16_t x, y;
  // Used unchecked as an index into COMPASS_SIDES.
  std::uint8_t facing;  // compass side 0..7
};

const std::array<NpcRow, 7> COUNTRY_NPCS = {{
    {&game::npcs::brewer, &o::dormeur_brewer, 38, 13, 4},
    {&game::npcs::landlord, &o::dormeur_landlord, 48, 13, 3},
    {&game::npcs::elder, &o::dormeur_elder, 58, 13, 6},
    {&game::npcs::judge, &o::dormeur_judge, 48, 16, 4},
    {&game::npcs::antiquary, &o::dormeur_antiquary, 69, 21, 3},
    {&game::npcs::gardien, &o::gardien, 75, 38, 4},
    {&game::npcs::carved_wall, &o::carved_wall, 58, 40, 4},
}};

// Unlike an NpcRow, this holds the figure's own position, in fractions of a tile if need be, and
// its facing in radians. Both are passed on unchanged.
struct WorkerRow {
  std::string_view name;
  float x, y, facing;
};

// SURVEYOR_PAPERWORK repeats the Surveyor's position, so the two have to be moved together.
const std::array<WorkerRow, 4> COUNTRY_WORKERS = {{
    {"Docker", 26.0f, 13.0f, PI / 2},
    {"Farmer", 44.0f, 32.0f, PI},
    {"Gate", 55.0f, 38.0f, 3 * PI / 2},
    {"Surveyor", 47.0f, 37.0f, 0.0f},
}};

// The Surveyor's paperwork at his feet, three fifths done.
constexpr WritingMark SURVEYOR_PAPERWORK{47.0f, 37.0f, 0.6f};

// The map never changes: parsed once, not every frame.
const game::Sketch& country_map() {
  static const game::Sketch map = country_gallery_map();
  return map;
}

// The character at column c, row r. The first test that matches wins, so their order matters:
// column 26, row 23 gives '-', and would give ':' if the c < 34 test came first. The '_' areas at
// columns 54 to 64 and 66 to 78 lie under the curio shop and the study of the decor table.
char country_glyph(int c, int r) {
  // The last column is settled before everything else, with '@' only in the bottom corner.
  if (c == 79) return r == 41 ? '@' : '.';
  if (c < 22) return '~';
  if (22 <= r && r <= 24 && 24 <= c && c <= 30) return '-';
  if (c < 34) return ':';
  if (35 <= c && c <= 48) {
    if (15 <= r && r <= 19) return '_';
    // Only columns 35 to 39 get '#' here; column 40 in the same rows falls through to '.'.
    if ((r == 34 || r == 35) && c < 40) return '#';
    return '.';
  }
  if (54 <= c && c <= 64) return 16 <= r && r <= 21 ? '_' : '.';
  if (66 <= c && c <= 78 && 14 <= r && r <= 19) return '_';
  return '.';
}

// Narrows without a check, so callers must pass coordinates from 0 to 65535.
game::Tile at(int x, int y) { return game::Tile{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0}; }

// Half the extent less one, each way: where a look wider than a tile stands
// centred on its footprint.
game::FigurePoint footprint_centre(const game::Shape& body) {
  // An extent of 3 gives 1 and one of 2 gives 0.5. Zero is caught first, as it would otherwise
  // give -0.5.
  const auto half = [](std::size_t extent) { return extent == 0 ? 0.0f : (static_cast<float>(extent) - 1) / 2; };
  return {half(body.width()), half(body.height())};
}

}  // namespace

// The 42 rows of 80 have to agree with country_glyph, which names column 79 and row 41 as the
// last.
std::vector<std::string> country_sketch_rows() {
  std::vector<std::string> rows;
  rows.reserve(42);
  for (int r = 0; r < 42; ++r) {
    std::string row(80, '.');
    for (int c = 0; c < 80; ++c) row[static_cast<std::size_t>(c)] = country_glyph(c, r);
    rows.push_back(std::move(row));
  }
  return rows;
}

game::Sketch country_gallery_map() {
  game::Sketch map = gallery_decor_map(country_sketch_rows(), "the gallery's country is a map", COUNTRY_DECOR);

  // The fence encloses x 50 to 62 and y 30 to 36. Its far sides are given one tile further, at y
  // 37 here and x 63 below, and the last number is 0 for a wall running along x and 1 for one
  // along y. The doorway takes x 55 and 56 of the south side, just above the worker named Gate at
  // 55, 38.
  for (int x = 50; x <= 62; ++x) {
    map.walls.push_back({&w::fence_wall, at(x, 30), 0});
    map.walls.push_back({x == 55 || x == 56 ? &w::fence_doorway : &w::fence_wall, at(x, 37), 0});
  }
  for (int y = 30; y <= 36; ++y) {
    map.walls.push_back({&w::fence_wall, at(50, y), 1});
    map.walls.push_back({&w::fence_wall, at(63, y), 1});
  }
  // These two walls run along the top row of the '_' areas from country_glyph, with the same
  // columns, so a change to one side needs the other.
  for (int x = 54; x <= 64; ++x) map.walls.push_back({&w::timber_wall, at(x, 16), 0});
  for (int x = 66; x <= 78; ++x) map.walls.push_back({&w::stone_wall, at(x, 14), 0});

  // Drops whatever people the decor map came with, leaving just the seven from the table.
  map.people.clear();
  for (const NpcRow& r : COUNTRY_NPCS) map.people.push_back({at(r.x, r.y), r.npc, r.look});
  return map;
}

// The NPCs come first, in table order, then the workers.
std::vector<game::Roamer> country_gallery_roamers() {
  std::vector<game::Roamer> people;
  people.reserve(COUNTRY_NPCS.size() + COUNTRY_WORKERS.size());
  for (const NpcRow& r : COUNTRY_NPCS) {
    // Figures are placed by their centre: a look three tiles wide whose row says x 38 stands at
    // 39.
    const game::FigurePoint centre = footprint_centre(r.look->body);
    game::Roamer p = gallery_person(r.npc->name, game::PersonKind::Dressed, static_cast<float>(r.x) + centre.x,
                                    static_cast<float>(r.y) + centre.y, COMPASS_SIDES[r.facing].facing);
    p.outfit = r.look;
    people.push_back(std::move(p));
  }
  for (const WorkerRow& r : COUNTRY_WORKERS)
    people.push_back(gallery_person(r.name, game::PersonKind::OtherPlayer, r.x, r.y, r.facing));
  return people;
}

SceneContents country_gallery_scene(float t) {
  const game::Sketch& map = country_map();
  // Made from the walls on the first call and kept, which fits only because country_map() returns
  // the same map every time.
  static const GalleryTileSet tiles = gallery_tile_set(map.walls);
  // The map and the tiles are both static, so anything the scene refers to in them is still there
  // after this returns.
  SceneContents contents = gallery_map_scene(map, tiles, t);
  contents.people = country_gallery_roamers();
  contents.writing_marks = {SURVEYOR_PAPERWORK};
  return contents;
}

void run_country_gallery(float t) {
  clear_gallery_screen();
  const float width = gallery_logical_size().w;
  draw_gallery_title("Country", width);

  // The view below is 80 x 16 by 42 x 16 pixels, 1280 by 672, and centred across the screen: at a
  // width of 1600 it starts at 160.
  const game::MapLevel level = gallery_level(country_map());
  // At 16 pixels a tile the whole map fills the viewport.
  const SceneView view = corner_gallery_view({(width - 1280) / 2, 40, 1280, 672}, 16, level);
  draw_world_scene(country_gallery_scene(t), view);
}

}  // namespace dm::client
