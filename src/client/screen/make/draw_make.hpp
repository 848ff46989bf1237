#pragma once
// The make dialog, drawn once a frame from the session and its block of the
// layout; it changes nothing but the shape list.
#include "client/screen/make/make_layout.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The make dialog in its three forms: recipe cards, material tiles, or the
// scrolled recipes of the chosen material; with the quantity buttons.
void draw_make_dialog(const MakeLayout& layout, const SessionState& state, shapes::Point pointer);

}  // namespace dm::client
