/*
 * Leaves the session untouched: opening, typing, applying and closing have no effect, and the
 * prompt reports itself as not live even right after open_amount_prompt.
 */
#include "client/market/form/amount_prompt.hpp"

namespace dm::client {

void open_amount_prompt(SessionState&, std::uint8_t, const game::ItemDef*, std::uint64_t, std::uint64_t,
                        std::uint64_t) {}
bool amount_prompt_live(const SessionState&) { return false; }
void type_into_amount_prompt(SessionState&, std::span<const std::uint32_t>) {}
void apply_amount_prompt(SessionState&) {}
void close_amount_prompt(SessionState&) {}
void handle_amount_picker_input(SessionState&, const PickerHit&) {}

}  // namespace dm::client
