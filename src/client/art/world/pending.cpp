#include "client/art/world/pending.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace dm::client {

std::vector<GroundEllipse> target_part_ellipses(const TargetBody&) { return {GroundEllipse{0.0f, 0.0f, 0.5f, 0.5f}}; }

std::optional<std::uint8_t> special_figure_kind(const game::OutfitDef& outfit) {
  static constexpr std::array<std::pair<std::string_view, std::uint8_t>, 12> KINDS{{
      {"dormeur_brewer", 0}, {"dormeur_landlord", 0}, {"dormeur_elder", 0}, {"dormeur_antiquary", 0},
      {"dormeur_judge", 1}, {"air_grate", 4}, {"tidy_heap", 4}, {"rock_goat", 2}, {"gardien", 3},
      {"wayside_sigil", 4}, {"assay_ledger", 4}, {"carved_wall", 4},
  }};
  for (const auto& [key, kind] : KINDS)
    if (outfit.key == key) return kind;
  return std::nullopt;
}

}  // namespace dm::client
