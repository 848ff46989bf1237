// The quests tab through the real renderer: a pointer sweep over the list
// finds the hover band exactly on the row the input pass would hit, and
// the list, a sheet and the quest-complete card are written out to look at;
// the quest dialogue panel with its speakers and answers too.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/widgets/quest_card.hpp"
#include "client/screen/quests/quest_list.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "client/screen/quests/draw_dialogue.hpp"
#include "client/screen/quests/dialogue_input.hpp"
#include "client/session/quest_book.hpp"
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

// The pixels lie row by row, four bytes each, and a fractional coordinate is cut to its whole
// pixel. In a frame 1280 wide, (60, 620) starts at byte (620 * 1280 + 60) * 4 = 3174640. The point
// must lie inside the frame, as the index is not checked.
Pixel pixel_at(const gpu::CapturedFrame& frame, float x, float y) {
  const std::size_t at = (static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

// Five quests with one finished, one under way, one locked and one without details. The order
// matters: tests below pass the index 1 directly to mean the hunt, so a new quest belongs at the
// end.
QuestBook sample_book() {
  QuestBook book;
  using protocol::QuestDifficulty;
  using protocol::QuestRegion;
  const auto first = add_quest(book, quest_def("paces", "Mind the paces", 3, QuestDifficulty::Starter));
  const auto hunt = add_quest(book, quest_def("hunt", "A hunt in the wallows, long enough to wrap its title", 5,
                                              QuestDifficulty::Easy, QuestRegion::Foothills, 2));
  add_quest(book, quest_def("ore", "Ore for the smith", 4, QuestDifficulty::Easy));
  const auto locked = add_quest(book, quest_def("deep", "The deep seam", 10, QuestDifficulty::Hard));
  // No details are kept for this one, so book.checked[4] is an empty optional and must not be
  // dereferenced.
  add_quest(book, quest_def("elite", "Crown of the crag", 12, QuestDifficulty::Elite), false);
  set_progress(book, first, protocol::Finished{});
  // The four counters follow the step's lines, items before keyed counts: 2 for the knife, 1 for
  // the chickens, 0 for the mossbuck and 0 for the key "nobody".
  set_progress(book, hunt, protocol::AtStep{1}, {2, 1, 0, 0});
  // None of the three needs is met when the tests draw with no XP: Mining is short of 40, the hunt
  // is still under way, and the one finished quest is worth 1 point of the 3.
  book.checked[locked]->skills_needed = {{game::Skill::Mining, 40}};
  book.checked[locked]->required_quests = {"hunt"};
  book.checked[locked]->points_needed = 3;
  CheckedStep& step = book.checked[hunt]->steps[1];
  step.items_a = {{&game::items::knife, 1}};
  step.keyed_counts = {{"chicken", 3}, {"mossbuck", 1}, {"nobody", 2}};
  // "nobody" is left out of the monster kinds on purpose, so the sheet also has to draw a count
  // whose key finds no monster.
  for (const char* key : {"chicken", "mossbuck"}) {
    game::Monster m;
    m.key = key;
    // Going through std::string compares the letters; comparing two const char pointers would
    // compare addresses.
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
  // Built on the first call and kept until the program ends. The pointer is null if no renderer
  // could be made, which the drawing tests check before they use it.
  static std::unique_ptr<gpu::Renderer> renderer = gpu::testing::headless_renderer(1280, 720);
  return renderer.get();
}

// One picture in three moves: begin() empties the shared shape list and lays a grey ground, the
// test draws into that list, and end() renders what has gathered. begin() can be called again for
// the next picture, as the pointer sweeps do.
struct Frame {
  gpu::Renderer* renderer = shared_renderer();
  void begin() {
    shapes::set_screen_size(1280, 720);
    // The view has the size of the screen, so a layout coordinate is also the pixel to sample.
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    // A fixed clock makes anything timed look the same in each run.
    shapes::set_frame_clock(0.25, {});
    update_glyph_atlases(1280, 720);
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
    shapes::fill_rect(0, 0, 1280, 720, palette::bytes(60, 60, 60));
  }
  std::optional<gpu::CapturedFrame> end() {
    auto captured = gpu::render_frame(*renderer, shapes::shape_list(), shapes::take_texture_requests(), true);
    // There are two layers to look through, the result of the render call and the captured frame
    // inside it. If either is empty the caller gets nullopt and stops at its ASSERT_TRUE.
    if (!captured || !captured->has_value()) return std::nullopt;
    return std::move(**captured);
  }
};

void save(gpu::CapturedFrame& frame, const char* name) {
  // Pictures are written just when the variable names a directory, so an ordinary run leaves no
  // files behind. Standard output is captured around the write and dropped, which keeps the
  // writer's messages out of the test log.
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / name).string(), frame));
    ::testing::internal::GetCapturedStdout();
  }
}

const shapes::Rect LIST_PANEL{40, 40, 300, 560};

// Two independent answers are compared for each pointer height: the row whose laid-out rectangle
// holds the pointer, and the row that shows the hover colour in the rendered frame.
TEST(QuestsDrawn, HoverBandFollowsTheRowTheLayoutHits) {
  Frame f;
  ASSERT_NE(f.renderer, nullptr);
  const QuestBook book = sample_book();
  QuestListSettings settings;
  settings.mode = QuestListMode::Difficulty;
  const auto rows = quest_list_rows(settings, book, {});
  // Laid out from the same settings and scroll that draw_quest_list gets below; otherwise the
  // sampled points would miss the drawn rows.
  const auto rects = layout_quest_list_rows(quest_list_area(LIST_PANEL), quest_row_kinds(rows), settings.scroll);
  // Thirteen heights, 112 to 388. The step of 23 is smaller than a quest row's height of 34, so
  // the sweep cannot jump over a row lying within it.
  for (float py = 112; py < 400; py += 23) {
    const float px = LIST_PANEL.x + 200;
    std::optional<std::size_t> hit;
    // Both edges count as inside. Quest rows are 34 high and lie 36 apart, so no two of them can
    // claim the same height, and over a header or a gap hit stays empty.
    for (std::size_t i = 0; i < rects.size(); ++i)
      if (!rows[i].header && py >= rects[i].y && py <= rects[i].y + rects[i].h) hit = i;
    f.begin();
    draw_quest_list(LIST_PANEL, &book, {}, settings, false, 0, 0, px, py);
    auto frame = f.end();
    ASSERT_TRUE(frame);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      if (rows[i].header) continue;
      // A single pixel, 8 in from the row's right edge and 4 below its top, tells whether the band
      // is there.
      const float sx = rects[i].x + rects[i].w - 8, sy = rects[i].y + 4;
      const bool hovered = pixel_at(*frame, sx, sy) == (Pixel{38, 42, 49, 255});
      // An empty hit is unequal to any index, so with the pointer on a header this expects no row
      // at all to be lit.
      EXPECT_EQ(hovered, hit == i) << "pointer y " << py << ", row " << i;
    }
  }
}

TEST(QuestsDrawn, SheetBackButtonHoversWhereTheLayoutPutsIt) {
  Frame f;
  ASSERT_NE(f.renderer, nullptr);
  const QuestBook book = sample_book();
  // The head's layout depends on the number of requirement rows, so the count comes from the book.
  // For the hunt, already begun, it is 0.
  const shapes::Rect back = layout_quest_sheet_head(LIST_PANEL, quest_requirement_count(book, 1)).back_button;
  // Two pixels outside, the left edge, the middle, the right edge and two pixels outside again:
  // the expected answers are no, yes, yes, yes, no, since both edges belong to the button.
  for (float px : {back.x - 2, back.x, back.x + back.w / 2, back.x + back.w, back.x + back.w + 2}) {
    f.begin();
    // The true flag and the index 1 draw the hunt's sheet instead of the list.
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
  // The first number is the mode and the second the group, so this fold belongs to the difficulty
  // list alone. It is set before the rows are laid out, because folding changes where they lie.
  settings.collapsed = {{1, 4}};
  const auto rows = quest_list_rows(settings, book, {});
  const auto rects = layout_quest_list_rows(quest_list_area(LIST_PANEL), quest_row_kinds(rows), 0);
  // The pointer over the locked quest shows its needs.
  shapes::Point over_locked{};
  // The deep seam is the one locked quest in the sample. Without a locked row the pointer would
  // stay at (0, 0) and the picture would lack its needs.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].header && rows[i].status == QuestStatus::Locked)
      over_locked = {rects[i].x + 60, rects[i].y + 10};
  f.begin();
  draw_quest_list(LIST_PANEL, &book, {}, settings, false, 0, 0, over_locked.x, over_locked.y);
  const shapes::Rect sheet_panel{360, 40, 300, 560};
  // Opens the sheet scrolled to the current step, worked out for the same panel it is drawn in.
  const float start = quest_sheet_start_scroll(sheet_panel, book, 1);
  // The pointer at (372, 50) is 12 right of and 10 below the panel's corner, on the back button.
  // The sample at (374, 64) further down expects the hovered colour there.
  draw_quest_list(sheet_panel, &book, {}, settings, true, 1, start, 372, 50);
  // Changed after the first list and the sheet are drawn, so just the lists that follow have the
  // open menu and the search.
  settings.menu_open = true;
  settings.search = "e";
  draw_quest_list({680, 40, 300, 300}, &book, {}, settings, false, 0, 0, 900, 130);
  // A null book must be drawable too: it is the list before any quests are known.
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

// How many pixels of the box differ from the colour: text or a picture was drawn there.
int inked(const gpu::CapturedFrame& frame, const shapes::Rect& box, Pixel ground) {
  int n = 0;
  // The right and bottom edges are left out, so a box of 600 by 15 looks at 9000 pixels. The whole
  // box must lie inside the frame.
  for (float y = box.y; y < box.y + box.h; ++y)
    for (float x = box.x; x < box.x + box.w; ++x) n += pixel_at(frame, x, y) != ground ? 1 : 0;
  return n;
}

// A frame begun on the dark backdrop, taken and written out by name.
struct Offscreen {
  gpu::Renderer* renderer = shared_renderer();
  // The same preparation as Frame::begin, done on construction because each screen here yields one
  // picture. Constructing a second one empties the shared shape list again. The ground colour is
  // the one several tests pass to inked().
  Offscreen() {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    shapes::set_frame_clock(0.25, {});
    update_glyph_atlases(1280, 720);
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
    shapes::fill_rect(0, 0, 1280, 720, palette::bytes(27, 30, 35));
  }
  gpu::CapturedFrame take(const char* name) {
    auto captured = gpu::render_frame(*renderer, shapes::shape_list(), shapes::take_texture_requests(), true);
    EXPECT_TRUE(captured && captured->has_value());
    gpu::CapturedFrame frame = std::move(**captured);
    save(frame, name);
    return frame;
  }
};

// Opens a dialogue in a new session state without a world. Tests that need a speaker add the world
// afterwards, with an NpcEntry numbered 5 to match the last argument of open_dialogue.
SessionState dialogue_state(FollowUpKind end, std::vector<game::DialoguePage> pages) {
  SessionState state = new_session_state();
  DialogueFollowUp follow_up;
  follow_up.kind = end;
  follow_up.first = "Yes, gladly";
  follow_up.second = "Not now";
  open_dialogue(state.open_dialog, std::move(pages), std::move(follow_up), true, 0, 5);
  return state;
}

TEST(QuestDialoguePanel, AQuestionShowsItsAnswersAndBothButtons) {
  Offscreen screen;
  ASSERT_NE(screen.renderer, nullptr);
  std::vector<game::DialoguePage> pages(1);
  pages[0].lines = {"The mill has stood still since the storm. Someone must climb the hill, find the broken "
                    "sail and carry it down to the carpenter before the rains come back; the whole village "
                    "waits on flour, and nobody else will go. Will you?"};
  pages[0].answers = {{"Why me?", {}, {1, std::nullopt}}, {"What storm?", {"A big one."}, {0, std::nullopt}}};
  SessionState state = dialogue_state(FollowUpKind::QuestOffer, std::move(pages));
  // Marks the first answer as already asked; its row is expected in the dimmed colour further
  // down.
  state.open_dialog->marks[0] = true;
  const shapes::Rect panel{0, 560, 1000, 160};
  // A pointer at (-1, -1) is outside the panel, so no button or answer takes its hover colour and
  // the exact colours below hold.
  draw_quest_dialogue(panel, state, {-1, -1});
  const gpu::CapturedFrame frame = screen.take("quest_dialogue_question.png");

  EXPECT_EQ(pixel_at(frame, 500, 561), (Pixel{201, 154, 34, 255}));  // the gold top line
  EXPECT_EQ(pixel_at(frame, 60, 60 + 560), (Pixel{44, 38, 26, 255}));  // the well's gold tint, no portrait
  const shapes::Rect yes = dialogue_yes_rect(panel), no = dialogue_no_rect(panel);
  EXPECT_EQ(pixel_at(frame, yes.x + 4, yes.y + 16), (Pixel{242, 201, 76, 255}));
  // With two buttons just the first is filled with gold. On a page without a question the same
  // rectangle is gold, as the last test here checks.
  EXPECT_NE(pixel_at(frame, no.x + 4, no.y + 16), (Pixel{242, 201, 76, 255}));
  const shapes::Rect asked = dialogue_choice_rect(panel, 0);
  EXPECT_EQ(pixel_at(frame, asked.x + 3, asked.y + 16), (Pixel{42, 47, 55, 255}));  // dimmed: asked before
  // Three lines of text, the third holding the rest; nothing below them.
  const Pixel ground{27, 30, 35, 255};
  // The rows are 21 apart, so the boxes start at 602, 623 and 644, each 15 high. More than 50
  // differing pixels is taken as text.
  for (int i = 0; i < 3; ++i) EXPECT_GT(inked(frame, {129, 560 + 42 + 21.0f * i, 600, 15}, ground), 50) << i;
  // Three rows of 21 from 599 end at 662. The strip from 664 to 672 must be bare, which a fourth
  // row would break.
  EXPECT_EQ(inked(frame, {129, 560 + 39 + 63 + 2, 600, 8}, ground), 0);
}

TEST(QuestDialoguePanel, TheSpeakerIsDrawnInTheWellWithTheName) {
  Offscreen screen;
  ASSERT_NE(screen.renderer, nullptr);
  std::vector<game::DialoguePage> pages(1);
  pages[0].lines = {"Mind the forge."};
  SessionState state = dialogue_state(FollowUpKind::Nothing, std::move(pages));
  state.world.emplace();
  // The number 5 is what dialogue_state gave the dialogue; this entry is how the panel finds both
  // the person and the outfit.
  state.world->npcs.push_back(NpcEntry{5, &game::npcs::toolsmith, &game::outfits::forge_apron});
  const shapes::Rect panel{0, 560, 1000, 160};
  draw_quest_dialogue(panel, state, {-1, -1});
  const gpu::CapturedFrame frame = screen.take("quest_dialogue_speaker.png");
  const Pixel tint{44, 38, 26, 255};
  EXPECT_GT(inked(frame, {16, 577, 98, 98}, tint), 500);             // the figure over the tinted well
  // The well ends at 114, so ten columns from 115 must show the plain ground. A figure spilling
  // over its edge would leave ink here.
  EXPECT_EQ(inked(frame, {115, 577, 10, 98}, Pixel{27, 30, 35, 255}), 0);  // clipped to the well
  EXPECT_GT(inked(frame, {129, 578, 120, 16}, Pixel{27, 30, 35, 255}), 30);  // the name
}

// Each case sets up one state and asks dialogue_speaker directly, so nothing is rendered.
TEST(QuestDialoguePanel, TheSpeakerIsThePlayerTheNamedPersonOrTheDialoguesOwn) {
  namespace npcs = game::npcs;
  std::vector<game::DialoguePage> pages(1);
  pages[0].lines = {"Well then."};
  pages[0].answers = {{"Who are you?", {"A brewer."}, {0, std::string(npcs::brewer.key)}},
                      {"And you?", {"Nobody."}, {0, std::nullopt}}};
  struct Case {
    const char* name;
    std::optional<std::string> step_key;
    std::optional<std::uint64_t> answer;  // reading this answer's reply
    bool of_nobody;                       // a dialogue of no person: the player's own words
    bool listed;                          // the dialogue's person is in the people list
    DialogueSpeaker speaker;
  };
  // The cases fix an order. A dialogue of no person is the player's whatever keys are set; inside
  // an answer the answer's key counts and the step's does not, even when the answer has none;
  // otherwise the step's key counts. A missing or unknown key falls back to the dialogue's person,
  // who must be in the people list. A person named by key wears their catalogue outfit, a listed
  // one the outfit of the entry.
  const Case cases[] = {
      {"the dialogue's person, in the look the world gives them", std::nullopt, std::nullopt, 0, true,
       {false, &npcs::toolsmith, &game::outfits::wool_robe}},
      {"a step naming another person", std::string(npcs::banker.key), std::nullopt, 0, true,
       {false, &npcs::banker, npcs::banker.outfit}},
      {"a key that names nobody leaves the person", std::string("no such person"), std::nullopt, 0, true,
       {false, &npcs::toolsmith, &game::outfits::wool_robe}},
      {"the step's person is not found", std::nullopt, std::nullopt, 0, false, {}},
      {"a named person needs no list entry", std::string(npcs::banker.key), std::nullopt, 0, false,
       {false, &npcs::banker, npcs::banker.outfit}},
      {"inside an answer its own key counts", std::string(npcs::banker.key), 0, 0, true,
       {false, &npcs::brewer, npcs::brewer.outfit}},
      {"an answer without a key leaves the dialogue's person", std::string(npcs::banker.key), 1, 0, true,
       {false, &npcs::toolsmith, &game::outfits::wool_robe}},
      {"a dialogue of no person is the player's", std::string(npcs::banker.key), std::nullopt, 1, true,
       {true, nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy for each case, since the pages are moved into the dialogue and the next case needs
    // them again.
    std::vector<game::DialoguePage> steps = pages;
    // The page's note carries the key that may name another speaker for the step.
    steps[0].note = c.step_key;
    SessionState state = dialogue_state(FollowUpKind::Nothing, std::move(steps));
    state.world.emplace();
    if (c.listed) state.world->npcs.push_back(NpcEntry{5, &npcs::toolsmith, &game::outfits::wool_robe});
    state.open_dialog->message = c.of_nobody;
    // Tests whether an answer is given, not its value: answer 0 is a real index.
    if (c.answer) {
      state.open_dialog->mode = DialogueMode::ShowsAnswer;
      state.open_dialog->chosen_answer = *c.answer;
    }
    const DialogueSpeaker got = dialogue_speaker(state, *state.open_dialog);
    EXPECT_EQ(got.player, c.speaker.player);
    EXPECT_EQ(got.person, c.speaker.person);
    EXPECT_EQ(got.outfit, c.speaker.outfit);
  }
}

TEST(QuestDialoguePanel, ThePlayerSpeakingIsDrawnWithTheirNameInBlue) {
  Offscreen screen;
  ASSERT_NE(screen.renderer, nullptr);
  std::vector<game::DialoguePage> pages(1);
  pages[0].lines = {"The door is locked. I need a key."};
  SessionState state = dialogue_state(FollowUpKind::Nothing, std::move(pages));
  // Turns it into a dialogue of no person, so the player's own name is shown and no people entry
  // is needed.
  state.open_dialog->message = true;
  state.world.emplace();
  state.world->header.own_name = "Wren";
  const shapes::Rect panel{0, 560, 1000, 160};
  draw_quest_dialogue(panel, state, {-1, -1});
  const gpu::CapturedFrame frame = screen.take("quest_dialogue_player.png");
  EXPECT_GT(inked(frame, {16, 577, 98, 98}, Pixel{44, 38, 26, 255}), 500);  // the pawn over the tinted well
  int blue = 0;  // the name's ink is the player's pale blue, not the people's gold
  for (float y = 578; y < 594; ++y)
    for (float x = 129; x < 200; ++x) {
      const Pixel p = pixel_at(frame, x, y);
      // Blue above 200 with red below 200 keeps out the people's gold (242, 201, 76), whose blue
      // is too low, and white, whose red is too high.
      blue += p[2] > 200 && p[0] < 200 ? 1 : 0;
    }
  EXPECT_GT(blue, 10);
}

TEST(QuestDialoguePanel, ALinePageEndsWithContinueThenClose) {
  // With two pages the first has more to come and the button continues; with one page it closes.
  // The rectangle and its colour are the same for both.
  for (const bool last : {false, true}) {
    Offscreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    std::vector<game::DialoguePage> pages(last ? 1 : 2);
    for (auto& p : pages) p.lines = {"Good day."};
    SessionState state = dialogue_state(FollowUpKind::Nothing, std::move(pages));
    const shapes::Rect panel{0, 560, 1000, 160};
    draw_quest_dialogue(panel, state, {-1, -1});
    const gpu::CapturedFrame frame = screen.take(last ? "quest_dialogue_close.png" : "quest_dialogue_continue.png");
    const shapes::Rect b = dialogue_no_rect(panel);
    EXPECT_EQ(pixel_at(frame, b.x + 4, b.y + 16), (Pixel{242, 201, 76, 255}));
    // The label and the key cap stay centred: ink on both halves of the button.
    const Pixel gold{242, 201, 76, 255};
    // Two boxes 60 wide, from 20 and from 96 within the button, each need ink. A label pushed to
    // one side would leave the other box plain gold.
    EXPECT_GT(inked(frame, {b.x + 20, b.y + 8, 60, 16}, gold), 20);
    EXPECT_GT(inked(frame, {b.x + 96, b.y + 8, 60, 16}, gold), 20);
  }
}

}  // namespace
}  // namespace dm::client
