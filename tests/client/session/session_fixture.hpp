#pragma once
// A small session for the notice and talk tests: a world mirror holding a
// few people, a station and two passages, and one other player, Bob.
#include <string>
#include <vector>

#include "client/session/session_state.hpp"
#include "game/content/catalog.hpp"

namespace dm::client::testing_small_world {

inline constexpr PlayerId OWN{1, 1};
inline constexpr PlayerId BOB{2, 7};
inline constexpr std::uint64_t BANKER = 10;
inline constexpr std::uint64_t TOOLSMITH = 11;
inline constexpr std::uint64_t GRATE = 12;  // a person whose verb is not "Talk-to"
inline constexpr std::uint64_t LANDLORD = 13;
inline constexpr std::uint64_t FURNACE = 20;
inline constexpr std::uint64_t LOCKED_TRAPDOOR = 30;
inline constexpr std::uint64_t LADDER = 31;
inline constexpr std::uint64_t OPEN_TRAPDOOR = 32;  // locked, but its flag byte is set

inline NpcEntry person(std::uint64_t id, const game::NpcDef& npc, Tile tile) {
  return NpcEntry{id, &npc, npc.outfit, pack_xy(tile), tile.level, 0, false};
}

inline WorldMirror small_mirror() {
  WorldMirror mirror;
  mirror.own_player = OWN;
  mirror.npcs = {person(BANKER, game::npcs::banker, {10, 10, 0}), person(TOOLSMITH, game::npcs::toolsmith, {20, 20, 0}),
                 person(GRATE, game::npcs::air_grate, {30, 30, 0}), person(LANDLORD, game::npcs::landlord, {40, 40, 0})};
  mirror.stations = {StationEntry{&game::stations::furnace, FURNACE, 5, 5, 0, 0}};
  mirror.passages = {PassageEntry{LOCKED_TRAPDOOR, &game::passages::padlocked_trapdoor, {1, 1, 0}, {1, 1, 1}, 0, 0},
                     PassageEntry{LADDER, &game::passages::ladder, {2, 2, 0}, {2, 2, 1}, 0, 0},
                     PassageEntry{OPEN_TRAPDOOR, &game::passages::padlocked_trapdoor, {3, 3, 0}, {3, 3, 1}, 0, 1}};
  mirror.header.players = {HeaderPlayer{OWN, {10, 14, 0}}, HeaderPlayer{BOB, {14, 10, 0}}};
  return mirror;
}

inline SessionState session_with_world() {
  SessionState state = new_session_state();
  state.world = small_mirror();
  return state;
}

inline std::vector<LogLine> log_lines(const ChatLog& log) { return {log.lines.begin(), log.lines.end()}; }

inline LogLine line(std::string text, LogLineKind kind, std::optional<std::string> second = std::nullopt) {
  return LogLine{std::move(text), std::move(second), kind};
}

}  // namespace dm::client::testing_small_world
