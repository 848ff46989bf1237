#pragma once
// Monster definitions as the server sends them, and the checks that turn one
// into a Monster the client uses: bounded numbers, plain texts, a body that
// stays inside its footprint window, loot that names known items.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content_error.hpp"
#include "game/content/defs.hpp"
#include "game/engine/body.hpp"

namespace dm::game {

struct RawLink {
  std::optional<std::uint8_t> behind;
  std::optional<std::uint8_t> by;
  std::optional<std::int8_t> ahead;
  std::optional<std::int8_t> right;
  std::uint8_t size = 1;
};

struct LootLine {
  std::string item;  // the item's key
  std::uint64_t min = 0;
  std::uint64_t max = 0;
  std::uint16_t value = 0;  // passed through unchanged
};

struct MonsterDef {
  std::string key;
  std::string name;
  std::string examine;
  std::uint32_t hitpoints = 0;
  std::uint16_t accuracy = 0;
  std::uint16_t damage = 0;
  std::uint16_t armour = 0;
  std::uint8_t attack = 0;
  std::uint8_t defence = 0;
  std::uint8_t speed = 0;  // 4 is standard; smaller attacks more often
  std::uint64_t respawn_ticks = 0;
  std::uint8_t class_a = 0;  // passed through unchanged
  std::uint8_t class_b = 0;  // passed through unchanged
  bool monster_flag = false;  // passed through unchanged
  std::vector<RawLink> body;
  std::vector<LootLine> loot;
};

struct MonsterLoot {
  const ItemDef* item = nullptr;
  std::uint64_t min = 0;
  std::uint64_t max = 0;
  std::uint16_t value = 0;
};

// The checked body: the one shared plain body, or a list of its own.
using MonsterBody = std::shared_ptr<const std::vector<BodyLink>>;

// The one-link, one-tile body that every plain creature shares.
[[nodiscard]] const MonsterBody& plain_body();
[[nodiscard]] bool is_plain_body(const MonsterBody& body);

struct Monster {
  std::string key;
  std::string name;
  std::string examine;
  std::vector<MonsterLoot> loot;
  MonsterBody body;
  std::uint64_t respawn_ticks = 0;
  std::uint32_t hitpoints = 0;
  std::uint16_t accuracy = 0;
  std::uint16_t damage = 0;
  std::uint16_t armour = 0;
  std::uint8_t level = 1;  // computed, 1..200
  std::uint8_t attack = 0;
  std::uint8_t defence = 0;
  std::uint8_t speed = 0;
  std::uint8_t class_a = 0;
  std::uint8_t class_b = 0;
  bool monster_flag = false;
};

[[nodiscard]] std::expected<Monster, ContentError> validate_monster_def(const MonsterDef& def);
[[nodiscard]] std::expected<MonsterBody, ContentError> validate_body_links(std::span<const RawLink> links);
[[nodiscard]] std::expected<void, ContentError> validate_loot(std::span<const LootLine> lines);

// TooManyCharacters (counted in code points) first, then NotPlainText (a
// character outside printable ASCII).
[[nodiscard]] std::optional<ContentError> check_plain_text(std::string_view field, std::string_view text,
                                                           std::size_t limit);
[[nodiscard]] std::optional<ContentError> check_range(std::string_view field, std::uint64_t value,
                                                      std::uint64_t low, std::uint64_t high);

// The combat level the client works out from a definition's numbers.
[[nodiscard]] std::uint8_t monster_level(const MonsterDef& def);

}  // namespace dm::game
