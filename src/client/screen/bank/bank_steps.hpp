#pragma once
// The bank's steps over its block, as the panel table names them.
#include <optional>

#include "client/screen/bank/bank_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

namespace bank_step {
std::optional<BankLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const BankLayout& bank);
void draw(const PanelDrawing& d, const BankLayout& bank);
bool tooltip(const PanelTooltip& t, const BankLayout& bank);
void wheel(const PanelWheel& w, const BankLayout& bank);
void let_go(SessionState& state, const BankLayout* bank, shapes::Point p);
}  // namespace bank_step

struct BankSteps {
  using Block = BankLayout;
  static constexpr auto lay_out = bank_step::lay_out;
  static constexpr auto press = bank_step::press;
  static constexpr auto draw = bank_step::draw;
  static constexpr auto tooltip = bank_step::tooltip;
  static constexpr auto wheel = bank_step::wheel;
  static constexpr auto let_go = bank_step::let_go;
};

}  // namespace dm::client
