#pragma once
// Map sketches: a small one-level map drawn as text, one character a tile.
// The preview screens and the login backdrop build their worlds from them.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::game {

struct Sketch {
  AreaList map;  // level 0 at origin (0, 0): width x rows
  std::vector<Tile> spawns;
  std::vector<PlacedNode> nodes;
  std::vector<PlacedNpc> people;  // rotation 0, not roaming, wearing the person's outfit
  std::vector<PlacedStation> stations;  // rotation 0
  // Lists a sketch leaves empty, for the users that place more things on it.
  std::vector<Zone> zones;
  std::vector<PlacedDecor> decor;
  std::vector<PlacedWall> walls;
  std::vector<PlacedPassage> passages;
};

// Why a sketch did not parse; each alternative is one kind.
struct SketchError {
  // No rows at all.
  struct Empty {
    friend bool operator==(const Empty&, const Empty&) = default;
  };
  // More rows or columns than a map holds.
  struct TooLarge {
    friend bool operator==(const TooLarge&, const TooLarge&) = default;
  };
  // A row whose length is not the first row's.
  struct RaggedRow {
    std::uint16_t row = 0;
    std::uint64_t expected = 0;
    std::uint64_t found = 0;
    friend bool operator==(const RaggedRow&, const RaggedRow&) = default;
  };
  // A character that stands for no tile, node, person or station.
  struct UnknownGlyph {
    char32_t glyph = 0;
    Tile at;
    friend bool operator==(const UnknownGlyph&, const UnknownGlyph&) = default;
  };
  // No spawn place marked.
  struct NoSpawn {
    friend bool operator==(const NoSpawn&, const NoSpawn&) = default;
  };

  std::variant<Empty, TooLarge, RaggedRow, UnknownGlyph, NoSpawn> value;

  friend bool operator==(const SketchError&, const SketchError&) = default;
};

// The debug form: the kind's name with its fields.
[[nodiscard]] std::string text(const SketchError& error);

[[nodiscard]] std::expected<Sketch, SketchError> parse_sketch(std::string_view text);

// The station a sketch letter stands for, or null.
const StationDef* sketch_station_for_glyph(char32_t glyph);

// Map order: sector row, sector column, then row, then column; stable.
void sort_tiles(std::vector<Tile>& tiles);
void sort_sketch_nodes(std::vector<PlacedNode>& nodes);
void sort_sketch_people(std::vector<PlacedNpc>& people);
void sort_sketch_stations(std::vector<PlacedStation>& stations);

}  // namespace dm::game

// Prints the error's text.
template <>
struct fmt::formatter<dm::game::SketchError> : fmt::formatter<std::string_view> {
  auto format(const dm::game::SketchError& e, fmt::format_context& ctx) const -> fmt::format_context::iterator;
};
