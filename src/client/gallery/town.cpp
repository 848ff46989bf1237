/*
 * Builds a fixed town map and draws it with its passages and people in a single view. Generated
 * ground rows are parsed into a sketch, the decor table replaces the sketch's own, and walls,
 * passages and people are then added in code. The map and the wall lookup made from it are built
 * on the first frame and kept, while the scene that refers to them is put together anew each
 * frame.
 */
#include "client/gallery/town.hpp"

#include <array>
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
using base::PI;

// Each row is a definition, x, y and a rotation that is 0 when left out. Keep the array size in
// step with the rows: a size too large compiles and leaves entries with a null definition at the
// end.
const std::array<GalleryDecorRow, 80> TOWN_DECOR = {{
    // The square.
    {&d::town_square, 1, 3}, {&d::fountain, 10, 12}, {&d::bench, 8, 9}, {&d::bench, 14, 19, 2},
    {&d::bench, 6, 13, 1}, {&d::brazier, 8, 17}, {&d::torch_post, 16, 9}, {&d::planter, 5, 10},
    {&d::tree_tub, 17, 14}, {&d::signpost, 12, 8}, {&d::town_tree, 4, 19},
    // Houses and town walls.
    {&d::house_stone_6x4, 25, 3}, {&d::house_timber_6x4, 32, 3}, {&d::house_tiles_7x5, 39, 3},
    {&d::house_thatch_5x6, 25, 11}, {&d::house_shingle_6x6, 31, 11}, {&d::house_thatch_7x5, 38, 11},
    {&d::round_tower, 47, 3}, {&d::rampart, 46, 7}, {&d::rampart, 47, 7, 1}, {&d::rampart, 48, 7, 2},
    {&d::rampart, 49, 7, 3}, {&d::gate_tower, 46, 9}, {&d::gate_tower, 48, 9, 1}, {&d::gate_arch, 46, 13},
    // Market and forge.
    {&d::market_stall_red, 25, 19}, {&d::market_stall_blue, 29, 19}, {&d::market_stall_green, 33, 19},
    {&d::market_stall_ochre, 37, 19}, {&d::market_stall_red, 25, 22, 1}, {&d::broker_desk, 29, 23},
    {&d::hand_cart, 33, 23}, {&d::bunting_pole, 36, 23}, {&d::barrel, 37, 23}, {&d::crate, 38, 23},
    {&d::sacks, 39, 23}, {&d::copper_heap, 25, 27}, {&d::iron_heap, 26, 27}, {&d::bellows, 27, 27},
    {&d::coal_heap, 29, 27}, {&d::quench_trough, 32, 27}, {&d::grindstone, 35, 27}, {&d::weapon_stand, 37, 27},
    {&d::ingot_crate, 25, 29},
    // Tavern and bank.
    {&d::tavern_table, 42, 19}, {&d::tavern_bar, 46, 18}, {&d::tavern_bar, 42, 22, 1}, {&d::bank_booth, 42, 25},
    {&d::bank_counter, 46, 25}, {&d::gold_heap, 48, 25}, {&d::strongbox, 50, 25}, {&d::candelabra, 42, 27},
    {&d::bank_standard, 44, 27}, {&d::rug, 46, 27}, {&d::stone_steps, 42, 30},
    // Hung pieces along the wall row, and the archery range.
    {&d::banner, 1, 2}, {&d::tavern_sign, 4, 2}, {&d::forge_sign, 7, 2}, {&d::lantern, 10, 2},
    {&d::tapestry, 13, 2}, {&d::vault_door, 16, 2}, {&d::tool_rack, 19, 2}, {&d::bottle_shelf, 21, 2},
    {&d::archery_target, 27, 30}, {&d::hay_bales, 28, 30}, {&d::bow_stand, 30, 30}, {&d::arrow_barrel, 31, 30},
    {&d::feather_crate, 32, 30}, {&d::hide_frame, 33, 30}, {&d::chopping_block, 34, 30}, {&d::rope_post, 36, 30},
    {&d::rope_post, 37, 30, 1}, {&d::arrow_sign, 39, 30}, {&d::quivers, 14, 2}, {&d::quivers, 15, 2},
    // The mine.
    {&d::mine_prop, 2, 30}, {&d::mine_cart, 4, 30}, {&d::mine_cart, 7, 30, 1}, {&d::rubble, 9, 30},
    {&d::worm_hole, 11, 30},
}};

// The order decides the place: the wall at index k takes the three tiles from 1 + 3k along the row
// and from 3 + 3k down the column.
const std::array<const game::WallDef*, 9> TOWN_WALLS = {
    &game::walls::stone_wall,    &game::walls::stone_window,  &game::walls::stone_doorway,
    &game::walls::bank_window,   &game::walls::timber_wall,   &game::walls::timber_window,
    &game::walls::timber_doorway, &game::walls::fence_wall,   &game::walls::fence_doorway,
};

const std::array<const game::PassageDef*, 4> TOWN_PASSAGES = {
    &game::passages::ladder, &game::passages::trapdoor, &game::passages::staircase,
    &game::passages::padlocked_trapdoor};

struct PersonRow {
  std::string_view name;
  const game::OutfitDef* look;  // none: the default look below
  game::PersonKind kind;
  float x, y, facing;
};

constexpr auto DRESSED = game::PersonKind::Dressed;
constexpr auto LOOK_0 = game::PersonKind::OwnPlayer;
constexpr auto LOOK_1 = game::PersonKind::OtherPlayer;

// The first four repeat the tiles and outfits of the map's own people in town_gallery_map, so a
// change belongs in both. North on row 1 and South on row 2 look towards each other, as do West at
// column 22 and East at column 23. The name "Client" is searched for when the frame is drawn, and
// renaming it loses that person's target.
const std::array<PersonRow, 10> TOWN_PEOPLE = {{
    {"Banker", &o::navy_beard, DRESSED, 43, 24, PI / 2},
    {"Banker", &o::wine_tunic, DRESSED, 46, 24, PI / 2},
    {"Broker", &o::gold_apron, DRESSED, 30, 22, PI / 2},
    {"Banker", &o::violet_tunic, DRESSED, 47, 19, PI / 2},
    {"North", nullptr, LOOK_1, 2, 1, PI / 2},
    {"South", nullptr, LOOK_0, 3, 2, 3 * PI / 2},
    {"West", nullptr, LOOK_1, 22, 6, 0},
    {"East", nullptr, LOOK_1, 23, 7, PI},
    {"Gate", nullptr, LOOK_1, 47, 13, PI / 2},
    {"Client", nullptr, LOOK_1, 43, 26, 3 * PI / 2},
}};

game::Tile at(std::uint16_t x, std::uint16_t y) { return game::Tile{x, y, 0}; }

}  // namespace

// Makes 32 rows of 52 characters: 24 for the street, then either 28 of one ground or 17 and 11 of
// two. The lengths must add up to 52, because the frame's viewport of 1040 x 640 is exactly 52 x
// 32 tiles at 20.
std::vector<std::string> town_sketch_rows() {
  const std::string street(24, ':');
  std::vector<std::string> rows;
  rows.reserve(32);
  for (int y = 0; y < 32; ++y) {
    std::string row = street;
    if (y < 18) row += std::string(28, '.');
    else row += std::string(17, ';') + std::string(11, y < 24 ? '_' : '%');
    if (y == 31) row[0] = '@';
    rows.push_back(std::move(row));
  }
  return rows;
}

game::Sketch town_gallery_map() {
  game::Sketch map = gallery_decor_map(town_sketch_rows(), "the gallery's town is a map", TOWN_DECOR);

  // Lays every wall definition twice, three pieces in a run: along row 2 on side 0 and down column
  // 23 on side 1. For k = 2 and i = 1 the pieces stand at (8, 2) and (23, 10). The nine runs cover
  // columns 1 to 27 and rows 3 to 29.
  for (std::uint16_t k = 0; k < TOWN_WALLS.size(); ++k) {
    const game::WallDef* w = TOWN_WALLS[k];
    for (std::uint16_t i = 0; i < 3; ++i) {
      map.walls.push_back({w, at(static_cast<std::uint16_t>(1 + 3 * k + i), 2), 0});
      map.walls.push_back({w, at(23, static_cast<std::uint16_t>(3 + 3 * k + i)), 1});
    }
  }

  map.passages.clear();
  constexpr std::array<std::uint16_t, 4> BASE_COLUMNS = {2, 5, 8, 11};
  for (std::size_t p = 0; p < TOWN_PASSAGES.size(); ++p) {
    const std::uint16_t x0 = BASE_COLUMNS[p];
    // Places each passage four times, once for every pair of 0 and 1 in the last two numbers: the
    // first number changes with the row, the second with the shift of 10 columns. The passage at
    // index 1 stands in columns 5 and 15, from rows 25 and 28, and each placement also names the
    // tile one row below.
    for (const auto [dx, y, first, second] : std::array<std::array<std::uint16_t, 4>, 4>{
             {{0, 25, 0, 0}, {0, 28, 1, 0}, {10, 25, 0, 1}, {10, 28, 1, 1}}}) {
      const auto x = static_cast<std::uint16_t>(x0 + dx);
      map.passages.push_back({TOWN_PASSAGES[p], at(x, y), at(x, static_cast<std::uint16_t>(y + 1)),
                              static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)});
    }
  }

  // Replaces any people the sketch had. The frame draws its people from town_gallery_roamers, so
  // an edit here alone does not show in it.
  map.people = {
      {at(43, 24), &game::npcs::banker, &o::navy_beard},
      {at(46, 24), &game::npcs::banker, &o::wine_tunic},
      {at(30, 22), &game::npcs::broker, &o::gold_apron},
      {at(47, 19), &game::npcs::banker, &o::violet_tunic},
  };
  return map;
}

// People without an outfit keep a null one, and their kind alone then sets the look.
std::vector<game::Roamer> town_gallery_roamers() {
  std::vector<game::Roamer> people;
  people.reserve(TOWN_PEOPLE.size());
  for (const PersonRow& r : TOWN_PEOPLE) {
    game::Roamer p = gallery_person(r.name, r.kind, r.x, r.y, r.facing);
    p.outfit = r.look;
    people.push_back(std::move(p));
  }
  return people;
}

// The viewport is centred across the screen: a width of 1280 puts it at x 120, and one under 1040
// makes x negative, so the map runs over both sides equally.
void run_town_gallery(float t) {
  clear_gallery_screen();
  const float w = gallery_logical_size().w;
  draw_gallery_title("Town", w);

  // The map never changes: parsed once, not every frame.
  static const game::Sketch map = town_gallery_map();
  const game::MapLevel level = gallery_level(map);
  // At 20 pixels a tile the map fills the viewport exactly.
  const SceneView view = corner_gallery_view({(w - 1040) / 2, 40, 1040, 640}, 20, level);

  // Made after the map is complete, since it takes its wall kinds from the finished list.
  static const GalleryTileSet tiles = gallery_tile_set(map.walls);
  SceneContents contents = gallery_map_scene(map, tiles, t);
  for (const game::PlacedPassage& p : map.passages)
    contents.passages.push_back({p.passage, p.tile, p.rotation, p.flag != 0});
  contents.people = town_gallery_roamers();
  // The first passage placed gets a target; the check is needed because front() on an empty list
  // is undefined.
  if (!map.passages.empty()) {
    SceneTarget ring;
    ring.body.kind = 5;
    ring.x = map.passages.front().tile.x;
    ring.y = map.passages.front().tile.y;
    contents.targets.push_back(std::move(ring));
  }
  // Marks the first person of that name and stops. The position is read from the scene's own
  // people, so the target follows a change in the table.
  for (const game::Roamer& p : contents.people) {
    if (p.name != "Client") continue;
    SceneTarget ring;
    ring.body.kind = 2;
    ring.x = p.x;
    ring.y = p.y;
    contents.targets.push_back(std::move(ring));
    break;
  }
  draw_world_scene(contents, view);
}

}  // namespace dm::client
