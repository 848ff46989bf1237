#pragma once
// The town book's steps over its block, as the panel table names them.
#include <optional>

#include "client/screen/book/book_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

struct TownBookSteps {
  using Block = TownBookLayout;
  static std::optional<TownBookLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const TownBookLayout& book);
  static void draw(const PanelDrawing& d, const TownBookLayout& book);
  static void wheel(const PanelWheel& w, const TownBookLayout& book);
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

}  // namespace dm::client
