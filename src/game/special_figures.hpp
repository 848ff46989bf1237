#pragma once
// The people drawn by drawers of their own rather than as pawns, by outfit.
// Plain data below both the figure art and the session model, which sizes a
// Dormeur's taller hit box by it.
#include <array>
#include <cstdint>
#include <optional>

#include "game/content/defs.hpp"

namespace dm::game {

enum class FigureKind : std::uint8_t { Dormeur = 0, SleepingJudge = 1, RockGoat = 2, Gardien = 3, MineTalker = 4 };

struct SpecialFigure {
  const OutfitDef* outfit = nullptr;
  FigureKind kind = FigureKind::Dormeur;
  std::uint8_t variant = 0;
};

const std::array<SpecialFigure, 12>& special_figures();

// The first row for the outfit, compared by address.
std::optional<SpecialFigure> special_figure_of(const OutfitDef& outfit);

}  // namespace dm::game
