/*
 * Answers each request for a context menu with no menu, whatever the tile or position.
 */
#include "client/session/frame/pending_hover.hpp"

namespace dm::client {

std::optional<ContextMenu> open_context_menu(const SessionState&, const ScreenRegions&, const ScreenLayout&,
                                             const shapes::Rect&, std::optional<game::Tile>, float, float) {
  return std::nullopt;
}

}  // namespace dm::client
