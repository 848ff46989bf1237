/*
 * Opens the fonts with FreeType and answers questions about their glyphs. load_fonts parses each
 * file once; parse_compiled_font fills a metric table for every text size and, from the same
 * outlines, keeps the pictures that take_table_pictures later hands over. FreeType keeps the
 * current size and the loaded glyph inside the face, so methods that load an outline hold the lock
 * until they have finished with it. The helpers that work on a loaded outline rely on their caller
 * for that.
 */
#include "client/art/fonts.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_TRUETYPE_TABLES_H

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/invariant.hpp"
#include "client/art/glyphs.hpp"

namespace dm::client {

// One FreeType library per face: a face and its library are used together
// under the face's lock, so the two fonts can be rasterised on two threads.
class FontFace {
 public:
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::mutex lock;
  // The size last set, in 1/64 pixel. No clamped size equals -1, so the first set_size always
  // reaches FreeType.
  FT_F26Dot6 current_size = -1;
  std::optional<GlyphPictures> table_pictures;  // until the first atlas build takes them

  ~FontFace() {
    // The face goes first, because FT_Done_FreeType also destroys the faces still open in its
    // library.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // Sets the nominal pixel size; the caller holds the lock.
  FT_Error set_size(float px) {
    // FreeType takes sizes in 1/64 units, so 12.5 pixels become 800. At the 72 dpi passed below, a
    // point equals a pixel.
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(std::clamp(px, 1.0f, 65535.0f) * 64.0f));
    if (size == current_size) return 0;
    const FT_Error err = FT_Set_Char_Size(face, 0, size, 72, 72);
    // Remembered only on success, so a size that failed is tried again.
    if (err == 0) current_size = size;
    return err;
  }

  // Loads the unhinted outline of a glyph at px; the caller holds the lock.
  bool load_outline(std::uint16_t glyph, float px) {
    // The outline lands in the face's single glyph slot and lasts until the next load, so the lock
    // must cover its use as well as this call.
    if (set_size(px) != 0) return false;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
  }
};

namespace {

std::string freetype_error(FT_Error err) {
  // FT_Error_String returns null when FreeType is built without its error texts.
  const char* text = FT_Error_String(err);
  return text ? fmt::format("{} (FreeType error {})", text, err) : fmt::format("FreeType error {}", err);
}

AdvanceEdge advance_edge(const GlyphBox& box) {
  return {box.advance, static_cast<float>(box.xmin + box.width)};
}

}  // namespace

std::optional<std::size_t> extra_character_index(char32_t c) {
  for (std::size_t i = 0; i < EXTRA_CHARACTERS.size(); ++i) {
    if (EXTRA_CHARACTERS[i] == c) return i;
  }
  return std::nullopt;
}

CompiledFont::CompiledFont(std::unique_ptr<FontFace> face) : face_(std::move(face)) {}
// These are defined here because the header only declares FontFace, and unique_ptr needs the whole
// type to delete it.
CompiledFont::CompiledFont(CompiledFont&&) noexcept = default;
CompiledFont& CompiledFont::operator=(CompiledFont&&) noexcept = default;
CompiledFont::~CompiledFont() = default;

float CompiledFont::units_per_em() const { return static_cast<float>(face_->face->units_per_EM); }

std::uint16_t CompiledFont::glyph_index(char32_t c) const {
  std::lock_guard guard(face_->lock);
  const FT_UInt index = FT_Get_Char_Index(face_->face, c);
  // An index that does not fit 16 bits is reported as the missing glyph rather than cut down to
  // some other glyph's number.
  return index > 0xFFFF ? 0 : static_cast<std::uint16_t>(index);
}

std::optional<LineMetrics> CompiledFont::horizontal_line_metrics() const {
  std::lock_guard guard(face_->lock);
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_->face, FT_SFNT_HHEA));
  if (!hhea) return std::nullopt;
  return LineMetrics{static_cast<float>(hhea->Ascender), static_cast<float>(hhea->Descender)};
}

std::optional<std::int16_t> CompiledFont::kerning(std::uint16_t left, std::uint16_t right) const {
  std::lock_guard guard(face_->lock);
  if (!FT_HAS_KERNING(face_->face)) return std::nullopt;
  FT_Vector kern{};
  // Unscaled kerning is in font units and does not depend on the size last set. FreeType gives 0
  // for a pair it does not know, so 0 counts as none.
  if (FT_Get_Kerning(face_->face, left, right, FT_KERNING_UNSCALED, &kern) != 0 || kern.x == 0) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(std::clamp<FT_Pos>(kern.x, INT16_MIN, INT16_MAX));
}

bool CompiledFont::has_kerning_table() const { return FT_HAS_KERNING(face_->face); }

namespace {

// The whole pixels the loaded outline touches: floor of the low edges,
// ceiling of the high; an empty box for an outline without points.
GlyphBox outline_box(FT_Outline& outline) {
  GlyphBox box;
  if (outline.n_points == 0) return box;
  FT_BBox bounds{};
  FT_Outline_Get_BBox(&outline, &bounds);
  // Integer division rounds towards zero, so negative values are biased first: -65 gives -(128 /
  // 64) = -2, and -64 gives -(127 / 64) = -1.
  const auto floor_px = [](FT_Pos v) { return static_cast<std::int32_t>(v >= 0 ? v / 64 : -((-v + 63) / 64)); };
  // The ceiling is the mirrored floor: 65 gives 2. Edges at -10 and 130 therefore make xmin -1 and
  // a width of 3 + 1 = 4 pixels.
  const auto ceil_px = [&](FT_Pos v) { return -floor_px(-v); };
  box.xmin = floor_px(bounds.xMin);
  box.ymin = floor_px(bounds.yMin);
  box.width = ceil_px(bounds.xMax) - box.xmin;
  box.height = ceil_px(bounds.yMax) - box.ymin;
  return box;
}

// Renders the loaded outline moved by the box's corner into w x h zeroed
// bytes, rows from the top.
void render_outline(FT_Library library, FT_Outline& outline, const GlyphBox& box, std::size_t w, std::size_t h,
                    std::uint8_t* bytes) {
  // Brings the box's lower left corner to the bitmap's origin. This changes the outline in the
  // glyph slot, so the box must be measured before it and the glyph loaded again before another
  // use.
  FT_Outline_Translate(&outline, -static_cast<FT_Pos>(box.xmin) * 64, -static_cast<FT_Pos>(box.ymin) * 64);
  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(h);
  bitmap.width = static_cast<unsigned>(w);
  bitmap.pitch = static_cast<int>(w);  // positive pitch: the first row is the top one
  bitmap.buffer = bytes;
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Outline_Get_Bitmap(library, &outline, &bitmap);
}

}  // namespace

GlyphBox CompiledFont::glyph_box(std::uint16_t glyph, float px) const {
  std::lock_guard guard(face_->lock);
  GlyphBox box;
  // Below one pixel a glyph has no picture (only text of size 0 asks).
  if (px >= 1.0f && face_->load_outline(glyph, px)) box = outline_box(face_->face->glyph->outline);
  // The lock is already held and std::mutex is not recursive, so this must not call advance. The
  // advance is filled in even when there is no outline.
  box.advance = advance_locked(glyph, px);
  return box;
}

float CompiledFont::advance(std::uint16_t glyph, float px) const {
  std::lock_guard guard(face_->lock);
  return advance_locked(glyph, px);
}

float CompiledFont::advance_locked(std::uint16_t glyph, float px) const {
  FT_Fixed units = 0;
  if (FT_Get_Advance(face_->face, glyph, FT_LOAD_NO_SCALE, &units) != 0) return 0;
  // Scales the font units straight to pixels without rounding, whatever size is set: 600 units of
  // 1000 per em at 20 pixels give 12.
  return static_cast<float>(units) * (px / static_cast<float>(face_->face->units_per_EM));
}

std::optional<GlyphPictures> CompiledFont::take_table_pictures() const {
  std::lock_guard guard(face_->lock);
  // Moves the pictures out and leaves none behind, under the lock, so two threads cannot both get
  // them.
  return std::exchange(face_->table_pictures, std::nullopt);
}

void CompiledFont::rasterise(std::uint16_t glyph, float px, const GlyphBox& box,
                             std::vector<std::uint8_t>& coverage) const {
  const std::size_t w = static_cast<std::size_t>(std::max(box.width, 0));
  const std::size_t h = static_cast<std::size_t>(std::max(box.height, 0));
  // Sized and zeroed before the outline is loaded, so a glyph that fails to load still yields w *
  // h empty bytes. The box should be the one glyph_box gave for the same glyph and px.
  coverage.assign(w * h, 0);
  if (w == 0 || h == 0) return;
  std::lock_guard guard(face_->lock);
  if (!face_->load_outline(glyph, px)) return;
  render_outline(face_->library, face_->face->glyph->outline, box, w, h, coverage.data());
}

GlyphBox CompiledFont::glyph_picture(std::uint16_t glyph, float px, std::vector<std::uint8_t>& coverage) const {
  std::lock_guard guard(face_->lock);
  if (!(px >= 1.0f) || !face_->load_outline(glyph, px)) return {};
  FT_Outline& outline = face_->face->glyph->outline;
  const GlyphBox box = outline_box(outline);
  const std::size_t w = static_cast<std::size_t>(std::max(box.width, 0));
  const std::size_t h = static_cast<std::size_t>(std::max(box.height, 0));
  // A glyph without a picture, such as a space, adds no bytes, so its start equals that of the
  // glyph after it.
  if (w == 0 || h == 0) return box;
  const std::size_t start = coverage.size();
  coverage.resize(start + w * h, 0);
  // The address is taken after the resize, which may have moved the bytes.
  render_outline(face_->library, outline, box, w, h, coverage.data() + start);
  return box;
}

CompiledFont parse_compiled_font(std::span<const std::uint8_t> bytes) {
  auto face = std::make_unique<FontFace>();
  FT_Error err = FT_Init_FreeType(&face->library);
  if (err == 0) {
    // FreeType reads from these bytes without copying them, so they must outlive the font.
    err = FT_New_Memory_Face(face->library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face->face);
  }
  // Advances are divided by units_per_EM, so a face where it is 0 is refused here.
  if (err == 0 && (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0)) err = FT_Err_Invalid_File_Format;
  if (err != 0) base::stop_program(fmt::format("the fonts compiled in are valid: {}", freetype_error(err)));

  CompiledFont font(std::move(face));
  const float upem = font.units_per_em();
  const std::optional<LineMetrics> line = font.horizontal_line_metrics();
  const std::span<const char32_t, GLYPH_CHARSET_SIZE> charset = glyph_charset();
  std::array<std::uint16_t, GLYPH_CHARSET_SIZE> glyphs{};
  // Glyph numbers do not depend on the size, so they are looked up once for all sizes.
  for (std::size_t i = 0; i < GLYPH_CHARSET_SIZE; ++i) glyphs[i] = font.glyph_index(charset[i]);
  // The characters of the tables outside the repertoire (control codes):
  // most share a glyph, measured once a size.
  std::vector<std::pair<char32_t, std::uint16_t>> others;
  for (char32_t c = 0; c < 256; ++c) {
    if (!glyph_charset_index(c)) others.emplace_back(c, font.glyph_index(c));
  }
  GlyphPictures pictures;
  pictures.boxes.reserve(GLYPH_ENTRIES);
  pictures.starts.reserve(GLYPH_ENTRIES);
  // As the atlas build reserves: an em square for each picture, so the bytes
  // are not moved as they grow.
  std::size_t room = 0;
  // Summed over FONT_SIZES this is 4111 bytes for each character, 1600 of them for size 40.
  for (std::uint16_t size : FONT_SIZES) room += GLYPH_CHARSET_SIZE * std::size_t{size} * size;
  pictures.coverage.reserve(room);
  std::vector<std::pair<std::uint16_t, AdvanceEdge>> measured;
  // Sizes form the outer loop, so the picture of character i at size index k sits at k *
  // GLYPH_CHARSET_SIZE + i.
  for (std::uint16_t size : FONT_SIZES) {
    const float px = static_cast<float>(size);
    const float s = px / upem;
    FontSizeTable table;
    for (std::size_t i = 0; i < GLYPH_CHARSET_SIZE; ++i) {
      // Noted before glyph_picture appends, so it points at this glyph's first byte.
      pictures.starts.push_back(pictures.coverage.size());
      GlyphBox box = font.glyph_picture(glyphs[i], px, pictures.coverage);
      pictures.boxes.push_back(box);
      // Set after the box was stored: the kept picture has advance 0, and only the metric table
      // gets the real one.
      box.advance = font.advance(glyphs[i], px);
      const char32_t c = charset[i];
      if (c < 256) {
        table.codes[c] = advance_edge(box);
      } else {
        // Every character of the charset from 256 up must be in EXTRA_CHARACTERS, since the result
        // is used without a check.
        table.extras[*extra_character_index(c)] = advance_edge(box);
      }
    }
    // Advances and edges change with the size, so glyphs measured for the last size are forgotten.
    measured.clear();
    for (const auto& [c, glyph] : others) {
      const auto seen =
          std::find_if(measured.begin(), measured.end(), [g = glyph](const auto& m) { return m.first == g; });
      if (seen != measured.end()) {
        table.codes[c] = seen->second;
        continue;
      }
      table.codes[c] = advance_edge(font.glyph_box(glyph, px));
      measured.emplace_back(glyph, table.codes[c]);
    }
    // Brings the header's font units to pixels; without a header the line metrics stay 0.
    if (line) table.line = {line->ascent * s, line->descent * s};
    table.size = size;
    // Added in the order of FONT_SIZES, so a size's index there also finds its table.
    font.sizes.push_back(table);
  }
  font.face_->table_pictures = std::move(pictures);
  return font;
}

const FontPair& load_fonts() {
  // Both fonts inside one initialisation: nobody sees one without the other.
  static const FontPair pair{parse_compiled_font(regular_font_file()), parse_compiled_font(semibold_font_file())};
  return pair;
}

const CompiledFont& compiled_font(bool bold) {
  const FontPair& pair = load_fonts();
  return bold ? pair.semibold : pair.regular;
}

}  // namespace dm::client
