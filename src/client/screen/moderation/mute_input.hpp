#pragma once
// The mute and unmute dialogs' input. A confirmed dialog becomes a
// MuteOrder in the moderation queue; nothing here sends.
#include <cstdint>
#include <span>

#include "client/screen/moderation/moderation_layout.hpp"
#include "client/screen/moderation/mute_layout.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

// Carries out the request the "Mute" or "Unmute" option left: the matching
// dialog opens (an unmute only for a muted player), the other closes.
void open_mute_dialog(Moderation& moderation);

// The frame's typed keys while either dialog is open.
void type_into_mute_dialog(SessionState& state, std::span<const std::uint32_t> keys);

// The confirm button or the submit key: the order when the entries pass.
void confirm_mute(Moderation& moderation);

// The mute dialog's duration as its rule reads it.
[[nodiscard]] MuteDurationChoice mute_choice_of(const Moderation& moderation);

// Whether the trimmed reason is 1 to 100 plain ASCII bytes.
[[nodiscard]] bool mute_reason_ok(std::string_view reason);

// A left press on the open mute dialog at (x, y); a press outside closes it.
void press_mute_dialog(Moderation& moderation, const MuteDialogLayout& block, float x, float y);

// A left press on the open unmute dialog at (x, y); a press outside closes it.
void press_unmute_dialog(Moderation& moderation, const UnmuteDialogLayout& block, float x, float y);

}  // namespace dm::client
