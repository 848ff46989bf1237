// The amount picker's title as the game screen draws it once the player
// asks to deposit an amount of a pack item: at 14 when it fits, else at 13,
// else at 12, and at 12 cut with "…" when it fits at no size.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "client/art/text.hpp"
#include "client/screen/amount/picker.hpp"
#include "client/screen/frame/drawn_frame.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/screen_run.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using testing_frame::corners_in;
using testing_frame::DrawnCorner;
using testing_frame::is_option;
using testing_frame::ScreenRun;
namespace items = game::items;

TEST(PickerTitles, TheLargestSizeThatFitsElseTheSmallestCut) {
  struct Case {
    const game::ItemDef* item;
    std::string title;
    std::uint16_t size;  // the size it is drawn at
    bool cut;
  };
  // Names from the catalog whose titles fall on each side of each size;
  // the first lines of each case check that they still do.
  const std::vector<Case> cases = {
      {&items::logs, "Deposit how many Logs?", 14, false},
      {&items::student_hat, "Deposit how many Student hats?", 14, false},
      {&items::bronze_dagger, "Deposit how many Bronze daggers?", 13, false},
      {&items::apprentice_hat, "Deposit how many Apprentice hats?", 12, false},
      {&items::gritted_vambraces, "Deposit how many Gritted vambraces?", 12, false},
      {&items::leather_vambraces, "Deposit how many Leather vambraces?", 12, true},  // it would fit at 11
      {&items::iron_2h_sword, "Deposit how many Iron two-handed swords?", 12, true},
  };
  // One case; a failed assertion ends only its own.
  const auto check = [](const Case& c) {
    SCOPED_TRACE(c.title);
    ScreenRun run;
    run.state.world->pack.assign(28, std::nullopt);
    run.state.world->pack[0] = game::ItemStack{c.item, 3};
    run.state.bank = BankTabs{{{&items::knife, 1}}};
    run.state.bank_panel.emplace();
    (void)run.choose(ScreenRun::pack_slot(0), is_option<menu_option::DepositX>);
    ASSERT_EQ(run.state.amount_prompt.kind, AmountPromptKind::Deposit) << "the picker is not open";
    const FrameGeometry g = run.drawn_frame(1280, 720);
    const std::optional<AmountPickerLayout> picker =
        layout_screen(run.state, g.regions, run.ui.places, g.screen).block<PanelKind::AmountPicker>();
    ASSERT_TRUE(picker) << "the picker is not laid out";

    const float room = picker_title_line(picker->frame, 14).w;
    const auto fits = [&](std::uint16_t size) { return text_width(c.title, size, true) <= room; };
    if (c.cut) {
      ASSERT_FALSE(fits(12)) << "the title fits";
    } else {
      ASSERT_TRUE(fits(c.size)) << "the title does not fit at " << c.size;
      const auto larger = static_cast<std::uint16_t>(c.size + 1);
      if (c.size < 14) {
        ASSERT_FALSE(fits(larger)) << "the title fits at " << larger;
      }
    }

    const shapes::Rect box = picker_title_line(picker->frame, c.size);
    const std::vector<DrawnCorner> drawn =
        corners_in({box.x - 4, box.y - 4, box.w + 8, box.h + 8}, palette::LIGHT_TEXT);
    shapes::clear_shape_list(shapes::shape_list());
    const TextLayout laid = layout_text_in_box(box, c.title, c.size, true, TextAlign::Left);
    ASSERT_EQ(laid.shortened, c.cut);
    if (c.cut) {
      ASSERT_TRUE(laid.text.view().ends_with("\u2026")) << laid.text.view();
    }
    draw_text_in_box(box, c.title, TextStyle{palette::LIGHT_TEXT, c.size, true}, TextAlign::Left);
    const std::vector<DrawnCorner> want = corners_in({-1e6f, -1e6f, 2e6f, 2e6f}, palette::LIGHT_TEXT);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(drawn, want) << "the title is not drawn " << (c.cut ? "cut" : "whole") << " at " << c.size;
  };
  std::thread([&] {
    for (const Case& c : cases) check(c);
    (void)shapes::take_texture_requests();
  }).join();
}

}  // namespace
}  // namespace dm::client
