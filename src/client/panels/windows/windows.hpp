#pragma once
// The sell and trade windows and the quest dialogue panel, drawn once a
// frame from the session and the frame's layout; they change nothing but
// the shape list. Hover comes from the same hit tests the clicks use.
#include <cstdint>
#include <string>

#include "client/panels/offers.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// "Sell for {}": the coins written out below a million, compact from there.
[[nodiscard]] std::string sell_button_label(std::uint64_t total);

// The buyer's prices summed, saturating.
[[nodiscard]] std::uint64_t sell_offer_total(const NpcTradePanel& offer);

void draw_sell_window(const SellLayout& layout, const SessionState& state, shapes::Point pointer);

// The open dialogue in the log panel's rectangle; nothing while none is open.
void draw_quest_dialogue(const shapes::Rect& panel, const SessionState& state, shapes::Point pointer);

}  // namespace dm::client
