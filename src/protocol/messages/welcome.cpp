/*
 * Decodes the welcome message by moving one shared Reader cursor through its fields in wire order.
 * read_welcome takes the player, view, level, items and definitions in turn; the monster and quest
 * parts go down through read_list to a small decoder for one element. The fields carry no names on
 * the wire, so the order of the reads is the format itself. The first failed read ends the whole
 * decode through DM_TRY, and the partly filled value is dropped.
 */
#include "protocol/messages/welcome.hpp"

#include "protocol/messages/server_records.hpp"
#include "protocol/messages/view_record.hpp"

namespace dm::protocol {

namespace {

// These caps bound only the room reserved before a list's elements are read, not the list's
// length: a longer list still decodes, and its vector grows on the way.
constexpr std::size_t WELCOME_MONSTERS_CAP = 7'281;
constexpr std::size_t BODY_CAP = 116'508;
constexpr std::size_t LOOT_CAP = 21'845;
constexpr std::size_t QUESTS_CAP = 5'041;
constexpr std::size_t STEPS_CAP = 8'192;
constexpr std::size_t KEY_COUNTS_CAP = 32'768;
constexpr std::size_t REWARDS_CAP = 26'214;
constexpr std::size_t KEEPS_CAP = 21'845;

Decoded<std::optional<std::uint8_t>> read_welcome_optional_byte(Reader& in) {
  return in.read_optional<std::uint8_t>([](Reader& r) { return r.read_u8(); });
}

// The signed value travels as one raw two's-complement byte, not as a zigzag varint: 0xFF becomes
// -1 and 0x80 becomes -128. An absent value stays distinct from a present 0.
Decoded<std::optional<std::int8_t>> read_optional_signed_byte(Reader& in) {
  DM_TRY(const auto byte, read_welcome_optional_byte(in));
  if (!byte) return std::optional<std::int8_t>{};
  return std::optional<std::int8_t>{static_cast<std::int8_t>(*byte)};
}

// A link takes at least five bytes, the size and four option markers; each value that is present
// adds one more.
Decoded<game::RawLink> read_raw_link(Reader& in) {
  game::RawLink link{};
  DM_TRY(link.size, in.read_u8());
  DM_TRY(link.behind, read_welcome_optional_byte(in));
  DM_TRY(link.by, read_welcome_optional_byte(in));
  DM_TRY(link.ahead, read_optional_signed_byte(in));
  DM_TRY(link.right, read_optional_signed_byte(in));
  return link;
}

Decoded<game::LootLine> read_loot_line(Reader& in) {
  game::LootLine line{};
  DM_TRY(line.item, in.read_text());
  DM_TRY(line.min, in.read_u64());
  DM_TRY(line.max, in.read_u64());
  DM_TRY(line.value, in.read_u16());
  return line;
}

Decoded<game::MonsterDef> read_monster_def(Reader& in) {
  game::MonsterDef def{};
  DM_TRY(def.key, in.read_text());
  DM_TRY(def.name, in.read_text());
  DM_TRY(def.examine, in.read_text());
  DM_TRY(def.hitpoints, in.read_u32());
  DM_TRY(def.attack, in.read_u8());
  // Only 0 to 2 pass and anything higher fails with DecodingRefused, so narrowing the u32 index to
  // a byte loses nothing.
  DM_TRY(const auto class_a, in.read_variant(3));
  def.class_a = static_cast<std::uint8_t>(class_a);
  DM_TRY(const auto class_b, in.read_variant(3));
  def.class_b = static_cast<std::uint8_t>(class_b);
  DM_TRY(def.defence, in.read_u8());
  DM_TRY(def.accuracy, in.read_u16());
  DM_TRY(def.damage, in.read_u16());
  DM_TRY(def.armour, in.read_u16());
  DM_TRY(def.speed, in.read_u8());
  DM_TRY(def.respawn_ticks, in.read_u64());
  DM_TRY(def.monster_flag, in.read_bool());
  DM_TRY(def.body, in.read_list<game::RawLink>(BODY_CAP, read_raw_link));
  DM_TRY(def.loot, in.read_list<game::LootLine>(LOOT_CAP, read_loot_line));
  return def;
}

Decoded<KeyCount> read_key_count(Reader& in) {
  KeyCount pair;
  DM_TRY(pair.key, in.read_text());
  DM_TRY(pair.count, in.read_u64());
  return pair;
}

Decoded<std::vector<KeyCount>> read_key_counts(Reader& in) {
  return in.read_list<KeyCount>(KEY_COUNTS_CAP, read_key_count);
}

// The three key-count lists have the same shape on the wire and are told apart by position alone.
// Swapping two of the reads could still decode without an error and put the counts in the wrong
// field.
Decoded<QuestDefStep> read_quest_step(Reader& in) {
  QuestDefStep step;
  DM_TRY(step.npc, read_optional_text(in));
  DM_TRY(step.items_a, read_key_counts(in));
  DM_TRY(const auto kind, in.read_variant(4));
  step.step_kind = static_cast<std::uint8_t>(kind);
  DM_TRY(step.items_b, read_key_counts(in));
  DM_TRY(step.keyed_counts, read_key_counts(in));
  DM_TRY(step.text, in.read_text());
  return step;
}

// The leading index picks the layout: 0 is an item text with a u64 count, 1 a skill text with a
// u32 xp. Since read_variant(2) refuses the rest, the code after the if handles exactly index 1.
Decoded<QuestReward> read_quest_reward(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(2));
  if (kind == 0) {
    ItemReward reward;
    DM_TRY(reward.item, in.read_text());
    DM_TRY(reward.count, in.read_u64());
    return QuestReward{std::move(reward)};
  }
  SkillReward reward;
  DM_TRY(reward.skill, in.read_text());
  DM_TRY(reward.xp, in.read_u32());
  return QuestReward{std::move(reward)};
}

Decoded<QuestKeep> read_quest_keep(Reader& in) {
  QuestKeep keep;
  DM_TRY(keep.npc, in.read_text());
  DM_TRY(keep.item, in.read_text());
  return keep;
}

Decoded<QuestDef> read_quest_def(Reader& in) {
  QuestDef def;
  DM_TRY(def.key, in.read_text());
  DM_TRY(def.name, in.read_text());
  DM_TRY(def.npc, in.read_text());
  // The count must match the number of enumerators: 5 admits indices 0 to 4, Starter to Elite, so
  // the cast lands on a named value. The region's 2 follows the same rule.
  DM_TRY(const auto difficulty, in.read_variant(5));
  def.difficulty = static_cast<QuestDifficulty>(difficulty);
  DM_TRY(const auto region, in.read_variant(2));
  def.region = static_cast<QuestRegion>(region);
  DM_TRY(def.points, in.read_u32());
  DM_TRY(def.number, in.read_u32());
  DM_TRY(def.lines, read_text_list(in));
  // The map reserves nothing ahead; a key that comes again replaces its level.
  DM_TRY(const auto skills, in.read_count());
  // Each entry takes at least two bytes, a text length and a level, so an oversized count ends in
  // EndOfInput instead of looping on.
  for (std::uint64_t i = 0; i < skills; ++i) {
    DM_TRY(auto key, in.read_text());
    DM_TRY(const auto level, in.read_u8());
    def.skills_needed.insert_or_assign(std::move(key), level);
  }
  DM_TRY(def.steps, in.read_list<QuestDefStep>(STEPS_CAP, read_quest_step));
  DM_TRY(def.rewards, in.read_list<QuestReward>(REWARDS_CAP, read_quest_reward));
  DM_TRY(def.keeps, in.read_list<QuestKeep>(KEEPS_CAP, read_quest_keep));
  return def;
}

}  // namespace

Decoded<std::vector<game::MonsterDef>> read_monster_defs(Reader& in) {
  return in.read_list<game::MonsterDef>(WELCOME_MONSTERS_CAP, read_monster_def);
}

Decoded<std::vector<QuestDef>> read_quest_defs(Reader& in) {
  return in.read_list<QuestDef>(QUESTS_CAP, read_quest_def);
}

// DM_TRY expands to several statements and names its temporary after the source line, so each use
// needs a line of its own and cannot be the unbraced body of an if.
Decoded<Welcome> read_welcome(Reader& in) {
  Welcome welcome;
  DM_TRY(welcome.player, read_player_id(in));
  DM_TRY(welcome.view, read_view_snapshot(in));
  DM_TRY(welcome.level, read_map_level(in));
  DM_TRY(welcome.level_flag, in.read_bool());
  DM_TRY(welcome.pack, read_item_slots(in));
  DM_TRY(welcome.worn, read_worn_equipment(in));
  DM_TRY(welcome.monsters, read_monster_defs(in));
  DM_TRY(welcome.quests, read_quest_defs(in));
  DM_TRY(welcome.quest_list, read_quest_entries(in));
  return welcome;
}

}  // namespace dm::protocol
