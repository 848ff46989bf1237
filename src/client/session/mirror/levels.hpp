#pragma once
// The level the mirror shows: building the mirror at the welcome, changing
// its level, and whether the sectors around a place have all arrived.
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"

namespace dm::client {

// Why a mirror could not be built: the level is refused, a monster of the
// header names a kind past the welcome's list, or a node state has no node.
struct BuildMirrorError {
  enum class Kind : std::uint8_t {
    LevelRefused = 1,         // the world has no room for the wanted level
    MonsterKindPastList = 2,  // a header monster names a kind past the welcome's list
    MissingNode = 3,          // a node state stands where no node is
  } kind;
  Tile tile{};  // MissingNode only
  friend bool operator==(const BuildMirrorError&, const BuildMirrorError&) = default;
};

// Every way of failing means the server runs content this client lacks.
std::string_view text(const BuildMirrorError& error);

// The mirror of the welcome, holding no sectors yet.
[[nodiscard]] std::expected<WorldMirror, BuildMirrorError> build_world_mirror(LevelSpec wanted, game::PlayerId own,
                                                                              WorldHeader header, game::Inventory pack,
                                                                              std::vector<game::Monster> monster_kinds);

// Shows another level: everything the sectors put in is gone, the header,
// pack, ground items, grave and worn items stay. False, changing nothing,
// for a level the world has no room for.
[[nodiscard]] bool apply_level(WorldMirror& mirror, const LevelSpec& wanted);

// The copy of a waiting sector that is stored; the waiting one stays.
game::Sector take_pending_sector(const game::Sector& waiting);

// One sector row's columns, walked by `next_missing_sector`.
struct SectorRange {
  game::Level level = 0;
  std::uint16_t row = 0;
  std::uint16_t next_column = 0;
  std::uint16_t last_column = 0;
  bool done = false;  // the last column was walked
};

// True when a sector of the range is not loaded (the range then resumes past
// it); false when the rest is loaded or the range is done.
bool next_missing_sector(const WorldMirror& mirror, SectorRange& range);

// How far around the player the sectors must be loaded before play is shown.
inline constexpr std::int32_t READY_RADIUS = 26;

// Whether every sector holding a tile within 26 tiles of the player's tile,
// on the player's level, is loaded; false while the header does not list
// the player.
bool sectors_loaded_around_player(const WorldMirror& mirror);

}  // namespace dm::client
