/*
 * Draws neither the mute nor the unmute dialog, whatever the session holds.
 */
#include "client/panels/mute_dialogs/mute_drawing.hpp"

namespace dm::client {

void draw_mute_dialog(const SessionState&, const ScreenLayout&, float, float) {}
void draw_unmute_dialog(const SessionState&, const ScreenLayout&, float, float) {}

}  // namespace dm::client
