/*
 * Checks that the item art table, the dispatcher that draws from it and the coin pictures agree
 * with the item registry and with direct calls to the drawing kit. The tests record the meshes of
 * a draw call and compare them with a second recording, mostly of the kit call that ought to lie
 * behind it. The path runs from an item through item_art_of to its art record, and from there
 * through draw_item_art to the kit. Coins take a side path: draw_item passes their amount on, and
 * draw_coins picks a picture by tier. A final sweep draws the whole registry at several sizes and
 * bounds the vertices.
 */
#include "client/art/items/item_art.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "client/art/items/coins.hpp"
#include "client/art/items/coin_heap.hpp"
#include "client/art/items/ramps.hpp"
#include "client/art/weapons.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "recorded.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using namespace testing_recorded;

// Slot i of the table belongs to the item with registry index i, so the two must keep the same
// order as well as the same length.
TEST(ItemArtTable, EveryRegisteredItemHasItsOwnPicture) {
  const auto& table = item_art_table();
  // Both sizes are asserted before the loop because it uses one index for both; a mismatch ends
  // the test here.
  ASSERT_EQ(table.size(), 161u);
  ASSERT_EQ(game::item_registry().defs.size(), 161u);
  std::set<const ItemArt*> seen;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const game::ItemDef* item = game::item_by_index(static_cast<game::RegistryIndex>(i));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(table[i], nullptr) << item->key;
    EXPECT_EQ(item_art_of(*item), table[i]) << item->key;
    seen.insert(table[i]);
  }
  // The set holds record addresses, so two items sharing one record would leave 160 entries. Two
  // separate records with equal contents would still count as two.
  EXPECT_EQ(seen.size(), 161u);
}

TEST(ItemArtTable, RecordsCarryTheirKindAndSelectors) {
  struct Case {
    const game::ItemDef& item;
    ItemArtTag tag;
    std::uint8_t sub_kind, variant;
  };
  const Case cases[] = {
      {game::items::coins, ItemArtTag::Coins, 0, 0},
      {game::items::hammer, ItemArtTag::Tool, 2, 0},
      {game::items::fishing_rod, ItemArtTag::Tool, 4, 0},
      {game::items::studded_body, ItemArtTag::Armour, 7, 1},
      {game::items::studded_chaps, ItemArtTag::Armour, 3, 0},
      {game::items::scholar_shoes, ItemArtTag::Garment, 4, 1},
      {game::items::mossbuck_haunch, ItemArtTag::CreatureDrop, 7, 1},
      {game::items::student_tome, ItemArtTag::Tome, 1, 0},
      {game::items::sigil_rubbing, ItemArtTag::SigilRubbing, 0, 0},
  };
  for (const Case& c : cases) {
    const ItemArt* art = item_art_of(c.item);
    ASSERT_NE(art, nullptr) << c.item.key;
    EXPECT_EQ(art->tag, c.tag) << c.item.key;
    EXPECT_EQ(art->sub_kind, c.sub_kind) << c.item.key;
    EXPECT_EQ(art->variant, c.variant) << c.item.key;
  }
  // The figures read gear colours straight from the record.
  const auto* ramp = std::get_if<ColourRamp>(&item_art_of(game::items::steel_platebody)->payload);
  // std::get_if gives null when the payload holds another alternative, so this has to pass before
  // the ramp is dereferenced.
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(*ramp, STEEL_RAMP);
}

// An item the registry does not know.
const game::ItemDef STRANGER{"stranger", "Stranger", 1, "", nullptr, std::nullopt, false};

TEST(ItemArtDispatch, NoPictureDrawsTheDarkDisc) {
  EXPECT_EQ(item_art_of(STRANGER), nullptr);
  // Size 84 is scale 84 / 56 = 1.5, which turns the disc's 12 design units into a radius of 18.
  const auto disc = record([] { shapes::fill_circle(30, 40, 12 * 1.5f, INK); });
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_item(STRANGER, 3, 30, 40, 84); }), disc));
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_item_art(nullptr, 30, 40, 84); }), disc));
}

TEST(ItemArtDispatch, KitPicturesGetTheItemsValues) {
  struct Case {
    const game::ItemDef& item;
    std::function<void()> expected;  // at (10, 20), size 56: scale 1
  };
  // The hammer's placement sits one unit right of and two below the requested centre, (11, 22) for
  // (10, 20), and its next two numbers are the cosine and sine of 0.62.
  const Case cases[] = {
      {game::items::coins, [] { draw_coin(10, 20, 1, 10.5f); }},
      {game::items::iron_ore,
       [] { draw_ore(10, 20, 1, ColourRamp{rgb(59, 36, 32), rgb(125, 74, 60), rgb(184, 131, 111), rgb(210, 165, 150)}, 9); }},
      {game::items::steel_axe, [] { draw_axe(10, 20, 1, STEEL_RAMP); }},
      {game::items::bronze_pickaxe, [] { draw_pickaxe(10, 20, 1, BRONZE_RAMP); }},
      {game::items::hammer, [] { draw_hammer({11, 22, 0.813878477f, 0.581035137f, 1}, 1, IRON_RAMP); }},
  };
  for (const Case& c : cases) {
    const auto drawn = record([&] { draw_item_art(item_art_of(c.item), 10, 20, 56); });
    EXPECT_TRUE(shapes::meshes_equal(drawn, record(c.expected))) << c.item.key;
  }
  // The wand lies along the arrow's diagonal with its wood and gem ramps as one palette.
  const auto wand = record([] { draw_item_art(item_art_of(game::items::student_wand), 10, 20, 56); });
  // Four wood colours go in slots 0 to 3 and four gem colours in slots 4 to 7; swapping the copies
  // would swap the two materials.
  std::array<shapes::Colour, 8> palette;
  std::copy(OAK_RAMP.begin(), OAK_RAMP.end(), palette.begin());
  std::copy(BRIGHT_RAMP.begin(), BRIGHT_RAMP.end(), palette.begin() + 4);
  // The sine is negative because y grows downwards, so the wand points up to the right.
  EXPECT_TRUE(shapes::meshes_equal(wand, record([&] { draw_wand({10, 20, 0.710913539f, -0.703279376f, 1}, 1, palette); })));
}

// A Tool record with sub_kind 5 has to leave the recording empty, whereas a null record gets the
// dark disc.
TEST(ItemArtDispatch, ToolKindFiveDrawsNothing) {
  const ItemArt nothing{ItemArtTag::Tool, 5, 0, IRON_RAMP};
  EXPECT_TRUE(record([&] { draw_item_art(&nothing, 0, 0, 56); }).empty());
}

TEST(ItemArtDispatch, CoinsAreDrawnByAmountOnlyThroughDrawItem) {
  const ItemArt* coins = item_art_of(game::items::coins);
  // Size 112 is scale 2, so the coin's radius is still passed as 10.5 design units.
  const auto single = record([] { draw_coin(5, 6, 2, 10.5f); });
  // One amount from each of the seven tiers. The last is above 2^32, so the count must stay 64
  // bits wide on its way through draw_item.
  for (std::uint64_t count : {1ull, 5ull, 50ull, 500ull, 5'000ull, 5'000'000ull, 5'000'000'000ull}) {
    const auto by_amount = record([&] { draw_item(game::items::coins, count, 5, 6, 112); });
    EXPECT_TRUE(shapes::meshes_equal(by_amount, record([&] { draw_coins(5, 6, 2, count); }))) << count;
    EXPECT_TRUE(shapes::meshes_equal(record([&] { draw_item_art(coins, 5, 6, 112); }), single)) << count;
  }
  // Other items ignore the count.
  const auto one = record([] { draw_item(game::items::bones, 1, 5, 6, 56); });
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_item(game::items::bones, 900, 5, 6, 56); }), one));
}

TEST(CoinPictures, EachTierDrawsOnePictureAtBothItsEnds) {
  using Coins = std::vector<std::array<float, 3>>;  // x, y, radius at scale 1
  const auto coins_at = [](Coins coins) {
    // The list is captured by value because the returned closure runs after this call has ended.
    return [coins] {
      for (const auto& c : coins) draw_coin(c[0], c[1], 1, c[2]);
    };
  };
  // Builds a stack from the bottom up: each further coin is 3.6 units higher and shifted sideways
  // by its own offset. stack(1, 3, ...) starts at (1.574, 3) and goes on at (0.882, -0.6).
  const auto stack = [](float base, float first, std::initializer_list<float> offsets) {
    Coins out;
    float k = 0;
    for (float o : offsets) out.push_back({base + o, first - 3.6f * k++, 9});
    return out;
  };
  // Seven coins, then four on the left, then five on the right. The order is back to front, as the
  // feet at y 3, 13 and 14 show.
  Coins three_stacks = stack(1, 3, {0.574431658f, -0.118080288f, 0.842049003f, -0.992366433f, -0.377144068f,
                                    -0.221646175f, 0.798900902f});
  for (const auto& c : stack(-10, 13, {0.925381005f, 0.680604935f, -0.938338041f, 0.320154488f})) {
    three_stacks.push_back(c);
  }
  for (const auto& c : stack(11, 14, {-0.192936808f, -0.188986316f, -1.17904282f, -0.719714642f, -1.07931471f})) {
    three_stacks.push_back(c);
  }
  // Rings of 7, 5 and 1 coins, the first two with one more at the centre: 8 + 6 + 1 = 15 coins.
  // Being static, it can be used in the tier table's lambda without a capture.
  static constexpr std::array<CoinRing, 3> HEAP{{{12, 5, 7, 1}, {7, 3, 5, 1}, {0, 0, 1, 0}}};
  // Both ends are inclusive and each row starts one above the previous highest, so together they
  // cover the whole 64-bit range.
  struct Tier {
    std::uint64_t lowest, highest;
    std::function<void()> expected;  // none: checked below
  };
  const Tier tiers[] = {
      {0, 1, coins_at({{0, 0, 10.5f}})},
      {2, 9, coins_at({{6, -7, 10.5f}, {-7, -2, 10.5f}, {3, 7, 10.5f}})},
      {10, 99,
       coins_at({{1.19265246f, 9, 10}, {0.901603043f, 5.4f, 10}, {0.568340957f, 1.8f, 10}, {-0.13707605f, -1.8f, 10},
                 {-0.589206219f, -5.4f, 10}})},
      {100, 999, coins_at(three_stacks)},
      {1'000, 999'999, [] { draw_coin_heap(0, 8, 1, HEAP, 8.5f, 3); }},
      {1'000'000, 999'999'999, nullptr},
      {1'000'000'000, std::numeric_limits<std::uint64_t>::max(), [] { draw_treasure_chest(0, -3, 1); }},
  };
  std::vector<std::vector<ShapeMesh>> pictures;
  for (const Tier& t : tiers) {
    const auto low = record([&] { draw_coins(0, 0, 1, t.lowest); });
    const auto high = record([&] { draw_coins(0, 0, 1, t.highest); });
    // The midpoint is taken from the difference because lowest + highest would overflow in the
    // last tier.
    const auto inside = record([&] { draw_coins(0, 0, 1, t.lowest + (t.highest - t.lowest) / 2); });
    EXPECT_TRUE(shapes::meshes_equal(low, high)) << t.lowest;
    EXPECT_TRUE(shapes::meshes_equal(low, inside)) << t.lowest;
    if (t.expected) {
      EXPECT_TRUE(shapes::meshes_equal(low, record(t.expected))) << t.lowest;
    }
    pictures.push_back(low);
  }
  // Equal ends alone would also pass if two neighbouring tiers had merged, so neighbours must
  // differ.
  for (std::size_t i = 1; i < pictures.size(); ++i) {
    EXPECT_FALSE(shapes::meshes_equal(pictures[i - 1], pictures[i])) << "tiers " << i - 1 << " and " << i;
  }
  // Past 2^32 the amount is not narrowed into a lower tier.
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_coins(0, 0, 1, (1ull << 32) + 5); }), pictures.back()));
  // The money bag ends with two coins spilling out at its foot.
  const auto bag = pictures[5];
  const auto spilt = record(coins_at({{13, 13.5f, 7.5f}, {4, 17, 7.5f}}));
  // span::last needs at least as many meshes as it is asked for, hence the assertion first.
  ASSERT_GT(bag.size(), spilt.size());
  EXPECT_TRUE(shapes::meshes_equal(std::span(bag).last(spilt.size()), spilt));
  EXPECT_EQ(colour_of(bag[0]), bytes_of(LEATHER_RAMP[1]));
}

// Every picture at three sizes: the same meshes twice, finite vertices
// inside the item's square widened by half its side, and something drawn.
TEST(ItemArtSweep, EveryItemDrawsTheSameFiniteShapesInsideItsSquare) {
  // An ASSERT inside this lambda returns from the lambda alone, so the sweep still goes on to the
  // next item.
  const auto check = [](const std::vector<ShapeMesh>& meshes, float cx, float cy, float size, const char* what) {
    EXPECT_FALSE(meshes.empty()) << what;
    for (const ShapeMesh& m : meshes) {
      for (const shapes::ShapeVertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
        ASSERT_LE(std::fabs(v.x - cx), size) << what << " at size " << size;
        ASSERT_LE(std::fabs(v.y - cy), size) << what << " at size " << size;
      }
    }
  };
  for (float size : {16.0f, 56.0f, 112.0f}) {
    // The centre is far from the origin on purpose: a drawer that ignored x would miss by 200.5,
    // more than the largest size allows.
    const float cx = 200.5f, cy = -70.25f;
    for (const game::ItemDef* item : game::item_registry().defs) {
      const auto first = record([&] { draw_item_art(item_art_of(*item), cx, cy, size); });
      const auto second = record([&] { draw_item_art(item_art_of(*item), cx, cy, size); });
      EXPECT_TRUE(shapes::meshes_equal(first, second)) << item->key;
      check(first, cx, cy, size, item->key.data());
    }
    // Coins get a second sweep because draw_item_art has no amount. Zero belongs to the lone
    // coin's tier, and the rest fall one in each tier above it.
    for (std::uint64_t amount : {0ull, 3ull, 42ull, 420ull, 4'200ull, 4'200'000ull, 4'200'000'000ull}) {
      const auto first = record([&] { draw_item(game::items::coins, amount, cx, cy, size); });
      const auto second = record([&] { draw_item(game::items::coins, amount, cx, cy, size); });
      EXPECT_TRUE(shapes::meshes_equal(first, second)) << amount;
      check(first, cx, cy, size, "coins");
    }
  }
}

}  // namespace
}  // namespace dm::client
