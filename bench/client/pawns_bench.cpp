// A crowded frame's people: 200 pawns in mixed outfits, worn sets, facings,
// strides and work poses, ten of them fading through the offscreen target.
// Goal: under 3 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <vector>

#include "client/art/pawns/persons.hpp"
#include "game/content/catalog.hpp"
#include "game/figures.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm;
using game::EquipPart;
namespace items = game::items;

void wear(game::Roamer& r, EquipPart part, const game::ItemDef& item) {
  r.worn.worn[static_cast<std::size_t>(part)] = &item;
}

game::Roamer person(std::size_t i) {
  static const std::array<const game::OutfitDef*, 6> outfits{
      &game::outfits::forge_apron, &game::outfits::navy_beard, &game::outfits::miner_smock,
      &game::outfits::rose_tunic,  &game::outfits::wool_robe,  &game::outfits::foreman_coat};
  game::Roamer r;
  r.kind = i % 5 == 0 ? game::PersonKind::OtherPlayer : game::PersonKind::Dressed;
  r.outfit = outfits[i % outfits.size()];
  r.name = "Wren";
  r.name += static_cast<char>('a' + i % 26);
  r.facing = 0.63f * static_cast<float>(i);
  r.cape = i % 9 == 0 ? 1 : 0;
  switch (i % 4) {
    case 1:
      wear(r, EquipPart::Head, items::steel_full_helm);
      wear(r, EquipPart::Body, items::steel_platebody);
      wear(r, EquipPart::Legs, items::steel_platelegs);
      wear(r, EquipPart::Hands, items::steel_gauntlets);
      wear(r, EquipPart::Feet, items::steel_boots);
      wear(r, EquipPart::Weapon, items::steel_sword);
      wear(r, EquipPart::Shield, items::steel_kiteshield);
      break;
    case 2:
      wear(r, EquipPart::Head, items::scholar_hat);
      wear(r, EquipPart::Body, items::scholar_robe);
      wear(r, EquipPart::Legs, items::scholar_skirt);
      wear(r, EquipPart::Feet, items::scholar_shoes);
      wear(r, EquipPart::Shield, items::scholar_tome);
      break;
    case 3:
      wear(r, EquipPart::Head, items::studded_cowl);
      wear(r, EquipPart::Body, items::studded_body);
      wear(r, EquipPart::Legs, items::studded_chaps);
      break;
    default: break;
  }
  if (i % 3 == 1) {
    r.walking = 1;
    r.walk_phase = 0.37f * static_cast<float>(i);
  }
  if (i % 6 == 2) {
    r.activity = game::FigureActivity::Station;
    r.activity_def = i % 12 == 2 ? &game::stations::campfire : &game::stations::anvil;
    r.work_mode = 1;
    r.work_lean = 0.4f;
  }
  if (i % 20 == 7) {
    r.fading = 1;
    r.alpha = 0.6f;
    r.tip = 0.5f;
  }
  return r;
}

void BM_TwoHundredPawns(benchmark::State& state) {
  std::vector<game::Roamer> people;
  for (std::size_t i = 0; i < 200; ++i) people.push_back(person(i));
  shapes::ShapeList& list = shapes::shape_list();
  for (auto _ : state) {
    for (std::size_t i = 0; i < people.size(); ++i) {
      client::draw_pawn(people[i], 30.0f + 50.0f * static_cast<float>(i % 25), 50.0f + 80.0f * static_cast<float>(i / 25),
                        48, 1.25f);
    }
    benchmark::DoNotOptimize(list.vertices.data());
    shapes::clear_shape_list(list);
  }
  (void)shapes::take_texture_requests();
}
BENCHMARK(BM_TwoHundredPawns)->Unit(benchmark::kMillisecond);

}  // namespace
