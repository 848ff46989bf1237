/*
 * Both dialogue calls return at once, leaving their argument unchanged.
 */
#include "client/session/frame/pending_windows.hpp"

namespace dm::client {

void continue_dialogue(SessionState&) {}
void drop_open_dialog(DialogueState&) {}

}  // namespace dm::client
