// The paved town square replayed from its cache, its first paving build,
// and the six town houses, at 48 pixels a tile (goals on one core: under
// 2 ms for the square, under 20 ms for the first build, under 1 ms for the
// six houses); and the 104 outlying pieces of the country's layout drawn
// once each, uncached, at 16 pixels a tile (goal: under 4 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/square/paving.hpp"
#include "game/content/catalog.hpp"
#include "shapes/list.hpp"

namespace {

using namespace dm::client;
namespace d = dm::game::decor;

// Times town and country decor by passing each scene as a callable to this template, which runs it
// once untimed and then repeatedly, clearing the shared shape list after every call. That first
// call lets whatever is made once, such as a cache, a static table or the list's capacity, be made
// before the clock starts. The paving build is the exception: it calls the builder directly,
// because there the cost of building is the thing to measure. The scenes pass the same tiles,
// positions and last argument on every pass, so the passes are comparable.
template <class Call>
void measure(benchmark::State& state, Call call) {
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  call();
  dm::shapes::clear_shape_list(list);
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(list.vertices.data());
    dm::shapes::clear_shape_list(list);
  }
}

// The pixel position is the tile times the tile size: tile (1, 3) at 48 pixels gives (48, 144).
// The untimed call in the template is what makes this the cached case; without it the first timed
// pass could include the paving build.
void BM_TownSquareCached(benchmark::State& state) {
  measure(state, [] { draw_decor({&d::town_square, {1, 3}, 0}, 48, 144, 48, 1.5f); });
}
BENCHMARK(BM_TownSquareCached)->Unit(benchmark::kMillisecond);

void BM_FirstPavingBuild(benchmark::State& state) {
  for (auto _ : state) {
    // The result is local to the pass, so whatever it owns is released within the timed loop and
    // that cost is counted too.
    auto meshes = build_square_paving(22, 22);
    benchmark::DoNotOptimize(meshes.data());
  }
}
BENCHMARK(BM_FirstPavingBuild)->Unit(benchmark::kMillisecond);

void BM_SixHouses(benchmark::State& state) {
  const dm::game::DecorDef* houses[] = {&d::house_stone_6x4,   &d::house_timber_6x4,  &d::house_thatch_5x6,
                                        &d::house_tiles_7x5,   &d::house_shingle_6x6, &d::house_thatch_7x5};
  measure(state, [&] {
    // Declared inside the lambda so that every call starts again at 1200; held outside, the row
    // would drift further right with each pass.
    float x = 25 * 48;
    for (const dm::game::DecorDef* def : houses) {
      // Only the pixel position moves from house to house, by 384 each time, from 1200 to 3120;
      // the tile handed over stays (25, 3) for all six.
      draw_decor({def, {25, 3}, 0}, x, 144, 48, 1.5f);
      x += 8 * 48;
    }
  });
}
BENCHMARK(BM_SixHouses)->Unit(benchmark::kMillisecond);

// The country's outlying pieces as laid out on its map: harbour, Dormeur
// houses, curio shop, study, farm, foothills, mine works and wallow.
const std::vector<dm::game::PlacedDecor>& country_pieces() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Each entry points at its catalogue definition. Pieces are drawn in this order, which
  // matters where they share a tile: the ore cart at (74, 28) comes after the rails there. Adding
  // or removing an entry changes the work per pass, and so makes the times incomparable with
  // earlier ones.
  static const std::vector<dm::game::PlacedDecor> pieces{
      {&d::sea_ship, {1, 6}, 0}, {&d::cog, {1, 12}, 0}, {&d::fishing_boat, {1, 18}, 0},
      {&d::fishing_boat, {7, 18}, 1}, {&d::rowboat, {11, 18}, 0}, {&d::rowboat, {1, 24}, 0},
      {&d::rowboat, {6, 24}, 1}, {&d::warehouse, {24, 6}, 0}, {&d::crane, {22, 13}, 0}, {&d::bollard, {22, 17}, 0},
      {&d::harbour_fire, {22, 19}, 0}, {&d::bollard, {22, 26}, 0}, {&d::net_rack, {25, 15}, 0},
      {&d::lobster_pots, {28, 15}, 0}, {&d::fish_crates, {29, 15}, 0}, {&d::rope_coil, {30, 15}, 0},
      {&d::anchor, {31, 15}, 0}, {&d::otter, {27, 18}, 0}, {&d::hull_frame, {24, 22}, 0},
      {&d::dormeur_house_ochre, {35, 6}, 0}, {&d::dormeur_house_rose, {45, 6}, 0},
      {&d::dormeur_house_stone, {55, 6}, 0}, {&d::dormeur_cottage, {65, 7}, 0}, {&d::sleep_nest, {36, 16}, 0},
      {&d::sleep_nest, {40, 16}, 0}, {&d::force_crystal, {44, 16}, 0}, {&d::force_crystal, {46, 17}, 0},
      {&d::curio_shelf, {54, 16}, 0}, {&d::tall_clock, {56, 16}, 0}, {&d::pictures, {58, 16}, 0},
      {&d::curio_shelf, {61, 16}, 0}, {&d::sheeted_chair, {54, 19}, 0}, {&d::rug_basket, {56, 19}, 0},
      {&d::curio_table, {58, 20}, 0}, {&d::junk_heap, {62, 19}, 0}, {&d::antique_sign, {66, 21}, 0},
      {&d::bookshelf, {66, 14}, 0}, {&d::star_chart, {68, 14}, 0}, {&d::bookshelf, {69, 14}, 0},
      {&d::specimen_case, {71, 14}, 0}, {&d::orrery, {72, 14}, 0}, {&d::lectern, {73, 16}, 0},
      {&d::writing_desk, {66, 17}, 0}, {&d::book_piles, {66, 19}, 0}, {&d::rune_circle, {68, 17}, 0},
      {&d::training_dummy, {71, 19}, 0}, {&d::shard_crate, {72, 19}, 0}, {&d::tea_stove, {74, 14}, 0},
      {&d::robe_pegs, {75, 14}, 0}, {&d::alchemist_bed, {77, 14}, 0}, {&d::crow_perch, {76, 18}, 0},
      {&d::barn, {35, 26}, 0}, {&d::windmill, {45, 28}, 0}, {&d::coop, {50, 26}, 0}, {&d::haystack, {54, 26}, 0},
      {&d::well, {57, 26}, 0}, {&d::trough, {60, 26}, 0}, {&d::woodpile, {64, 26}, 0}, {&d::scarecrow, {66, 26}, 0},
      {&d::beehives, {68, 26}, 0}, {&d::fruit_tree, {70, 26}, 0}, {&d::crop_wheat, {51, 31}, 0},
      {&d::crop_cabbage, {54, 31}, 0}, {&d::crop_pumpkin, {57, 31}, 0}, {&d::laundry_line, {66, 34}, 0},
      {&d::notice_board, {70, 34}, 0}, {&d::wagon, {72, 34}, 0}, {&d::garden, {66, 37}, 0},
      {&d::scree, {36, 36}, 0}, {&d::raptor_crag, {40, 34}, 0}, {&d::drystone_hut, {42, 34}, 0},
      {&d::big_boulder, {46, 34}, 0}, {&d::sigil_stone, {48, 34}, 0}, {&d::boulder, {34, 36}, 0},
      {&d::salt_lick, {46, 37}, 0}, {&d::trail_cairn, {48, 37}, 0}, {&d::larch, {35, 40}, 0},
      {&d::alpine_flowers, {38, 39}, 0}, {&d::alpine_flowers, {39, 40}, 0}, {&d::claim_stake, {42, 39}, 0},
      {&d::barred_gallery, {47, 40}, 0},
      {&d::canvas_tent, {72, 22}, 0}, {&d::canvas_tent, {75, 22}, 1}, {&d::headframe, {72, 25}, 0},
      {&d::spoil_heap, {76, 25}, 0}, {&d::rails, {72, 28}, 0}, {&d::rails, {73, 28}, 0}, {&d::rails, {74, 28}, 0},
      {&d::rails, {75, 28}, 0}, {&d::ore_cart, {74, 28}, 0}, {&d::wheelbarrow, {77, 28}, 0},
      {&d::assay_counter, {72, 31}, 0},
      {&d::wallow, {35, 21}, 0}, {&d::thistle_clump, {38, 22}, 0}, {&d::dung_balls, {40, 22}, 0},
      {&d::mossy_stones, {42, 22}, 0}, {&d::inkcap_ring, {45, 21}, 0}, {&d::empty_log, {48, 22}, 0},
      {&d::mossy_stones, {51, 23}, 1}, {&d::mossy_stones, {53, 24}, 2}, {&d::mossy_stones, {56, 23}, 3},
      {&d::empty_log, {59, 23}, 1}, {&d::empty_log, {61, 24}, 2}, {&d::empty_log, {64, 23}, 3},
  };
  return pieces;
}

void BM_CountryPieces(benchmark::State& state) {
  // The table is first asked for inside the lambda, so it is built during the untimed call and
  // later passes only read it.
  measure(state, [] {
    for (const dm::game::PlacedDecor& p : country_pieces()) {
      // Positions come straight from the tiles at 16 pixels each, so the wheelbarrow at (77, 28)
      // is drawn at (1232, 448). The 16 appears three times, twice for the position and once as
      // the tile size, and the three must change together.
      draw_decor(p, static_cast<float>(p.tile.x) * 16, static_cast<float>(p.tile.y) * 16, 16, 1.5f);
    }
  });
}
BENCHMARK(BM_CountryPieces)->Unit(benchmark::kMillisecond);

}  // namespace
