#include "client/art/decor/pending.hpp"

namespace dm::client {

void draw_walls_decor(DecorKind, const game::PlacedDecor&, float, float, float, float) {}
void draw_signs_decor(DecorKind, const game::PlacedDecor&, float, float, float, float, float, float, float) {}
void draw_archery_decor(DecorKind, const game::PlacedDecor&, float, float, float, float, float, float) {}
void draw_mine_decor(DecorKind, const game::PlacedDecor&, float, float, float, float, std::uint32_t) {}
void draw_street_decor(DecorKind, const game::PlacedDecor&, float, float, float, float, std::uint32_t) {}

void draw_harbour_decor(DecorKind, const game::PlacedDecor&, float, float, float, float) {}
void draw_farm_decor(DecorKind, game::Shape, std::uint8_t, float, float, float, float) {}
void draw_foothills_decor(DecorKind, const game::PlacedDecor&, float, float, float, float) {}
void draw_curio_decor(DecorKind, const game::PlacedDecor&, float, float, float, float) {}
void draw_study_decor(DecorKind, const game::PlacedDecor&, float, float, float, float) {}
void draw_wallow_decor(DecorKind, const game::PlacedDecor&, float, float, float, float) {}

void draw_dormeur_house(float, float, float, float, float, std::uint32_t, float, std::uint8_t, const DormeurPalette&) {}
void draw_force_crystal(float, float, float, float, float) {}

}  // namespace dm::client
