/*
 * Hands the art cache a drawing routine for one decor piece, filed under its tile, rotation and
 * definition key.
 */
#include "client/art/world/recorded_decor.hpp"

#include "client/art/decor/draw_decor.hpp"
#include "client/art/world/art_cache.hpp"

namespace dm::client {

void draw_decor_cached(const game::PlacedDecor& placed, const SceneView& view, std::optional<std::uint64_t> key,
                       float clock) {
  // The art key below reads the definition.
  if (placed.decor == nullptr) return;
  // Uses the view and time passed in, so the cache chooses both.
  const auto draw = [&placed](const SceneView& v, float time) {
    draw_decor(placed, tile_left(v, placed.tile.x), tile_top(v, placed.tile.y), v.tile_size, time);
  };
  draw_cached_art(DecorArtKey{placed.tile, placed.rotation, placed.decor->key}, key, view, clock, draw);
}

}  // namespace dm::client
