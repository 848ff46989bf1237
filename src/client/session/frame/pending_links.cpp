/*
 * Returns an empty request list on each call, without reading the session or the time.
 */
#include "client/session/frame/pending_links.hpp"

namespace dm::client {

std::vector<protocol::ClientMessage> run_scripted_actions(SessionState&, const ScreenRegions&, const ScreenUi&,
                                                          const shapes::Rect&, double) {
  return {};
}

}  // namespace dm::client
