/*
 * Gives the frame's input calls bodies that touch none of their arguments. Calls that return
 * requests hand back an empty vector and the menu call hands back no menu, so callers can loop
 * over or test the results as usual.
 */
#include "client/session/frame/pending_frame.hpp"

namespace dm::client {

void open_mute_dialog(Moderation&) {}
void continue_dialogue(SessionState&) {}
void drop_open_dialog(DialogueState&) {}
void type_into_mute_dialog(SessionState&, std::span<const std::uint32_t>) {}
void submit_market_form(SessionState&) {}
void type_into_amount_prompt(SessionState&, std::span<const std::uint32_t>) {}
std::vector<protocol::ClientMessage> run_scripted_actions(SessionState&, const ScreenRegions&, const ScreenUi&,
                                                          const shapes::Rect&, double) {
  return {};
}
// The screen's UI state is taken by mutable reference but stays as it was.
std::vector<protocol::ClientMessage> handle_panel_input(SessionState&, ScreenUi&, const ScreenRegions&,
                                                        const shapes::Rect&, const ScreenLayout&,
                                                        std::optional<game::Tile>, std::uint64_t,
                                                        const PointerInput&) {
  return {};
}
// An empty optional means that no menu opens.
std::optional<ContextMenu> open_context_menu(const SessionState&, const ScreenRegions&, const ScreenLayout&,
                                             const shapes::Rect&, std::optional<game::Tile>, float, float) {
  return std::nullopt;
}

}  // namespace dm::client
