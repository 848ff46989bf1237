/*
 * Accepts the wheel input with its layouts and changes nothing.
 */
#include "client/scroll/screen/wheel_pass.hpp"

namespace dm::client {

void handle_wheel(SessionState&, ScreenUi&, const ScreenRegions&, const ScreenLayout&, const PointerInput&) {}

}  // namespace dm::client
