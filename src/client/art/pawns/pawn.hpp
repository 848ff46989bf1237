#pragma once
// The pawn: the small upright figure every player and ordinary person is,
// seen from the front, the side or the back by its facing, walking or
// breathing, leaning into its work, in its outfit's colours and its worn
// items. Lengths are design units of size / 48 from the ground anchor.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/art/pawns/figure_frame.hpp"
#include "client/art/pictures.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"

namespace dm::client {

struct PawnLook {
  std::optional<shapes::Colour> beard;
  std::optional<shapes::Colour> apron;
  shapes::Colour coat;
  shapes::Colour hair;
  shapes::Colour trim;   // the name label's colour; the figure draws nothing in it
  shapes::Colour shade;  // the arms: coat × 0.75
};

struct OutfitLook {
  const game::OutfitDef* outfit = nullptr;
  std::optional<shapes::Colour> beard;
  std::optional<shapes::Colour> apron;
  shapes::Colour coat;
  shapes::Colour hair;
  shapes::Colour trim;
};

const std::array<OutfitLook, 18>& outfit_looks();

PawnLook pawn_look_of(game::PersonKind kind, const game::OutfitDef* outfit);

// (h mod 628) / 100 of h = h × 31 + byte over the name's bytes.
float name_phase(std::string_view name);

// The view, turn, motion and body anchor of the figure this frame.
FigureFrame pawn_frame(const game::Roamer& figure, float x, float y, float size, float time);

void draw_pawn_figure(const game::Roamer& figure, float x, float y, float size, float time);

// The bare head at the frame's head point.
void draw_pawn_head(const FigureFrame& frame, const PawnLook& look);

}  // namespace dm::client
