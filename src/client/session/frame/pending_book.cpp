/*
 * Both mute dialog calls return at once and change nothing.
 */
#include "client/session/frame/pending_book.hpp"

namespace dm::client {

void open_mute_dialog(Moderation&) {}
void type_into_mute_dialog(SessionState&, std::span<const std::uint32_t>) {}

}  // namespace dm::client
