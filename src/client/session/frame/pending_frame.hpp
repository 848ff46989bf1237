#pragma once
// The game screen input's handlers that the frame calls, doing nothing until
// the input passes that own them are built.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "client/session/session_state.hpp"

namespace dm::client {

void open_mute_dialog(Moderation& moderation);
void continue_dialogue(SessionState& state);
void drop_open_dialog(DialogueState& dialog);
void type_into_mute_dialog(SessionState& state, std::span<const std::uint32_t> keys);
// 2 submitted, 3 cancelled, 4 nothing ended.
std::uint8_t type_into_two_fields(MarketSession& market, std::span<const std::uint32_t> keys);
void submit_market_form(SessionState& state);
void wanted_quote_items(SessionState& state);
void type_into_search_field(MapSketches& sketches, std::span<const std::uint32_t> keys);
void type_into_amount_prompt(SessionState& state, std::span<const std::uint32_t> keys);
void conversation_entry(SessionState& state, std::span<const std::uint32_t> keys);
// The scope and the checked text to say, if the keys finished a chat line.
std::optional<std::pair<std::uint8_t, std::string>> chat_entry(SessionState& state,
                                                               std::span<const std::uint32_t> keys);

}  // namespace dm::client
