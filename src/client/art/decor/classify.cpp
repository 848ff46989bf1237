/*
 * Sorts a decor definition into a category and a kind by finding its address in constant tables,
 * and measures the tiles a turned piece covers. The first index, into TABLES, becomes the category
 * and the second, into that table, becomes the kind, so the order of the entries is the data.
 * Drawing code such as draw_curio_decor switches on the resulting kind, so the tables and those
 * switches have to change together. Nothing here is changed at run time, and the static assertions
 * check the tables' sizes while compiling.
 */
#include "client/art/decor/classify.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>

#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace d = game::decor;
using Table = std::span<const game::DecorDef* const>;

// Each category's definitions in kind order.
constexpr const game::DecorDef* SQUARE[] = {&d::town_square, &d::fountain,   &d::bench,
                                            &d::brazier,     &d::torch_post, &d::planter,
                                            &d::tree_tub,    &d::signpost,   &d::town_tree};
constexpr const game::DecorDef* MARKET[] = {&d::market_stall_red,   &d::market_stall_blue, &d::market_stall_green,
                                            &d::market_stall_ochre, &d::broker_desk,       &d::hand_cart,
                                            &d::bunting_pole,       &d::barrel,            &d::crate,
                                            &d::sacks};
// Kinds 0 to 7 by position: bank_booth is 0, rug is 6 and stone_steps is 7. A new entry put in the
// middle would renumber each one after it, while one put at the end leaves the others as they are.
constexpr const game::DecorDef* BANK[] = {&d::bank_booth, &d::bank_counter,  &d::gold_heap, &d::strongbox,
                                          &d::candelabra, &d::bank_standard, &d::rug,       &d::stone_steps};
constexpr const game::DecorDef* FORGE[] = {&d::copper_heap, &d::iron_heap,  &d::bellows,      &d::coal_heap,
                                           &d::quench_trough, &d::grindstone, &d::weapon_stand, &d::ingot_crate};
constexpr const game::DecorDef* TAVERN[] = {&d::tavern_table, &d::tavern_bar};
constexpr const game::DecorDef* WALLS[] = {&d::rampart, &d::round_tower, &d::gate_tower, &d::gate_arch};
constexpr const game::DecorDef* HOUSES[] = {&d::house_stone_6x4,  &d::house_timber_6x4,  &d::house_thatch_5x6,
                                            &d::house_tiles_7x5,  &d::house_shingle_6x6, &d::house_thatch_7x5};
constexpr const game::DecorDef* SIGNS[] = {&d::banner,   &d::tavern_sign, &d::forge_sign, &d::lantern,
                                           &d::tapestry, &d::vault_door,  &d::tool_rack,  &d::bottle_shelf};
constexpr const game::DecorDef* ARCHERY[] = {&d::archery_target, &d::hay_bales,    &d::bow_stand,
                                             &d::arrow_barrel,   &d::feather_crate, &d::hide_frame,
                                             &d::chopping_block, &d::rope_post,     &d::arrow_sign,
                                             &d::quivers};
constexpr const game::DecorDef* MINE[] = {&d::mine_prop, &d::mine_cart, &d::rubble, &d::worm_hole};
constexpr const game::DecorDef* DORMEUR[] = {&d::dormeur_house_ochre, &d::dormeur_house_rose,
                                             &d::dormeur_house_stone, &d::dormeur_cottage,
                                             &d::sleep_nest,          &d::force_crystal};
constexpr const game::DecorDef* HARBOUR[] = {&d::rowboat,     &d::fishing_boat, &d::cog,         &d::sea_ship,
                                             &d::crane,       &d::warehouse,    &d::bollard,     &d::net_rack,
                                             &d::lobster_pots, &d::fish_crates, &d::rope_coil,   &d::anchor,
                                             &d::harbour_fire, &d::hull_frame,  &d::otter};
constexpr const game::DecorDef* FARM[] = {&d::barn,       &d::coop,      &d::haystack,   &d::well,
                                          &d::trough,     &d::windmill,  &d::scarecrow,  &d::beehives,
                                          &d::fruit_tree, &d::woodpile,  &d::crop_wheat, &d::crop_cabbage,
                                          &d::crop_pumpkin};
// The longest table, with kinds 0 to 18. A kind is stored in eight bits, so a table may hold at
// most 256 entries before the cast in classify_decor would wrap.
constexpr const game::DecorDef* FOOTHILLS[] = {
    &d::canvas_tent, &d::headframe,   &d::spoil_heap,  &d::ore_cart,       &d::rails,       &d::assay_counter,
    &d::wheelbarrow, &d::claim_stake, &d::salt_lick,   &d::drystone_hut,   &d::sigil_stone, &d::boulder,
    &d::big_boulder, &d::scree,       &d::alpine_flowers, &d::larch,       &d::trail_cairn, &d::raptor_crag,
    &d::barred_gallery};
constexpr const game::DecorDef* STREET[] = {&d::laundry_line, &d::notice_board, &d::wagon, &d::garden};
// These positions are the case numbers in draw_curio_decor: tall_clock stands third, gets kind 2,
// and case 2 draws the clock.
constexpr const game::DecorDef* CURIO[] = {&d::curio_shelf,   &d::curio_table, &d::tall_clock,   &d::rug_basket,
                                           &d::junk_heap,     &d::sheeted_chair, &d::antique_sign, &d::pictures};
constexpr const game::DecorDef* STUDY[] = {&d::lectern,        &d::bookshelf,     &d::writing_desk, &d::orrery,
                                           &d::star_chart,     &d::specimen_case, &d::shard_crate,  &d::book_piles,
                                           &d::rune_circle,    &d::training_dummy, &d::alchemist_bed, &d::robe_pegs,
                                           &d::tea_stove,      &d::crow_perch};
constexpr const game::DecorDef* WALLOW[] = {&d::wallow,       &d::thistle_clump, &d::dung_balls,
                                            &d::mossy_stones, &d::inkcap_ring,   &d::empty_log};

// In DecorCategory order.
constexpr std::array<Table, 18> TABLES{SQUARE, MARKET,  BANK,      FORGE,  TAVERN, WALLS, HOUSES, SIGNS, ARCHERY,
                                       MINE,   DORMEUR, HARBOUR, FARM,   FOOTHILLS, STREET, CURIO, STUDY, WALLOW};

// Adds up the table lengths at compile time, purely for the assertion below.
constexpr std::size_t entries() {
  std::size_t n = 0;
  for (const Table& t : TABLES) n += t.size();
  return n;
}
// Only the total is compared, so adding or removing a definition means changing this number too.
// The order of the entries is not checked by it.
static_assert(entries() == 154, "every decor definition stands in one table");
// None comes last in the enum, so its value, 18, equals the number of real categories. A category
// added before None without a table stops the build here.
static_assert(TABLES.size() == static_cast<std::size_t>(DecorCategory::None));

// Clamps to 65535 before narrowing. A plain cast would wrap, turning 65536 into a width of 0.
std::uint16_t tiles(std::size_t n) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(n, std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

// Walks the tables in order and returns at the first address that matches. The argument must be
// the catalogue's own object: a copy with equal fields has another address and comes out as None.
DecorClass classify_decor(const game::DecorDef& def) {
  for (std::size_t c = 0; c < TABLES.size(); ++c) {
    const Table& table = TABLES[c];
    for (std::size_t k = 0; k < table.size(); ++k)
      if (table[k] == &def) return {static_cast<DecorCategory>(c), static_cast<DecorKind>(k)};
  }
  // Kind 6 differs from the 0 of a default DecorClass, so this result does not compare equal to
  // one.
  return {DecorCategory::None, 6};
}

// The rotation is applied by the two shape helpers and each side is then clamped by itself. A
// shape 2 across and 1 down gives 1 by 2 after one quarter turn.
DecorFootprint decor_footprint(const game::Shape& shape, std::uint8_t rotation) {
  return {tiles(game::rotated_width(shape, rotation)), tiles(game::rotated_height(shape, rotation))};
}

}  // namespace dm::client
