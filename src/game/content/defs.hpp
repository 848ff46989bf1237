#pragma once
// The record types of the compiled-in game content. Every definition is a
// static const record that lives for the whole run; code holds pointers or
// references to it and compares definitions by address, never by key.
//
// Field order is declaration order, which is also the printed order of the
// content fingerprint. Texts are views of string literals, lists are spans of
// static arrays, optional references are pointers (null when absent).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/state/shape.hpp"

namespace dm::game {

// One byte each; the value is the position.
enum class Skill : std::uint8_t {
  Hitpoints, Melee, Defence, Magic, Ranged, Archery, Alchemy,
  Woodcutting, Mining, Fishing, Smithing, Cooking, Cartography, Trading,
};
inline constexpr std::size_t SKILL_COUNT = 14;

enum class EquipPart : std::uint8_t { Weapon, Shield, Head, Body, Legs, Hands, Feet, Ammo };
inline constexpr std::size_t EQUIP_PART_COUNT = 8;

enum class CombatStyle : std::uint8_t { Melee, Ranged, Magic };
enum class NpcService : std::uint8_t { Bank, Market, Buyback, Commission };
enum class StationUse : std::uint8_t { Make, Book };
enum class NodeGround : std::uint8_t { Land, Water };
enum class DecorLayer : std::uint8_t { Floor, Standing, Hung };
enum class WallKind : std::uint8_t { Wall, Window, Doorway };
enum class WallMaterial : std::uint8_t { Stone, Timber, Fence };

// The variant names, which are also the printed forms.
std::string_view variant_name(Skill value);
std::string_view variant_name(EquipPart value);
std::string_view variant_name(CombatStyle value);
std::string_view variant_name(NpcService value);
std::string_view variant_name(StationUse value);
std::string_view variant_name(NodeGround value);
std::string_view variant_name(DecorLayer value);
std::string_view variant_name(WallKind value);
std::string_view variant_name(WallMaterial value);

struct ItemDef;
struct EquipDef;
struct ToolKind;
struct StationDef;
struct NodeDef;
struct RecipeDef;
struct OutfitDef;

struct Requirement {
  Skill skill;
  std::uint8_t level;
};

struct EquipDef {
  EquipPart part;
  bool two_handed;
  std::uint16_t accuracy;
  std::uint16_t damage;
  std::array<std::int32_t, 3> against;  // indexed by CombatStyle
  std::array<std::int32_t, 3> with;     // indexed by CombatStyle
  std::uint8_t speed;
  std::span<const Requirement> requires_;  // `requires` is a C++ keyword
  CombatStyle style;
  std::uint8_t range;
  std::uint16_t power;
};

struct Food {
  std::uint16_t heals;
};

struct ItemDef {
  std::string_view key;
  std::string_view name;
  std::uint64_t max_stack;
  std::string_view examine;
  const EquipDef* equip;  // present exactly when the item can be worn
  std::optional<Food> food;
  bool bound;
};

// max_stack of items that stack without limit.
inline constexpr std::uint64_t UNLIMITED_STACK = 9'223'372'036'854'775'807ULL;

// A count of one item. The item pointer is never null.
struct ItemStack {
  const ItemDef* item;
  std::uint64_t count;
};

struct Chance {
  std::uint8_t at_required;
  std::uint8_t at_max;
  std::uint8_t full_at;
};

struct ActionDef {
  Skill skill;
  std::uint8_t level;
  std::span<const ItemStack> inputs;
  std::span<const ItemStack> outputs;
  std::uint32_t xp;
  std::uint32_t ticks;
  Chance success;
  const ToolKind* tool;
  const ItemDef* least_tool;
};

struct Failure {
  std::span<const ItemStack> outputs;
  std::string_view says;
};

struct RecipeDef {
  std::string_view key;
  const StationDef* station;  // null: made anywhere with the tool
  ActionDef action;
  std::span<const Requirement> requires_;  // further levels besides the action's own
  std::optional<Failure> failure;
};

struct StationDef {
  std::string_view key;
  std::string_view name;
  char32_t glyph;
  std::string_view verb;
  std::string_view examine;
  Shape shape;
  StationUse opens;
};

struct NodeDef {
  std::string_view key;
  std::string_view name;
  char32_t glyph;
  NodeGround ground;
  ActionDef action;
  std::string_view verb;
  std::string_view examine;
};

struct ToolDef {
  const ItemDef* item;
  std::uint8_t level;
  std::uint8_t bonus;
};

struct ToolKind {
  std::string_view key;
  std::string_view name;
  std::span<const ToolDef> tiers;  // weakest first
};

// What a skill's level grants by itself; `counts` is a rule over levels.
struct Unlocks {
  std::string_view label;
  std::string_view noun;
  std::uint32_t (*counts)(std::uint8_t level);
};

struct SkillDef {
  std::string_view key;
  std::string_view name;
  std::span<const ItemDef* const> items;
  std::span<const NodeDef* const> nodes;
  std::string_view nodes_label;
  std::string_view gear_label;
  std::span<const ToolKind* const> tools;
  std::span<const RecipeDef* const> recipes;
  std::optional<Unlocks> unlocks;
};

struct OutfitDef {
  std::string_view key;
  std::string_view name;
  Shape body;
};

struct NpcLines {
  std::string_view gift;
  std::string_view already_have;
  std::string_view no_room;
  std::string_view bought;
  std::string_view taken_back;
  std::string_view no_use;
};

// `coins` coins for every `per` items; 0 coins is a real price.
struct Price {
  const ItemDef* item;
  std::uint64_t coins;
  std::uint64_t per;
};

struct NpcDef {
  std::string_view key;
  std::string_view name;
  std::string_view verb;
  char32_t glyph;
  std::span<const ItemDef* const> gives;
  std::span<const Price> buys;
  std::span<const std::string_view> closed;
  std::span<const NpcService> services;
  NpcLines lines;
  std::string_view examine;
  const OutfitDef* outfit;
};

struct DecorDef {
  std::string_view key;
  std::string_view name;
  std::string_view examine;
  DecorLayer layer;
  Shape shape;
  bool counter;
  std::uint8_t hang;
  bool afloat;
  const NodeDef* scenery_of;
};

struct WallDef {
  std::string_view key;
  std::string_view name;
  std::string_view examine;
  WallKind kind;
  WallMaterial material;
  std::uint8_t height;
};

struct Lock {
  const ItemDef* key;
  std::string_view thought;
};

struct PassageDef {
  std::string_view key;
  std::string_view name;
  std::string_view examine;
  std::string_view down;
  std::string_view up;
  const Lock* lock;  // present for a locked passage
};

}  // namespace dm::game
