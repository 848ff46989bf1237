/*
 * Checks the wording and the drawing of the landlord's sheet. The word tests call the text
 * functions directly on tiles, names and sessions. The picture tests build a session with
 * sheet_session, let draw_sheet lay it out and render it, then read pixels at places taken from
 * the same layout. Both commission builders put the landlord at LANDLORD, so directions and
 * distances are measured from there.
 */
#include "client/screen/landlord/commission_sheet.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gpu/gpu_support.hpp"
#include "client/text/amount.hpp"
#include "client/screen/landlord/landlord_layout.hpp"
#include "client/screen/panel_space.hpp"
#include "client/session/mirror/sketches.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/screen/fresh_glyphs.hpp"
#include "game/content/catalog.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using shapes::Rect;

// Far enough from the map's edges that offsets down to -200 stay above zero in the 16-bit
// coordinates.
constexpr game::Tile LANDLORD{500, 500, 0};

game::Tile from_landlord(int dx, int dy) {
  return {static_cast<std::uint16_t>(LANDLORD.x + dx), static_cast<std::uint16_t>(LANDLORD.y + dy), 0};
}

TEST(CommissionDirection, CompassPointAndWalkByTheLongerAxis) {
  struct Case {
    int dx, dy;
    std::string_view direction, distance;
  };
  // The direction is Here up to 3 tiles on both axes, and y grows southwards. A shorter axis close
  // to the longer one gives a diagonal, as 55 against 60 does, while 40 against 119 gives plain
  // North. The distance goes by the longer axis alone: 39 is a short walk, 40 a walk and 120 a
  // long walk, and 100 by 90 is still a walk though the two add up to 190.
  const std::vector<Case> cases{
      {3, 0, "Here", "a short walk"},     {3, -3, "Here", "a short walk"},
      {4, 0, "East", "a short walk"},     {39, 0, "East", "a short walk"},
      {0, -40, "North", "a walk"},        {-120, 120, "South-west", "a long walk"},
      {50, 50, "South-east", "a walk"},   {-60, -55, "North-west", "a walk"},
      {40, -119, "North", "a walk"},      {10, -100, "North", "a walk"},
      {100, -90, "North-east", "a walk"}, {-200, 10, "West", "a long walk"},
      {0, 4, "South", "a short walk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    EXPECT_EQ(commission_direction(LANDLORD, from_landlord(c.dx, c.dy)), c.direction);
    EXPECT_EQ(commission_distance(LANDLORD, from_landlord(c.dx, c.dy)), c.distance);
  }
  // Far corners of the map neither wrap nor overflow.
  EXPECT_EQ(commission_direction({0, 0, 0}, {65535, 65535, 0}), "South-east");
  // Here 0 - 65535 wrapped to 16 bits would be 1 and read as a short walk.
  EXPECT_EQ(commission_distance({65535, 0, 0}, {0, 0, 0}), "a long walk");
}

TEST(CommissionPlaceLine, ArticleByTheFirstLetterThenCapitalised) {
  struct Case {
    std::string_view place, line;
  };
  // The whole name is put in lower case behind its article, so capitals inside it are lost. Y and
  // a digit both take A.
  for (const Case& c : std::vector<Case>{{"Old Mill", "An old mill"},
                                         {"quarry", "A quarry"},
                                         {"ELM GROVE", "An elm grove"},
                                         {"Upper Ford", "An upper ford"},
                                         {"Yew bend", "A yew bend"},
                                         {"3 Wells", "A 3 wells"}})
    EXPECT_EQ(commission_place_line(c.place), c.line) << c.place;
}

protocol::CommissionInfo place_commission(game::Tile target, std::string name) {
  protocol::CommissionInfo c;
  c.place = LANDLORD;
  c.first = 5;
  c.second = 2;
  c.named_place = protocol::NamedPlace{target, std::move(name)};
  return c;
}

// first is the number of marks on the sheet and second how many of them are done, so 5 and 2 draw
// two gold marks and three open ones.
protocol::CommissionInfo item_commission() {
  protocol::CommissionInfo c;
  c.place = LANDLORD;
  c.first = 5;
  c.second = 2;
  c.requested = protocol::RequestedItems{&game::items::logs, 3};
  return c;
}

TEST(CommissionLines, ByWhatTheLandlordAsksFor) {
  SessionState s = new_session_state();
  EXPECT_EQ(commission_lines(s).first, "The Landlord");
  EXPECT_EQ(commission_lines(s).second, "Bring him this sheet");

  s.commission = protocol::CommissionInfo{};  // in hand, but asking for nothing more
  EXPECT_EQ(commission_lines(s).first, "The Landlord");

  s.commission = item_commission();
  EXPECT_EQ(commission_lines(s).first, "3 " + plural_noun(game::items::logs.name));
  EXPECT_EQ(commission_lines(s).second, "Draw them at the drafting table");

  // 40 tiles up is the shortest distance that reads as a walk.
  s.commission = place_commission(from_landlord(0, -40), "Old mill");
  EXPECT_EQ(commission_lines(s).first, "An old mill");
  EXPECT_EQ(commission_lines(s).second, "North: a walk");
}

// The sheet drawn alone through a renderer of its own.
std::optional<gpu::CapturedFrame> draw_sheet(const SessionState& s, LandlordSheetLayout& out) {
  // At scale 1 on a screen the size of the picture, a layout coordinate is also a pixel of the
  // captured frame.
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  const std::optional<LandlordSheetLayout> sheet = lay_out_landlord_sheet(testing_screen::unmoved_panel_space(1280, 720), s);
  if (!sheet) return std::nullopt;
  // The caller gets the layout too, to find the pixels to read; out is left alone when there is no
  // sheet.
  out = *sheet;
  return gpu::testing::render_shapes(1280, 720, [&] {
    testing_screen::fresh_glyph_atlases();
    draw_landlord_sheet(s, out, {-10000, -10000});
  });
}

// sheet_tile is the tile the sketches count as made for; the map shows when it matches the
// commission's target.
SessionState sheet_session(protocol::CommissionInfo commission, game::Tile sheet_tile) {
  SessionState s = new_session_state();
  s.sheet_open = true;
  s.sheet_sketches = build_sheet_sketches({});
  s.sheet_tile = sheet_tile;
  s.commission = std::move(commission);
  return s;
}

// Each channel may be off by up to 12, and alpha is not compared.
bool near(const Pixel& p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12;
}

TEST(LandlordSheet, ItemCommissionOnParchmentWithItsMarks) {
  LandlordSheetLayout sheet;
  const SessionState s = sheet_session(item_commission(), LANDLORD);
  std::optional<gpu::CapturedFrame> frame = draw_sheet(s, sheet);
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "landlord_sheet_item.png");
  ASSERT_EQ(sheet.marks.size(), 5u);
  // Parchment behind the item, even where the sheet's map would be.
  const Rect& box = sheet.content;
  EXPECT_TRUE(near(gpu::testing::pixel_at(*frame, box.x + 4, box.y + 4), 244, 230, 196));
  EXPECT_TRUE(near(gpu::testing::pixel_at(*frame, box.x + box.w - 4, box.y + box.h - 4), 244, 230, 196));
  // Two gold marks done, then three open rings round a dark well.
  for (std::size_t i = 0; i < sheet.marks.size(); ++i) {
    SCOPED_TRACE(i);
    const shapes::Point c = sheet.marks[i];
    if (i < 2) {
      EXPECT_TRUE(near(gpu::testing::pixel_at(*frame, c.x, c.y - 6), 242, 201, 76));
    } else {
      // The middle shows the well, and 8 px to the right of it lies the ring.
      EXPECT_TRUE(near(gpu::testing::pixel_at(*frame, c.x, c.y), 18, 20, 24));
      EXPECT_TRUE(near(gpu::testing::pixel_at(*frame, c.x + 8, c.y), 44, 49, 58));
    }
  }
  // The two lines are written.
  int pale = 0;
  // A count of pale pixels shows that text is there without depending on the shape of its glyphs.
  for (float x = sheet.first_line.x; x < sheet.first_line.x + sheet.first_line.w; ++x)
    for (float y = sheet.first_line.y; y < sheet.first_line.y + sheet.first_line.h; ++y) {
      const Pixel p = gpu::testing::pixel_at(*frame, x, y);
      pale += p[0] > 170 && p[1] > 170 && p[2] > 160 ? 1 : 0;
    }
  EXPECT_GT(pale, 20);
}

TEST(LandlordSheet, PlaceCommissionCrossedOnTheMapMadeForItsTile) {
  const game::Tile target = from_landlord(60, 10);
  struct Case {
    const char* what;
    game::Tile sheet_tile;
    bool map;
  };
  for (const Case& c : std::vector<Case>{{"the map made for the target", target, true},
                                         {"a map made for another tile", LANDLORD, false}}) {
    SCOPED_TRACE(c.what);
    LandlordSheetLayout sheet;
    const SessionState s = sheet_session(place_commission(target, "Old mill"), c.sheet_tile);
    std::optional<gpu::CapturedFrame> frame = draw_sheet(s, sheet);
    ASSERT_TRUE(frame);
    if (c.map) gpu::testing::save_if_asked(*frame, "landlord_sheet_place.png");
    const Rect& box = sheet.content;
    // The cross marks the middle of the box; the point read is 3.25 to the right of and below it,
    // on one of its arms.
    const Pixel cross = gpu::testing::pixel_at(*frame, box.x + box.w / 2 + 3.25f, box.y + box.h / 2 + 3.25f);
    if (c.map) {
      EXPECT_TRUE(near(cross, 184, 40, 46));
    } else {
      EXPECT_TRUE(near(cross, 244, 230, 196));  // plain parchment, no cross
    }
  }
}

}  // namespace
}  // namespace dm::client
