#include "client/shell/session_start.hpp"

#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "base/invariant.hpp"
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
  net::ServerSettings settings = copy_server_settings(options);
  auto [request_sender, request_receiver] = base::make_channel<protocol::ClientMessage>();
  auto [inbox_sender, inbox_receiver] = base::make_channel<protocol::InboxItem>();
  // The form's buffer itself goes on to the thread: no copy is left here
  // once it runs, and it wipes whatever it leaves behind on its way to the LogIn.
  protocol::SecretText secret(std::move(credentials.password));
  try {
    std::thread([settings = std::move(settings), name = std::move(credentials.name),
                 password = std::move(secret), requests = std::move(request_receiver),
                 inbox = std::move(inbox_sender)]() mutable {
      net::run_session_thread(std::move(settings), std::move(name), std::move(password), std::move(requests),
                              std::move(inbox));
    }).detach();
  } catch (const std::system_error&) {
    base::stop_program("a thread for the game session can be started");
  }
  SessionState state = new_session_state();
  apply_first_settings(state, options);
  return LiveSession{std::move(state), std::move(inbox_receiver), std::move(request_sender)};
}

}  // namespace dm::client
