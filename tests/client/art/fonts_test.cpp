/*
 * Checks the two fonts built into the program, regular and semibold, against the glyph data they
 * are parsed from. The tables made in advance for each pixel size must agree with what the parser
 * works out for the same glyph and size. Further tests cover the choice of font, the lack of
 * kerning, the rasterised coverage of a letter, and the exit on bytes that cannot be parsed.
 */
#include "client/art/fonts.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

// A missing size is recorded as a failure, but the first table is still returned, so the caller
// has a valid reference and can finish its checks. The font must have at least one table.
const FontSizeTable& table_for(const CompiledFont& font, std::uint16_t size) {
  for (const FontSizeTable& t : font.sizes) {
    if (t.size == size) return t;
  }
  ADD_FAILURE() << "no table for size " << size;
  return font.sizes.front();
}

TEST(CompiledFonts, LineMetricsOfBothFontsFollowTheHorizontalHeader) {
  struct Case {
    std::uint16_t size;
    float ascent, descent;
  };
  // Each value is the header's figure times size over 1000 units: for size 13, 1025 gives 13.325
  // and -275 gives -3.575. Descent is negative, so a line's height is ascent minus descent, 16.9.
  const Case cases[] = {{13, 13.325f, -3.575f}, {40, 41.0f, -11.0f}, {11, 11.275f, -3.025f}};
  for (bool bold : {false, true}) {
    const CompiledFont& font = compiled_font(bold);
    EXPECT_EQ(font.units_per_em(), 1000.0f);
    const auto hhea = font.horizontal_line_metrics();
    ASSERT_TRUE(hhea);
    EXPECT_EQ(hhea->ascent, 1025.0f);
    EXPECT_EQ(hhea->descent, -275.0f);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "bold " << bold << " size " << c.size);
      const FontSizeTable& t = table_for(font, c.size);
      EXPECT_FLOAT_EQ(t.line.ascent, c.ascent);
      EXPECT_FLOAT_EQ(t.line.descent, c.descent);
    }
    EXPECT_NEAR(table_for(font, 13).line.ascent - table_for(font, 13).line.descent, 16.9f, 1e-5f);
  }
}

TEST(CompiledFonts, TablesComeInSizeOrderAndAgreeWithTheParser) {
  for (bool bold : {false, true}) {
    const CompiledFont& font = compiled_font(bold);
    // The loop indexes both lists with the same k, so differing lengths have to stop the test
    // here.
    ASSERT_EQ(font.sizes.size(), FONT_SIZES.size());
    for (std::size_t k = 0; k < FONT_SIZES.size(); ++k) {
      const FontSizeTable& t = font.sizes[k];
      EXPECT_EQ(t.size, FONT_SIZES[k]);
      const float px = FONT_SIZES[k];
      // A mapped letter, a control code (the missing glyph) and an extra.
      for (char32_t c : {U'W', U'\t', U'\u2026'}) {
        const GlyphBox box = font.glyph_box(font.glyph_index(c), px);
        // Codes below 256 index their table directly. Others are looked up among the extra
        // characters, and the result is dereferenced, so a character tested here must be one of
        // them.
        const AdvanceEdge e = c < 256 ? t.codes[c] : t.extras[*extra_character_index(c)];
        EXPECT_EQ(e.advance, box.advance);
        EXPECT_EQ(e.right_edge, static_cast<float>(box.xmin + box.width));
      }
    }
    // Control codes map to nothing and take the missing glyph's metrics.
    EXPECT_EQ(font.glyph_index(U'\x07'), 0);
    // The first table has to be the one for size 11, as that is the size asked of the parser.
    EXPECT_EQ(font.sizes[0].codes[7].advance, font.glyph_box(0, 11).advance);
  }
}

TEST(CompiledFonts, TheBoldFlagChoosesTheHeavierFont) {
  // SemiBold strokes are wider, so its letters advance further.
  const auto n = [](bool bold) { return compiled_font(bold).sizes.back().codes['n'].advance; };
  EXPECT_GT(n(true), n(false));
  // Comparing addresses shows that the flag picks one of the loaded fonts and makes no copy, and
  // that repeated loads return the same objects.
  EXPECT_EQ(&compiled_font(false), &load_fonts().regular);
  EXPECT_EQ(&compiled_font(true), &load_fonts().semibold);
}

TEST(CompiledFonts, EveryKerningQueryAnswersNone) {
  for (bool bold : {false, true}) {
    const CompiledFont& font = compiled_font(bold);
    // Covers the 95 printable ASCII characters on each side, 9025 pairs a font. The assertion
    // stops at the first pair with kerning, so thousands of failures are not printed.
    for (char32_t a = 0x20; a < 0x7F; ++a) {
      for (char32_t b = 0x20; b < 0x7F; ++b) {
        ASSERT_FALSE(font.kerning(font.glyph_index(a), font.glyph_index(b))) << int(a) << " " << int(b);
      }
    }
  }
}

TEST(CompiledFonts, GlyphBoxesScaleWithThePixelSizeAndRasteriseToTheirBox) {
  const CompiledFont& font = compiled_font(false);
  const std::uint16_t o = font.glyph_index(U'O');
  // Glyph 0 is the missing glyph; with it, the checks below would measure the wrong shape.
  ASSERT_NE(o, 0);
  const GlyphBox small = font.glyph_box(o, 13);
  const GlyphBox large = font.glyph_box(o, 26);
  // The advance scales exactly with the size, while the height of the box is only required to
  // grow.
  EXPECT_FLOAT_EQ(large.advance, 2 * small.advance);
  EXPECT_GT(large.height, small.height);
  EXPECT_LE(small.ymin, 0);  // the round bottom dips below the baseline
  std::vector<std::uint8_t> coverage;
  font.rasterise(o, 26, large, coverage);
  // Coverage holds one byte a pixel, row after row, so the pixel at (x, y) is at y * width + x.
  ASSERT_EQ(coverage.size(), static_cast<std::size_t>(large.width * large.height));
  // The ring of an O: its centre is empty, its left edge at mid-height inked.
  const auto at = [&](int x, int y) { return coverage[static_cast<std::size_t>(y * large.width + x)]; };
  EXPECT_EQ(at(large.width / 2, large.height / 2), 0);
  // Looks one column in from the left, since the outermost column may be only partly covered.
  EXPECT_GT(at(1, large.height / 2), 128);
  // A space has no outline.
  const GlyphBox space = font.glyph_box(font.glyph_index(U' '), 13);
  EXPECT_EQ(space.width * space.height, 0);
  EXPECT_GT(space.advance, 0);
}

TEST(CompiledFontsDeath, BytesThatAreNoFontStop) {
  const std::uint8_t junk[] = {0, 1, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9};
  // The parser ends the process, so the call runs in a child process, and the exit code and the
  // start of its error output are checked from outside. Empty input must end the same way.
  EXPECT_EXIT(parse_compiled_font(junk), testing::ExitedWithCode(1), "^error: the fonts compiled in are valid: ");
  EXPECT_EXIT(parse_compiled_font({}), testing::ExitedWithCode(1), "^error: the fonts compiled in are valid: ");
}

}  // namespace
}  // namespace dm::client
