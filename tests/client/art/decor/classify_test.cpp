// Every decor definition's category, kind and footprint, the seeds the
// dispatcher makes and the Dormeur compositions.
#include "client/art/decor/classify.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "client/art/decor/dormeur.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client::classify_test {
namespace {

namespace d = game::decor;
using enum DecorCategory;

// Checks the decor classifier against a hand-written table, then the tile seeds and the Dormeur
// helpers against worked values. Each row pairs a definition's address with the category, kind and
// unrotated size expected of it. The first test walks the table and collects the addresses it
// meets, then compares that set with the game's own list, so a definition present on one side only
// is a failure. The later tests stand alone and share no state with it, though the cottage test
// feeds dormeur_seed into the palette choice and so relies on the seeds pinned just before it.
struct Row {
  const game::DecorDef* def;
  DecorCategory category;
  DecorKind kind;
  std::uint16_t w, h;  // before rotation
};

// Builds the table once, on the first call, and hands out a reference to it. Kinds count up from 0
// afresh in each category, so a kind means nothing without its category. A new definition in the
// game's list needs a row added, or the set comparison in the first test fails.
const std::vector<Row>& decor_rows() {
  static const std::vector<Row> rows{
      // Square
      {&d::town_square, Square, 0, 22, 22},
      {&d::fountain, Square, 1, 4, 4},
      {&d::bench, Square, 2, 2, 1},
      {&d::brazier, Square, 3, 1, 1},
      {&d::torch_post, Square, 4, 1, 1},
      {&d::planter, Square, 5, 1, 1},
      {&d::tree_tub, Square, 6, 1, 1},
      {&d::signpost, Square, 7, 1, 1},
      {&d::town_tree, Square, 8, 1, 1},
      // Market
      {&d::market_stall_red, Market, 0, 3, 2},
      {&d::market_stall_blue, Market, 1, 3, 2},
      {&d::market_stall_green, Market, 2, 3, 2},
      {&d::market_stall_ochre, Market, 3, 3, 2},
      {&d::broker_desk, Market, 4, 3, 1},
      {&d::hand_cart, Market, 5, 2, 1},
      {&d::bunting_pole, Market, 6, 1, 1},
      {&d::barrel, Market, 7, 1, 1},
      {&d::crate, Market, 8, 1, 1},
      {&d::sacks, Market, 9, 1, 1},
      // Bank
      {&d::bank_booth, Bank, 0, 3, 1},
      {&d::bank_counter, Bank, 1, 1, 1},
      {&d::gold_heap, Bank, 2, 1, 1},
      {&d::strongbox, Bank, 3, 1, 1},
      {&d::candelabra, Bank, 4, 1, 1},
      {&d::bank_standard, Bank, 5, 1, 1},
      {&d::rug, Bank, 6, 3, 4},
      {&d::stone_steps, Bank, 7, 3, 1},
      // Forge
      {&d::copper_heap, Forge, 0, 1, 1},
      {&d::iron_heap, Forge, 1, 1, 1},
      {&d::bellows, Forge, 2, 1, 1},
      {&d::coal_heap, Forge, 3, 2, 1},
      {&d::quench_trough, Forge, 4, 2, 1},
      {&d::grindstone, Forge, 5, 1, 1},
      {&d::weapon_stand, Forge, 6, 2, 1},
      {&d::ingot_crate, Forge, 7, 1, 1},
      // Tavern
      {&d::tavern_table, Tavern, 0, 2, 2},
      {&d::tavern_bar, Tavern, 1, 1, 4},
      // Walls
      {&d::rampart, Walls, 0, 1, 1},
      {&d::round_tower, Walls, 1, 3, 3},
      {&d::gate_tower, Walls, 2, 2, 3},
      {&d::gate_arch, Walls, 3, 4, 1},
      // Houses
      {&d::house_stone_6x4, Houses, 0, 6, 4},
      {&d::house_timber_6x4, Houses, 1, 6, 4},
      {&d::house_thatch_5x6, Houses, 2, 5, 6},
      {&d::house_tiles_7x5, Houses, 3, 7, 5},
      {&d::house_shingle_6x6, Houses, 4, 6, 6},
      {&d::house_thatch_7x5, Houses, 5, 7, 5},
      // Signs
      {&d::banner, Signs, 0, 1, 1},
      {&d::tavern_sign, Signs, 1, 1, 1},
      {&d::forge_sign, Signs, 2, 1, 1},
      {&d::lantern, Signs, 3, 1, 1},
      {&d::tapestry, Signs, 4, 1, 1},
      {&d::vault_door, Signs, 5, 1, 1},
      {&d::tool_rack, Signs, 6, 1, 1},
      {&d::bottle_shelf, Signs, 7, 1, 1},
      // Archery
      {&d::archery_target, Archery, 0, 1, 1},
      {&d::hay_bales, Archery, 1, 1, 1},
      {&d::bow_stand, Archery, 2, 1, 1},
      {&d::arrow_barrel, Archery, 3, 1, 1},
      {&d::feather_crate, Archery, 4, 1, 1},
      {&d::hide_frame, Archery, 5, 1, 1},
      {&d::chopping_block, Archery, 6, 1, 1},
      {&d::rope_post, Archery, 7, 1, 1},
      {&d::arrow_sign, Archery, 8, 1, 1},
      {&d::quivers, Archery, 9, 1, 1},
      // Mine
      {&d::mine_prop, Mine, 0, 1, 1},
      {&d::mine_cart, Mine, 1, 2, 1},
      {&d::rubble, Mine, 2, 1, 1},
      {&d::worm_hole, Mine, 3, 1, 1},
      // Dormeur
      {&d::dormeur_house_ochre, Dormeur, 0, 9, 7},
      {&d::dormeur_house_rose, Dormeur, 1, 9, 7},
      {&d::dormeur_house_stone, Dormeur, 2, 9, 7},
      {&d::dormeur_cottage, Dormeur, 3, 7, 6},
      {&d::sleep_nest, Dormeur, 4, 3, 2},
      {&d::force_crystal, Dormeur, 5, 1, 1},
      // Harbour
      {&d::rowboat, Harbour, 0, 3, 1},
      {&d::fishing_boat, Harbour, 1, 4, 2},
      {&d::cog, Harbour, 2, 8, 3},
      {&d::sea_ship, Harbour, 3, 9, 3},
      {&d::crane, Harbour, 4, 2, 2},
      {&d::warehouse, Harbour, 5, 8, 6},
      {&d::bollard, Harbour, 6, 1, 1},
      {&d::net_rack, Harbour, 7, 2, 1},
      {&d::lobster_pots, Harbour, 8, 1, 1},
      {&d::fish_crates, Harbour, 9, 1, 1},
      {&d::rope_coil, Harbour, 10, 1, 1},
      {&d::anchor, Harbour, 11, 1, 1},
      {&d::harbour_fire, Harbour, 12, 2, 2},
      {&d::hull_frame, Harbour, 13, 7, 3},
      {&d::otter, Harbour, 14, 1, 1},
      // Farm
      {&d::barn, Farm, 0, 8, 6},
      {&d::coop, Farm, 1, 3, 2},
      {&d::haystack, Farm, 2, 2, 2},
      {&d::well, Farm, 3, 2, 2},
      {&d::trough, Farm, 4, 2, 1},
      {&d::windmill, Farm, 5, 3, 3},
      {&d::scarecrow, Farm, 6, 1, 1},
      {&d::beehives, Farm, 7, 1, 1},
      {&d::fruit_tree, Farm, 8, 1, 1},
      {&d::woodpile, Farm, 9, 2, 1},
      {&d::crop_wheat, Farm, 10, 3, 3},
      {&d::crop_cabbage, Farm, 11, 3, 3},
      {&d::crop_pumpkin, Farm, 12, 3, 3},
      // Foothills
      {&d::canvas_tent, Foothills, 0, 2, 2},
      {&d::headframe, Foothills, 1, 3, 2},
      {&d::spoil_heap, Foothills, 2, 2, 2},
      {&d::ore_cart, Foothills, 3, 1, 1},
      {&d::rails, Foothills, 4, 1, 1},
      {&d::assay_counter, Foothills, 5, 3, 1},
      {&d::wheelbarrow, Foothills, 6, 1, 1},
      {&d::claim_stake, Foothills, 7, 1, 1},
      {&d::salt_lick, Foothills, 8, 1, 1},
      {&d::drystone_hut, Foothills, 9, 3, 3},
      {&d::sigil_stone, Foothills, 10, 1, 1},
      {&d::boulder, Foothills, 11, 1, 1},
      {&d::big_boulder, Foothills, 12, 2, 2},
      {&d::scree, Foothills, 13, 3, 2},
      {&d::alpine_flowers, Foothills, 14, 1, 1},
      {&d::larch, Foothills, 15, 1, 1},
      {&d::trail_cairn, Foothills, 16, 1, 1},
      {&d::raptor_crag, Foothills, 17, 1, 1},
      {&d::barred_gallery, Foothills, 18, 2, 1},
      // Street
      {&d::laundry_line, Street, 0, 3, 1},
      {&d::notice_board, Street, 1, 1, 1},
      {&d::wagon, Street, 2, 3, 2},
      {&d::garden, Street, 3, 3, 2},
      // Curio
      {&d::curio_shelf, Curio, 0, 2, 1},
      {&d::curio_table, Curio, 1, 2, 1},
      {&d::tall_clock, Curio, 2, 1, 1},
      {&d::rug_basket, Curio, 3, 1, 1},
      {&d::junk_heap, Curio, 4, 2, 2},
      {&d::sheeted_chair, Curio, 5, 1, 1},
      {&d::antique_sign, Curio, 6, 1, 1},
      {&d::pictures, Curio, 7, 1, 1},
      // Study
      {&d::lectern, Study, 0, 1, 1},
      {&d::bookshelf, Study, 1, 2, 1},
      {&d::writing_desk, Study, 2, 2, 1},
      {&d::orrery, Study, 3, 1, 1},
      {&d::star_chart, Study, 4, 1, 1},
      {&d::specimen_case, Study, 5, 1, 1},
      {&d::shard_crate, Study, 6, 1, 1},
      {&d::book_piles, Study, 7, 1, 1},
      {&d::rune_circle, Study, 8, 3, 3},
      {&d::training_dummy, Study, 9, 1, 1},
      {&d::alchemist_bed, Study, 10, 1, 2},
      {&d::robe_pegs, Study, 11, 1, 1},
      {&d::tea_stove, Study, 12, 1, 1},
      {&d::crow_perch, Study, 13, 1, 1},
      // Wallow
      {&d::wallow, Wallow, 0, 2, 2},
      {&d::thistle_clump, Wallow, 1, 1, 1},
      {&d::dung_balls, Wallow, 2, 1, 1},
      {&d::mossy_stones, Wallow, 3, 2, 1},
      {&d::inkcap_ring, Wallow, 4, 2, 2},
      {&d::empty_log, Wallow, 5, 2, 1},

  };
  return rows;
}

// Works in two passes: the loop proves that each row is right, and the closing comparison proves
// that the rows are complete. Neither is enough alone, since a definition left out of the table
// would never reach the loop.
TEST(DecorClassification, EveryDefinitionGivesItsPairAndFootprint) {
  std::set<const game::DecorDef*> listed;
  for (const Row& row : decor_rows()) {
    SCOPED_TRACE(row.def->key);
    // insert reports false in second when the address is already in the set. The duplicate has to
    // be caught at this point, because a set drops repeats and the final comparison could not
    // notice one.
    EXPECT_TRUE(listed.insert(row.def).second) << "listed twice";
    // The extra parentheses keep the comma inside the braces from being read by the macro as a
    // separator between arguments.
    EXPECT_EQ(classify_decor(*row.def), (DecorClass{row.category, row.kind}));
    for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
      // Quarter turns 1 and 3 swap width and height, while 0 and 2 keep them. The bank's rug,
      // listed as 3 by 4, must give 3 by 4, 4 by 3, 3 by 4 and 4 by 3 in turn.
      const bool odd = rotation % 2 == 1;
      EXPECT_EQ(decor_footprint(row.def->shape, rotation), (DecorFootprint{odd ? row.h : row.w, odd ? row.w : row.h}))
          << int{rotation};
    }
  }
  const auto content = game::decor_defs();
  // Both sets are ordered by address, so the order of the table and of the game's list doesn't
  // matter. Inequality means a definition without a row, or a row whose definition the game
  // doesn't list.
  EXPECT_EQ(std::set<const game::DecorDef*>(content.begin(), content.end()), listed);
}

TEST(DecorClassification, GoesByAddressNotByKey) {
  // The same fields at another address belong to no table.
  const game::DecorDef copy = d::torch_post;
  // The category None still comes with a kind, 6 in this case, and the comparison covers both
  // fields.
  EXPECT_EQ(classify_decor(copy), (DecorClass{None, 6}));
  // The original keeps its own pair, which leaves the address as the only difference between the
  // two calls.
  EXPECT_EQ(classify_decor(d::torch_post), (DecorClass{Square, 4}));
}

// A shape without rows has neither width nor height, so the swap on odd rotations must leave 0 by
// 0 as it is.
TEST(DecorFootprint, NoRowsIsEmptyAtEveryRotation) {
  for (std::uint8_t rotation = 0; rotation < 4; ++rotation)
    EXPECT_EQ(decor_footprint(game::Shape::of_rows({}), rotation), (DecorFootprint{0, 0}));
}

// The expected numbers fit three formulas: 31x xor 17y for dormeur, 7x xor y for mine and 7x + 3y
// for street. Tile (1, 1) tells xor from addition: 31 xor 17 is 14 where a sum would be 48, 7 xor
// 1 is 6 rather than 8, and 7 + 3 is 10 where xor would give 4. A changed formula would alter the
// look of pieces already placed on the map.
TEST(DecorSeeds, FollowTheTile) {
  struct Case {
    game::Tile tile;
    std::uint32_t dormeur, mine, street;
  };
  // The tiles (1, 0) and (0, 1) isolate the factor of each coordinate, and the mixed tiles then
  // show how the two parts are joined.
  const Case cases[] = {
      {{0, 0}, 0, 0, 0},
      {{1, 0}, 31, 7, 7},
      {{0, 1}, 17, 1, 3},
      {{1, 1}, 14, 6, 10},
      {{2, 3}, 62 ^ 51, 13, 23},
      // Wrapping u32 arithmetic on the widened coordinates.
      {{65535, 65535}, (31u * 65535u) ^ (17u * 65535u), (7u * 65535u) ^ 65535u, 10u * 65535u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tile.x << ", " << c.tile.y);
    EXPECT_EQ(dormeur_seed(c.tile), c.dormeur);
    EXPECT_EQ(mine_seed(c.tile), c.mine);
    EXPECT_EQ(street_seed(c.tile), c.street);
  }
}

// The four tiles have the seeds 0, 31, 17 and 14, whose remainders by three are 0, 1, 2 and 2.
// That matches ochre, rose, stone and stone.
TEST(DormeurDecor, CottagePaletteFollowsTheSeed) {
  const game::Tile tiles[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const DormeurPalette* expected[] = {&DORMEUR_OCHRE, &DORMEUR_ROSE, &DORMEUR_STONE, &DORMEUR_STONE};
  // Addresses are compared, not colours, so the function has to return a reference to one of the
  // shared palettes; an equal copy would fail.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(&dormeur_cottage_palette(dormeur_seed(tiles[i])), expected[i]) << i;
}

// The tolerance of 0.0005 is half a unit in the third decimal, the most that rounding can shift a
// value. The first entry shows it: byte 110 over 255 is 0.43137, which lies 0.00037 from the
// listed 0.431.
TEST(DormeurDecor, PalettesAreTheirBytesRoundedToThreePlaces) {
  // The houses' palettes as three-place decimals, index by index: ochre, rose, stone.
  const float decimals[19][3][3] = {
      {{0.431f, 0.314f, 0.204f}, {0.478f, 0.290f, 0.298f}, {0.400f, 0.400f, 0.369f}},
      {{0.682f, 0.529f, 0.345f}, {0.749f, 0.537f, 0.518f}, {0.651f, 0.643f, 0.592f}},
      {{0.780f, 0.631f, 0.439f}, {0.835f, 0.643f, 0.620f}, {0.753f, 0.741f, 0.690f}},
      {{0.875f, 0.749f, 0.549f}, {0.910f, 0.765f, 0.733f}, {0.855f, 0.843f, 0.796f}},
      {{0.306f, 0.290f, 0.267f}, {0.235f, 0.251f, 0.275f}, {0.306f, 0.243f, 0.188f}},
      {{0.518f, 0.494f, 0.455f}, {0.404f, 0.427f, 0.463f}, {0.529f, 0.439f, 0.353f}},
      {{0.639f, 0.616f, 0.573f}, {0.522f, 0.545f, 0.576f}, {0.639f, 0.545f, 0.447f}},
      {{0.769f, 0.745f, 0.698f}, {0.655f, 0.675f, 0.702f}, {0.761f, 0.663f, 0.565f}},
      {{0.161f, 0.267f, 0.106f}, {0.133f, 0.239f, 0.114f}, {0.322f, 0.290f, 0.118f}},
      {{0.294f, 0.463f, 0.173f}, {0.239f, 0.404f, 0.173f}, {0.541f, 0.518f, 0.220f}},
      {{0.404f, 0.588f, 0.227f}, {0.337f, 0.518f, 0.224f}, {0.651f, 0.627f, 0.298f}},
      {{0.549f, 0.725f, 0.333f}, {0.471f, 0.639f, 0.302f}, {0.776f, 0.753f, 0.408f}},
      {{0.227f, 0.141f, 0.078f}, {0.114f, 0.216f, 0.224f}, {0.282f, 0.102f, 0.086f}},
      {{0.416f, 0.263f, 0.145f}, {0.220f, 0.380f, 0.388f}, {0.529f, 0.204f, 0.157f}},
      {{0.518f, 0.345f, 0.227f}, {0.302f, 0.486f, 0.486f}, {0.651f, 0.290f, 0.227f}},
      {{0.639f, 0.463f, 0.310f}, {0.424f, 0.612f, 0.600f}, {0.769f, 0.416f, 0.322f}},
      {{0.949f, 0.902f, 0.627f}, {0.965f, 0.945f, 0.894f}, {0.690f, 0.478f, 0.722f}},
      {{0.914f, 0.639f, 0.722f}, {0.949f, 0.902f, 0.627f}, {0.839f, 0.604f, 0.816f}},
      {{0.965f, 0.945f, 0.894f}, {0.847f, 0.910f, 0.941f}, {0.949f, 0.902f, 0.627f}},
  };
  // The order must match the columns of the decimals, since p picks both the palette and the
  // column.
  const DormeurPalette* palettes[] = {&DORMEUR_OCHRE, &DORMEUR_ROSE, &DORMEUR_STONE};
  for (std::size_t i = 0; i < 19; ++i)
    for (std::size_t p = 0; p < 3; ++p) {
      // The outer index picks the house and the inner one the colour within its palette.
      const shapes::Colour& c = (*palettes[p])[i];
      EXPECT_NEAR(c.r, decimals[i][p][0], 0.0005f) << i << " of " << p;
      EXPECT_NEAR(c.g, decimals[i][p][1], 0.0005f) << i << " of " << p;
      EXPECT_NEAR(c.b, decimals[i][p][2], 0.0005f) << i << " of " << p;
      // Alpha is compared exactly, because 1 is representable as a float and no rounding is
      // involved.
      EXPECT_EQ(c.a, 1.0f);
    }
}

// Works backwards from the returned figure: it applies the tilt to find where the head's centre
// ends up, then compares that with the wanted offset from the nest's centre. Checking the feet
// point alone would not show whether size and tilt were allowed for.
TEST(DormeurDecor, SleepersHeadCentreLiesUpAndLeftOfTheNest) {
  // Several tile sizes are tried so that an offset fixed in pixels, instead of scaled with the
  // tile, would show up.
  for (const float tile : {8.0f, 20.0f, 48.0f, 96.0f}) {
    const float s = 0.95f * tile;
    // The centre of a footprint of 3 by 2 tiles, the size listed for sleep_nest, whose top left
    // corner is at (100, 40).
    const float cx = 100 + 1.5f * tile, cy = 40 + tile;
    const DormeurFigure head = sleeping_head(cx, cy, s, DORMEUR_FUR);
    EXPECT_EQ(head.fur, DORMEUR_FUR);
    EXPECT_EQ(head.size, 0.9f * s);
    EXPECT_EQ(head.tilt, -0.32f);
    // With no turn the sideways part px below is zero, so only the upward part py moves the
    // centre.
    EXPECT_EQ(head.turn, 0.0f);
    EXPECT_EQ(head.ear_lift, 0.35f);
    // The head's own rule: its centre is the feet point plus (0.1 turn, -2)
    // in units of its size, turned by the tilt.
    const float px = 0.1f * head.turn * head.size, py = -2 * head.size;
    // A plain rotation by the tilt in screen coordinates, where y grows downwards. For a tile of
    // 20, s is 19, the size 17.1 and py -34.2. The rotation moves the centre about 10.76 left of
    // the feet point and 32.46 above it, so reaching (117.08, 56.58) takes a feet point near
    // (127.84, 89.04).
    const float hx = head.x + px * std::cos(head.tilt) - py * std::sin(head.tilt);
    const float hy = head.y + px * std::sin(head.tilt) + py * std::cos(head.tilt);
    // The tolerance scales with the tile, because the coordinates and their rounding error grow
    // with it.
    EXPECT_NEAR(hx, cx - 0.68f * s, 1e-3f * tile) << tile;
    EXPECT_NEAR(hy, cy - 0.18f * s, 1e-3f * tile) << tile;
  }
}

}  // namespace
}  // namespace dm::client::classify_test
