#pragma once
// The sell, trade and duel windows, drawn once a frame from the session and
// the frame's layout; they change nothing but the shape list. Hover comes
// from the same hit tests the clicks use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/screen/trade/windows_layout.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// "Sell for {}": the coins written out below a million, compact from there.
[[nodiscard]] std::string sell_button_label(std::uint64_t total);

// The buyer's prices summed, saturating.
[[nodiscard]] std::uint64_t sell_offer_total(const NpcTradePanel& offer);

void draw_sell_window(const SellLayout& layout, const SessionState& state, shapes::Point pointer);

// The trade notice's words and colour; none when the window is silent.
struct TradeNotice {
  std::string text;
  shapes::Colour colour;
};
[[nodiscard]] std::optional<TradeNotice> trade_notice(TradeWindowState notice, std::string_view partner);

// Which notice shows: the server's while the shown acceptances are the ones
// it reported (or both have accepted), else what the shown ones say at once.
[[nodiscard]] TradeWindowState shown_trade_notice(bool you, bool they, bool server_you, bool server_they,
                                                  TradeWindowState server_notice);

// "{} has {} free inventory slot(s)."
[[nodiscard]] std::string free_slots_text(std::string_view partner, std::uint64_t free);

// The share of the delay bar still filled: full at 1.2 s or more.
[[nodiscard]] float accept_delay_fill(float delay);

// The Accept button's two other faces: the green badge once accepted (with
// a tick in the trade window), and the dim button with its delay bar.
void draw_accepted_badge(const shapes::Rect& button, bool with_tick);
void draw_waiting_accept(const shapes::Rect& button, float delay);

void draw_trade_window(const TradeLayout& layout, const SessionState& state, shapes::Point pointer);

// The opponent's level beside the player's: pale gold when not above it,
// orange up to 4 above, red from 5 above.
[[nodiscard]] shapes::Colour duel_level_colour(std::uint8_t mine, std::uint8_t theirs);

// Both sides of a duel being arranged, their stakes and acceptances; nothing
// once the duel is agreed or before the other side's stake is known.
void draw_duel_window(const DuelLayout& layout, const SessionState& state, shapes::Point pointer);

}  // namespace dm::client
