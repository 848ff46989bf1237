#pragma once
// The make dialog's pieces: how many makes a card shows, the recipe card's
// layout and drawing (its experience, title, skill needs and input
// pictures), the item tile, and the dialog's tooltip.
#include <cstdint>
#include <string>
#include <vector>

#include "client/screen/make/make_layout.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/defs.hpp"
#include "game/state/inventory.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// 1, 5 or 10 for the choices 0..2; for 3, as many as the pack allows, at least 1.
std::uint64_t make_quantity(const game::RecipeDef& recipe, std::uint8_t choice, const game::Inventory& pack);

// The experience of n makes: "12k XP", "7500 XP".
std::string recipe_xp_text(std::uint32_t xp, std::uint64_t n);

struct RequirementPiece {
  std::string text;
  shapes::Rect box;
  bool compressed = false;
  float badge_x = 0, badge_y = 0;
  std::uint8_t skill = 0;
  std::uint8_t level = 0;
};
struct RequirementLine {
  std::vector<RequirementPiece> pieces;
  std::vector<shapes::Rect> separators;
  shapes::Rect box;
  bool compressed = false;
};

struct RecipeNeed {
  std::uint8_t skill = 0;
  std::uint8_t level = 0;
  std::string text;  // "Smithing 12"
};
// The recipe's own skill need, then its further ones.
std::vector<RecipeNeed> recipe_item_names(const game::RecipeDef& recipe);
RequirementLine recipe_inputs_line(const game::RecipeDef& recipe, float x, float baseline, float width);

// How a card's inputs line is drawn, the first that fits: pictures with count
// and name, with the count alone, a row of pictures and one "×{}", the
// pictures alone.
enum class ChipForm : std::uint8_t { CountAndName, Count, SharedCount, PicturesOnly };
struct InputChip {
  shapes::Point picture;
  std::string label;  // empty in the shared-count and pictures-only forms
  shapes::Rect label_box;
};
struct InputChips {
  ChipForm form = ChipForm::PicturesOnly;
  float picture_size = 20;
  std::vector<InputChip> chips;
  std::string shared_label;  // the shared-count form
  shapes::Rect shared_box;
};
struct ChipMetrics {
  float picture_size, picture_offset, picture_y, label_offset, label_baseline;
};
InputChips recipe_count_lines(const game::RecipeDef& recipe, std::uint64_t n, float start, float right,
                              const ChipMetrics& metrics);

struct RecipeCard {
  shapes::Rect rect;
  std::string xp_text;
  shapes::Rect xp_box;
  shapes::Rect title_box;
  RequirementLine requirements;
  InputChips inputs;
  std::uint64_t quantity = 1;
};
RecipeCard layout_recipe_card(float x, float y, float w, const game::RecipeDef& recipe, std::uint64_t n);
RecipeCard layout_recipe_card_compact(float x, float y, float w, const game::RecipeDef& recipe, std::uint64_t n);

void draw_skill_line(const RecipeCard& card, const game::RecipeDef& recipe, std::uint64_t n, bool enabled,
                     const SkillXp& xp, const game::Inventory& pack);
void draw_skill_badge(const shapes::Rect& rect, const std::vector<const game::ItemDef*>& items, bool enabled,
                      float radius);

// The tooltip's lines over the card or input picture under the pointer;
// none elsewhere, or without a dialog.
std::vector<TooltipLine> make_tooltip_lines(const MakeLayout& layout, const MakeDialog* dialog,
                                            std::uint8_t quantity_choice, const SkillXp& xp,
                                            const InventoryView& view, float pointer_x, float pointer_y);
void make_tooltip(const MakeLayout& layout, const MakeDialog* dialog, std::uint8_t quantity_choice,
                  const SkillXp& xp, const InventoryView& view, float pointer_x, float pointer_y);

}  // namespace dm::client
