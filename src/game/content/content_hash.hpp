#pragma once
// The content fingerprint: FNV-1a over a canonical printed form of every
// content table and a set of game constants. Client and server must agree
// on it, or the indexes on the wire would name different things.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/content/defs.hpp"

namespace dm::game {

// The tables the printed form walks, in its order.
struct ContentTables {
  std::span<const SkillDef* const> skills;
  std::span<const ItemDef* const> coin_items;
  std::span<const ItemDef* const> material_items;
  std::span<const ItemDef* const> quest_items;
  std::span<const ItemDef* const> key_items;
  std::span<const NpcDef* const> npcs;
  std::span<const OutfitDef* const> outfits;
  std::span<const StationDef* const> stations;
  std::span<const DecorDef* const> decor;
  std::span<const WallDef* const> walls;
  std::span<const PassageDef* const> passages;
  std::span<const std::uint32_t> xp_thresholds;
};

ContentTables shipped_content_tables();

// One printed value per line, each followed by a line feed.
std::string print_content_text(const ContentTables& tables);
std::string content_text();

// 64-bit FNV-1a.
std::uint64_t fnv1a_64(std::string_view bytes);

std::uint64_t compute_content_hash();
// Computed once per process on first use.
std::uint64_t content_hash();

// Printed forms of single values, as they appear inside the text.
void print_text(std::string& out, std::string_view text);
void print_value(std::string& out, const ItemDef& item);
void print_value(std::string& out, const Shape& shape);

}  // namespace dm::game
