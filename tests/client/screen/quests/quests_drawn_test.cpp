// The quests tab through the real renderer: a pointer sweep over the list
// finds the hover band exactly on the row the input pass would hit, and
// the list, a sheet and the quest-complete card are written out to look at.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/widgets/quest_card.hpp"
#include "client/screen/quests/quest_list.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "client/art/items/item_art.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"
#include "gpu/png.hpp"
#include "quest_book_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using namespace testing;
using game::StepKey;
using Pixel = std::array<std::uint8_t, 4>;

Pixel pixel_at(const gpu::CapturedFrame& frame, float x, float y) {
  const std::size_t at = (static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

QuestBook sample_book() {
  QuestBook book;
  using protocol::QuestDifficulty;
  using protocol::QuestRegion;
  const auto first = add_quest(book, quest_def("paces", "Mind the paces", 3, QuestDifficulty::Starter));
  const auto hunt = add_quest(book, quest_def("hunt", "A hunt in the wallows, long enough to wrap its title", 5,
                                              QuestDifficulty::Easy, QuestRegion::Foothills, 2));
  add_quest(book, quest_def("ore", "Ore for the smith", 4, QuestDifficulty::Easy));
  const auto locked = add_quest(book, quest_def("deep", "The deep seam", 10, QuestDifficulty::Hard));
  add_quest(book, quest_def("elite", "Crown of the crag", 12, QuestDifficulty::Elite), false);
  set_progress(book, first, protocol::Finished{});
  set_progress(book, hunt, protocol::AtStep{1}, {2, 1, 0, 0});
  book.checked[locked]->skills_needed = {{game::Skill::Mining, 40}};
  book.checked[locked]->required_quests = {"hunt"};
  book.checked[locked]->points_needed = 3;
  CheckedStep& step = book.checked[hunt]->steps[1];
  step.items_a = {{&game::items::knife, 1}};
  step.keyed_counts = {{"chicken", 3}, {"mossbuck", 1}, {"nobody", 2}};
  for (const char* key : {"chicken", "mossbuck"}) {
    game::Monster m;
    m.key = key;
    m.name = key == std::string("chicken") ? "Chicken" : "Mossbuck";
    book.monster_kinds.push_back(m);
  }
  set_text(book, hunt, StepKey::done(0), "The warden asked you to thin out what roams the wallows.");
  set_text(book, hunt, StepKey::at(1), "Bring a knife and deal with the creatures below.");
  book.checked[hunt]->rewards = {CheckedItemReward{&game::items::knife, 2},
                                 CheckedSkillReward{game::Skill::Woodcutting, 2500}};
  return book;
}

// One renderer for the program: the glyph atlases are sent to a renderer
// once per thread.
gpu::Renderer* shared_renderer() {
  static std::unique_ptr<gpu::Renderer> renderer = gpu::testing::headless_renderer(1280, 720);
  return renderer.get();
}

struct Frame {
  gpu::Renderer* renderer = shared_renderer();
  void begin() {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    shapes::set_frame_clock(0.25, {});
    update_glyph_atlases(1280, 720);
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
    shapes::fill_rect(0, 0, 1280, 720, palette::bytes(60, 60, 60));
  }
  std::optional<gpu::CapturedFrame> end() {
    auto captured = gpu::render_frame(*renderer, shapes::shape_list(), shapes::take_texture_requests(), true);
    if (!captured || !captured->has_value()) return std::nullopt;
    return std::move(**captured);
  }
};

void save(gpu::CapturedFrame& frame, const char* name) {
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / name).string(), frame));
    ::testing::internal::GetCapturedStdout();
  }
}

const shapes::Rect LIST_PANEL{40, 40, 300, 560};

TEST(QuestsDrawn, HoverBandFollowsTheRowTheLayoutHits) {
  Frame f;
  ASSERT_NE(f.renderer, nullptr);
  const QuestBook book = sample_book();
  QuestListSettings settings;
  settings.mode = QuestListMode::Difficulty;
  const auto rows = quest_list_rows(settings, book, {});
  const auto rects = layout_quest_list_rows(quest_list_area(LIST_PANEL), quest_row_kinds(rows), settings.scroll);
  for (float py = 112; py < 400; py += 23) {
    const float px = LIST_PANEL.x + 200;
    std::optional<std::size_t> hit;
    for (std::size_t i = 0; i < rects.size(); ++i)
      if (!rows[i].header && py >= rects[i].y && py <= rects[i].y + rects[i].h) hit = i;
    f.begin();
    draw_quest_list(LIST_PANEL, &book, {}, settings, false, 0, 0, px, py);
    auto frame = f.end();
    ASSERT_TRUE(frame);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      if (rows[i].header) continue;
      const float sx = rects[i].x + rects[i].w - 8, sy = rects[i].y + 4;
      const bool hovered = pixel_at(*frame, sx, sy) == (Pixel{38, 42, 49, 255});
      EXPECT_EQ(hovered, hit == i) << "pointer y " << py << ", row " << i;
    }
  }
}

TEST(QuestsDrawn, SheetBackButtonHoversWhereTheLayoutPutsIt) {
  Frame f;
  ASSERT_NE(f.renderer, nullptr);
  const QuestBook book = sample_book();
  const shapes::Rect back = layout_quest_sheet_head(LIST_PANEL, quest_requirement_count(book, 1)).back_button;
  for (float px : {back.x - 2, back.x, back.x + back.w / 2, back.x + back.w, back.x + back.w + 2}) {
    f.begin();
    draw_quest_list(LIST_PANEL, &book, {}, {}, true, 1, 0, px, back.y + 4);
    auto frame = f.end();
    ASSERT_TRUE(frame);
    const bool hovered = pixel_at(*frame, back.x + 4, back.y + back.h - 5) == (Pixel{54, 60, 70, 255});
    EXPECT_EQ(hovered, px >= back.x && px <= back.x + back.w) << px;
  }
}

TEST(QuestsDrawn, ListSheetAndCardToLookAt) {
  Frame f;
  ASSERT_NE(f.renderer, nullptr);
  const QuestBook book = sample_book();
  QuestListSettings settings;
  settings.mode = QuestListMode::Difficulty;
  settings.collapsed = {{1, 4}};
  const auto rows = quest_list_rows(settings, book, {});
  const auto rects = layout_quest_list_rows(quest_list_area(LIST_PANEL), quest_row_kinds(rows), 0);
  // The pointer over the locked quest shows its needs.
  shapes::Point over_locked{};
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].header && rows[i].status == QuestStatus::Locked)
      over_locked = {rects[i].x + 60, rects[i].y + 10};
  f.begin();
  draw_quest_list(LIST_PANEL, &book, {}, settings, false, 0, 0, over_locked.x, over_locked.y);
  const shapes::Rect sheet_panel{360, 40, 300, 560};
  const float start = quest_sheet_start_scroll(sheet_panel, book, 1);
  draw_quest_list(sheet_panel, &book, {}, settings, true, 1, start, 372, 50);
  settings.menu_open = 1;
  settings.search = "e";
  draw_quest_list({680, 40, 300, 300}, &book, {}, settings, false, 0, 0, 900, 130);
  draw_quest_list({680, 360, 300, 100}, nullptr, {}, settings, false, 0, 0, 0, 0);
  draw_quest_complete(1100, 120, 120);
  draw_quest_points_badge(1060, 260, 26);
  draw_quest_points_badge(1120, 260, 52);
  auto frame = f.end();
  ASSERT_TRUE(frame);
  // The list's body, the back button's hovered face, the card's parchment.
  EXPECT_EQ(pixel_at(*frame, LIST_PANEL.x + 150, LIST_PANEL.y + 550), (Pixel{27, 30, 35, 255}));
  EXPECT_EQ(pixel_at(*frame, 360 + 14, 40 + 24), (Pixel{54, 60, 70, 255}));
  EXPECT_EQ(pixel_at(*frame, 1100 - 20, 120 - 20), (Pixel{237, 220, 182, 255}));
  save(*frame, "quests.png");
}

}  // namespace
}  // namespace dm::client
