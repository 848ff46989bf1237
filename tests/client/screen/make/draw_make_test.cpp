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

#include "client/screen/offscreen.hpp"
#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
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

}  // namespace
}  // namespace dm::client
