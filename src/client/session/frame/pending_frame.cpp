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

}  // namespace dm::client
