/*
 * Chooses how one person is drawn and hands the work to a drawer. draw_person looks up the
 * figure's outfit first: a special outfit goes to that people's own drawer at the tile size, while
 * other figures go to draw_pawn at the pawn size. draw_pawn paints directly unless the figure is
 * fading, in which case alpha and tip decide whether it is skipped, painted plainly or sent
 * through an offscreen target. draw_npc_portrait makes the same choice from an outfit alone, with
 * a temporary figure and a clock of 0.
 */
#include "client/art/pawns/persons.hpp"

#include <cmath>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/offscreen.hpp"
#include "client/art/pawns/pawn.hpp"
#include "client/art/peoples/dormeur.hpp"
#include "client/art/peoples/gardien/gardien.hpp"
#include "client/art/peoples/goat.hpp"
#include "client/art/peoples/judge.hpp"
#include "client/art/peoples/mine_talkers.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

// k = round(facing / (π/4)) as the octant counts it, then (k + 2) mod 8.
std::uint32_t octant_index(float facing) {
  const auto k = base::saturate_cast<std::int32_t>(std::round(facing / (base::PI / 4)));
  // The unsigned conversion lets negative octants wrap cleanly: k = -3 becomes 2^32 - 3, adding 2
  // gives 2^32 - 1, and the mask leaves 7.
  return (static_cast<std::uint32_t>(k) + 2u) & 7u;
}

void draw_special(const SpecialFigure& row, float x, float y, float tile, const game::Roamer& figure, float time) {
  switch (row.kind) {
    case FigureKind::Dormeur: draw_dormeur(row.variant, x, y + 0.4f * tile, figure_turn(figure.facing), tile); return;
    case FigureKind::SleepingJudge: draw_sleeping_judge(x, y, 0.95f * tile, time); return;
    case FigureKind::RockGoat: {
      // The goat gets a walk phase only while walking is exactly 1; otherwise it gets no phase at
      // all, which differs from a phase of 0.
      const std::optional<float> walk =
          figure.walking == 1 ? std::optional<float>(figure.walk_phase) : std::nullopt;
      draw_rock_goat(x, y + 0.32f * tile, figure_mirror(figure.facing), tile, walk);
      return;
    }
    case FigureKind::Gardien: draw_gardien(x, y + 1.4f * tile, tile); return;
    case FigureKind::MineTalker:
      draw_mine_talker(static_cast<MineTalkerVariant>(row.variant), x, y, tile, time);
      return;
  }
}

}  // namespace

float figure_turn(float facing) { return dormeur_turn(facing); }

float figure_mirror(float facing) {
  const std::uint32_t j = octant_index(facing);
  // Octants 1 to 4 are k = -1 to 2. A facing of 0 gives j = 2 and +1, while a facing of π gives k
  // = 4, j = 6 and -1.
  return j >= 1 && j <= 4 ? 1.0f : -1.0f;
}

void draw_pawn(const game::Roamer& figure, float x, float y, float size, float time) {
  if (figure.fading != 1) {
    draw_pawn_figure(figure, x, y, size, time);
    return;
  }
  const float a = figure.alpha;
  if (a <= 0.0f) return;
  // It falls away from the side it faces.
  const float theta = std::cos(figure.facing) < 0.0f ? 1.35f * figure.tip : -1.35f * figure.tip;
  // At full alpha with no tilt the offscreen pass would add nothing, so the figure is painted
  // directly.
  if (a >= 1.0f && theta == 0.0f) {
    draw_pawn_figure(figure, x, y, size, time);
    return;
  }
  draw_through_target({x, y + 0.3f * size}, 3.2f * size, theta, a,
                      [&] { draw_pawn_figure(figure, x, y, size, time); });
}

void draw_npc_portrait(std::string_view name, const game::OutfitDef& outfit, float x, float y, float size) {
  if (const std::optional<SpecialFigure> row = special_figure_of(outfit)) {
    switch (row->kind) {
      case FigureKind::Dormeur: draw_dormeur(row->variant, x, y + 0.46f * size, 0, 0.4f * size); return;
      case FigureKind::SleepingJudge: draw_sleeping_judge(x, y, 0.32f * size, 0); return;
      case FigureKind::RockGoat: draw_rock_goat(x, y + 0.3f * size, 1, 1.4f * size, std::nullopt); return;
      case FigureKind::Gardien: draw_gardien(x, y + 0.46f * size, 0.3f * size); return;
      case FigureKind::MineTalker:
        draw_mine_talker(static_cast<MineTalkerVariant>(row->variant), x, y, size, 0);
        return;
    }
  }
  game::Roamer figure;
  figure.kind = game::PersonKind::Dressed;
  figure.outfit = &outfit;
  figure.activity = game::FigureActivity::None;
  figure.name = std::string(name);
  figure.fight_pose = game::FIGHT_POSE_NONE;
  figure.facing = base::HALF_PI;
  // The match is by address, so a copy of this outfit would be drawn without the apprentice
  // clothes.
  if (&outfit == &game::outfits::wool_robe) {
    namespace i = game::items;
    auto& worn = figure.worn.worn;
    worn[static_cast<std::size_t>(game::EquipPart::Head)] = &i::apprentice_hat;
    worn[static_cast<std::size_t>(game::EquipPart::Body)] = &i::apprentice_robe;
    worn[static_cast<std::size_t>(game::EquipPart::Legs)] = &i::apprentice_skirt;
    worn[static_cast<std::size_t>(game::EquipPart::Feet)] = &i::apprentice_shoes;
  }
  draw_pawn(figure, x, y, size, 0);
}

void draw_person(const game::Roamer& figure, float x, float y, float tile, float pawn_size, float time) {
  // Special figures leave before draw_pawn, so alpha and tip have no effect on them.
  if (figure.kind == game::PersonKind::Dressed && figure.outfit != nullptr) {
    if (const std::optional<SpecialFigure> row = special_figure_of(*figure.outfit)) {
      draw_special(*row, x, y, tile, figure, time);
      return;
    }
  }
  draw_pawn(figure, x, y, pawn_size, time);
}

}  // namespace dm::client
