// The people drawn by drawers of their own, found by their outfits.
#include "game/special_figures.hpp"

#include <gtest/gtest.h>

#include "game/content/catalog.hpp"

namespace dm::game {
namespace {

TEST(SpecialFigures, EveryRowIsFoundByItsOutfitAndDressedOutfitsAreNot) {
  for (const SpecialFigure& row : special_figures()) {
    const auto found = special_figure_of(*row.outfit);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, row.kind);
    EXPECT_EQ(found->variant, row.variant);
  }
  EXPECT_EQ(special_figure_of(outfits::gardien)->kind, FigureKind::Gardien);
  EXPECT_EQ(special_figure_of(outfits::carved_wall)->variant, 4);
  EXPECT_FALSE(special_figure_of(outfits::wool_robe));
  const OutfitDef lookalike = outfits::rock_goat;  // same key, another record
  EXPECT_FALSE(special_figure_of(lookalike));
}

}  // namespace
}  // namespace dm::game
