// The trade window's grid titles as the game screen draws them after the
// server opens a trade: caps labels whose letters stand each at its own
// place, a bold letter's width and 1.2 units after the one before, whole or
// cut with "…", at the interface scales of two window sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "client/art/fitted_text.hpp"
#include "client/art/text.hpp"
#include "client/screen/frame/drawn_frame.hpp"
#include "client/screen/frame/screen_run.hpp"
#include "client/screen/trade/windows_layout.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using testing_frame::corners_in;
using testing_frame::DrawnCorner;
using testing_frame::ScreenRun;

constexpr std::uint16_t TITLE_SIZE = 11;

std::vector<std::string> letters_of(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t from = at;
    next_code_point(text, at);
    out.emplace_back(text.substr(from, at - from));
  }
  return out;
}

// The letters of `shown` drawn each alone where the label's pen stands for
// it: from the box's rounded left edge, on its rounded centred baseline.
std::vector<DrawnCorner> letters_in_their_places(const shapes::Rect& box, const std::string& shown,
                                                 const shapes::Colour& colour) {
  shapes::clear_shape_list(shapes::shape_list());
  const LineMetrics m = text_line_metrics(TITLE_SIZE, true);
  const float baseline = std::round(box.y + (box.h - (m.ascent - m.descent)) / 2 + m.ascent);
  float pen = std::round(box.x);
  for (const std::string& letter : letters_of(shown)) {
    draw_text_at(letter, pen, baseline, TITLE_SIZE, true, colour);
    pen += text_width(letter, TITLE_SIZE, true) + 1.2f;
  }
  return corners_in({-1e6f, -1e6f, 2e6f, 2e6f}, colour);
}

// The trade window with `partner`, after one frame in a window of w by h.
struct TradeSeen {
  ScreenRun run;
  std::optional<TradeLayout> trade;
};
void open_trade_with(TradeSeen& seen, const std::string& partner, float w, float h) {
  protocol::TradeOffer offer;
  offer.counterpart = PlayerId{2, 7};
  offer.name = partner;
  offer.trade_number = 3;
  seen.run.from_server(protocol::ServerEvent{protocol::TradeWindow{offer}});
  seen.run.world_update(101, Tile{10, 10, 0});
  const FrameGeometry g = seen.run.drawn_frame(w, h);
  seen.trade = layout_screen(seen.run.state, g.regions, seen.run.ui.places, g.screen).block<PanelKind::TradeWindow>();
}

// A grid's title line.
shapes::Rect grid_title_box(const shapes::Rect& grid) {
  return measure_text_line(grid.x + 2, grid.y - 8, grid.w - 2, TITLE_SIZE, true);
}

// A name of capitals whose title fits `width` with less than a letter gap to spare.
std::string snug_name(float width) {
  for (std::size_t w = 0; w < 16; ++w)
    for (std::size_t m = 0; m < 16; ++m)
      for (std::size_t i = 1; i < 16; ++i) {
        const std::string name = std::string(w, 'W') + std::string(m, 'M') + std::string(i, 'I');
        const float spare = width + 0.01f - fitted_text_width(name + "'S OFFER", TITLE_SIZE);
        if (spare >= 0 && spare < 1.0f) return name;
      }
  ADD_FAILURE() << "no name fits that snugly";
  return "";
}

std::string upper_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

TEST(OfferTitles, LettersStandAGapApartWholeOrCut) {
  std::thread([&] {
    TradeSeen first;
    open_trade_with(first, "Bob", 1280, 720);
    ASSERT_TRUE(first.trade) << "the trade window is not open";
    struct Case {
      const char* what;
      std::string partner;
      bool cut;
    };
    const std::vector<Case> cases = {
        {"a short name", "Bob", false},
        {"a name that fits with less than a gap to spare", snug_name(grid_title_box(first.trade->grids.other).w), false},
        {"a long name", "Wilhelmina Wendelstein", true},
        {"a cut after a run of spaces", "Wilhelmina" + std::string(40, ' ') + "Ann", true},
    };
    const struct {
      float w, h;
    } windows[] = {{1280, 720}, {1920, 1080}};
    // One case in one window; a failed assertion ends only its own.
    const auto check = [](const Case& c, float w, float h) {
      SCOPED_TRACE(::testing::Message() << c.what << ", a window of " << w << " by " << h);
      TradeSeen seen;
      open_trade_with(seen, c.partner, w, h);
      ASSERT_TRUE(seen.trade) << "the trade window is not open";
      const struct {
        shapes::Rect box;
        std::string title;
        shapes::Colour colour;
      } sides[] = {{grid_title_box(seen.trade->grids.own), "YOUR OFFER", palette::PALE_TEXT},
                   {grid_title_box(seen.trade->grids.other), upper_ascii(c.partner) + "'S OFFER",
                    palette::OTHER_PLAYER_NAME}};
      // Both titles as the frame drew them, before the list is drawn over.
      std::vector<std::vector<DrawnCorner>> drawn;
      for (const auto& side : sides) {
        const shapes::Rect& b = side.box;  // a few units taller, for letters that reach past the line
        drawn.push_back(corners_in({b.x - 4, b.y - 4, b.w + 8, b.h + 8}, side.colour));
      }
      for (std::size_t i = 0; i < 2; ++i) {
        const std::string shown = fit_caps_label(sides[i].title, TITLE_SIZE, sides[i].box.w).shown;
        if (i == 1) {
          ASSERT_EQ(shown != sides[i].title, c.cut) << shown;
        }
        const std::vector<DrawnCorner> want = letters_in_their_places(sides[i].box, shown, sides[i].colour);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(drawn[i], want) << "\"" << shown << "\" is not drawn with its letters in their places";
      }
    };
    for (const Case& c : cases)
      for (const auto& window : windows) check(c, window.w, window.h);
    (void)shapes::take_texture_requests();
  }).join();
}

}  // namespace
}  // namespace dm::client
