#pragma once
// Glyph atlases: every character of the text repertoire at every text size,
// rasterised at a glyph scale that follows the UI scale and packed into one
// texture per font (Regular and SemiBold), handed over as the pictures'
// coverage: the RGBA8 form is made only by the renderer as it uploads.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/art/fonts.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {

inline constexpr std::size_t GLYPH_CHARSET_SIZE = 206;
inline constexpr std::size_t GLYPH_ENTRIES = FONT_SIZES.size() * GLYPH_CHARSET_SIZE;

// The largest texture side the packer may use. The shell sets it from the
// device (clamped to 256..4096) before the first build.
inline std::atomic<std::uint32_t> texture_size_limit{4096};

// The repertoire in atlas order: U+0020..U+007E, U+00A0..U+00FF, then the
// fifteen extra characters.
std::span<const char32_t, GLYPH_CHARSET_SIZE> glyph_charset();
// A character's position in glyph_charset, if it has one.
std::optional<std::size_t> glyph_charset_index(char32_t c);

// round(size × g) with halves away from zero, held to 1..65535.
std::uint16_t glyph_pixel_size(std::uint16_t size, float glyph_scale);

struct GlyphPlacement {
  float x = 0, y = 0;           // texel position of the picture's top-left corner
  float width = 0, height = 0;  // texels; 0 for a glyph without outline
  std::int32_t xmin = 0;        // left edge from the pen, atlas pixels
  std::int32_t ymin = 0;        // bottom edge above the baseline, atlas pixels
};

// Entry size index × 206 + character index, size-major.
struct GlyphPacking {
  std::vector<GlyphPlacement> placements;
  float scale = 1;
  std::uint32_t width = 0, height = 0;
};

struct GlyphAtlas {
  GlyphPacking packing;
  // Every picture's coverage at its placement, in entry order; expanded it
  // is white texels with the coverage in alpha, zeros between.
  shapes::CoverageTexels image;
  std::uint16_t image_width = 0, image_height = 0;
};

// Nothing when the pictures do not fit within texture_size_limit.
std::optional<GlyphPacking> pack_glyphs(bool bold, float glyph_scale);
// Packs at the scale, lowering it by eighths towards 1 while it does not fit.
GlyphAtlas build_glyph_atlas(bool bold, float glyph_scale);

struct InstalledAtlas {
  std::vector<GlyphPlacement> placements;
  float scale = 1;
  std::uint32_t width = 0, height = 0;
  shapes::TextureId texture = 0;
};

// Regular first, SemiBold second; empty before the first build.
using GlyphAtlasState = std::optional<std::array<InstalledAtlas, 2>>;

struct GlyphScaleHistory {
  std::optional<float> installed;
  std::optional<float> pending;
  std::uint32_t count = 0;
};

// Frames a new glyph scale must hold before the atlases are rebuilt.
inline constexpr std::uint32_t GLYPH_SCALE_SETTLE_FRAMES = 12;

// The glyph scale for a window of w x h pixels: the UI scale (in eighths, at
// least 0.5) capped at 3.
float glyph_scale_for_window(float width, float height);

// Called once at start-up and then every frame with the window size: builds
// the atlases at once the first time, later only when a new glyph scale has
// held for 12 consecutive frames. Replaced textures are freed.
void update_glyph_atlases(float width, float height);

// The thread's installed atlases and scale history.
const GlyphAtlasState& glyph_atlas_state();
const GlyphScaleHistory& glyph_scale_history();

}  // namespace dm::client
