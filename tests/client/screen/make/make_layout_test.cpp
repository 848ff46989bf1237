// The make dialog's hit test: the buttons, tiles and cards where the
// drawing puts them, and the recipes a tile stands for.
#include "client/screen/make/make_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace dm::client {
namespace {

// The box always starts at (100, 100), so the cases write a point as 100 plus its offset in the
// box. The close button and title bar are placed from the width, and the height decides how much
// of the list shows.
MakeLayout dialog(float w, float h, std::uint64_t columns, std::uint64_t cards, std::uint64_t tiles,
                  MakeListMode mode, float scroll = 0) {
  MakeLayout l;
  l.frame = {{0, 0, 1280, 720}, {100, 100, w, h}, {100 + w - 40, 108, 28, 28}, {100, 100, w - 48, 40}};
  l.columns = columns;
  l.card_count = cards;
  l.tile_count = tiles;
  l.list_mode = mode;
  l.scroll = scroll;
  return l;
}

// Even a box with no width gets one column, so the column count can be divided by without a check
// for zero.
TEST(MakeGrid, TileColumnsFollowTheBoxWidth) {
  EXPECT_EQ(make_tile_columns(300), 1u);
  EXPECT_EQ(make_tile_columns(320), 2u);
  EXPECT_EQ(make_tile_columns(0), 1u);
}

TEST(MakeGrid, HitsInTheirOrder) {
  // The three layouts differ in what they hold: five cards in short rows, three tall cards, and
  // three tiles without cards.
  const MakeLayout list = dialog(620, 400, 2, 5, 0, MakeListMode::Rows);
  const MakeLayout grid = dialog(620, 400, 2, 3, 0, MakeListMode::Cards);
  const MakeLayout tiles = dialog(320, 400, 0, 0, 3, MakeListMode::Cards);
  struct Case {
    std::string name;
    // Held by reference, so the layouts must be declared before the cases and outlive them.
    const MakeLayout& layout;
    float x, y;
    MakeHit expected;
  };
  // Quantity hits carry the button's index in the second field, tiles and cards theirs in the
  // third. Cards count along the row first: second row, right column is 1 * 2 + 1 = 3. Both edges
  // of a quantity button, 244 and 288, belong to it. The fourth place of the tall grid would be
  // index 3, which is not below the count of 3, so it is only Inside.
  const std::vector<Case> cases{
      {"outside the box", list, 50, 50, {MakeHitTag::Outside}},
      {"close button, over the title bar", list, 680 + 5, 110, {MakeHitTag::Close}},
      {"title bar", list, 150, 110, {MakeHitTag::TitleBar}},
      {"fourth quantity button, left edge", list, 100 + 244, 100 + 45, {MakeHitTag::Quantity, 3}},
      {"fourth quantity button, right edge", list, 100 + 288, 100 + 69, {MakeHitTag::Quantity, 3}},
      {"between quantity buttons", list, 100 + 240, 150, {MakeHitTag::Inside}},
      {"second tile of two columns", tiles, 100 + 166 + 5, 100 + 86 + 5, {MakeHitTag::Tile, 0, 1}},
      {"third tile on the second row", tiles, 100 + 16, 100 + 86 + 116, {MakeHitTag::Tile, 0, 2}},
      {"list card 3: second row, right column", list, 100 + 316 + 10, 100 + 86 + 72 + 10, {MakeHitTag::Card, 0, 3}},
      {"list gap between rows", list, 100 + 20, 100 + 86 + 66, {MakeHitTag::Inside}},
      {"grid card 2 on the second row", grid, 100 + 20, 100 + 86 + 104 + 90, {MakeHitTag::Card, 0, 2}},
      {"grid: no card past the count", grid, 100 + 320, 100 + 86 + 104 + 10, {MakeHitTag::Inside}},
  };
  for (const Case& c : cases) EXPECT_EQ(hit_make_dialog(c.layout, c.x, c.y), c.expected) << c.name;
}

TEST(MakeGrid, ListCardsScrollAndStayInTheirViewport) {
  // 5 cards in 2 columns: 3 rows, 64 * 3 + 8 * 2 = 208 high.
  EXPECT_EQ(make_list_content_height(5, 2), 208.0f);
  // A scroll of 72 is one row of 64 and its gap of 8, which brings the second row exactly to the
  // top of the list.
  const MakeLayout scrolled = dialog(620, 200, 2, 5, 0, MakeListMode::Rows, 72);
  // The first row, scrolled above the list's top, is not hit there.
  EXPECT_EQ(hit_make_dialog(scrolled, 120, 100 + 80), (MakeHit{MakeHitTag::Inside}));
  // Two below the list's top, the point meets the first card of the second row, index 2: the
  // scroll is added back before the row is worked out.
  EXPECT_EQ(hit_make_dialog(scrolled, 120, 100 + 86 + 2), (MakeHit{MakeHitTag::Card, 0, 2}));
  // Below the viewport (200 - 86 - 12 = 102 tall) nothing is hit even where a card lies.
  EXPECT_EQ(hit_make_dialog(scrolled, 120, 100 + 86 + 110), (MakeHit{MakeHitTag::Inside}));
  // The box's outer column is no card.
  EXPECT_EQ(hit_make_dialog(scrolled, 100.5f, 100 + 90), (MakeHit{MakeHitTag::Inside}));
}

// A recipe belongs to the tile of its first input alone. The one that takes bark and then a log
// shows under bark and not under log.
TEST(MakeGrid, RecipesForATileKeepTheOfferedOrder) {
  const game::ItemDef log{"t_log", "Log", 1, "", nullptr, std::nullopt, false};
  const game::ItemDef bark{"t_bark", "Bark", 1, "", nullptr, std::nullopt, false};
  const std::array<game::ItemStack, 1> from_log{{{&log, 1}}};
  const std::array<game::ItemStack, 2> bark_then_log{{{&bark, 1}, {&log, 1}}};
  auto make = [](std::span<const game::ItemStack> in) {
    return game::RecipeDef{"t", nullptr, {game::Skill::Archery, 1, in, {}, 1, 1, {}, nullptr, nullptr}, {}, {}};
  };
  // The third recipe has no inputs, so it has no first input to match and turns up under neither
  // tile.
  const game::RecipeDef a = make(from_log), b = make(bark_then_log), c = make({}), d = make(from_log);
  MakeDialog state;
  state.recipes = {&a, &b, &c, &d};
  state.tiles = {&log, &bark};
  EXPECT_EQ(recipes_for_product(state, 0), (std::vector<const game::RecipeDef*>{&a, &d}));
  EXPECT_EQ(recipes_for_product(state, 1), (std::vector<const game::RecipeDef*>{&b}));
  // Index 2 is one past the last tile and gives an empty list.
  EXPECT_TRUE(recipes_for_product(state, 2).empty());
}

}  // namespace
}  // namespace dm::client
