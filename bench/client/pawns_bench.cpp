// A crowded frame's people: 200 pawns in mixed outfits, worn sets, facings,
// strides, work poses with their tools, knife, spit and products, fights
// with bows, wands, staffs, swords and fists, and weapons at rest; ten of
// them fading through the offscreen target.
// Goal: under 3 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <cstddef>
#include <utility>
#include <variant>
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

// Keeps the item's address and not a copy, so the item must outlive the pawn. A part worn earlier
// is replaced.
void wear(game::Roamer& r, EquipPart part, const game::ItemDef& item) {
  r.worn.worn[static_cast<std::size_t>(part)] = &item;
}

// Makes the same pawn for the same index on every run. Each trait follows its own remainder of i,
// so the cycles overlap into many mixtures, and the later blocks overwrite fields that the earlier
// ones set.
game::Roamer person(std::size_t i) {
  static const std::array<const game::OutfitDef*, 6> outfits{
      &game::outfits::forge_apron, &game::outfits::navy_beard, &game::outfits::miner_smock,
      &game::outfits::rose_tunic,  &game::outfits::wool_robe,  &game::outfits::foreman_coat};
  game::Roamer r;
  r.kind = i % 5 == 0 ? game::PersonKind::OtherPlayer : game::PersonKind::Dressed;
  r.outfit = outfits[i % outfits.size()];
  r.name = "Wren" + std::string(1, static_cast<char>('a' + i % 26));
  r.facing = 0.63f * static_cast<float>(i);
  r.cape = i % 9 == 0 ? 1 : 0;
  // Remainder 0 falls to the default and wears nothing over the outfit, so a quarter of the pawns
  // show their outfits bare.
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
  // A remainder of 4 by six is also 1 by three, so the tool users below stride while they work.
  // The station workers and fighters have remainder 2 by three and stand still.
  if (i % 3 == 1) {
    r.walking = 1;
    r.walk_phase = 0.37f * static_cast<float>(i);
  }
  if (i % 6 == 2) {
    r.activity = game::FigureActivity::Station;
    // Pawns 2, 14, 26 cook trout at the campfire and 8, 20, 32 smith at the anvil. The recipe
    // below uses the same test so that it fits the station.
    r.activity_def = i % 12 == 2 ? &game::stations::campfire : &game::stations::anvil;
    r.work_mode = 1;
    r.work_lean = 0.4f;
    r.recipe = i % 12 == 2 ? &game::recipes::cook_trout : &game::recipes::smith_iron_sword;
    r.shows_product = 1;
  }
  if (i % 6 == 4) {
    // Tools at their targets, and the knife at the bench.
    static const std::array<std::pair<const game::ItemDef*, game::ActivityDef>, 5> tools{{
        {&items::steel_axe, &game::nodes::oak},
        {&items::iron_pickaxe, &game::nodes::iron_rock},
        {&items::fishing_rod, &game::nodes::trout_shoal},
        {&items::fishing_net, &game::nodes::shrimp_shoal},
        {&items::knife, &game::stations::archery_bench},
    }};
    // Dividing by six numbers the tool users in turn: pawns 4, 10, 16, 22 and 28 take the five
    // entries in order, and pawn 34 starts again with the axe.
    const auto& [tool, def] = tools[(i / 6) % tools.size()];
    // The kind of definition held in the variant decides the activity, so the bench entry becomes
    // station work and the other four node work without a flag of their own in the table.
    r.activity = std::holds_alternative<const game::StationDef*>(def) ? game::FigureActivity::Station
                                                                     : game::FigureActivity::Node;
    r.activity_def = def;
    r.held_tool = tool;
    r.recipe = &game::recipes::cut_shafts_oak;
    r.work_lean = 0.6f, r.work_rise = 0.3f;
    r.target = {1, 0};
  }
  if (i % 6 == 5) {
    static const std::array<const game::ItemDef*, 5> weapons{&items::oak_shortbow, &items::student_wand,
                                                             &items::scholar_staff, &items::steel_sword, nullptr};
    const game::ItemDef* weapon = weapons[(i / 6) % weapons.size()];
    // Written directly because wear() takes a reference and the last entry is null. It also
    // replaces the sword from the worn set: pawn 29 first gets a steel sword here and then fights
    // with bare fists.
    r.worn.worn[static_cast<std::size_t>(EquipPart::Weapon)] = weapon;
    r.fight_pose = 1;
    r.fight_ammo = &items::iron_arrows;
    r.bow_draw = 0.7f, r.cast_reach = 0.5f, r.cast_glow = 0.8f, r.swing = 0.4f;
  }
  // Holds for 7, 27 and so on up to 187, which makes ten of the 200 pawns.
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
      // Lays the pawns out in 8 rows of 25. The last one, 199, is in column 24 of row 7 and lands
      // at x = 1230, y = 610.
      client::draw_pawn(people[i], 30.0f + 50.0f * static_cast<float>(i % 25), 50.0f + 80.0f * static_cast<float>(i / 25),
                        48, 1.25f);
    }
    benchmark::DoNotOptimize(list.vertices.data());
    // Without this the shared list would grow by 200 pawns an iteration, and later iterations
    // would measure a larger list than the first.
    shapes::clear_shape_list(list);
  }
  (void)shapes::take_texture_requests();
}
BENCHMARK(BM_TwoHundredPawns)->Unit(benchmark::kMillisecond);

}  // namespace
