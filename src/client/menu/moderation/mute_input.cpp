/*
 * Leaves moderation untouched: opening, typing, confirming and pressing have no effect, the
 * duration choice reads as Nothing, and a reason is refused whatever its text.
 */
#include "client/menu/moderation/mute_input.hpp"

namespace dm::client {

void open_mute_dialog(Moderation&) {}
void type_into_mute_dialog(SessionState&, std::span<const std::uint32_t>) {}
void confirm_mute(Moderation&) {}
MuteDurationChoice mute_choice_of(const Moderation&) { return mute_choice::Nothing{}; }
bool mute_reason_ok(std::string_view) { return false; }
void press_mute_dialog(Moderation&, const MuteDialogLayout&, float, float) {}
void press_unmute_dialog(Moderation&, const UnmuteDialogLayout&, float, float) {}

}  // namespace dm::client
