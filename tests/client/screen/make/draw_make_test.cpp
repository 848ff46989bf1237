// The make dialog through the real renderer, headless, in the block its own
// lay-out gives it; written to DUNMARSH_SCREENSHOT_DIR when set, for
// a person to look at.
#include "client/screen/make/draw_make.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "client/screen/offscreen.hpp"
#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/make/cards.hpp"
#include "client/screen/make/make_layout.hpp"
#include "client/screen/panel_space.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using gpu::testing::pixel_at;
namespace items = game::items;

constexpr float W = 1280, H = 720;

using testing_screen::Offscreen;

// The dialog's own block, as the screen lays it out.
struct MakeBlock {
  std::optional<MakeLayout> make;
};

MakeBlock laid_out(const SessionState& state) {
  return {lay_out_make_dialog(testing_screen::unmoved_panel_space(W, H), state)};
}

SessionState making_state(std::vector<const game::ItemDef*> tiles, std::vector<const game::RecipeDef*> recipes) {
  SessionState state = testing_motion::session_with_world();
  state.phase = session_phase::Playing{};
  state.make_dialog.emplace();
  state.make_dialog->title = "Furnace";
  state.make_dialog->tiles = std::move(tiles);
  state.make_dialog->recipes = std::move(recipes);
  state.make_quantity_choice = 1;
  InventoryView view;
  view.slots = {game::ItemStack{&items::bronze_bar, 3}, game::ItemStack{&items::knife, 1}};
  state.inventory_view.view = std::move(view);
  return state;
}

TEST(MakeDialog, MaterialTilesShowWhatIsHeldAndTheHoveredOne) {
  Offscreen screen;
  ASSERT_NE(screen.renderer, nullptr);
  const SessionState state = making_state({&items::bronze_bar, &items::iron_bar}, {});
  const MakeBlock layout = laid_out(state);
  ASSERT_TRUE(layout.make);
  const MakeLayout& m = *layout.make;
  const shapes::Rect held = make_tile_rect(m.frame.rect, 0), missing = make_tile_rect(m.frame.rect, 1);
  draw_make_dialog(m, state, {missing.x + 20, missing.y + 80});
  const gpu::CapturedFrame frame = screen.take("make_tiles.png");

  EXPECT_EQ(pixel_at(frame, held.x + 4, held.y + 50), (Pixel{42, 47, 55, 255}));  // held: the light tile
  EXPECT_EQ(pixel_at(frame, missing.x + 0.5f, missing.y + 50), (Pixel{174, 146, 60, 255}));  // hovered outline
  // The well of the material not held is covered; the held one's is not.
  EXPECT_EQ(pixel_at(frame, held.x + 44, held.y + 60), (Pixel{18, 20, 24, 255}));
  EXPECT_NE(pixel_at(frame, missing.x + 44, missing.y + 60), (Pixel{18, 20, 24, 255}));
  // The chosen quantity "5" is drawn selected, "1" is not.
  const shapes::Rect five = make_quantity_button(m.frame.rect, 1), one = make_quantity_button(m.frame.rect, 0);
  EXPECT_NE(pixel_at(frame, five.x + 3, five.y + 12), pixel_at(frame, one.x + 3, one.y + 12));
}

TEST(MakeDialog, RecipeCardsAreDrawnInTheirPlaces) {
  Offscreen screen;
  ASSERT_NE(screen.renderer, nullptr);
  const SessionState state =
      making_state({}, {&game::recipes::fletch_bone_arrows, &game::recipes::string_shortbow});
  const MakeBlock layout = laid_out(state);
  ASSERT_TRUE(layout.make);
  draw_make_dialog(*layout.make, state, {-1, -1});
  const gpu::CapturedFrame frame = screen.take("make_cards.png");
  for (std::uint64_t j = 0; j < 2; ++j) {
    const shapes::Rect card = *make_card_rect(*layout.make, j);
    EXPECT_EQ(pixel_at(frame, card.x + 4, card.y + card.h - 8), (Pixel{27, 30, 35, 255})) << j;  // the card's body
    EXPECT_EQ(pixel_at(frame, card.x + 0.5f, card.y + card.h / 2), (Pixel{42, 46, 53, 255})) << j;  // its rim
  }
}

// Twenty of the logs' recipes, shown as the rows of the chosen material.
SessionState rows_state(std::size_t recipes, float scroll) {
  SessionState state = making_state({&items::logs}, std::vector<const game::RecipeDef*>(
                                                        recipes, &game::recipes::cut_shafts_logs));
  state.make_dialog->picked = true;
  state.make_dialog->scroll = scroll;
  return state;
}

// The tall cards of a station and the short rows of a material each draw
// their picture and their inputs where their own card layout puts them.
TEST(MakeDialog, EachFormDrawsItsOwnCardLayout) {
  struct Case {
    const char* name;
    SessionState state;
    std::uint64_t card;  // a card in view
    bool row;
  };
  Case cases[] = {
      {"station cards", making_state({}, {&game::recipes::fletch_bone_arrows, &game::recipes::string_shortbow}), 0,
       false},
      {"material rows", rows_state(20, 72), 2, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Offscreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    const MakeBlock layout = laid_out(c.state);
    ASSERT_TRUE(layout.make);
    draw_make_dialog(*layout.make, c.state, {-1, -1});
    const gpu::CapturedFrame frame = screen.take(c.row ? "make_rows.png" : "make_station_cards.png");
    const shapes::Rect card = *make_card_rect(*layout.make, c.card);
    const game::RecipeDef& recipe = *c.state.make_dialog->recipes[c.card];
    const std::uint64_t n = make_quantity(recipe, 1, c.state.inventory_view.view->slots);
    const Pixel body{27, 30, 35, 255}, well_rim{42, 46, 53, 255};
    // The picture's well: 48 wide from 8 in on a row, 56 from 10 in on a card.
    const shapes::Rect picture = c.row ? shapes::Rect{card.x + 8, card.y + 8, 48, 48}
                                       : shapes::Rect{card.x + 10, card.y + 18, 56, 56};
    EXPECT_EQ(pixel_at(frame, picture.x + 0.5f, picture.y + picture.h / 2), well_rim);
    EXPECT_EQ(pixel_at(frame, picture.x - 0.5f, picture.y + picture.h / 2), body);
    EXPECT_EQ(pixel_at(frame, picture.x + picture.w - 0.5f, picture.y + picture.h / 2), well_rim);
    EXPECT_EQ(pixel_at(frame, picture.x + picture.w + 0.5f, picture.y + picture.h / 2), body);
    // Each input's picture covers the card's body at its centre.
    const RecipeCard laid = c.row ? layout_recipe_card(card.x, card.y, card.w, recipe, n)
                                  : layout_recipe_card_compact(card.x, card.y, card.w, recipe, n);
    ASSERT_FALSE(laid.inputs.chips.empty());
    for (const InputChip& chip : laid.inputs.chips) EXPECT_NE(pixel_at(frame, chip.picture.x, chip.picture.y), body);
  }
}

// The rows' scroll bar: drawn only for a list taller than its view, its
// thumb as far down the track as the list is scrolled.
TEST(MakeDialog, RowsDrawAScrollBarOnlyWhenTheyOverflow) {
  const Pixel rim{42, 46, 53, 255}, inside{18, 20, 24, 255}, thumb{44, 49, 58, 255};
  // The dialog's rectangle and picture, for rows scrolled so far.
  const auto drawn = [](std::size_t recipes, float scroll, const char* name) {
    Offscreen screen;
    EXPECT_NE(screen.renderer, nullptr);
    const SessionState state = rows_state(recipes, scroll);
    const MakeBlock layout = laid_out(state);
    draw_make_dialog(*layout.make, state, {-1, -1});
    return std::pair{layout.make->frame.rect, screen.take(name)};
  };
  {
    const auto [r, frame] = drawn(20, 144, "make_rows_scrolled.png");
    const float content = 10 * 64 + 9 * 8, visible = r.h - 86 - 12;
    const shapes::Rect track{r.x + r.w - 11, r.y + 88, 6, visible - 4};
    const float top = track.y + 144 / content * track.h, length = visible / content * track.h;
    EXPECT_EQ(pixel_at(frame, track.x + 0.5f, top - 10), rim);
    EXPECT_EQ(pixel_at(frame, track.x + 3, top - 10), inside);
    EXPECT_EQ(pixel_at(frame, track.x + 3, top + length / 2), thumb);
    EXPECT_EQ(pixel_at(frame, track.x + 0.5f, top + length / 2), thumb);
    EXPECT_EQ(pixel_at(frame, track.x + 3, top + length + 10), inside);
  }
  const auto [r, frame] = drawn(2, 0, "make_rows_fitting.png");
  EXPECT_NE(pixel_at(frame, r.x + r.w - 10.5f, r.y + 100), rim);
  EXPECT_NE(pixel_at(frame, r.x + r.w - 8, r.y + 100), thumb);
}

}  // namespace
}  // namespace dm::client
