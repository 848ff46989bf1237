/*
 * Checks the client's text path stage by stage: folding bytes to the characters the fonts carry,
 * measuring, laying out in a box, and emitting glyph quads. Measuring and layout are compared
 * through their return values, while drawing is judged by reading the shape list back as quads.
 * The drawing tests lean on per-thread state (shape list, atlases, view scale), so each runs on a
 * new thread and installs the atlases before it expects output. Several of them draw the same text
 * by two routes into one list and require equal quads, which ties the shortcuts to the plain
 * route.
 */
#include "client/art/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/text/still_runs.hpp"
#include "shapes/frame.hpp"
#include "shapes/recording.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

constexpr const char* ELLIPSIS = "\u2026";

// Broken UTF-8 decides how many marks come out. A valid beginning that is cut short folds to one
// "?", as E2 80 does, while bytes that cannot begin a valid sequence get one each: C0 AF gives two
// and the surrogate ED A0 80 gives three.
TEST(TextFolding, KeepsTheRepertoireAndReplacesEverythingElse) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
    // Expected value of owned(): true once any character had to be replaced, false when the input
    // could be passed through as it is.
    bool copied;
  };
  const Case cases[] = {
      {"plain", "Dunmarsh 12", "Dunmarsh 12", false},
      {"empty", "", "", false},
      {"latin-1 and extras", "\u00B5\u039C \u0153\u2026\u2014\u2192", "\u00B5\u039C \u0153\u2026\u2014\u2192", false},
      {"tab and line feed", "a\tb\nc", "a?b?c", true},
      {"delete and C1 controls", "\x7F\u0085", "??", true},
      {"outside the repertoire", "\u20AC5 \u0100", "?5 ?", true},
      {"four-byte character", "x\U0001F600y", "x?y", true},
      {"stray continuation byte", "a\x80z", "a?z", true},
      {"cut sequence is one character", "a\xE2\x80", "a?", true},
      {"cut sequence before a character", "\xF0\x9F\x98z", "?z", true},
      {"overlong encoding", "\xC0\xAF", "??", true},
      {"surrogate", "\xED\xA0\x80", "???", true},
  };
  for (const Case& c : cases) {
    // The result may view c.in rather than hold its own bytes, so the case must outlive it;
    // iterating by reference also keeps the pointer comparison below meaningful.
    const FoldedText f = fold_to_repertoire(c.in);
    EXPECT_EQ(f.view(), c.out) << c.name;
    EXPECT_EQ(f.owned(), c.copied) << c.name;
    if (!c.copied) {
      // Equal contents would not prove that no copy was made; equal addresses do.
      EXPECT_EQ(f.view().data(), c.in.data()) << c.name;
    }
  }
}

TEST(TextMeasure, FoldedCharactersMeasureAsQuestionMarks) {
  for (bool bold : {false, true}) {
    EXPECT_EQ(text_width("", 13, bold), 0.0f);
    EXPECT_EQ(text_width("a\tb", 13, bold), text_width("a?b", 13, bold));
    EXPECT_EQ(text_width("\u20AC\n", 17, bold), text_width("??", 17, bold));
    EXPECT_GT(text_width("\u039C", 13, bold), 0.0f);
  }
}

// A text's width is the larger of two numbers: where the pen ends, and the furthest right edge of
// an outline. The samples cover both an outline that may lean past its advance and trailing
// spaces, which move the pen without any outline.
TEST(TextMeasure, WidthCoversTheAdvancesAndAnyOutlinePastThem) {
  for (const char* text : {"Hello, world", "f", "ab  ", "\u2014\u2026", "W"}) {
    TextPen pen = start_text_pen(20, false);
    float reach = 0;
    // next_code_point moves `at` past the character it reads, which is why the loop has no
    // increment of its own.
    for (std::size_t at = 0; at < std::string_view(text).size();) {
      const GlyphStep step = glyph_metrics(pen, next_code_point(text, at));
      EXPECT_EQ(step.kerning, 0.0f);
      // right_edge is relative to the pen before this glyph, so it is added to pen_before, not to
      // the pen after the advance.
      reach = std::max(reach, step.pen_before + step.right_edge);
    }
    const float w = text_width(text, 20, false);
    EXPECT_GE(w, pen.pen) << text;
    EXPECT_GE(w, reach) << text;
    // Exact equality is intended: the width must be one of the two candidates, not merely
    // something large enough to cover both.
    EXPECT_TRUE(w == pen.pen || w == reach) << text;
  }
  // Trailing spaces widen the text by their advances.
  EXPECT_GT(text_width("ab  ", 13, false), text_width("ab", 13, false));
}

TEST(TextMeasure, AGrowingTextMeasuresAsEachOfItsPrefixes) {
  // Wrapping grows its lines a character at a time; they must break where a
  // measure of the whole line would.
  struct Case {
    const char* name;
    std::string text;
    std::uint16_t size;
    bool bold;
  };
  const Case cases[] = {
      {"words and spaces", "Hello, world  f W", 14, false},
      {"bold at a size through the parser", "Trade 42 ffi", 17, true},
      {"folded characters and broken bytes", "a\tb\u20AC\xE2\x80 z\x80\U0001F600.", 14, false},
      {"latin-1 and extras", "\u00B5\u039C \u0153\u2026\u2014\u2192", 13, false},
  };
  for (const Case& c : cases) {
    TextMeasure grown = start_text_measure(c.size, c.bold);
    EXPECT_EQ(grown.width(), 0.0f) << c.name;
    // After each read `at` stands just behind a whole character or a broken sequence counted as
    // one, so substr(0, at) never splits what the grown measure took as a single step. The prefix
    // is measured from scratch each time, which exposes any difference in kerning or rounding
    // between the two.
    for (std::size_t at = 0; at < c.text.size();) {
      grown.add(next_code_point(c.text, at));
      EXPECT_EQ(grown.width(), text_width(std::string_view(c.text).substr(0, at), c.size, c.bold))
          << c.name << ", " << at << " bytes";
    }
  }
}

// Compares sizes against 13 by ratio, so a wrong scale on either route shows up. The tolerance is
// there because the two routes may round their floats differently.
TEST(TextMeasure, TabledAndComputedSizesAgree) {
  // Advances scale linearly with the size on both routes; a text ending in a
  // space measures exactly its advances.
  for (bool bold : {false, true}) {
    const float at_13 = text_width("Trade 42 ", 13, bold);
    const float at_26 = text_width("Trade 42 ", 26, bold);   // tabled
    const float at_17 = text_width("Trade 42 ", 17, bold);   // through the parser
    const float at_30 = text_width("Trade 42 ", 30, bold);   // through the parser
    EXPECT_NEAR(at_26, 2 * at_13, 1e-3f);
    // Evaluated from left to right, so the product is already a float when it is divided; writing
    // 17 / 13 first would be integer division and give 1.
    EXPECT_NEAR(at_17, at_13 * 17 / 13, 1e-3f);
    EXPECT_NEAR(at_30, at_13 * 30 / 13, 1e-3f);
  }
  struct Case {
    std::uint16_t size;
    float height;
  };
  // The line box is 1.3 times the size, with 1.025 of it above the baseline. Descent is negative,
  // so subtracting it adds the part below: at size 13 that is 13.325 + 3.575 = 16.9.
  for (const Case& c : {Case{13, 16.9f}, Case{40, 52.0f}, Case{17, 22.1f}, Case{30, 39.0f}, Case{12, 15.6f}}) {
    const LineMetrics line = text_line_metrics(c.size, false);
    EXPECT_NEAR(line.ascent - line.descent, c.height, 1e-4f) << c.size;
    EXPECT_NEAR(line.ascent, 1.025f * c.size, 1e-4f) << c.size;
  }
}

// The characters whose runs kept texts cut to one are those of the
// repertoire that take no width, at every tabled size in either font; none
// of them has a picture or kerning after itself, so a run draws as one does.
TEST(TextMeasure, TheCharactersWithoutWidthAreThoseKeptTextsCutRunsOf) {
  // If the fonts or the repertoire change so that a character gains or loses its width, this test
  // fails, and is_still_character has to follow.
  for (const bool bold : {false, true}) {
    const CompiledFont& font = compiled_font(bold);
    for (const std::uint16_t size : FONT_SIZES) {
      for (const char32_t c : glyph_charset()) {
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<unsigned>(c) << std::dec << " at "
                                          << size << (bold ? " bold" : ""));
        // A new pen for each character keeps the one before it from adding kerning, so the second
        // glyph_metrics call below sees only the pair of the character with itself.
        TextPen pen = start_text_pen(size, bold);
        const GlyphStep step = glyph_metrics(pen, c);
        EXPECT_EQ(step.advance <= 0, is_still_character(c));
        if (!is_still_character(c)) continue;
        const GlyphBox box = font.glyph_box(font.glyph_index(c), static_cast<float>(size));
        // The product is zero as soon as either side is, which is enough for there to be no
        // picture to draw.
        EXPECT_EQ(box.width * box.height, 0);
        EXPECT_EQ(glyph_metrics(pen, c).kerning, 0.0f);
        EXPECT_EQ(pen.pen, 0.0f);
      }
    }
  }
}

// The y passed in is the baseline, and the box begins one ascent above it: 100 - 13.325 = 86.675.
// A negative width is clamped to 0 instead of giving a rectangle that runs backwards.
TEST(TextMeasure, LineBoxStandsOnTheBaseline) {
  const shapes::Rect r = measure_text_line(5, 100, 42, 13, false);
  EXPECT_EQ(r.x, 5);
  EXPECT_FLOAT_EQ(r.y, 100 - 13.325f);
  EXPECT_EQ(r.w, 42);
  EXPECT_FLOAT_EQ(r.h, 16.9f);
  EXPECT_EQ(measure_text_line(0, 0, -3, 40, true).w, 0);
  EXPECT_FLOAT_EQ(measure_text_line(0, 0, 1, 40, true).h, 52);
}

// The box widths are taken from measured texts rather than written as numbers, so each case sits
// right at the edge between two results. The slack lies somewhere between 0.005, which is still
// accepted, and 0.02, which is cut.
TEST(TextLayout, ShortensWithAnEllipsisDroppingTrailingSpaces) {
  const auto w = [](const std::string& s) { return text_width(s, 13, false); };
  // An ellipsis is wider than one letter in these fonts, so the whole text
  // has two letters after the cut.
  const std::string whole = "ab  cdé";
  struct Case {
    const char* name;
    float box;
    std::string shown;
    bool shortened;
  };
  const std::string ab_c = std::string("ab  c") + ELLIPSIS;
  // When the cut falls after "ab  ", both spaces go before the ellipsis is added, so the result is
  // "ab…" and not "ab  …".
  const std::string ab = std::string("ab") + ELLIPSIS;
  const Case cases[] = {
      {"whole fits", w(whole) + 5, whole, false},
      {"over by less than the slack", w(whole) - 0.005f, whole, false},
      {"over by more than the slack", w(whole) - 0.02f, ab_c, true},
      {"room for 'ab  c…'", w(ab_c), ab_c, true},
      {"room for 'ab…' but not 'ab  c…'", w(ab), ab, true},
      {"just under 'ab…'", w(ab) - 0.1f, std::string("a") + ELLIPSIS, true},
      {"room for the ellipsis alone", w(ELLIPSIS), ELLIPSIS, true},
      {"narrower than the ellipsis", w(ELLIPSIS) - 0.5f, "", true},
  };
  // The cases only tell the cut points apart if these widths really increase; should a font change
  // break that, the test stops here instead of failing in a confusing way.
  ASSERT_LT(w(ab), w(ab_c));
  ASSERT_LT(w(ab_c), w(whole));
  for (const Case& c : cases) {
    const TextLayout l = layout_text_in_box({0, 0, c.box, 20}, whole, 13, false, TextAlign::Left);
    EXPECT_EQ(l.text.view(), c.shown) << c.name;
    EXPECT_EQ(l.shortened, c.shortened) << c.name;
    // The width must be that of the shown text with its ellipsis, not of the input or the box,
    // since alignment and the returned right edge are built on it.
    EXPECT_EQ(l.width, w(c.shown)) << c.name;
  }
  // The whole text, shown unchanged, is the caller's own.
  const TextLayout fits = layout_text_in_box({0, 0, 500, 20}, whole, 13, false, TextAlign::Left);
  // Same address, so no copy was made; such a layout is valid only as long as the caller's string
  // is.
  EXPECT_EQ(fits.text.view().data(), whole.data());
  // A no-break space before the cut is white space too.
  const std::string nbsp = "ab\u00A0\u00A0cd\u00E9";
  const TextLayout cut = layout_text_in_box({0, 0, w(ab), 20}, nbsp, 13, false, TextAlign::Left);
  EXPECT_EQ(cut.text.view(), ab);
}

// The same slack applies to an empty text: a box of -0.005 still holds its zero width, while one
// of -1 counts as too narrow and reports a cut although there is nothing to remove.
TEST(TextLayout, EmptyTextIsNeverCutUnlessTheBoxIsNegative) {
  struct Case {
    float box;
    bool shortened;
  };
  for (const Case& c : {Case{0, false}, Case{-0.005f, false}, Case{-1, true}}) {
    const TextLayout l = layout_text_in_box({7, 0, c.box, 20}, "", 13, false, TextAlign::Left);
    EXPECT_EQ(l.shortened, c.shortened) << c.box;
    EXPECT_EQ(l.width, 0);
    EXPECT_EQ(l.x, 7);
  }
}

// Rounding comes after alignment, so the text starts on a whole unit even when the free space is
// odd or the box begins at a fraction, as 10.4 does.
TEST(TextLayout, AlignsThenRoundsToWholeUnitsAndCentresTheLineBox) {
  const std::string text = "Bank";
  const float w = text_width(text, 13, true);
  struct Case {
    const char* name;
    shapes::Rect box;
    TextAlign align;
    float x;
  };
  const Case cases[] = {
      {"left", {10.4f, 0, 101, 30}, TextAlign::Left, 10},
      {"centre of an odd width", {10, 0, 101, 30}, TextAlign::Centre, std::round(10 + (101 - w) * 0.5f)},
      {"right", {10, 0, 101, 30}, TextAlign::Right, std::round(111 - w)},
      {"any other value aligns right", {10, 0, 101, 30}, static_cast<TextAlign>(7), std::round(111 - w)},
  };
  for (const Case& c : cases) {
    const TextLayout l = layout_text_in_box(c.box, text, 13, true, c.align);
    EXPECT_EQ(l.x, c.x) << c.name;
    EXPECT_EQ(l.pen_x, l.x) << c.name;
    EXPECT_EQ(l.x, std::round(l.x)) << c.name;
    // (30 - 16.9) / 2 + 13.325 = 19.875, rounded.
    EXPECT_EQ(l.baseline, 20) << c.name;
    // The top is taken from the rounded baseline, 20 - 13.325 = 6.675, and not from the unrounded
    // centre at 6.55, so the box and the glyphs stay together.
    EXPECT_FLOAT_EQ(l.top, 20 - 13.325f) << c.name;
    EXPECT_FLOAT_EQ(l.line_height, 16.9f) << c.name;
  }
  const TextLayout tall = layout_text_in_box({0, 100, 50, 60}, text, 40, false, TextAlign::Left);
  // The ascent at size 40 is 41 and the line is 52 high, so the baseline is 4 + 100 + 41 = 145.
  EXPECT_EQ(tall.baseline, std::round((60 - 52) * 0.5f + 100 + 41));
}

// Each drawing test runs on a thread of its own, so the per-thread list,
// atlases and view scale start fresh.
template <typename F>
void on_fresh_thread(F f) {
  // Joining before returning is what makes the capture by reference valid. A failed ASSERT inside
  // `f` leaves only that lambda; the test body goes on after the call.
  std::thread([&] { f(); }).join();
}

// One drawn glyph, reduced to two opposite corners with their texture coordinates. The colour is
// read from the first corner alone.
struct Quad {
  float left, top, right, bottom, u0, v0, u1, v1;
  std::array<std::uint8_t, 4> rgba;
  shapes::TextureId texture;
};

// The quads drawn from position `first_index` of the list's indices on.
std::vector<Quad> quads_since(std::size_t first_index) {
  const shapes::ShapeList& list = shapes::shape_list();
  std::vector<Quad> quads;
  for (const shapes::DrawCommand& cmd : list.commands) {
    if (!cmd.is_batch()) continue;
    // New quads may join a batch that began earlier, so the start is the later of the batch's
    // first index and first_index. A batch that ends before first_index contributes nothing.
    for (std::size_t i = std::max<std::size_t>(cmd.batch.first, first_index); i + 6 <= cmd.batch.end; i += 6) {
      const shapes::ShapeVertex& a = list.vertices[list.indices[i]];
      // Each quad is two triangles of three indices; the first and third index name opposite
      // corners, which are enough to rebuild the rectangle.
      const shapes::ShapeVertex& b = list.vertices[list.indices[i + 2]];
      quads.push_back({a.x, a.y, b.x, b.y, a.u, a.v, b.u, b.v, {a.r, a.g, a.b, a.a}, cmd.batch.texture});
    }
  }
  return quads;
}

const shapes::Colour GOLD{1.0f, 0.5f, 0.25f, 1.0f};

// Covers two states in order on one thread: first without atlases, where a draw leaves the list
// empty, then with atlases but while recording, where neither the recording nor the list receives
// geometry.
TEST(TextDrawing, NothingIsDrawnWithoutAtlasesOrWhileRecording) {
  on_fresh_thread([] {
    draw_text_run("Hello", 0, 20, 13, false, GOLD);
    EXPECT_TRUE(shapes::shape_list().commands.empty());
    update_glyph_atlases(1280, 720);
    shapes::swap_recording(std::vector<shapes::ShapeMesh>{});
    // Cleared first so that the check below can only be satisfied by this draw. The flag is how a
    // recorder learns that textured content was asked for but left out.
    shapes::textured_quad_seen() = false;
    draw_text_in_box({0, 0, 100, 20}, "Hello", {GOLD, 13, false}, TextAlign::Left);
    // Passing nullopt ends the recording and hands back what it collected; it must be present but
    // hold no meshes.
    const shapes::ShapeRecording recorded = shapes::swap_recording(std::nullopt);
    EXPECT_TRUE(shapes::textured_quad_seen());
    ASSERT_TRUE(recorded);
    EXPECT_TRUE(recorded->empty());
    EXPECT_TRUE(shapes::shape_list().vertices.empty());
  });
}

TEST(TextDrawing, GlyphQuadsComeFromTheAtlasInOneBatch) {
  on_fresh_thread([] {
    update_glyph_atlases(1280, 720);
    // The state is indexed by font: entry 1 goes with bold text here, and entry 0 with regular
    // text in the tests below.
    const InstalledAtlas& atlas = (*glyph_atlas_state())[1];
    // draw_text_run does not fold its text, so the tab stays a tab without a picture; through
    // draw_text_at it would appear as "?".
    draw_text_run("A b\tc", 0, 20, 13, true, GOLD);
    const std::vector<Quad> quads = quads_since(0);
    // The space has no outline and the tab no picture: three quads.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(shapes::shape_list().commands.size(), 1u);
    // Placements form one flat table, a full character set for each tabled size, so the row for
    // size 13 begins at 2 * GLYPH_CHARSET_SIZE.
    const std::size_t size_13 = 2;
    const char32_t chars[] = {U'A', U'b', U'c'};
    for (std::size_t i = 0; i < 3; ++i) {
      const GlyphPlacement& g = atlas.placements[size_13 * GLYPH_CHARSET_SIZE + *glyph_charset_index(chars[i])];
      EXPECT_EQ(quads[i].texture, atlas.texture);
      // Colour channels are cut down to bytes, not rounded: 0.5 * 255 = 127.5 becomes 127 and 0.25
      // * 255 = 63.75 becomes 63.
      EXPECT_EQ(quads[i].rgba, (std::array<std::uint8_t, 4>{255, 127, 63, 255}));
      EXPECT_FLOAT_EQ(quads[i].u0 * atlas.width, g.x);
      EXPECT_FLOAT_EQ(quads[i].v1 * atlas.height, g.y + g.height);
      EXPECT_FLOAT_EQ(quads[i].right - quads[i].left, g.width);
      // The picture's bottom sits ymin above the baseline.
      EXPECT_FLOAT_EQ(quads[i].bottom, 20 - g.ymin);
    }
    // The tab is skipped but still advances the pen.
    TextPen pen = start_text_pen(13, true);
    // Replays the characters before 'c' through the measuring pen, so the drawn position is
    // checked against the same advances and kerning that measuring uses.
    for (char32_t c : {U'A', U' ', U'b', U'\t'}) glyph_metrics(pen, c);
    const GlyphPlacement& c = atlas.placements[size_13 * GLYPH_CHARSET_SIZE + *glyph_charset_index(U'c')];
    EXPECT_FLOAT_EQ(quads[2].left, pen.pen + c.xmin);
  });
}

// Compares floats exactly on purpose, since both routes should do the same arithmetic. The
// four-iterator form of std::equal also fails when the counts differ.
bool same_quads(const std::vector<Quad>& a, const std::vector<Quad>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Quad& p, const Quad& q) {
    return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom && p.u0 == q.u0 &&
           p.v0 == q.v0 && p.u1 == q.u1 && p.v1 == q.v1 && p.rgba == q.rgba && p.texture == q.texture;
  });
}

// A text drawn in its box, cut or whole, is drawn in place exactly as its
// laid-out text would be: the same glyphs, the kerning into the ellipsis
// included, and a character outside the repertoire as its "?".
TEST(TextDrawing, ATextCutInItsBoxDrawsAsItsShortenedText) {
  on_fresh_thread([] {
    update_glyph_atlases(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1.5f});
    for (const std::string text : {"Towner 12 of the AVAV guard", "ab  cd\u00e9", "To\u4e00wn", ""}) {
      for (const bool bold : {false, true}) {
        const float whole = text_width(text, 13, bold);
        // From a box that fits, through one just beyond the slack, down to one with no room at
        // all. For the empty text, whole - 0.02 is a negative box, so that cut is covered too.
        for (const float box : {whole + 1, whole - 0.02f, whole * 0.6f, whole * 0.3f, 8.0f, 0.0f}) {
          SCOPED_TRACE(::testing::Message() << "'" << text << "' in " << box << (bold ? " bold" : ""));
          const shapes::Rect r{3.3f, 7.1f, box, 20};
          const TextLayout laid = layout_text_in_box(r, text, 13, bold, TextAlign::Centre);
          std::size_t first = shapes::shape_list().indices.size();
          draw_text_at(laid.text.view(), laid.pen_x, laid.baseline, 13, bold, GOLD);
          // Taken as a copy before the second draw, because both go into the same list and its
          // vectors may move as they grow.
          const std::vector<Quad> want = quads_since(first);
          first = shapes::shape_list().indices.size();
          const float right = draw_text_in_box(r, text, {GOLD, 13, bold},
                                               TextAlign::Centre);
          EXPECT_TRUE(same_quads(quads_since(first), want));
          // The return value is the layout's unsnapped right edge, so a caller can place something
          // after the text without laying it out again.
          EXPECT_EQ(right, laid.x + laid.width);
        }
      }
    }
  });
}

// Soft hyphens take no width and draw nothing: a long line that starts with
// a few dozen of them draws as its words alone, whole or cut, though the
// reading of a line stops soon in a text made of nothing else.
TEST(TextDrawing, CharactersWithoutWidthBeforeTheWordsDrawAsTheWordsAlone) {
  on_fresh_thread([] {
    update_glyph_atlases(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    std::string words;
    while (words.size() < 300) words += "Towner 12 of the AVAV guard, who keeps the gate. ";
    for (const std::size_t hyphens : {std::size_t{1}, std::size_t{60}}) {
      std::string text;
      for (std::size_t k = 0; k < hyphens; ++k) text += "\u00AD";
      text += words;
      // Measured from the words alone: the hyphens add no width, so the same boxes must cut both
      // texts at the same character.
      const float whole = text_width(words, 13, false);
      for (const float box : {whole + 1, whole * 0.6f, 120.0f}) {
        SCOPED_TRACE(::testing::Message() << hyphens << " hyphens in " << box);
        const shapes::Rect r{3, 7, box, 20};
        std::size_t first = shapes::shape_list().indices.size();
        draw_text_in_box(r, words, {GOLD, 13, false}, TextAlign::Left);
        const std::vector<Quad> want = quads_since(first);
        first = shapes::shape_list().indices.size();
        draw_text_in_box(r, text, {GOLD, 13, false}, TextAlign::Left);
        EXPECT_TRUE(same_quads(quads_since(first), want));
      }
    }
  });
}

// A long line measured once and drawn between two x draws there exactly the
// glyphs the whole line draws there, wherever the span falls along it, and
// little beyond; a line too wide for its box is cut as draw_text_in_box cuts it.
TEST(TextDrawing, AMeasuredLineDrawsTheGlyphsBetweenTwoXAsTheWholeLine) {
  on_fresh_thread([] {
    update_glyph_atlases(1280, 720);
    std::string text;
    // Mixes kerned pairs, a two-byte letter and a character outside the repertoire, so that byte
    // offsets, character counts and pen positions all drift apart along the line.
    for (int k = 0; text.size() < 20000; ++k) text += k % 7 == 0 ? "AVAV To\u00e9 " : "wren\u4e00 hallow ";
    const float left = 0, right = 1280;
    // Keeps the quads that touch the visible span. The partial draw may emit some beyond it, so
    // only the visible ones are compared for equality.
    const auto shown = [&](const std::vector<Quad>& quads) {
      std::vector<Quad> out;
      for (const Quad& q : quads)
        if (q.right >= left && q.left <= right) out.push_back(q);
      return out;
    };
    for (const bool bold : {false, true}) {
      const MeasuredLine line = measure_line(text, 13, bold);
      EXPECT_EQ(line.width, text_width(text, 13, bold));
      // The span at the line's start, in its middle and at its end.
      for (const float x : {100.0f, 640 - line.width / 2, 1180 - line.width}) {
        SCOPED_TRACE(::testing::Message() << x << (bold ? " bold" : ""));
        for (const TextAlign align : {TextAlign::Left, TextAlign::Centre}) {
          const shapes::Rect r{x, 300, line.width, 20};
          std::size_t first = shapes::shape_list().indices.size();
          const float whole_right = draw_text_in_box(r, text, {GOLD, 13, bold}, align);
          const std::vector<Quad> whole = quads_since(first);
          first = shapes::shape_list().indices.size();
          // Even though only a part is drawn, the right edge returned is that of the whole line.
          EXPECT_EQ(draw_measured_line_in_box(r, line, GOLD, align, left, right), whole_right);
          const std::vector<Quad> part = quads_since(first);
          EXPECT_TRUE(same_quads(shown(part), shown(whole)));
          // Without this bound, drawing the whole line would pass as well; the allowance is 148
          // quads, against the many thousand of the full text.
          EXPECT_LT(part.size(), shown(whole).size() + 2 * 64 + 20);  // a mark's characters either side
          // Both quad vectors are copies, so the list can be emptied here; otherwise every pass
          // would add another full line to what quads_since has to walk.
          shapes::clear_shape_list(shapes::shape_list());
        }
      }
      const shapes::Rect narrow{10, 300, 300, 20};
      std::size_t first = shapes::shape_list().indices.size();
      draw_text_in_box(narrow, text, {GOLD, 13, bold}, TextAlign::Left);
      const std::vector<Quad> cut = quads_since(first);
      first = shapes::shape_list().indices.size();
      draw_measured_line_in_box(narrow, line, GOLD, TextAlign::Left, left, right);
      EXPECT_TRUE(same_quads(quads_since(first), cut));
      shapes::clear_shape_list(shapes::shape_list());
    }
  });
}

TEST(TextDrawing, SizesWithoutAtlasPicturesBorrowTheNearestTabledOne) {
  on_fresh_thread([] {
    update_glyph_atlases(1280, 720);
    const InstalledAtlas& atlas = (*glyph_atlas_state())[0];
    struct Case {
      std::uint16_t size;
      std::size_t atlas_index;
    };
    // Ties go to the smaller size.
    for (const Case& c : {Case{17, 5}, Case{33, 8}, Case{30, 8}, Case{13, 2}, Case{19, 6}, Case{100, 9}, Case{1, 0}}) {
      const std::size_t first = shapes::shape_list().indices.size();
      draw_text_run("H", 0, 50, c.size, false, GOLD);
      const std::vector<Quad> quads = quads_since(first);
      ASSERT_EQ(quads.size(), 1u);
      const GlyphPlacement& g = atlas.placements[c.atlas_index * GLYPH_CHARSET_SIZE + *glyph_charset_index(U'H')];
      // The top texture coordinate shows which size's row the picture was taken from.
      EXPECT_FLOAT_EQ(quads[0].v0 * atlas.height, g.y) << c.size;
      // The borrowed picture is stretched by requested size over tabled size, so the glyph still
      // has the height asked for; at size 13, which has its own pictures, the factor is 1.
      const float p = static_cast<float>(c.size) / FONT_SIZES[c.atlas_index];
      EXPECT_NEAR(quads[0].bottom - quads[0].top, g.height * p, 1e-4f) << c.size;
    }
  });
}

TEST(TextDrawing, GlyphPositionsFollowTheRequestedSizeAtEveryUiScale) {
  // The second H starts one advance after the first, whatever atlas drew it.
  for (float width : {1280.0f, 2560.0f, 1000.0f}) {
    on_fresh_thread([width] {
      update_glyph_atlases(width, width * 720 / 1280);
      const std::vector<Quad> quads = [] {
        draw_text_run("HH", 3, 30, 15, false, GOLD);
        return quads_since(0);
      }();
      ASSERT_EQ(quads.size(), 2u);
      TextPen pen = start_text_pen(15, false);
      const float advance = glyph_metrics(pen, U'H').advance;
      EXPECT_NEAR(quads[1].left - quads[0].left, advance, 1e-4f) << width;
      // The outline may pass the measured width by at most one atlas pixel, which is 1 / scale in
      // the units of the layout.
      EXPECT_LE(quads[1].right, 3 + text_width("HH", 15, false) + 1.0f / glyph_atlas_state()->at(0).scale) << width;
    });
  }
}

// draw_text_run serves as the reference, since it neither folds nor snaps: given the folded text
// and the snapped position, it must produce the same quads.
TEST(TextDrawing, DrawTextAtFoldsAndSnapsToDevicePixels) {
  struct Case {
    const char* name;
    std::optional<float> scale;  // none: the view scale is still derived from the screen
    float x, baseline, snapped_x, snapped_baseline;
  };
  // Snapping multiplies by the scale, rounds and divides back. At 1.5 a baseline of 20.5 is 30.75
  // pixels, rounds to 31 and returns as 20 + 2/3; at 2 an x of 7.3 is 14.6, rounds to 15 and
  // returns as 7.5. Without an explicit scale the steps are whole units.
  const Case cases[] = {
      {"no explicit scale", std::nullopt, 10.4f, 20.5f, 10, 21},
      {"scale 1.5", 1.5f, 10.1f, 20.3f, 10, 20},
      {"scale 1.5, upper third", 1.5f, 10.1f, 20.5f, 10, 20 + 2.0f / 3.0f},
      {"scale 2", 2.0f, 7.3f, 9.75f, 7.5f, 10},
  };
  for (const Case& c : cases) {
    on_fresh_thread([&c] {
      if (c.scale) shapes::set_view_scale(shapes::Explicit{1280 * *c.scale, 720 * *c.scale, *c.scale});
      update_glyph_atlases(1280, 720);
      draw_text_at("x\ty", c.x, c.baseline, 13, false, GOLD);
      const std::vector<Quad> snapped = quads_since(0);
      const std::size_t first = shapes::shape_list().indices.size();
      draw_text_run("x?y", c.snapped_x, c.snapped_baseline, 13, false, GOLD);
      const std::vector<Quad> exact = quads_since(first);
      ASSERT_EQ(snapped.size(), 3u) << c.name;
      ASSERT_EQ(exact.size(), 3u) << c.name;
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(snapped[i].left, exact[i].left) << c.name;
        EXPECT_FLOAT_EQ(snapped[i].bottom, exact[i].bottom) << c.name;
      }
    });
  }
}

TEST(TextDrawing, DrawInBoxReturnsTheRightEdgeOfTheShownText) {
  on_fresh_thread([] {
    update_glyph_atlases(1280, 720);
    const float w = text_width("Sell", 14, false);
    EXPECT_EQ(draw_text_in_box({20, 0, 200, 30}, "Sell", {GOLD, 14, false}, TextAlign::Left), 20 + w);
    // The start is rounded, not the end, so the right edge of right-aligned text can lie up to
    // half a unit away from the box's edge at 220.
    EXPECT_EQ(draw_text_in_box({20, 0, 200, 30}, "Sell", {GOLD, 14, false}, TextAlign::Right), std::round(220 - w) + w);
    // Nothing fits: nothing is drawn and the aligned x comes back.
    const std::size_t before = shapes::shape_list().vertices.size();
    // The shown text is empty and has no width, so its centre in a box of 1 is 20 + 0.5, which
    // std::round takes up to 21.
    EXPECT_EQ(draw_text_in_box({20, 0, 1, 30}, "Sell", {GOLD, 14, false}, TextAlign::Centre), std::round(20.5f));
    EXPECT_EQ(shapes::shape_list().vertices.size(), before);
  });
}

TEST(TextDrawing, OutlineRunsAreWholeDevicePixelsAround) {
  struct Case {
    float scale, outline_width, offset;
  };
  // The width is rounded to device pixels but never falls below one. At scale 2, 1.2 is 2.4
  // pixels, so 2, or 1 unit; 0.1 is 0.2 pixels, raised to 1, or 0.5 units. At 1.5, a width of 2 is
  // exactly 3 pixels and stays 2.
  for (const Case& c : {Case{1, 0.2f, 1}, Case{2, 1.2f, 1}, Case{2, 0.1f, 0.5f}, Case{1.5f, 2, 2}}) {
    on_fresh_thread([c] {
      shapes::set_view_scale(shapes::Explicit{1280 * c.scale, 720 * c.scale, c.scale});
      update_glyph_atlases(1280, 720);
      const shapes::Colour black{0, 0, 0, 1};
      draw_outlined_text({0, 0, 100, 40}, "I", {GOLD, 20, true}, black, c.outline_width);
      const std::vector<Quad> quads = quads_since(0);
      // "I" gives one quad per run: eight outline runs and the text itself. The text has to come
      // last, or the outline would cover it.
      ASSERT_EQ(quads.size(), 9u);
      const float o = c.offset;
      // The offsets are checked in drawing order, the four sides first and then the four corners,
      // each measured from the text's own quad.
      const float expected[8][2] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, o}, {o, -o}, {-o, o}};
      for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(quads[i].left - quads[8].left, expected[i][0]) << c.scale << " run " << i;
        EXPECT_FLOAT_EQ(quads[i].top - quads[8].top, expected[i][1]) << c.scale << " run " << i;
        EXPECT_EQ(quads[i].rgba, (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
      }
      EXPECT_EQ(quads[8].rgba, (std::array<std::uint8_t, 4>{255, 127, 63, 255}));
    });
  }
}

}  // namespace
}  // namespace dm::client
