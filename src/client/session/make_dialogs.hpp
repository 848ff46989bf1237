#pragma once
// The make dialogs: what can be made at a station, or of two pack items used
// on each other. A dialog of 13 recipes or more first asks for a material.
#include <optional>
#include <vector>

#include "client/session/session_state.hpp"

namespace dm::client {

inline constexpr std::size_t MATERIALS_FROM = 13;

[[nodiscard]] MakeDialog new_make_dialog(std::optional<std::uint64_t> station, std::string title,
                                         std::vector<const game::RecipeDef*> recipes);

// The recipes made without a station that take both items, as inputs or as
// the tool; none when there is none.
[[nodiscard]] std::optional<MakeDialog> make_options_for_use(const game::ItemDef& a, const game::ItemDef& b);

// The station's dialog from its recipes: with materials, the one the used
// item (or the one material held) picks is chosen; without, a used item
// keeps only the recipes that take it, and none kept means no dialog.
[[nodiscard]] std::optional<MakeDialog> make_dialog_from_recipes(const game::StationDef& station, std::uint64_t id,
                                                                 std::vector<const game::RecipeDef*> recipes,
                                                                 const game::ItemDef* used,
                                                                 const game::Inventory& pack);

// The same over every skill's recipes made at that station.
[[nodiscard]] std::optional<MakeDialog> make_dialog_for_station(const game::StationDef& station, std::uint64_t id,
                                                                const game::ItemDef* used,
                                                                const game::Inventory& pack);

}  // namespace dm::client
