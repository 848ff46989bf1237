// Keeping the installed atlas pair of the user-interface thread.
#include <cmath>
#include <exception>
#include <thread>
#include <utility>

#include "base/invariant.hpp"
#include "client/art/glyphs.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

GlyphAtlasState& atlas_state_slot() {
  thread_local GlyphAtlasState state;
  return state;
}

GlyphScaleHistory& history_slot() {
  thread_local GlyphScaleHistory history;
  return history;
}

// The SemiBold atlas, built on the scoped second thread.
GlyphAtlas pack_glyphs_task(float glyph_scale) { return build_glyph_atlas(true, glyph_scale); }

// Builds both fonts at once, Regular on the calling thread, and swaps the pair in only when both
// are complete.
void rebuild(float glyph_scale) {
  std::optional<GlyphAtlas> semibold;
  bool second_failed = false;
  GlyphAtlas regular;
  try {
    // An exception leaving the thread's function would terminate the program, so a failure becomes
    // a flag; `semibold` is read only after the join.
    std::jthread second([&] {
      try {
        semibold = pack_glyphs_task(glyph_scale);
      } catch (...) {
        second_failed = true;
      }
    });
    regular = build_glyph_atlas(false, glyph_scale);
    second.join();
  } catch (const std::system_error&) {
    second_failed = true;  // the thread could not be started
  }
  if (second_failed || !semibold) base::stop_program("the second task ends");

  std::array<GlyphAtlas*, 2> built{&regular, &*semibold};
  std::array<InstalledAtlas, 2> next;
  for (std::size_t i = 0; i < 2; ++i) {
    GlyphAtlas& atlas = *built[i];
    next[i].texture =
        shapes::create_coverage_texture(atlas.packing.width, atlas.packing.height, std::move(atlas.image));
    next[i].placements = std::move(atlas.packing.placements);
    next[i].scale = atlas.packing.scale;
    next[i].width = atlas.packing.width;
    next[i].height = atlas.packing.height;
  }
  GlyphAtlasState& state = atlas_state_slot();
  // The new pair is in place before the old textures are queued for freeing, so the state never
  // names a queued one.
  const GlyphAtlasState previous = std::exchange(state, std::move(next));
  if (previous) {
    for (const InstalledAtlas& old : *previous) shapes::queue_texture_request(shapes::FreeTexture{old.texture});
  }
}

}  // namespace

float glyph_scale_for_window(float width, float height) {
  // The tighter dimension decides: 1500 × 900 gives about 1.17 and 1.25, and the first times 8 is
  // 9.375, floored to 9 eighths, or 1.125.
  const float u = std::max(std::floor(std::min(width / 1280.0f, height / 720.0f) * 8.0f) * 0.125f, 0.5f);
  return std::min(u, 3.0f);
}

void update_glyph_atlases(float width, float height) {
  if (!(std::min(width, height) > 1.0f)) return;  // minimised (or no size at all)
  const float g = glyph_scale_for_window(width, height);

  GlyphScaleHistory& history = history_slot();
  if (history.installed) {
    if (g == *history.installed) {
      history.pending.reset();
      history.count = 0;
      return;
    }
    // A different scale restarts the count at 1. Eleven frames at 1.25 leave it at 11; the twelfth
    // reaches 12 and rebuilds.
    const std::uint32_t count = history.pending && *history.pending == g ? history.count + 1 : 1;
    if (count < GLYPH_SCALE_SETTLE_FRAMES) {
      history.pending = g;
      history.count = count;
      return;
    }
    history.pending.reset();
    history.count = 0;
  }
  // Holds the scale asked for, not the one the packer settled on; otherwise a lowered atlas would
  // look out of date and be rebuilt again and again.
  history.installed = g;
  rebuild(g);
}

const GlyphAtlasState& glyph_atlas_state() { return atlas_state_slot(); }
const GlyphScaleHistory& glyph_scale_history() { return history_slot(); }

}  // namespace dm::client
