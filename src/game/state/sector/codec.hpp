#pragma once
// The sector format: how the server sends one 64 x 64-tile block of a level.
// `read_sector` decodes and checks; `write_sector` writes the one canonical
// form. A sector is accepted only when the two agree byte for byte.
#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "game/content/defs.hpp"
#include "game/state/map.hpp"

namespace dm::game {

struct PlacedNode {
  Tile tile;
  const NodeDef* node = nullptr;
  friend bool operator==(const PlacedNode&, const PlacedNode&) = default;
};

struct PlacedNpc {
  Tile tile;
  const NpcDef* npc = nullptr;
  const OutfitDef* look = nullptr;
  std::uint8_t rotation = 0;
  bool roams = false;
  friend bool operator==(const PlacedNpc&, const PlacedNpc&) = default;
};

struct PlacedStation {
  const StationDef* station = nullptr;
  Tile tile;
  std::uint8_t rotation = 0;
  friend bool operator==(const PlacedStation&, const PlacedStation&) = default;
};

struct Zone {
  std::string name;
  std::vector<std::uint16_t> tiles;  // tile indexes, ascending

  friend bool operator==(const Zone&, const Zone&) = default;
};

struct PlacedDecor {
  const DecorDef* decor = nullptr;
  Tile tile;
  std::uint8_t rotation = 0;
  friend bool operator==(const PlacedDecor&, const PlacedDecor&) = default;
};

struct PlacedWall {
  const WallDef* wall = nullptr;
  Tile tile;
  std::uint8_t side = 0;  // 0 along the side facing y-1, 1 along the side facing x-1

  friend bool operator==(const PlacedWall&, const PlacedWall&) = default;
};

struct PlacedPassage {
  const PassageDef* passage = nullptr;
  Tile tile;
  Tile destination;
  std::uint8_t rotation = 0;
  std::uint8_t flag = 0;
  friend bool operator==(const PlacedPassage&, const PlacedPassage&) = default;
};

using SectorGround = std::array<GroundKind, SECTOR_TILES>;

struct Sector {
  SectorKey place;
  SectorGround ground;  // water wherever nothing else was given
  std::vector<PlacedNode> nodes;
  std::vector<PlacedNpc> people;
  std::vector<PlacedStation> stations;
  std::vector<Zone> zones;
  std::vector<PlacedDecor> decor;
  std::vector<PlacedWall> walls;
  std::vector<PlacedPassage> passages;

  Sector() { ground.fill(GroundKind::Water); }
  friend bool operator==(const Sector&, const Sector&) = default;
};

enum class SectorErrorKind : std::uint8_t {
  EndsEarly,          // the bytes end inside the sector
  NotASector,         // the opening is not a sector's
  UnknownVersion,     // a format version this client lacks; `byte` is it
  PastTheEdge,        // the sector lies past the world's edge
  NumberTooLong,      // a varint longer than its integer
  UnknownCategory,    // a palette category past the known; `byte` is it
  UnknownKey,         // a palette key no content has; `name` is it
  WrongCategory,      // a palette entry used as another category
  UnusedEntry,        // a palette entry nothing uses
  GroundNotASector,   // the ground runs do not cover the sector exactly
  UnknownSection,     // a section tag past the known; `byte` is it
  UnknownLevel,       // a level the world lacks; `byte` is it
  SectionTwice,       // a section given twice; `byte` is its tag
  PastLastTile,       // a thing placed past the sector's last tile
  TwoOnOneTile,       // two things on one tile
  OffItsGround,       // a thing on ground it may not stand on
  BytesPastEnd,       // bytes after the last section
  NameRefused,        // a name the text rules refuse
  LevelsMalformed,    // levels out of order, twice, or malformed
  BadPassage,         // a passage off its ground or onto itself
  BadZoneMask,        // a zone mask that is not runs of the sector
  BadZones,           // zones out of order, twice, or too many
  ShapePastSector,    // a footprint past the sector
  RotationPastThree,  // a rotation past three quarters
  TooManyPieces,      // more decor or walls than a sector holds
  NotCanonical,       // bytes that writing the sector does not give back
};

inline constexpr std::size_t SECTOR_ERROR_KINDS = 26;
static_assert(static_cast<std::size_t>(SectorErrorKind::NotCanonical) + 1 == SECTOR_ERROR_KINDS);

// An error of the format with the value its text shows: the byte of
// UnknownVersion, UnknownCategory, UnknownSection, UnknownLevel and
// SectionTwice, the name of UnknownKey.
struct SectorError {
  SectorErrorKind kind = SectorErrorKind::EndsEarly;
  std::uint8_t byte = 0;
  std::string name;
  friend bool operator==(const SectorError&, const SectorError&) = default;
};

// The error's text, as a player sees it.
[[nodiscard]] std::string text(const SectorError& error);

// The look that names a large test figure in sectors; the outfit table does not list it.
const OutfitDef& sample_giant_outfit();

// Decodes and checks one sector; the first rule broken decides the error.
// Last comes the round-trip rule: bytes that `write_sector` does not give
// back byte for byte are NotCanonical.
[[nodiscard]] std::expected<Sector, SectorError> read_sector(std::span<const std::uint8_t> bytes);

// The canonical bytes of a sector; never fails.
std::vector<std::uint8_t> write_sector(const Sector& sector);

}  // namespace dm::game

template <>
struct fmt::formatter<dm::game::SectorError> : fmt::formatter<std::string_view> {
  auto format(const dm::game::SectorError& e, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::game::text(e), ctx);
  }
};
