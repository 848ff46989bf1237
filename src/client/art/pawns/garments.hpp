#pragma once
// Worn items on the pawn: footwear caps the legs, leg armour and skirts
// cover them, gloves and gauntlets replace the hands, a robe or body armour
// covers the coat, and a hat sits on the head while a cowl or a helm
// replaces it. Each piece is drawn in its item's ramp, darkest first.
#include <cstdint>
#include <optional>

#include "client/art/pawns/figure_frame.hpp"
#include "client/art/pictures.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {

// The bare skin of every pawn: face, hands and legs.
inline constexpr shapes::Colour PAWN_SKIN = rgb(234, 185, 142);

enum class HeadPiece : std::uint8_t { None, Hat, Cowl, FullHelm };
enum class BodyPiece : std::uint8_t { None, Leather, Plate, Robe };
enum class LegPiece : std::uint8_t { None, Plate, Skirt };

// What each slot shows, from its item's picture; anything that is not one
// of the garment or armour pieces shows nothing.
struct WornPieces {
  HeadPiece head = HeadPiece::None;
  BodyPiece body = BodyPiece::None;
  LegPiece legs = LegPiece::None;
  bool gloves = false;
  bool shoes = false;
  std::uint8_t head_variant = 0, body_variant = 0, legs_variant = 0;
  ColourRamp head_ramp{}, body_ramp{}, legs_ramp{}, hands_ramp{}, feet_ramp{};
};

WornPieces worn_pieces_of(const game::Equipment& worn);

// A leg's rectangle after its swing: its top-left corner in pixels.
void draw_leg_armour(const FigureFrame& f, shapes::Point leg, const ColourRamp& r);
void draw_footwear(const FigureFrame& f, shapes::Point leg, const ColourRamp& r);
// After both legs; `left` is the screen-left leg.
void draw_skirt(const FigureFrame& f, shapes::Point left, shapes::Point right, float leg_height,
                const ColourRamp& r, bool trimmed);
void draw_gloved_hand(const FigureFrame& f, shapes::Point hand, const ColourRamp& r);

// Over the coat and its side shade; draws the belt where the piece keeps one.
void draw_body_piece(const FigureFrame& f, BodyPiece piece, const ColourRamp& r, std::uint8_t variant);
// A cowl or helm in place of the head, or a hat after it.
void draw_head_piece(const FigureFrame& f, HeadPiece piece, const ColourRamp& r, std::uint8_t variant);

// The belt on a bare coat or a leather body.
void draw_belt(const FigureFrame& f);

}  // namespace dm::client
