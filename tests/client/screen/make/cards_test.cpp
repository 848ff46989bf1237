// The make dialog's cards: the quantity rule, the experience text, the
// skill needs and input lines, the tooltip, and a rendered dialog whose
// drawn cards lie where the hit test finds them.
#include "client/screen/make/cards.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "gpu/gpu_support.hpp"
#include "client/text/amount.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/make/make_check.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using game::ItemDef;
using game::ItemStack;

// The third number is the most that one slot can hold, so planks and nails stack to 100 and a
// crate does not stack.
const ItemDef plank{"t_plank", "Plank", 100, "", nullptr, std::nullopt, false};
const ItemDef nail{"t_nail", "Nail", 100, "", nullptr, std::nullopt, false};
const ItemDef crate{"t_crate", "Crate", 1, "", nullptr, std::nullopt, false};
// One make of this recipe input takes two planks, so seven planks are enough for three makes and
// leave one over.
const std::array<ItemStack, 1> two_planks{{{&plank, 2}}};
const std::array<ItemStack, 2> planks_and_nails{{{&plank, 2}, {&nail, 2}}};
const std::array<ItemStack, 1> one_crate{{{&crate, 1}}};
// Both needs come on top of the recipe's own Smithing level, so a recipe with these has three
// skill needs in all.
const std::array<game::Requirement, 2> more_needs{{{game::Skill::Woodcutting, 30}, {game::Skill::Cooking, 99}}};

// Builds a Smithing recipe that always gives one crate. Inputs and needs come in as spans, so pass
// arrays that outlive the recipe; the ones used here are constants at namespace scope.
game::RecipeDef card_recipe(std::span<const ItemStack> in, std::uint32_t xp, std::uint8_t level = 1,
                       std::span<const game::Requirement> needs = {}) {
  return {"t", nullptr, {game::Skill::Smithing, level, in, one_crate, xp, 4, {}, nullptr, nullptr}, needs, {}};
}

// A pack of two slots, the planks in the first and the second empty, so a crate always has
// somewhere to go.
game::Inventory holding(std::uint64_t planks) { return {ItemStack{&plank, planks}, std::nullopt}; }

// The second argument is the index of the quantity button, not an amount: 0, 1 and 2 stand for 1,
// 5 and 10 whatever the pack holds, and 3 for as many as the inputs allow.
TEST(MakeCards, QuantityAndExperienceTexts) {
  const game::RecipeDef r = card_recipe(two_planks, 2500);
  EXPECT_EQ(make_quantity(r, 0, holding(7)), 1u);
  EXPECT_EQ(make_quantity(r, 1, holding(7)), 5u);
  EXPECT_EQ(make_quantity(r, 2, holding(7)), 10u);
  // Seven planks at two a make give 7 / 2 = 3, rounded down.
  EXPECT_EQ(make_quantity(r, 3, holding(7)), 3u);
  // One plank is too few for a single make, yet the result is raised from 0 to 1, so callers never
  // get a quantity of zero.
  EXPECT_EQ(make_quantity(r, 3, holding(1)), 1u);
  // A recipe without inputs sets no limit to divide by, and the answer is then 1.
  EXPECT_EQ(make_quantity(card_recipe({}, 1), 3, holding(7)), 1u);
  // 2500 * 5 = 12500 is shortened and cut down to 12k, while 1500 * 5 = 7500 is still written in
  // full.
  EXPECT_EQ(recipe_xp_text(2500, 5), "12k XP");
  EXPECT_EQ(recipe_xp_text(1500, 5), "7500 XP");
  // This product is far beyond 64 bits. It must stop at the largest value and not wrap round to a
  // small one, so the text equals that of the maximum itself.
  EXPECT_EQ(recipe_xp_text(4'000'000'000u, 18'446'744'073'709'551'615ull),
            format_compact_amount(18'446'744'073'709'551'615ull).text + " XP");
}

TEST(MakeCards, NeedsLineCompressesWhenItDoesNotFit) {
  // Own level 12 and two further needs make three pieces, with the recipe's own skill first.
  const game::RecipeDef r = card_recipe(two_planks, 10, 12, more_needs);
  const auto names = recipe_item_names(r);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].text, std::string(game::skill_def(game::Skill::Smithing).name) + " 12");
  // The last argument is the width to fit. With 1000 the names fit, and three pieces have two
  // separators between them.
  const RequirementLine wide = recipe_inputs_line(r, 0, 20, 1000);
  EXPECT_FALSE(wide.compressed);
  EXPECT_EQ(wide.separators.size(), 2u);
  // At 60 wide the names give way to badges, and a piece's text is only the level, such as 30 for
  // Woodcutting.
  const RequirementLine narrow = recipe_inputs_line(r, 0, 20, 60);
  EXPECT_TRUE(narrow.compressed);
  EXPECT_EQ(narrow.pieces[1].text, "30");
  // Each text starts 4 + 13 = 17 after the right edge of the piece before it; the badge has its
  // own position in badge_x, outside the text's box.
  EXPECT_EQ(narrow.pieces[1].box.x, narrow.pieces[0].box.x + narrow.pieces[0].box.w + 4 + 13);
  EXPECT_EQ(narrow.pieces[0].badge_x, 6);
}

// The same inputs are laid out in ever narrower widths, 400, 100, 70 and 45, and each step must
// drop to the next shorter form.
TEST(MakeCards, InputsLineFallsBackToShorterForms) {
  const game::RecipeDef r = card_recipe(planks_and_nails, 10);
  // The widths below are chosen to go with these measures; changing a number here can move the
  // points where the form switches.
  const ChipMetrics m{20, 10, 42, 23, 48};
  EXPECT_EQ(recipe_count_lines(r, 5, 0, 400, m).form, ChipForm::CountAndName);
  // The label counts the whole batch: 2 planks a make times 5 makes is 10.
  EXPECT_EQ(recipe_count_lines(r, 5, 0, 400, m).chips[0].label, "10 Plank");
  EXPECT_EQ(recipe_count_lines(r, 5, 0, 100, m).form, ChipForm::Count);
  // One shared count can stand for both inputs because planks and nails are each needed 2 * 5 = 10
  // times.
  const InputChips shared = recipe_count_lines(r, 5, 0, 70, m);
  EXPECT_EQ(shared.form, ChipForm::SharedCount);
  EXPECT_EQ(shared.shared_label, "×10");
  EXPECT_EQ(recipe_count_lines(r, 5, 0, 45, m).form, ChipForm::PicturesOnly);
}

// A dialog at (40, 40), 632 wide and 420 high, so it ends at x 672 and y 460. Cards lie in two
// columns of rows, and the list is not scrolled.
MakeLayout make_layout(std::uint64_t cards) {
  MakeLayout l;
  l.frame = {{0, 0, 1280, 720}, {40, 40, 632, 420}, {632, 48, 28, 28}, {40, 40, 584, 44}};
  l.columns = 2;
  l.card_count = cards;
  l.list_mode = MakeListMode::Rows;
  return l;
}

TEST(MakeCards, TooltipNamesWhatIsShort) {
  const game::RecipeDef r = card_recipe(two_planks, 10);
  MakeDialog dialog;
  // The dialog holds bare pointers, so the recipe must stay alive for as long as the dialog is
  // asked about it.
  dialog.recipes = {&r};
  InventoryView view;
  view.slots = holding(7);
  const MakeLayout layout = make_layout(1);
  const shapes::Rect card = *make_card_rect(layout, 0);
  // Button 1 means five makes, which need 10 planks against the 7 held. The shortfall is told by
  // both the count in brackets and the colour.
  const auto lines = make_tooltip_lines(layout, &dialog, 1, {}, view, card.x + 280, card.y + 10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Crate");
  EXPECT_EQ(lines[1].text, "10 Plank (have 7)");
  EXPECT_EQ(lines[1].colour, palette::bytes(255, 140, 102));
  // The recipe needs a level the player lacks: the refusal comes second.
  const game::RecipeDef high = card_recipe(two_planks, 10, 40);
  // With button 0 one make needs only two of the seven planks, so the level alone is at fault. The
  // refusal goes in after the name, which makes three lines.
  dialog.recipes = {&high};
  const auto refused = make_tooltip_lines(layout, &dialog, 0, {}, view, card.x + 280, card.y + 10);
  ASSERT_EQ(refused.size(), 3u);
  EXPECT_EQ(refused[1].text, std::string("Needs ") + std::string(game::skill_def(game::Skill::Smithing).name) + " 40");
  // A point outside the dialog and a session without a dialog both give no lines; the null pointer
  // is an accepted argument.
  EXPECT_TRUE(make_tooltip_lines(layout, &dialog, 0, {}, view, 5, 5).empty());
  EXPECT_TRUE(make_tooltip_lines(layout, nullptr, 0, {}, view, card.x + 280, card.y + 10).empty());
}

using gpu::testing::Pixel;
using gpu::testing::pixel_at;

// Cards are drawn at the rectangles the hit test uses; a sweep over the
// dialog finds each card's fill exactly where the hit test says a card is.
TEST(MakeCards, DrawnDialogMatchesItsHitTest) {
  auto renderer = gpu::testing::headless_renderer(1280, 720);
  ASSERT_NE(renderer, nullptr);
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::set_frame_clock(0.25, {});
  update_glyph_atlases(1280, 720);
  // The list is reached by reference and shared, so it is cleared before this test pushes its own
  // target and shapes.
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});

  const game::RecipeDef a = card_recipe(two_planks, 2500, 1), b = card_recipe(planks_and_nails, 1500, 12, more_needs);
  // Five cards in two columns leave the last row's right-hand place empty, so the sweep also
  // crosses a spot where no card may be found.
  const std::array<const game::RecipeDef*, 5> recipes{&a, &b, &game::recipes::fletch_bone_arrows, &a,
                                                       &game::recipes::string_shortbow};
  const MakeLayout layout = make_layout(recipes.size());
  SkillXp xp{};
  xp[static_cast<std::size_t>(game::Skill::Smithing)] = 5000;
  const game::Inventory pack = holding(7);
  // This colour must stay equal to the pixel compared in the sweep, and differ from the backdrop
  // and the dialog's fill, or the comparison could not tell a card from its surroundings.
  const shapes::Colour card_fill = palette::bytes(24, 27, 32);
  shapes::fill_rect(0, 0, 1280, 720, palette::bytes(27, 30, 35));
  shapes::fill_rounded_rect(layout.frame.rect, 10, palette::bytes(18, 20, 24));
  for (std::uint8_t k = 0; k < 4; ++k)
    shapes::fill_rounded_rect(make_quantity_button(layout.frame.rect, k), 6, palette::bytes(42, 47, 55));
  for (std::size_t j = 0; j < recipes.size(); ++j) {
    const shapes::Rect r = *make_card_rect(layout, j);
    shapes::fill_rect(r.x, r.y, r.w, r.h, card_fill);
    const std::uint64_t n = make_quantity(*recipes[j], 1, pack);
    // A trial make on the pack decides whether the card looks enabled. It asks about one make,
    // while the amounts drawn are for the five of button 1.
    const bool enabled = tally_items(xp, *recipes[j], pack, {}).has_value();
    draw_skill_line(layout_recipe_card(r.x, r.y, r.w, *recipes[j], n), *recipes[j], n, enabled, xp, pack);
  }
  // The badges stand right of the dialog's edge at x 672, out of the sweep's way.
  draw_skill_badge({700, 60, 138, 104}, {&game::items::knife}, true, 10);
  draw_skill_badge({850, 60, 138, 104}, {&game::items::shortbow}, false, 10);
  auto captured = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
  // Both layers of the result are checked before it is dereferenced twice below.
  ASSERT_TRUE(captured && captured->has_value());
  gpu::CapturedFrame& frame = **captured;
  // Sample the cards' empty left margin, away from text and pictures.
  for (float y = 131; y < 460; y += 3) {
    // One x lies in the left margin of each column. Rows are 64 high with gaps of 8, so steps of 3
    // in y land in the gaps as well as on the cards.
    for (float x : {60.0f, 362.0f}) {
      const MakeHit hit = hit_make_dialog(layout, x, y);
      const bool on_card = hit.tag == MakeHitTag::Card;
      // Comparing the two answers catches a mismatch either way: a card drawn where no hit is
      // found, and a hit where no card is drawn.
      EXPECT_EQ(pixel_at(frame, x, y) == (Pixel{24, 27, 32, 255}), on_card) << x << "," << y;
    }
  }
  // The picture is saved only when the variable is set, and whatever the saving prints to standard
  // output is captured and dropped.
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / "make_dialog.png").string(), frame));
    ::testing::internal::GetCapturedStdout();
  }
}

}  // namespace
}  // namespace dm::client
