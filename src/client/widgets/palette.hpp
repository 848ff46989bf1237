#pragma once
// The colours the widgets share.
#include "shapes/list.hpp"

namespace dm::client::palette {

constexpr shapes::Colour bytes(float r, float g, float b, float a = 1.0f) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

inline constexpr shapes::Colour RIM_DARK = bytes(11, 12, 15);
inline constexpr shapes::Colour FACE = bytes(42, 47, 55);
inline constexpr shapes::Colour FACE_HOVER = bytes(54, 60, 70);
inline constexpr shapes::Colour LIGHT_TEXT = bytes(235, 231, 220);
inline constexpr shapes::Colour DIM_TEXT = bytes(108, 114, 122);
inline constexpr shapes::Colour GOLD = bytes(242, 201, 76);
inline constexpr shapes::Colour GOLD_HOVER{0.956667f, 0.82f, 0.403333f, 1.0f};
inline constexpr shapes::Colour GOLD_SHADE = bytes(201, 154, 34);
inline constexpr shapes::Colour GOLD_DISABLED{0.4f, 0.36549f, 0.240392f, 1.0f};
inline constexpr shapes::Colour DARK_BUTTON_TEXT = bytes(26, 23, 8);
inline constexpr shapes::Colour PALE_TEXT = bytes(154, 160, 166);
inline constexpr shapes::Colour SELECTED_RIM{0.611765f, 0.52f, 0.233726f, 1.0f};
inline constexpr shapes::Colour SELECTED_BODY{0.193569f, 0.177804f, 0.122667f, 1.0f};
inline constexpr shapes::Colour PANEL_BODY = bytes(18, 20, 24);
inline constexpr shapes::Colour RULE = bytes(44, 49, 58);
inline constexpr shapes::Colour FIELD_RIM = bytes(42, 46, 53);
inline constexpr shapes::Colour SHADOW_STRIP{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr shapes::Colour WHITE_SHEEN{1.0f, 1.0f, 1.0f, 0.3f};
// The body of whatever a dragged item would land on.
inline constexpr shapes::Colour DROP_BODY{0.316549f, 0.277176f, 0.151216f, 1.0f};
inline constexpr shapes::Colour SWITCH_ON{0.378039f, 0.326863f, 0.16549f, 1.0f};
inline constexpr shapes::Colour STOP = bytes(255, 140, 102);
inline constexpr shapes::Colour VOTE_FOR = bytes(79, 176, 67);
inline constexpr shapes::Colour VOTE_AGAINST = bytes(200, 52, 58);
// The body of the side bar, the bars and the round dials.
inline constexpr shapes::Colour FRAME = bytes(27, 30, 35);
// A row lifted off its panel: a hovered list row, a question of the book.
inline constexpr shapes::Colour RAISED_ROW = bytes(38, 42, 49);
// A hovered card or row that can be chosen.
inline constexpr shapes::Colour HOVER_BODY{0.1902f, 0.1847f, 0.1533f, 1};
// The body of a menu or tooltip, over whatever it covers.
inline constexpr shapes::Colour POPUP_BODY{0.07f, 0.075f, 0.09f, 0.96f};
// Laid over a cell whose item is not there or cannot be used yet.
inline constexpr shapes::Colour VEIL{0.03f, 0.04f, 0.055f, 0.58f};
inline constexpr shapes::Colour GOOD = bytes(90, 160, 74);
inline constexpr shapes::Colour OTHER_PLAYER_NAME = bytes(239, 208, 247);
// The name of someone of the world who is not a player.
inline constexpr shapes::Colour PERSON_NAME = bytes(246, 214, 107);
// The market's selling side, and coins that leave the purse.
inline constexpr shapes::Colour SELL = bytes(255, 154, 118);

// The same colour at another alpha.
constexpr shapes::Colour with_alpha(shapes::Colour c, float a) {
  c.a = a;
  return c;
}

}  // namespace dm::client::palette
