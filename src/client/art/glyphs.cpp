/*
 * Builds one font's glyph atlas in three steps: measure each character at each text size, pack the
 * boxes in rows, then pair the coverage bytes with their placements. An entry's position in the
 * measured list identifies it throughout: the packer visits entries by height but writes
 * placements back under the original index. build_glyph_atlas repeats the first two steps at
 * smaller scales while the packing fails, whereas pack_glyphs makes a single attempt and measures
 * without pictures.
 */
#include "client/art/glyphs.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/invariant.hpp"
#include "base/numeric.hpp"

namespace dm::client {
namespace {

// The order must match the offsets in glyph_charset_index: 95 characters from U+0020, 96 from
// U+00A0, then the extras, 95 + 96 + 15 = 206.
constexpr std::array<char32_t, GLYPH_CHARSET_SIZE> make_charset() {
  std::array<char32_t, GLYPH_CHARSET_SIZE> chars{};
  std::size_t n = 0;
  for (char32_t c = 0x20; c <= 0x7E; ++c) chars[n++] = c;
  for (char32_t c = 0xA0; c <= 0xFF; ++c) chars[n++] = c;
  for (char32_t c : EXTRA_CHARACTERS) chars[n++] = c;
  return chars;
}

constexpr std::array<char32_t, GLYPH_CHARSET_SIZE> CHARSET = make_charset();
static_assert(CHARSET[94] == U'~' && CHARSET[95] == U'\u00A0' && CHARSET[190] == U'\u00FF');
static_assert(CHARSET[191] == U'\u0153' && CHARSET[205] == U'\u2013');

// Space around each picture: 2 texels on every side, so pictures are at
// least 4 texels apart and 2 from the image's edges.
constexpr std::uint64_t PAD = 2;

struct Entry {
  GlyphBox box;
  std::size_t coverage = 0;  // where the picture's bytes start in Measured::coverage
};

struct Measured {
  std::vector<Entry> entries;
  std::vector<std::uint8_t> coverage;  // every picture's rows, one after another
};

// Each entry's box and, with `pictures`, its coverage, from one outline load
// per entry.
Measured measure_entries(const CompiledFont& font, float glyph_scale, bool pictures) {
  std::array<std::uint16_t, GLYPH_CHARSET_SIZE> glyphs{};
  for (std::size_t i = 0; i < GLYPH_CHARSET_SIZE; ++i) glyphs[i] = font.glyph_index(CHARSET[i]);
  Measured measured;
  measured.entries.reserve(GLYPH_ENTRIES);
  if (pictures) {
    // An em square for each picture, more than they take together, so the
    // bytes are not moved as they grow; pages never written stay untouched.
    std::size_t room = 0;
    for (std::uint16_t size : FONT_SIZES) {
      const std::size_t px = glyph_pixel_size(size, glyph_scale);
      room += GLYPH_CHARSET_SIZE * px * px;
    }
    measured.coverage.reserve(room);
  }
  for (std::uint16_t size : FONT_SIZES) {
    const std::uint16_t px = glyph_pixel_size(size, glyph_scale);
    for (std::size_t i = 0; i < GLYPH_CHARSET_SIZE; ++i) {
      // Read before glyph_picture appends its bytes; without pictures nothing is appended and it
      // stays 0.
      const std::size_t at = measured.coverage.size();
      GlyphBox box = pictures ? font.glyph_picture(glyphs[i], px, measured.coverage) : font.glyph_box(glyphs[i], px);
      // Negative sizes become 0, since pack_entries casts them to unsigned and −1 would turn into
      // an enormous cell.
      box.width = std::max(box.width, 0);
      box.height = std::max(box.height, 0);
      measured.entries.push_back({box, at});
    }
  }
  return measured;
}

// The smallest power of two not below v: 300 gives 512, 256 stays 256 and 0 gives 1.
std::uint64_t next_power_of_two(std::uint64_t v) {
  std::uint64_t p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

std::span<const char32_t, GLYPH_CHARSET_SIZE> glyph_charset() { return CHARSET; }

std::optional<std::size_t> glyph_charset_index(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return c - 0x20;
  // U+00A0 is 160 and follows the 95 characters of the first range, so 160 − 65 = 95; U+00FF lands
  // on 190.
  if (c >= 0xA0 && c <= 0xFF) return c - 0x41;
  if (const auto extra = extra_character_index(c)) return 191 + *extra;
  return std::nullopt;
}

std::uint16_t glyph_pixel_size(std::uint16_t size, float glyph_scale) {
  // 13 at a scale of 0.5 is 6.5, which rounds to 7; a result of 0 is raised to 1.
  const std::uint16_t px = base::saturate_cast<std::uint16_t>(std::round(static_cast<float>(size) * glyph_scale));
  return px == 0 ? 1 : px;
}

namespace {

std::optional<GlyphPacking> pack_entries(const std::vector<Entry>& entries, float glyph_scale) {
  const std::uint64_t limit = texture_size_limit.load();

  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Tallest first, so the first picture of a row sets its height and shorter ones waste little
  // beneath them; the stable sort keeps equal heights in entry order, so the same input packs the
  // same way.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return entries[a].box.height > entries[b].box.height; });

  std::uint64_t area = 0;
  for (const Entry& e : entries) {
    area += (static_cast<std::uint64_t>(e.box.width) + 2 * PAD) * (static_cast<std::uint64_t>(e.box.height) + 2 * PAD);
  }
  // The total cell area gives a first guess and skips hopeless passes: 300,000 texels exceed 512 ×
  // 512 = 262,144, so the side starts at 1024 if the limit allows.
  std::uint64_t side = 256;
  while (side * side < area && side < limit) side *= 2;

  GlyphPacking packing;
  packing.scale = glyph_scale;
  packing.placements.resize(entries.size());
  for (;;) {
    bool fits = true;
    std::uint64_t x = 0, row_top = 0, row_height = 0;
    for (std::size_t index : order) {
      const Entry& e = entries[index];
      const std::uint64_t cell_w = static_cast<std::uint64_t>(e.box.width) + 2 * PAD;
      const std::uint64_t cell_h = static_cast<std::uint64_t>(e.box.height) + 2 * PAD;
      if (cell_w > side) {
        fits = false;
        break;
      }
      // A cell that ends exactly at the side still fits. Otherwise a new row opens below the
      // current one, whose height is now final.
      if (x + cell_w > side) {
        row_top += row_height;
        x = 0;
        row_height = cell_h;
      } else {
        row_height = std::max(row_height, cell_h);
      }
      // x and row_top are the padded cell's corner: a 10 × 14 picture takes a 14 × 18 cell and
      // starts 2 texels in on both axes.
      packing.placements[index] = {static_cast<float>(x + PAD), static_cast<float>(row_top + PAD),
                                   static_cast<float>(e.box.width), static_cast<float>(e.box.height),
                                   e.box.xmin, e.box.ymin};
      x += cell_w;
    }
    const std::uint64_t height = fits ? next_power_of_two(row_top + row_height) : 0;
    if (fits && height <= limit) {
      packing.width = static_cast<std::uint32_t>(side);
      packing.height = static_cast<std::uint32_t>(height);
      return packing;
    }
    if (side >= limit) return std::nullopt;
    side *= 2;
  }
}

// The pictures' coverage at their placements; pictures without texels
// (a space) take no box.
shapes::CoverageTexels place_coverage(Measured& measured, const GlyphPacking& packing) {
  shapes::CoverageTexels texels;
  texels.boxes.reserve(measured.entries.size());
  for (std::size_t e = 0; e < measured.entries.size(); ++e) {
    const GlyphPlacement& p = packing.placements[e];
    if (p.width == 0 || p.height == 0) continue;
    texels.boxes.push_back({base::saturate_cast<std::uint32_t>(p.x), base::saturate_cast<std::uint32_t>(p.y),
                            base::saturate_cast<std::uint32_t>(p.width), base::saturate_cast<std::uint32_t>(p.height),
                            measured.entries[e].coverage});
  }
  // Moves the bytes out, so `measured` cannot be placed a second time; the boxes refer to them by
  // offset, which the move does not change.
  texels.coverage = std::move(measured.coverage);
  base::require(shapes::coverage_fits(texels, packing.width, packing.height), "glyph pictures lie inside their atlas");
  return texels;
}

}  // namespace

std::optional<GlyphPacking> pack_glyphs(bool bold, float glyph_scale) {
  return pack_entries(measure_entries(compiled_font(bold), glyph_scale, false).entries, glyph_scale);
}

GlyphAtlas build_glyph_atlas(bool bold, float glyph_scale) {
  const CompiledFont& font = compiled_font(bold);
  float g = glyph_scale;
  // The pictures are made with the boxes; only a scale that does not fit
  // (a small device limit) costs them twice. At scale 1 the first build
  // takes the pictures the font's tables were measured with.
  Measured measured;
  std::optional<GlyphPictures> made = g == 1.0f ? font.take_table_pictures() : std::nullopt;
  if (made) {
    measured.entries.reserve(GLYPH_ENTRIES);
    for (std::size_t e = 0; e < made->boxes.size(); ++e) {
      GlyphBox box = made->boxes[e];
      box.width = std::max(box.width, 0);
      box.height = std::max(box.height, 0);
      measured.entries.push_back({box, made->starts[e]});
    }
    measured.coverage = std::move(made->coverage);
  } else {
    measured = measure_entries(font, g, true);
  }
  std::optional<GlyphPacking> packing = pack_entries(measured.entries, g);
  while (!packing) {
    // Lowering stops at 1: from 1.25 the tries are 1.125 and 1, and a failure there, or at a scale
    // already below 1, ends the program.
    if (!(g > 1.0f)) base::stop_program("the glyphs at a scale of 1 fit in a texture");
    g = std::max(g - 0.125f, 1.0f);
    measured = measure_entries(font, g, true);
    packing = pack_entries(measured.entries, g);
  }
  GlyphAtlas atlas;
  atlas.image = place_coverage(measured, *packing);
  atlas.image_width = static_cast<std::uint16_t>(packing->width);
  atlas.image_height = static_cast<std::uint16_t>(packing->height);
  atlas.packing = std::move(*packing);
  return atlas;
}

}  // namespace dm::client
