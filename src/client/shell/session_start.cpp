#include "client/shell/session_start.hpp"

#include <string>
#include <utility>

#include "client/session/corner_switch.hpp"
#include "client/screen/frame/screen_command.hpp"
#include "client/shell/network_settings.hpp"
#include "protocol/messages/client_message.hpp"
#include "server/client.hpp"

namespace dm::client {

std::optional<SideTab> first_side_tab(const Options& options) {
  if (options.open_quest) return options.tab.value_or(SideTab::Quests);
  return options.tab;
}

void apply_first_settings(SessionState& state, const Options& options) {
  using enum ScreenCommandKind;
  if (const std::optional<SideTab> tab = first_side_tab(options))
    (void)apply_screen_command(state, ScreenCommand{ShowTab, static_cast<std::uint8_t>(*tab)});
  if (options.map) toggle_corner_switch(state);
  if (options.sheet) {
    (void)apply_screen_command(state, ScreenCommand{ShowTab, static_cast<std::uint8_t>(SideTab::Skills)});
    (void)apply_screen_command(state, ScreenCommand{OpenSkillSheet, static_cast<std::uint8_t>(*options.sheet)});
    (void)apply_screen_command(state, ScreenCommand{ChooseSheetSection, 0, 0, options.sheet_tab});
  }
}

LiveSession start_session(const Options& options, Credentials credentials) {
  // The form's buffer itself goes on to the thread: no copy is left here
  // once it runs, and it wipes whatever it leaves behind on its way to the LogIn.
  net::SessionEnds ends = net::start_session_thread(copy_server_settings(options), std::move(credentials.name),
                                                    protocol::SecretText(std::move(credentials.password)));
  SessionState state = new_session_state();
  apply_first_settings(state, options);
  return LiveSession{std::move(state), std::move(ends.inbox), std::move(ends.requests)};
}

}  // namespace dm::client
