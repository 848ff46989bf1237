#pragma once
// Which one field takes all the typed keys of a frame, by a fixed priority:
// an open dialog first, the chat line when nothing else has the keyboard.
#include <cstdint>

#include "client/session/session_state.hpp"

namespace dm::client {

enum class KeyReceiver : std::uint8_t {
  Dialog,
  MuteDialog,
  BookEditor,
  MarketForm,
  BankSearch,
  QuestSearch,
  MapSearch,
  AmountPrompt,
  Conversation,
  Chat,
};

[[nodiscard]] KeyReceiver choose_key_receiver(const SessionState& state);

}  // namespace dm::client
