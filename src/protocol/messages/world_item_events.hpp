#pragma once
// The world of every tick and the items the player can reach outside the
// pack and the bank: ground items in sight, the open grave, the loot chest.
#include <cstdint>
#include <vector>

#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "protocol/messages/game_records.hpp"
#include "protocol/messages/view_record.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

struct WorldUpdate {
  View view;
  std::vector<game::WorldEvent> events;
  bool operator==(const WorldUpdate&) const = default;
};

struct GraveContents {
  std::uint64_t grave = 0;
  std::vector<game::ItemStack> items;
  std::uint32_t ticks_left = 0;
};

struct GroundItem {
  std::uint64_t id = 0;
  game::Tile tile;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint8_t flag = 0;  // 0 or 1
  bool operator==(const GroundItem&) const = default;
};

[[nodiscard]] Decoded<WorldUpdate> read_world_update(Reader& in);
[[nodiscard]] Decoded<std::optional<GraveContents>> read_grave(Reader& in);
[[nodiscard]] Decoded<GroundItem> read_ground_item(Reader& in);
[[nodiscard]] Decoded<std::vector<GroundItem>> read_ground_items(Reader& in);

}  // namespace dm::protocol
