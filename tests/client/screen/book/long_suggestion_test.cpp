// A suggestion far longer than the list shows: the list page draws the lines
// in the list, from its top to its bottom, and no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "book_fixture.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/book/draw_book.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using namespace testing_book;

TEST(TownBookLongSuggestion, TheListDrawsTheLinesInItOnly) {
  SessionState s = open_book();
  TownBook& b = *s.town_book.book;
  std::vector<std::string> lines;
  for (int k = 0; k < 20000; ++k) lines.push_back("line " + std::to_string(k) + " of a very long suggestion");
  b.suggestion_lines[0] = lines;
  const TownBookLayout block = book_block(s);
  const shapes::Rect list = block.list;
  // Scrolled into the middle of the long card, and at its start.
  for (const float scroll : {18.0f * 9000, 0.0f}) {
    SCOPED_TRACE(scroll);
    b.list_scroll = scroll;
    std::vector<shapes::ShapeVertex> text;
    std::thread([&] {
      shapes::set_screen_size(1280, 720);
      shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
      update_glyph_atlases(1280, 720);
      shapes::clear_shape_list(shapes::shape_list());
      draw_town_book(s, book_block(s), -1, -1);
      const auto light = shapes::to_rgba8(palette::LIGHT_TEXT);
      for (const shapes::ShapeVertex& v : shapes::shape_list().vertices)
        if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} == light && v.x >= list.x && v.x <= list.x + list.w)
          text.push_back(v);
      (void)shapes::take_texture_requests();
    }).join();
    ASSERT_FALSE(text.empty());
    const auto [top, bottom] = std::minmax_element(text.begin(), text.end(), [](const auto& p, const auto& q) {
      return p.y < q.y;
    });
    if (scroll > 0) {
      EXPECT_LT(top->y, list.y + 4);  // the list's first line, cut by its top
    }
    EXPECT_GT(bottom->y, list.y + list.h - 4);  // and its last, cut by its bottom
    // Each line has fewer than 40 glyphs of 4 vertices; the list holds a few dozen lines.
    EXPECT_LT(text.size(), 4u * 40 * (static_cast<std::size_t>(list.h / 18) + 6));
  }
}

}  // namespace
}  // namespace dm::client
