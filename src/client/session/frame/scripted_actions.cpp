/*
 * Answers the scripted actions' lookups and conversions with empty results: no entry, no keys, no
 * match and no requests.
 */
#include "client/session/frame/scripted_actions.hpp"

namespace dm::client {

// Null stands for no NPC found, so callers must test the pointer before using it.
const NpcEntry* nearest_npc_with_service(const WorldMirror&, std::uint8_t) { return nullptr; }

const StationEntry* nearest_station(const WorldMirror&, const game::StationDef*) { return nullptr; }

std::vector<std::uint32_t> text_to_keys(std::string_view, bool) { return {}; }

bool matches_node_name(std::string_view, std::string_view) { return false; }

std::vector<protocol::ClientMessage> run_scripted_actions(ScriptProgress&, SessionState&, const ScriptedActions&,
                                                          const ScreenRegions&, ScreenUi&, const shapes::Rect&,
                                                          double) {
  return {};
}

}  // namespace dm::client
