/*
 * Checks the shared panel pieces: fitted labels, buttons, the window frame, labelled boxes and the
 * vote bar. Most tests run a table of cases, calling fresh() before a draw and then asking which
 * colours were drawn, how many vertices they have and where they lie. The last test looks at the
 * order of the colours instead, since later shapes cover earlier ones. Text positions are compared
 * with measured widths, so they don't depend on fixed glyph sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/art/fitted_text.hpp"
#include "client/art/text.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::testing::vertices_in;
using testing::bounds_in;

class PanelWidgets : public testing::WidgetTest {};

const shapes::Colour INK{0.2f, 0.4f, 0.6f, 1.0f};

// Glyph quads of the caps label's colour.
std::size_t letters_drawn() { return vertices_in(INK) / 4; }

TEST_F(PanelWidgets, CapsLabelFitsWholeOrCutsWithAnEllipsis) {
  // Widths are taken from capitals because the label is drawn in upper case, while the cases below
  // pass lower-case text.
  const float whole = fitted_text_width("REASON", 11);
  const float ab = fitted_text_width("AB\u2026", 11);
  // Wide enough to keep the white space before the ellipsis, were it kept.
  const auto room_for = [](std::string_view kept) { return fitted_text_width(kept, 11) + 0.001f; };
  // shown is the width of what is really drawn, measured from the rounded left edge; letters
  // counts glyph quads, and white space has none.
  struct Case {
    std::string name, text;
    float width;
    std::size_t letters;
    float shown;
    std::string looks_like;  // drawn whole, the same picture
  };
  // In the third case "AB" and the ellipsis just fit. The three spaces before the cut are dropped,
  // which leaves 3 quads and a right end at 10 + ab. The cases with no-break spaces give enough
  // room to keep the white space, so they fail if it is left in front of the ellipsis.
  const std::vector<Case> cases = {
      {"just within width + 0.01 is drawn whole", "reason", whole - 0.005f, 6, whole, "reason"},
      {"the ellipsis alone does not fit: nothing", "reason", 1, 0, 0, ""},
      {"a cut after spaces puts the ellipsis right after the letters", "ab   cdefghij", ab + 0.001f, 3, ab, "ab\u2026"},
      {"two no-break spaces before the cut", "ab\u00A0\u00A0cdefghij", room_for("AB\u00A0\u00A0\u2026"), 3, ab,
       "ab\u2026"},
      {"a space, then a no-break space", "ab \u00A0cdefghij", room_for("AB \u00A0\u2026"), 3, ab, "ab\u2026"},
      {"a no-break space, then a space", "ab\u00A0 cdefghij", room_for("AB\u00A0 \u2026"), 3, ab, "ab\u2026"},
      // Outside the fonts an em space is a "?", no longer white space.
      {"em spaces fold before the cut", "ab\u2003\u2003cdefghij", room_for("AB??\u2026"), 5,
       fitted_text_width("AB??\u2026", 11), "ab??\u2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // The reference picture is drawn in a box wide enough that nothing is cut. The cut label must
    // then cover the same bounds, and for the empty text both are nothing.
    draw_text_fitted({10.4f, 0, 1000, 20}, c.looks_like, 11, INK, TextAlign::Left);
    const std::optional<shapes::Rect> picture = bounds_in(INK);
    fresh();
    // The left edge 10.4 is rounded to 10 before drawing, which is why the right end is expected
    // at 10 plus the shown width.
    const float right = draw_text_fitted({10.4f, 0, c.width, 20}, c.text, 11, INK, TextAlign::Left);
    EXPECT_EQ(letters_drawn(), c.letters);
    EXPECT_FLOAT_EQ(right, 10 + c.shown);
    EXPECT_EQ(bounds_in(INK), picture);
  }
  // Centred with nothing shown: the rounded centre.
  fresh();
  // The centre is 10 + 5 / 2 = 12.5, which rounds up to 13.
  EXPECT_FLOAT_EQ(draw_text_fitted({10, 0, 5, 20}, "reason", 11, INK, TextAlign::Centre), 13);
}

TEST_F(PanelWidgets, CapsLabelUsesTheFullUpperCaseMapping) {
  // One letter becomes two here, so a mapping that works letter by letter would give too small a
  // width.
  EXPECT_FLOAT_EQ(folded_text_width("stra\u00dfe", 11), fitted_text_width("STRASSE", 11));
  // Letters are measured alone, 1.2 apart.
  EXPECT_FLOAT_EQ(fitted_text_width("AV", 11), text_width("A", 11, true) + 1.2f + text_width("V", 11, true));
  // Two letters have one gap of 1.2 between them. Empty text has no gap to take away and must give
  // exactly 0, not -1.2.
  EXPECT_EQ(fitted_text_width("", 11), 0);
}

TEST_F(PanelWidgets, ButtonFacesFollowThePointer) {
  const shapes::Rect rect{0, 0, 100, 30};
  enum Kind { Flat, Outline };
  struct Case {
    std::string name;
    Kind kind;
    bool flag;  // enabled, or selected
    float px, py;
    shapes::Colour face;
  };
  // The right and bottom edges count as inside: x = 100 on a rect from 0 to 100 still hovers.
  // Being disabled or selected wins over hovering.
  const std::vector<Case> cases = {
      {"flat", Flat, true, 500, 500, palette::FACE},
      {"flat on its right edge", Flat, true, 100, 10, palette::FACE_HOVER},
      {"flat on its bottom edge", Flat, true, 50, 30, palette::FACE_HOVER},
      {"flat disabled under the pointer", Flat, false, 50, 10, palette::FACE},
      {"outline under the pointer", Outline, false, 50, 10, palette::FACE_HOVER},
      {"outline selected under the pointer", Outline, true, 50, 10, palette::SELECTED_BODY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.kind == Flat) {
      draw_flat_button(rect, "Go", c.flag, c.px, c.py, 14);
    } else {
      draw_outline_button(rect, "Go", c.flag, c.px, c.py, 14);
    }
    EXPECT_GT(vertices_in(c.face), 0u);
    // The faces exclude one another, so a hover face laid over the normal one would fail here even
    // though the expected colour is present.
    for (const shapes::Colour& other : {palette::FACE, palette::FACE_HOVER, palette::SELECTED_BODY})
      if (!(other == c.face)) {
        EXPECT_EQ(vertices_in(other), 0u);
      }
  }
}

TEST_F(PanelWidgets, PanelFrameRimGripAndTitleEnd) {
  const PanelFrame frame{{0, 0, 1280, 720}, {100, 100, 400, 300}, {462, 108, 28, 28}, {100, 100, 400, 44}};
  shapes::Colour rim = palette::GOLD;
  rim.a = 0.2f;  // not used
  // The title must end at 432, which is 30 before the close button at 462 and leaves room for the
  // grip dots.
  const float title_end = draw_panel_frame(frame, rim, true, 144, 0, 0);
  EXPECT_FLOAT_EQ(title_end, 432);
  // Only the hue of the rim passed in counts: its alpha of 0.2 is replaced by 0.6.
  EXPECT_EQ(bounds_in(palette::with_alpha(palette::GOLD, 0.6f)), frame.rect);
  // The rule lies at the bottom of the title bar, 100 + 44 = 144, and is inset by 8 on both sides:
  // from 108 to 492.
  EXPECT_EQ(bounds_in(palette::RULE), (shapes::Rect{108, 144, 384, 1}));
  // Six grip dots, left of the close button.
  const std::size_t dots = vertices_in(palette::DIM_TEXT);
  fresh();
  // One dot drawn alone gives the vertex count of a circle of this radius, so the check holds
  // however finely circles are divided.
  shapes::fill_circle(0, 0, 1.4f, palette::DIM_TEXT);
  EXPECT_EQ(dots, 6 * vertices_in(palette::DIM_TEXT));
}

TEST_F(PanelWidgets, LabelledBoxMarks) {
  const shapes::Rect rect{0, 0, 200, 40};
  struct Case {
    std::string name;
    LabelMark mark;
    bool enabled;
    shapes::Colour shows;
  };
  const std::vector<Case> cases = {
      {"switch on: track and gold knob", LabelMark::SwitchOn, true, palette::SWITCH_ON},
      {"switch off: pale knob", LabelMark::SwitchOff, true, palette::PALE_TEXT},
      {"stop square", LabelMark::Stop, true, palette::STOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // The pointer at (-1, -1) is outside the box, so no hover colour mixes in.
    draw_labelled_box(rect, "Run", c.mark, c.enabled, -1, -1);
    EXPECT_GT(vertices_in(c.shows), 0u);
  }
  // The mark and label centred together: the knob of an on switch 16 in.
  fresh();
  draw_labelled_box(rect, "Run", LabelMark::SwitchOn, true, -1, -1);
  const float t = text_width("Run", 14, true);
  const auto knob = bounds_in(palette::GOLD);
  ASSERT_TRUE(knob);
  // Mark, gap and label take 30 + t together and are centred on x = 100, so they start at 100 -
  // (30 + t) / 2.
  EXPECT_NEAR(knob->x + knob->w / 2, 100 - (30 + t) / 2 + 16, 0.01f);
  // Disabled: no hover, dim text, a dim stop square.
  fresh();
  // The pointer is in the middle of the box, so the missing hover face is due to the disabled
  // state alone.
  draw_labelled_box(rect, "Stop", LabelMark::Stop, false, 100, 20);
  EXPECT_EQ(vertices_in(palette::FACE_HOVER), 0u);
  EXPECT_EQ(vertices_in(palette::STOP), 0u);
}

TEST_F(PanelWidgets, VoteBarShares) {
  const shapes::Rect rect{10, 0, 100, 10};
  struct Case {
    std::string name;
    std::uint32_t first, second;
    std::optional<shapes::Rect> green;
    bool grey;
  };
  // In the fifth case 1 of 100 votes would be 1 wide, but green is never narrower than the bar's
  // height of 10, a full round end. In the last case a 32-bit sum would wrap to 0xFFFFFFFE and
  // make the share about 1 instead of a half.
  const std::vector<Case> cases = {
      {"no votes: grey", 0, 0, std::nullopt, true},
      {"all for: all green", 5, 0, rect, false},
      {"all against: all red", 0, 5, std::nullopt, false},
      {"half: green to the middle", 1, 1, shapes::Rect{10, 0, 50, 10}, false},
      {"a share below one radius keeps a green round end", 1, 99, shapes::Rect{10, 0, 10, 10}, false},
      {"counts past 32 bits in sum", 0xFFFF'FFFFu, 0xFFFF'FFFFu, shapes::Rect{10, 0, 50, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    draw_vote_bar(rect, c.first, c.second);
    EXPECT_EQ(vertices_in(palette::RULE) > 0, c.grey);
    // Red is expected even when every vote is for, because it is drawn along the bar first and
    // green then covers it.
    EXPECT_EQ(vertices_in(palette::VOTE_AGAINST) > 0, !c.grey);
    const auto green = bounds_in(palette::VOTE_FOR);
    // This has to be an ASSERT: the lines below read c.green whenever green is present.
    ASSERT_EQ(green.has_value(), c.green.has_value());
    if (green) {
      EXPECT_NEAR(green->x, c.green->x, 1e-3f);
      EXPECT_NEAR(green->w, c.green->w, 1e-3f);
    }
  }
}

TEST_F(PanelWidgets, ShapesInDrawingOrderWithTheirColourBytes) {
  using testing::colour_runs;
  using testing::Rgba;
  struct Case {
    std::string name;
    // A plain function pointer, so the lambdas below can't capture anything.
    void (*draw)();
    std::vector<Rgba> runs;
  };
  const std::vector<Case> cases = {
      {"gold button under the pointer: shade, face, sheen, dark label",
       [] { draw_button({0, 0, 120, 38}, "Go", true, 5, 5, 16); },
       {{201, 154, 34, 255}, {243, 209, 102, 255}, {255, 255, 255, 76}, {26, 23, 8, 255}}},
      {"disabled gold button: face-coloured shade, pale label",
       [] { draw_button({0, 0, 120, 38}, "Go", false, 5, 5, 16); },
       {{42, 47, 55, 255}, {102, 93, 61, 255}, {255, 255, 255, 76}, {154, 160, 166, 255}}},
      {"close button: rim, face, the cross's lines and end discs",
       [] { draw_close_button({0, 0, 28, 28}, -1, -1); },
       {{11, 12, 15, 255}, {42, 47, 55, 255}, {235, 231, 220, 255}}},
      {"two-count bar: red under green",
       [] { draw_vote_bar({0, 0, 100, 8}, 1, 3); },
       {{200, 52, 58, 255}, {79, 176, 67, 255}}},
      {"off switch: rim, face, track, knob, label",
       [] { draw_labelled_box({0, 0, 150, 34}, "Run", LabelMark::SwitchOff, true, -1, -1); },
       {{11, 12, 15, 255}, {42, 47, 55, 255}, {18, 20, 24, 255}, {154, 160, 166, 255}, {235, 231, 220, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.draw();
    // Neighbouring shapes of one colour count as a single run. The lines and end discs of the
    // close button's cross therefore give one entry, and swapping two shapes of different colours
    // changes the list.
    EXPECT_EQ(colour_runs(), c.runs);
  }
}

}  // namespace
}  // namespace dm::client
