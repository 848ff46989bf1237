/*
 * Turns rows of text into a gallery map and prepares its scene. A caller parses the rows, adds its
 * own decor and walls, and then builds the tile set, which copies the wall kinds; walls added
 * after that are not found by the lookup.
 */
#include "client/gallery/tile_set.hpp"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/invariant.hpp"

namespace dm::client {
namespace {

constexpr std::uint64_t TILE_BITS = (std::uint64_t{1} << 48) - 1;

// The mask clears the bits above the tile, so that they cannot mix with the axis: axis 1 sets just
// bit 48 on top of the tile.
std::uint64_t key_of(std::uint64_t packed_tile, std::uint8_t axis) {
  return (packed_tile & TILE_BITS) | (std::uint64_t{axis} << 48);
}

}  // namespace

GalleryTileSet::GalleryTileSet(std::span<const game::PlacedWall> walls) {
  kinds_.reserve(walls.size());
  for (const game::PlacedWall& w : walls) {
    base::require(w.wall != nullptr, "a gallery wall has its definition");
    kinds_.insert_or_assign(key_of(game::pack_tile(w.tile), w.side), static_cast<std::uint8_t>(w.wall->kind));
  }
}

std::uint8_t GalleryTileSet::kind_at(std::uint64_t packed_tile, std::uint8_t axis) const {
  const auto found = kinds_.find(key_of(packed_tile, axis));
  return found == kinds_.end() ? game::WALL_KIND_NONE : found->second;
}

GalleryTileSet gallery_tile_set(std::span<const game::PlacedWall> walls) { return GalleryTileSet(walls); }

game::Sketch gallery_map(std::span<const std::string_view> rows, std::string_view claim) {
  std::string text;
  for (std::string_view row : rows) {
    text += row;
    text += '\n';
  }
  auto parsed = game::parse_sketch(text);
  if (!parsed) base::stop_program(fmt::format("{}: {}", claim, parsed.error()));
  return std::move(*parsed);
}

game::Sketch gallery_decor_map(std::span<const std::string> rows, std::string_view claim,
                               std::span<const GalleryDecorRow> decor) {
  // These views point into the caller's strings, which need to live only until the parse is done.
  const std::vector<std::string_view> views(rows.begin(), rows.end());
  game::Sketch map = gallery_map(views, claim);
  map.decor.clear();
  for (const GalleryDecorRow& r : decor) map.decor.push_back({r.def, game::Tile{r.x, r.y, 0}, r.rotation});
  map.walls.clear();
  return map;
}

// Decor and walls go in as values, but the map and tile set by address, so both must outlive the
// returned scene.
SceneContents gallery_map_scene(const game::Sketch& map, const GalleryTileSet& tiles, float t) {
  SceneContents contents;
  contents.decor = map.decor;
  contents.walls = map.walls;
  contents.map = &map.map;
  contents.tile_source = &tiles;
  contents.clock = t;
  return contents;
}

}  // namespace dm::client
