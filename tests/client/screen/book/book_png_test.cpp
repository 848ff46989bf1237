// The Town Book's two pages through the real renderer, headless; written to
// DUNMARSH_SCREENSHOT_DIR when set, for a person to look at.
#include <gtest/gtest.h>

#include "gpu/gpu_support.hpp"
#include "book_fixture.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/book/draw_book.hpp"
#include "client/screen/book/book_input.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using namespace testing_book;
using gpu::testing::Pixel;
using gpu::testing::pixel_at;
using gpu::testing::pixel_bytes;

// One renderer for every picture of the suite, so each keeps the glyphs the
// first was sent.
class Pictures : public ::testing::Test {
 public:
  static void SetUpTestSuite() { renderer = gpu::testing::headless_renderer(1280, 720); }
  static void TearDownTestSuite() { renderer.reset(); }
  static inline std::unique_ptr<gpu::Renderer> renderer;
};

std::optional<gpu::CapturedFrame> draw_book(const SessionState& s, shapes::Point pointer = {-1, -1}) {
  shapes::set_frame_clock(0.25, {});
  if (!Pictures::renderer) return std::nullopt;
  return gpu::testing::render_shapes_on(*Pictures::renderer, 1280, 720, [&] {
    update_glyph_atlases(1280, 720);
    const ScreenLayout layout = layout_screen(s, screen_regions(1280, 720, SideTab::Inventory), PanelPlaces{}, {0, 0, 1280, 720});
    draw_town_book(s, layout.block<PanelKind::TownBook>(), pointer.x, pointer.y);
  });
}

class TownBookPicture : public Pictures {};

TEST_F(TownBookPicture, TheListPageShowsVotesAndYours) {
  SessionState s = open_book();
  vote_on_suggestion(s, OTHERS, OwnVote::For);
  std::optional<gpu::CapturedFrame> frame = draw_book(s);
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "town_book_read.png");
  const SuggestionRow other = suggestion_row(s, OTHERS);
  const SuggestionRow own = suggestion_row(s, MINE);
  // Inside a card, clear of its text.
  EXPECT_EQ(pixel_at(*frame, other.row.x + other.row.w - 6, other.row.y + 10),
            pixel_bytes({0.1292f, 0.1437f, 0.1688f, 1}));
  // Three For votes of four: green at the left of the bar, red at its right.
  EXPECT_EQ(pixel_at(*frame, other.vote_bar.x + 3, other.vote_bar.y + 4), pixel_bytes(palette::VOTE_FOR));
  EXPECT_EQ(pixel_at(*frame, other.vote_bar.x + other.vote_bar.w - 3, other.vote_bar.y + 4),
            pixel_bytes(palette::VOTE_AGAINST));
  // Nobody voted on the player's own: an empty bar, and no buttons where the
  // other row has them.
  EXPECT_EQ(pixel_at(*frame, own.vote_bar.x + 3, own.vote_bar.y + 4), pixel_bytes(palette::RULE));
  const float dx = other.for_button.x - other.row.x + 3, dy = other.for_button.y - other.row.y + other.for_button.h / 2;
  EXPECT_NE(pixel_at(*frame, other.row.x + dx, other.row.y + dy), pixel_at(*frame, own.row.x + dx, own.row.y + dy));
}

TEST_F(TownBookPicture, TheWritePageEnablesSendFromTwentyCharacters) {
  SessionState s = open_book();
  s.town_book.write_page = true;
  s.town_book.draft.text = std::string(19, 'w');
  std::optional<gpu::CapturedFrame> short_text = draw_book(s);
  ASSERT_TRUE(short_text);
  s.town_book.draft.text = "A well by the smithy would save us the walk.";
  s.town_book.draft.caret = s.town_book.draft.text.size();
  std::optional<gpu::CapturedFrame> ready = draw_book(s);
  ASSERT_TRUE(ready);
  gpu::testing::save_if_asked(*ready, "town_book_write.png");
  const TownBookLayout b = book_block(s);
  const Pixel disabled = pixel_at(*short_text, b.send.x + 6, b.send.y + 6);
  const Pixel enabled = pixel_at(*ready, b.send.x + 6, b.send.y + 6);
  EXPECT_NE(disabled, enabled);
  EXPECT_EQ(enabled, pixel_bytes(palette::GOLD));

  s.town_book.book->changing = WAITING;
  std::optional<gpu::CapturedFrame> changing = draw_book(s);
  ASSERT_TRUE(changing);
  gpu::testing::save_if_asked(*changing, "town_book_changing.png");
  // The row being changed has a gold outline.
  for (const BookListRow& row : own_rows(s).rows) {
    if (const auto* w = std::get_if<book_row::Waiting>(&row)) {
      const float x = w->row.x + w->row.w / 2;
      EXPECT_NE(pixel_at(*changing, x, w->row.y), pixel_at(*ready, x, w->row.y));
    }
  }
}

}  // namespace
}  // namespace dm::client
