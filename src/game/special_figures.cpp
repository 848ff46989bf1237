#include "game/special_figures.hpp"

#include "game/content/catalog.hpp"

namespace dm::game {

const std::array<SpecialFigure, 12>& special_figures() {
  namespace o = outfits;
  static const std::array<SpecialFigure, 12> table{{
      {&o::dormeur_brewer, FigureKind::Dormeur, 0},
      {&o::dormeur_landlord, FigureKind::Dormeur, 1},
      {&o::dormeur_elder, FigureKind::Dormeur, 2},
      {&o::dormeur_antiquary, FigureKind::Dormeur, 3},
      {&o::dormeur_judge, FigureKind::SleepingJudge, 0},
      {&o::air_grate, FigureKind::MineTalker, 0},
      {&o::tidy_heap, FigureKind::MineTalker, 1},
      {&o::rock_goat, FigureKind::RockGoat, 0},
      {&o::gardien, FigureKind::Gardien, 0},
      {&o::wayside_sigil, FigureKind::MineTalker, 2},
      {&o::assay_ledger, FigureKind::MineTalker, 3},
      {&o::carved_wall, FigureKind::MineTalker, 4},
  }};
  return table;
}

std::optional<SpecialFigure> special_figure_of(const OutfitDef& outfit) {
  for (const SpecialFigure& row : special_figures()) {
    if (row.outfit == &outfit) return row;
  }
  return std::nullopt;
}

}  // namespace dm::game
