#include "client/art/glyphs.hpp"
#include "gpu/png.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "client/art/art_pictures.hpp"

namespace dm::client {
namespace {

// The atlas's RGBA8 image, as the renderer uploads it.
std::vector<std::uint8_t> expanded(const GlyphAtlas& atlas) {
  std::vector<std::uint8_t> image(std::size_t{atlas.packing.width} * atlas.packing.height * 4);
  EXPECT_TRUE(shapes::expand_coverage(atlas.image, atlas.packing.width, atlas.packing.height, image));
  return image;
}

// Restores the process-wide limit after a test lowers it.
struct LimitGuard {
  std::uint32_t saved = texture_size_limit.load();
  ~LimitGuard() { texture_size_limit = saved; }
};

TEST(GlyphAtlas, CharsetOrderAndIndices) {
  const auto chars = glyph_charset();
  struct Case {
    char32_t c;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {{U' ', 0},          {U'~', 94},         {U'\u00A0', 95},   {U'\u00FF', 190},
                        {U'\u0153', 191},    {U'\u039C', 194},   {U'\u2026', 203},  {U'\u2013', 205},
                        {U'\x7F', std::nullopt}, {U'\x9F', std::nullopt}, {U'\t', std::nullopt},
                        {U'\u0100', std::nullopt}, {U'\u2015', std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(glyph_charset_index(c.c), c.index) << std::hex << std::uint32_t(c.c);
    if (c.index) {
      EXPECT_EQ(chars[*c.index], c.c);
    }
  }
}

TEST(GlyphAtlas, PixelSizeRoundsHalvesAwayAndIsNeverZero) {
  struct Case {
    std::uint16_t size;
    float scale;
    std::uint16_t px;
  };
  const Case cases[] = {{13, 1.0f, 13}, {11, 1.5f, 17}, {13, 1.5f, 20}, {15, 0.5f, 8},
                        {40, 3.0f, 120}, {11, 0.0f, 1}, {40, 1e9f, 65535}, {12, std::numeric_limits<float>::quiet_NaN(), 1}};
  for (const Case& c : cases) EXPECT_EQ(glyph_pixel_size(c.size, c.scale), c.px) << c.size << " x " << c.scale;
}

void expect_valid_packing(const GlyphPacking& p) {
  ASSERT_EQ(p.placements.size(), GLYPH_ENTRIES);
  EXPECT_GE(p.width, 256u);
  EXPECT_TRUE(std::has_single_bit(p.width));
  EXPECT_TRUE(std::has_single_bit(p.height));
  // Cells of (w + 4) x (h + 4) centred on the pictures never overlap and stay inside.
  struct Cell {
    float x0, y0, x1, y1;
  };
  std::vector<Cell> cells;
  for (const GlyphPlacement& g : p.placements) {
    EXPECT_GE(g.x, 2.0f);
    EXPECT_GE(g.y, 2.0f);
    EXPECT_LE(g.x + g.width + 2, static_cast<float>(p.width));
    EXPECT_LE(g.y + g.height + 2, static_cast<float>(p.height));
    cells.push_back({g.x - 2, g.y - 2, g.x + g.width + 2, g.y + g.height + 2});
  }
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.y0 < b.y0 || (a.y0 == b.y0 && a.x0 < b.x0); });
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j = i + 1; j < cells.size() && cells[j].y0 < cells[i].y1; ++j) {
      const bool apart = cells[j].x0 >= cells[i].x1 || cells[i].x0 >= cells[j].x1 || cells[j].y0 >= cells[i].y1;
      ASSERT_TRUE(apart) << "cells " << i << " and " << j << " overlap";
    }
  }
}

TEST(GlyphAtlas, PackingKeepsPicturesApartAndInsideAPowerOfTwoImage) {
  for (bool bold : {false, true}) {
    for (float scale : {1.0f, 2.0f}) {
      SCOPED_TRACE(testing::Message() << "bold " << bold << " scale " << scale);
      const auto packing = pack_glyphs(bold, scale);
      ASSERT_TRUE(packing);
      EXPECT_EQ(packing->scale, scale);
      expect_valid_packing(*packing);
    }
  }
}

TEST(GlyphAtlas, TallerPicturesComeFirstAndEqualHeightsKeepEntryOrder) {
  const auto packing = pack_glyphs(false, 1.0f);
  ASSERT_TRUE(packing);
  const auto& pl = packing->placements;
  // Within a row the cursor only moves right, and rows only move down, so
  // the packing order is the order of (y, x) of the placements' cells' rows.
  // Equal heights: entry order is placing order, so a later entry of the same
  // height sits later (further right or lower).
  for (std::size_t a = 0; a < pl.size(); ++a) {
    for (std::size_t b = a + 1; b < pl.size(); ++b) {
      if (pl[a].height == pl[b].height) {
        ASSERT_TRUE(pl[b].y > pl[a].y || (pl[b].y == pl[a].y && pl[b].x > pl[a].x)) << a << " " << b;
      } else if (pl[a].height > pl[b].height) {
        ASSERT_TRUE(pl[b].y > pl[a].y || (pl[b].y == pl[a].y && pl[b].x > pl[a].x)) << a << " " << b;
      }
    }
  }
  // The space of every size has no outline but still has its place.
  for (std::size_t k = 0; k < FONT_SIZES.size(); ++k) {
    const GlyphPlacement& space = pl[k * GLYPH_CHARSET_SIZE];
    EXPECT_EQ(space.width, 0.0f);
    EXPECT_EQ(space.height, 0.0f);
  }
}

TEST(GlyphAtlas, SmallLimitLowersTheScaleOrFindsNoPacking) {
  LimitGuard guard;
  texture_size_limit = 256;
  EXPECT_FALSE(pack_glyphs(false, 1.0f));
  texture_size_limit = 1024;
  const auto at_one = pack_glyphs(false, 1.0f);
  ASSERT_TRUE(at_one);
  EXPECT_LE(at_one->height, 1024u);
  EXPECT_FALSE(pack_glyphs(false, 3.0f));
  // Asked for 3, the build settles on a lower scale that fits, never below 1.
  const GlyphAtlas lowered = build_glyph_atlas(false, 3.0f);
  EXPECT_LT(lowered.packing.scale, 3.0f);
  EXPECT_GE(lowered.packing.scale, 1.0f);
  EXPECT_FALSE(pack_glyphs(false, lowered.packing.scale + 0.125f));
  expect_valid_packing(lowered.packing);
}

TEST(GlyphAtlasDeath, NoFitAtScaleOneStops) {
  LimitGuard guard;
  texture_size_limit = 256;
  EXPECT_EXIT(build_glyph_atlas(false, 2.0f), testing::ExitedWithCode(1), "error: the glyphs at a scale of 1 fit in a texture");
  EXPECT_EXIT(build_glyph_atlas(true, 0.5f), testing::ExitedWithCode(1), "error: the glyphs at a scale of 1 fit in a texture");
}

// The atlas as it was made before the pictures came with the boxes: every
// box from glyph_box, every picture rasterised again from a second outline
// load into a zeroed image.
std::vector<std::uint8_t> image_from_second_loads(bool bold, const GlyphPacking& packing) {
  const CompiledFont& font = compiled_font(bold);
  std::vector<std::uint8_t> image(std::size_t{packing.width} * packing.height * 4, 0);
  std::vector<std::uint8_t> coverage;
  for (std::size_t entry = 0; entry < packing.placements.size(); ++entry) {
    const GlyphPlacement& p = packing.placements[entry];
    const std::uint16_t px = glyph_pixel_size(FONT_SIZES[entry / GLYPH_CHARSET_SIZE], packing.scale);
    const std::uint16_t glyph = font.glyph_index(glyph_charset()[entry % GLYPH_CHARSET_SIZE]);
    const GlyphBox box = font.glyph_box(glyph, px);
    EXPECT_EQ(p.xmin, box.xmin) << entry;
    EXPECT_EQ(p.ymin, box.ymin) << entry;
    EXPECT_EQ(p.width, static_cast<float>(std::max(box.width, 0))) << entry;
    EXPECT_EQ(p.height, static_cast<float>(std::max(box.height, 0))) << entry;
    font.rasterise(glyph, px, box, coverage);
    const std::size_t w = std::size_t(p.width), h = std::size_t(p.height);
    for (std::size_t r = 0; r < h; ++r) {
      for (std::size_t q = 0; q < w; ++q) {
        std::uint8_t* t = &image[((std::size_t(p.y) + r) * packing.width + std::size_t(p.x) + q) * 4];
        t[0] = t[1] = t[2] = 255;
        t[3] = coverage[r * w + q];
      }
    }
  }
  return image;
}

// Both fonts at the scales start-up and a large window use, and one lowered
// by a small device limit: boxes, places and every texel as before.
TEST(GlyphAtlas, OneLoadPerPictureGivesTheImageOfTwoLoads) {
  struct Case {
    bool bold;
    float scale;
    std::uint32_t limit;
  };
  for (const Case c : {Case{false, 1.0f, 4096}, Case{true, 1.0f, 4096}, Case{true, 2.5f, 4096},
                       Case{false, 1.5f, 1024}}) {
    SCOPED_TRACE(testing::Message() << "bold " << c.bold << " scale " << c.scale << " limit " << c.limit);
    LimitGuard guard;
    texture_size_limit = c.limit;
    const GlyphAtlas atlas = build_glyph_atlas(c.bold, c.scale);
    const auto packing = pack_glyphs(c.bold, atlas.packing.scale);
    ASSERT_TRUE(packing);
    ASSERT_EQ(packing->placements.size(), atlas.packing.placements.size());
    for (std::size_t e = 0; e < packing->placements.size(); ++e) {
      ASSERT_EQ(packing->placements[e].x, atlas.packing.placements[e].x) << e;
      ASSERT_EQ(packing->placements[e].y, atlas.packing.placements[e].y) << e;
    }
    EXPECT_EQ(atlas.packing.width, packing->width);
    EXPECT_EQ(atlas.packing.height, packing->height);
    EXPECT_TRUE(expanded(atlas) == image_from_second_loads(c.bold, atlas.packing));
  }
}

TEST(GlyphAtlas, ImageIsWhiteWithCoverageInAlphaOnlyInsidePictures) {
  const GlyphAtlas atlas = build_glyph_atlas(true, 1.0f);
  const GlyphPacking& p = atlas.packing;
  const std::vector<std::uint8_t> image = expanded(atlas);
  ASSERT_EQ(image.size(), std::size_t{p.width} * p.height * 4);
  EXPECT_EQ(atlas.image_width, p.width);
  EXPECT_EQ(atlas.image_height, p.height);
  std::vector<bool> inside(std::size_t{p.width} * p.height, false);
  for (const GlyphPlacement& g : p.placements) {
    for (std::size_t y = 0; y < g.height; ++y) {
      for (std::size_t x = 0; x < g.width; ++x) inside[(std::size_t(g.y) + y) * p.width + std::size_t(g.x) + x] = true;
    }
  }
  std::size_t inked = 0;
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const std::uint8_t* t = &image[i * 4];
    if (inside[i]) {
      ASSERT_EQ(t[0] & t[1] & t[2], 255) << i;
      inked += t[3] > 0;
    } else {
      ASSERT_EQ(t[0] | t[1] | t[2] | t[3], 0) << i;
    }
  }
  EXPECT_GT(inked, 10000u);
  // The 40-unit 'M' has fully covered texels in its stems.
  const GlyphPlacement& m = p.placements[9 * GLYPH_CHARSET_SIZE + *glyph_charset_index(U'M')];
  const std::size_t row = std::size_t(m.y + m.height / 2) * p.width;
  std::uint8_t most = 0;
  for (std::size_t x = 0; x < m.width; ++x) most = std::max(most, image[(row + std::size_t(m.x) + x) * 4 + 3]);
  EXPECT_EQ(most, 255);
}

}  // namespace
}  // namespace dm::client

namespace dm::client {
namespace {

// Writes both atlases at scale 1 as opaque grey pictures of their coverage,
// for a person to look at, and checks the files are written.
TEST(GlyphAtlas, PicturesAreWrittenForInspection) {
  for (bool bold : {false, true}) {
    const GlyphAtlas atlas = build_glyph_atlas(bold, 1.0f);
    gpu::CapturedFrame frame{expanded(atlas), atlas.packing.width, atlas.packing.height};
    for (std::size_t i = 0; i < frame.pixels.size(); i += 4) {
      frame.pixels[i] = frame.pixels[i + 1] = frame.pixels[i + 2] = frame.pixels[i + 3];
    }
    ASSERT_TRUE(testing_art::save_art_picture(frame, std::string("glyph-atlas-") + (bold ? "semibold" : "regular")));
  }
}

}  // namespace
}  // namespace dm::client

#include <thread>
#include <variant>

#include "shapes/textures.hpp"

namespace dm::client {
namespace {

TEST(GlyphAtlasUpdate, GlyphScaleFollowsTheWindowInEighthsUpToThree) {
  struct Case {
    float w, h, scale;
  };
  const Case cases[] = {{1280, 720, 1},    {1920, 1080, 1.5f}, {1000, 600, 0.75f}, {500, 300, 0.5f},
                        {3840, 2160, 3},   {5120, 2880, 3},    {2000, 720, 1},     {1366, 768, 1},
                        {1600, 900, 1.25f}, {800, 600, 0.625f}, {100, 100, 0.5f}};
  for (const Case& c : cases) EXPECT_EQ(glyph_scale_for_window(c.w, c.h), c.scale) << c.w << " x " << c.h;
}

// What one frame's atlas update queued: creates (ids) and frees (ids).
struct Requests {
  std::vector<shapes::TextureId> created, freed;
};

Requests take_requests() {
  Requests r;
  for (const shapes::TextureRequest& q : shapes::take_texture_requests()) {
    if (const auto* c = std::get_if<shapes::CreateTexture>(&q)) r.created.push_back(c->id);
    if (const auto* f = std::get_if<shapes::FreeTexture>(&q)) r.freed.push_back(f->id);
  }
  return r;
}

TEST(GlyphAtlasUpdate, FirstCallBuildsAtOnceAndAChangeMustHoldTwelveFrames) {
  std::thread([] {
    update_glyph_atlases(0, 0);  // minimised before anything: nothing happens
    EXPECT_FALSE(glyph_atlas_state());
    update_glyph_atlases(1280, 720);
    ASSERT_TRUE(glyph_atlas_state());
    const Requests first = take_requests();
    ASSERT_EQ(first.created.size(), 2u);
    EXPECT_TRUE(first.freed.empty());
    const auto& installed = *glyph_atlas_state();
    EXPECT_EQ(installed[0].texture, first.created[0]);  // Regular first
    EXPECT_EQ(installed[1].texture, first.created[1]);
    EXPECT_EQ(installed[0].scale, 1.0f);
    EXPECT_EQ(installed[0].placements.size(), GLYPH_ENTRIES);
    const std::size_t m = 9 * GLYPH_CHARSET_SIZE + *glyph_charset_index(U'M');
    const float m_height_at_1 = installed[0].placements[m].height;

    // Back to the installed size on frame 5 cancels the change.
    for (int frame = 1; frame <= 4; ++frame) update_glyph_atlases(1920, 1080);
    EXPECT_EQ(glyph_scale_history().count, 4u);
    update_glyph_atlases(1280, 720);
    EXPECT_FALSE(glyph_scale_history().pending);
    // Another value starts its own count.
    update_glyph_atlases(1920, 1080);
    update_glyph_atlases(2560, 1440);
    EXPECT_EQ(glyph_scale_history().pending, 2.0f);
    EXPECT_EQ(glyph_scale_history().count, 1u);

    // Eleven frames at the new size, with minimised frames between that
    // leave the count alone; the twelfth rebuilds.
    for (int frame = 2; frame <= 11; ++frame) {
      update_glyph_atlases(2560, 1440);
      update_glyph_atlases(1, 1);
    }
    EXPECT_EQ(glyph_scale_history().count, 11u);
    EXPECT_EQ(glyph_atlas_state()->at(0).texture, first.created[0]);
    EXPECT_TRUE(take_requests().created.empty());
    update_glyph_atlases(2560, 1440);
    EXPECT_EQ(glyph_scale_history().installed, 2.0f);
    EXPECT_FALSE(glyph_scale_history().pending);

    // Create Regular, create SemiBold, free the old Regular, free the old SemiBold.
    const std::vector<shapes::TextureRequest> queued = shapes::take_texture_requests();
    ASSERT_EQ(queued.size(), 4u);
    const auto* r = std::get_if<shapes::CreateTexture>(&queued[0]);
    const auto* s = std::get_if<shapes::CreateTexture>(&queued[1]);
    const auto* fr = std::get_if<shapes::FreeTexture>(&queued[2]);
    const auto* fs = std::get_if<shapes::FreeTexture>(&queued[3]);
    ASSERT_TRUE(r && s && fr && fs);
    EXPECT_EQ(fr->id, first.created[0]);
    EXPECT_EQ(fs->id, first.created[1]);
    const auto& rebuilt = *glyph_atlas_state();
    EXPECT_EQ(rebuilt[0].texture, r->id);
    EXPECT_EQ(rebuilt[1].texture, s->id);
    EXPECT_EQ(rebuilt[1].scale, 2.0f);
    EXPECT_EQ(r->width, rebuilt[0].width);
    // The coverage form, whole and inside the texture.
    EXPECT_TRUE(r->pixels.empty());
    std::vector<std::uint8_t> image(std::size_t{rebuilt[0].width} * rebuilt[0].height * 4);
    EXPECT_TRUE(shapes::expand_coverage(r->coverage, r->width, r->height, image));
    // Pictures at scale 2 are about twice as tall as at scale 1.
    EXPECT_NEAR(rebuilt[0].placements[m].height, 2 * m_height_at_1, 2.0f);
  }).join();
}

TEST(GlyphAtlasUpdate, ASmallDeviceLimitLowersTheInstalledAtlasesScale) {
  LimitGuard guard;
  texture_size_limit = 1024;
  std::thread([] {
    update_glyph_atlases(3840, 2160);
    const auto& atlases = *glyph_atlas_state();
    EXPECT_EQ(glyph_scale_history().installed, 3.0f);  // the history keeps what was asked
    for (const InstalledAtlas& a : atlases) {
      EXPECT_LT(a.scale, 3.0f);
      EXPECT_LE(a.width, 1024u);
      EXPECT_LE(a.height, 1024u);
    }
  }).join();
}

}  // namespace
}  // namespace dm::client
