/*
 * Maps a monster's key to its kind number by a linear search through a fixed list.
 */
#include "game/creature_kinds.hpp"

#include <array>

namespace dm::game {

namespace {
// Position is the kind number, so "cow" is 1 and "loghermit" 18; reordering changes what stored or
// compared kinds mean.
constexpr std::array<std::string_view, CREATURE_KIND_COUNT> CREATURE_KEYS{
    "chicken",       "cow",         "sheep",          "barmling",    "ironshell_tortoise",
    "great_serpent", "giant_tortoise", "drake",       "gravelmaw",   "hollow_warden",
    "cairn",         "scree_badger", "rough_hewn",    "grumbleback", "thistlewisp",
    "dungrumbler",   "mossbuck",    "inkcap",         "loghermit"};
}  // namespace

CreatureKind creature_kind_by_name(std::string_view key) {
  for (std::size_t i = 0; i < CREATURE_KEYS.size(); ++i)
    if (CREATURE_KEYS[i] == key) return static_cast<CreatureKind>(i);
  return NO_CREATURE_KIND;
}

}  // namespace dm::game
