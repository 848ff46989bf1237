/*
 * Takes the clicks and entries of the sell, trade, duel and bank windows and does nothing with
 * them: each function discards its arguments, so neither the session state nor a text field
 * changes. A null item is harmless here, since the pointer is never followed.
 */
#include "client/clicks/window_clicks.hpp"

namespace dm::client {

void close_trade_window(SessionState& state) { (void)state; }
void close_duel_window(SessionState& state) { (void)state; }
void click_sell_window(SessionState& state, SellHit hit, std::uint64_t row) { (void)state, (void)hit, (void)row; }
void click_trade_window(SessionState& state, TradeHit hit, std::uint64_t row) { (void)state, (void)hit, (void)row; }
void click_duel_window(SessionState& state, DuelHit hit) { (void)state, (void)hit; }
void click_bank_panel(SessionState& state, BankHit hit) { (void)state, (void)hit; }
void accept_trade(SessionState& state) { (void)state; }
void sell_offered_items(SessionState& state) { (void)state; }
void fill_amount_from_bank(SessionState& state, const game::ItemDef* item, std::uint8_t prompt_kind,
                           std::uint64_t value) {
  (void)state, (void)item, (void)prompt_kind, (void)value;
}
void set_amount_text(TextInput& field, std::uint64_t n) { (void)field, (void)n; }

}  // namespace dm::client
