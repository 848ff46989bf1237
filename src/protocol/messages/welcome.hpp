#pragma once
// The first event of a session: who the player is, the whole view, the map
// level, the pack, the worn items, and the monster and quest definitions the
// server defines itself. The definitions name content by key text and are
// only decoded here; the session state checks them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/monsters.hpp"
#include "game/state/inventory.hpp"
#include "game/state/map.hpp"
#include "protocol/messages/game_records.hpp"
#include "protocol/messages/quest_events.hpp"
#include "protocol/messages/view_record.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

enum class QuestDifficulty : std::uint8_t { Starter, Easy, Medium, Hard, Elite };
enum class QuestRegion : std::uint8_t { Dunmarsh, Foothills };

struct KeyCount {
  std::string key;
  std::uint64_t count = 0;
  bool operator==(const KeyCount&) const = default;
};

struct QuestDefStep {
  std::optional<std::string> npc;
  std::vector<KeyCount> items_a;
  std::uint8_t step_kind = 0;  // 0..3
  std::vector<KeyCount> items_b;
  std::vector<KeyCount> keyed_counts;
  std::string text;
  bool operator==(const QuestDefStep&) const = default;
};

struct ItemReward {
  std::string item;
  std::uint64_t count = 0;
  bool operator==(const ItemReward&) const = default;
};
struct SkillReward {
  std::string skill;
  std::uint32_t xp = 0;
  bool operator==(const SkillReward&) const = default;
};
using QuestReward = std::variant<ItemReward, SkillReward>;

struct QuestKeep {
  std::string npc;
  std::string item;
  bool operator==(const QuestKeep&) const = default;
};

struct QuestDef {
  std::string key;
  std::string name;
  std::string npc;
  QuestDifficulty difficulty = QuestDifficulty::Starter;
  QuestRegion region = QuestRegion::Dunmarsh;
  std::uint32_t points = 0;
  std::uint32_t number = 0;
  std::vector<std::string> lines;
  std::map<std::string, std::uint8_t> skills_needed;  // ordered by key; a repeated key keeps its last level
  std::vector<QuestDefStep> steps;
  std::vector<QuestReward> rewards;
  std::vector<QuestKeep> keeps;
  bool operator==(const QuestDef&) const = default;
};

struct Welcome {
  game::PlayerId player;
  View view;
  game::MapLevel level;
  bool level_flag = false;
  ItemSlots pack;
  game::Equipment worn;
  std::vector<game::MonsterDef> monsters;
  std::vector<QuestDef> quests;
  std::vector<QuestEntry> quest_list;
};

[[nodiscard]] Decoded<std::vector<game::MonsterDef>> read_monster_defs(Reader& in);
[[nodiscard]] Decoded<std::vector<QuestDef>> read_quest_defs(Reader& in);
[[nodiscard]] Decoded<Welcome> read_welcome(Reader& in);

}  // namespace dm::protocol
