#include "client/session/frame/pending_frame.hpp"

namespace dm::client {

void open_mute_dialog(Moderation&) {}
void continue_dialogue(SessionState&) {}
void drop_open_dialog(DialogueState&) {}
void type_into_mute_dialog(SessionState&, std::span<const std::uint32_t>) {}
std::uint8_t type_into_two_fields(MarketSession&, std::span<const std::uint32_t>) { return 4; }
void submit_market_form(SessionState&) {}
void wanted_quote_items(SessionState&) {}
void type_into_search_field(MapSketches&, std::span<const std::uint32_t>) {}
void type_into_amount_prompt(SessionState&, std::span<const std::uint32_t>) {}
void conversation_entry(SessionState&, std::span<const std::uint32_t>) {}
std::optional<std::pair<std::uint8_t, std::string>> chat_entry(SessionState&, std::span<const std::uint32_t>) {
  return std::nullopt;
}
std::vector<protocol::ClientMessage> run_scripted_actions(SessionState&, const ScreenRegions&, const ScreenUi&,
                                                          const shapes::Rect&, double) {
  return {};
}
std::vector<protocol::ClientMessage> handle_panel_input(SessionState&, ScreenUi&, const ScreenRegions&,
                                                        const shapes::Rect&, const ScreenLayout&,
                                                        std::optional<game::Tile>, std::uint64_t,
                                                        const PointerInput&) {
  return {};
}
std::optional<ContextMenu> open_context_menu(const SessionState&, const ScreenRegions&, const ScreenLayout&,
                                             const shapes::Rect&, std::optional<game::Tile>, float, float) {
  return std::nullopt;
}
std::optional<std::array<std::uint32_t, 3>> own_state_at_display_time(const SessionState&) { return std::nullopt; }
std::uint8_t hit_xp_marks(const SessionState&, const shapes::Rect&, float, float) { return 14; }

}  // namespace dm::client
