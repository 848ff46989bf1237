/*
 * Checks what a press on the make dialog does to the session and what it hands back. Each test
 * builds a playing session with the dialog open, lays the dialog out from that same session, then
 * presses at points read from the layout, so the tests hold wherever the dialog is placed. An
 * order to make something comes back inside the outcome as something to walk to, while closing
 * shows in the session itself.
 */
#include "client/screen/make/make_press.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/screen/panel_space.hpp"
#include "client/screen/press_outcome.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using shapes::Rect;
using testing_screen::consumed;
using testing_screen::middle_of;
using testing_screen::request_of;

// The dialog's block on a screen where the player moved nothing.
std::optional<MakeLayout> make_block(const SessionState& state) {
  return lay_out_make_dialog(testing_screen::unmoved_panel_space(1280, 720), state);
}

SessionState making(std::uint8_t choice) {
  SessionState s = testing_motion::playing();
  s.world->pack.assign(28, std::nullopt);  // room for the shafts made
  // The knife and the logs are both in the pack so that the recipe can be made; taking away the
  // knife alone is enough to stop the order, as a test below shows.
  s.world->pack[0] = game::ItemStack{&game::items::knife, 1};
  s.world->pack[1] = game::ItemStack{&game::items::logs, 1};
  MakeDialog dialog;
  dialog.recipes = {&game::recipes::cut_shafts_logs};
  dialog.title = "Make";
  s.make_dialog = dialog;
  s.make_quantity_choice = choice;
  return s;
}

// The order a press leaves to the frame to walk to, if any.
const protocol::ClientAction* walk_of(const ClickOutcome& o) {
  const auto* walk = std::get_if<click_outcome::Walk>(&o);
  return walk ? &walk->order : nullptr;
}

TEST(ClickMakeDialog, ARecipeCardSendsTheMakeWithTheChosenCount) {
  struct Case {
    std::uint8_t choice;
    // Empty means the order carries no number, which is what choice 3 gives.
    std::optional<std::uint32_t> count;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 5}, {2, 10}, {3, std::nullopt}}) {
    SessionState s = making(c.choice);
    const std::optional<MakeLayout> block = make_block(s);
    ASSERT_TRUE(block);
    const std::optional<Rect> card = make_card_rect(*block, 0);
    ASSERT_TRUE(card);
    const ClickOutcome press = click_make_dialog(s, *block, card->x + 20, card->y + 20);
    EXPECT_TRUE(consumed(press));
    // Any outcome but a walk gives null here, so this has to stop the test before the pointer is
    // followed.
    ASSERT_TRUE(walk_of(press)) << int{c.choice};
    const auto& make = std::get<protocol::client_action::MakeRecipe>(*walk_of(press));
    EXPECT_EQ(make.recipe, &game::recipes::cut_shafts_logs);
    EXPECT_EQ(make.count, c.count) << int{c.choice};
  }
}

TEST(ClickMakeDialog, ACardThePackCannotMakeSendsNothing) {
  SessionState s = making(0);
  s.world->pack[0].reset();  // no knife
  const std::optional<MakeLayout> block = make_block(s);
  const Rect card = *make_card_rect(*block, 0);
  const ClickOutcome press = click_make_dialog(s, *block, card.x + 20, card.y + 20);
  EXPECT_TRUE(consumed(press));
  EXPECT_FALSE(request_of(press));
  EXPECT_FALSE(walk_of(press));
}

TEST(ClickMakeDialog, TheCloseBoxClosesAndAPressOutsideIsNotTaken) {
  SessionState s = making(0);
  const std::optional<MakeLayout> block = make_block(s);
  const PanelFrame& f = block->frame;
  // The press outside comes first because the one on the close box removes the dialog that this
  // one must leave open.
  EXPECT_FALSE(consumed(click_make_dialog(s, *block, f.rect.x - 5, f.rect.y - 5)));
  EXPECT_TRUE(s.make_dialog);
  EXPECT_TRUE(consumed(click_make_dialog(s, *block, middle_of(f.close).x, middle_of(f.close).y)));
  EXPECT_FALSE(s.make_dialog);
}

}  // namespace
}  // namespace dm::client
