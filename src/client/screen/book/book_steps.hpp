#pragma once
// The town book's steps over its block, as the panel table names them.
#include <optional>

#include "client/screen/book/book_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

namespace town_book_step {
std::optional<TownBookLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const TownBookLayout& book);
void draw(const PanelDrawing& d, const TownBookLayout& book);
void wheel(const PanelWheel& w, const TownBookLayout& book);
}  // namespace town_book_step

struct TownBookSteps {
  using Block = TownBookLayout;
  static constexpr auto lay_out = town_book_step::lay_out;
  static constexpr auto press = town_book_step::press;
  static constexpr auto draw = town_book_step::draw;
  static constexpr auto wheel = town_book_step::wheel;
};

}  // namespace dm::client
