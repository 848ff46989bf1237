#pragma once
// The two compiled-in text fonts (IBM Plex Sans Regular and SemiBold), parsed
// once per process, with metric tables for the interface's ten text sizes.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace dm::client {

// The text sizes that have metric tables and atlas pictures; the position in
// this list is the size index.
inline constexpr std::array<std::uint16_t, 10> FONT_SIZES{11, 12, 13, 14, 15, 16, 18, 20, 26, 40};

// The fifteen characters beyond Latin-1 that text may use, in atlas order.
inline constexpr std::array<char32_t, 15> EXTRA_CHARACTERS{
    U'\u0153', U'\u0152', U'\u0178', U'\u039C', U'\u2018', U'\u2019', U'\u201C', U'\u201D',
    U'\u2192', U'\u2212', U'\u2039', U'\u203A', U'\u2026', U'\u2014', U'\u2013'};

// Position of c in EXTRA_CHARACTERS, if it is one of them.
std::optional<std::size_t> extra_character_index(char32_t c);

// The compiled-in TrueType files, unpacked at build time.
std::span<const std::uint8_t> regular_font_file();
std::span<const std::uint8_t> semibold_font_file();

struct AdvanceEdge {
  float advance = 0;     // advance width, pixels
  float right_edge = 0;  // left offset of the bitmap plus its width, from the pen
};

struct LineMetrics {
  float ascent = 0;   // above the baseline, positive
  float descent = 0;  // below the baseline, negative
};

// A glyph's pixel bitmap at one pixel size, as the rasteriser makes it.
struct GlyphBox {
  float advance = 0;      // pixels
  std::int32_t xmin = 0;  // left edge from the pen
  std::int32_t ymin = 0;  // bottom edge above the baseline
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Pictures of a run of glyphs, each glyph_picture's box and, from `starts`,
// its bytes in `coverage`.
struct GlyphPictures {
  std::vector<GlyphBox> boxes;
  std::vector<std::size_t> starts;
  std::vector<std::uint8_t> coverage;
};

struct FontSizeTable {
  std::array<AdvanceEdge, 256> codes{};  // U+0000..U+00FF
  std::array<AdvanceEdge, 15> extras{};  // EXTRA_CHARACTERS, in order
  LineMetrics line{};
  std::uint16_t size = 0;
};

class FontFace;

// One parsed font. The face answers the parser's questions; it may be asked
// from several threads (each question holds the face's own lock).
class CompiledFont {
 public:
  explicit CompiledFont(std::unique_ptr<FontFace> face);
  CompiledFont(CompiledFont&&) noexcept;
  CompiledFont& operator=(CompiledFont&&) noexcept;
  ~CompiledFont();

  float units_per_em() const;
  // 0 (the missing glyph) when the font does not map c.
  std::uint16_t glyph_index(char32_t c) const;
  // In font units; none when the font has no horizontal header.
  std::optional<LineMetrics> horizontal_line_metrics() const;
  // From the legacy kerning table, in font units; none when there is no table
  // or the pair is not in it.
  std::optional<std::int16_t> kerning(std::uint16_t left, std::uint16_t right) const;
  // Whether the font has a legacy kerning table at all.
  bool has_kerning_table() const;
  GlyphBox glyph_box(std::uint16_t glyph, float px) const;
  // Coverage of the glyph at px: box.width x box.height bytes, rows from the
  // top, exactly the box glyph_box reports.
  void rasterise(std::uint16_t glyph, float px, const GlyphBox& box, std::vector<std::uint8_t>& coverage) const;
  // glyph_box's bitmap box (its advance left 0) and, appended to `coverage`,
  // the bytes rasterise makes for it, from one outline load.
  GlyphBox glyph_picture(std::uint16_t glyph, float px, std::vector<std::uint8_t>& coverage) const;
  // The advance glyph_box reports.
  float advance(std::uint16_t glyph, float px) const;
  // The glyph atlas's pictures at glyph scale 1 (every character of
  // glyph_charset at every size, size-major), made with the metric tables
  // from the same outline loads, so the first atlas build at start-up loads
  // no outline again. The first call takes them; later calls get nothing.
  std::optional<GlyphPictures> take_table_pictures() const;

  std::vector<FontSizeTable> sizes;

 private:
  friend CompiledFont parse_compiled_font(std::span<const std::uint8_t> bytes);
  float advance_locked(std::uint16_t glyph, float px) const;

  std::unique_ptr<FontFace> face_;
};

struct FontPair {
  CompiledFont regular;
  CompiledFont semibold;
};

// Parses both fonts on the first call; later calls return at once.
const FontPair& load_fonts();
// The Regular (bold false) or SemiBold (bold true) font.
const CompiledFont& compiled_font(bool bold);

// Parses one font file and builds its ten tables; stops the program when the
// file does not parse.
CompiledFont parse_compiled_font(std::span<const std::uint8_t> bytes);

}  // namespace dm::client
