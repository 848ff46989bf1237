#pragma once
// The make dialog's geometry: where its quantity buttons, item tiles and
// recipe cards lie, and which recipes an item tile stands for. The drawing
// and the input pass share it, so a click lands on what was drawn.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The dialog's three forms: a grid of tall recipe cards, a grid of material
// tiles, or the scrolled short cards of one material's recipes.
enum class MakeListMode : std::uint8_t { Cards = 0, Tiles = 1, Rows = 2 };

// The make dialog's block of the screen layout.
struct MakeLayout {
  PanelFrame frame;
  std::uint64_t columns = 0;  // cards per row
  std::uint64_t card_count = 0;
  std::uint64_t tile_count = 0;
  float scroll = 0.0f;
  bool has_button = false;
  shapes::Rect button;
  MakeListMode list_mode = MakeListMode::Cards;
};

enum class MakeHitTag : std::uint8_t {
  Close = 0,
  TitleBar = 1,
  Button = 2,
  Quantity = 3,
  Tile = 4,
  Card = 5,
  Input = 6,  // only the tooltip finds these
  Inside = 7,
  Outside = 8,
};

struct MakeHit {
  MakeHitTag tag = MakeHitTag::Outside;
  std::uint8_t small_index = 0;  // a quantity button, or an input picture
  std::uint64_t index = 0;       // a tile or a card
  friend bool operator==(const MakeHit&, const MakeHit&) = default;
};

// Short cards 64 tall on a 72 pitch, tall cards 92 on 104; both 288 wide on 300.
inline constexpr float MAKE_CARD_TOP = 86.0f;
inline constexpr float MAKE_CARD_W = 288.0f;
inline constexpr float MAKE_CARD_PITCH_X = 300.0f;
inline constexpr float MAKE_SHORT_CARD_H = 64.0f;
inline constexpr float MAKE_TALL_CARD_H = 92.0f;

// Tile columns for a box of that width: at least one.
std::uint64_t make_tile_columns(float box_w);
shapes::Rect make_quantity_button(const shapes::Rect& box, std::uint8_t k);
shapes::Rect make_tile_rect(const shapes::Rect& box, std::uint64_t i);
// The card's rectangle, scrolled in list mode; none without columns.
std::optional<shapes::Rect> make_card_rect(const MakeLayout& layout, std::uint64_t j);
// The list's content height and its viewport, list mode only.
float make_list_content_height(std::uint64_t cards, std::uint64_t columns);
float make_list_viewport(const MakeLayout& layout);

MakeHit hit_make_dialog(const MakeLayout& layout, float px, float py);

// The offered recipes whose first input is the tile's item, in order; none
// for a tile past the end.
std::vector<const game::RecipeDef*> recipes_for_product(const MakeDialog& state, std::uint64_t tile);

// The dialog's block while it is open: sized from its tiles or recipes,
// placed where the player put it or centred a little high in the world view.
std::optional<MakeLayout> lay_out_make_dialog(const PanelSpace& s, const SessionState& state);

}  // namespace dm::client
