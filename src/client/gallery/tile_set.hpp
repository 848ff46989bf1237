#pragma once
// A gallery's map: the sketch it is drawn from, the things the gallery adds
// to it, and the wall lookups the world drawing makes over its pieces.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/siphash.hpp"
#include "client/art/world/scene.hpp"
#include "game/state/sketch.hpp"
#include "game/tile_source.hpp"

namespace dm::client {

// The wall pieces of a gallery map by (x, y, level, axis), each with its
// definition's kind; the later of two pieces on one key decides.
class GalleryTileSet final : public game::TileSource {
 public:
  explicit GalleryTileSet(std::span<const game::PlacedWall> walls);

  std::uint8_t kind_at(std::uint64_t packed_tile, std::uint8_t axis) const override;

 private:
  // The packed tile in bits 0-47, the axis in 48-55.
  base::HashMap<std::uint64_t, std::uint8_t> kinds_;
};

GalleryTileSet gallery_tile_set(std::span<const game::PlacedWall> walls);

// Joins the rows, one line each, and parses them; a sketch that does not
// parse stops the program with the claim and the parse error.
game::Sketch gallery_map(std::span<const std::string_view> rows, std::string_view claim);

// A piece of decor a gallery places on level 0 of its map.
struct GalleryDecorRow {
  const game::DecorDef* def;
  std::uint16_t x, y;
  std::uint8_t rotation = 0;
};

// The parsed rows (as gallery_map) with `decor` in place of the sketch's and
// no walls yet.
game::Sketch gallery_decor_map(std::span<const std::string> rows, std::string_view claim,
                               std::span<const GalleryDecorRow> decor);

// What a gallery's world scene draws of its map at time t: its decor, walls
// and ground, the walls looked up in `tiles`.
SceneContents gallery_map_scene(const game::Sketch& map, const GalleryTileSet& tiles, float t);

}  // namespace dm::client
