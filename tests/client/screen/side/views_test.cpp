/*
 * Checks what the side panels show for worn equipment, the pack's title and the pack's cells.
 * Equipment is built from small definitions and summed into five values, each with a text and a
 * colour. The weapon's style decides which bonuses count towards accuracy and whether ammunition
 * adds its damage.
 */
#include "client/screen/side/views.hpp"

#include <gtest/gtest.h>

#include <string>

#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using game::CombatStyle;
using game::EquipPart;

constexpr shapes::Colour LIGHT = palette::bytes(235, 231, 220);
constexpr shapes::Colour WARM = palette::bytes(255, 140, 102);
constexpr shapes::Colour RED = palette::bytes(229, 83, 75);

// The parameters put the bonuses for attacking before those for defence, but EquipDef takes them
// the other way round, hence the swap in the return. Each array is indexed by style: melee,
// ranged, magic.
game::EquipDef gear(EquipPart part, CombatStyle style, std::uint16_t accuracy, std::uint16_t damage,
                    std::array<std::int32_t, 3> with, std::array<std::int32_t, 3> against = {}) {
  return game::EquipDef{part, false, accuracy, damage, against, with, 4, {}, style, 1, 100};
}

// The item keeps a pointer to the equipment definition, so the definition must outlive it. That is
// why the tests hold each one in a named local.
game::ItemDef wearable(const game::EquipDef& equip) { return game::ItemDef{"t", "Test", 1, "", &equip, {}, false}; }

TEST(EquipmentStats, SignsColoursAndTheWeaponsStyle) {
  // A ranged bow with +5 ranged, a helm with −5 ranged and +2 melee armour,
  // legs with −3 against magic, arrows of the bow's style, bolts of another.
  const game::EquipDef bow = gear(EquipPart::Weapon, CombatStyle::Ranged, 0, 6, {0, 5, 0});
  const game::EquipDef helm = gear(EquipPart::Head, CombatStyle::Melee, 0, 0, {0, -5, 0}, {2, 0, 0});
  const game::EquipDef legs = gear(EquipPart::Legs, CombatStyle::Melee, 0, 0, {0, 0, 0}, {0, 0, -3});
  const game::EquipDef arrows = gear(EquipPart::Ammo, CombatStyle::Ranged, 9, 4, {9, 9, 9}, {9, 9, 9});
  const game::EquipDef bolts = gear(EquipPart::Ammo, CombatStyle::Melee, 9, 4, {9, 9, 9}, {9, 9, 9});
  const game::EquipDef sword = gear(EquipPart::Weapon, CombatStyle::Melee, 0, 3, {0, 0, -3});
  const game::ItemDef bow_i = wearable(bow), helm_i = wearable(helm), legs_i = wearable(legs),
                      arrows_i = wearable(arrows), bolts_i = wearable(bolts), sword_i = wearable(sword);
  // Places each item at the index of its part and leaves other parts unset. The ammunition count
  // is 50 even when no ammunition is worn.
  auto worn = [](std::initializer_list<std::pair<EquipPart, const game::ItemDef*>> items) {
    game::Equipment e;
    for (const auto& [part, it] : items) e.worn[static_cast<std::size_t>(part)] = it;
    e.ammo_count = 50;
    return e;
  };

  struct Case {
    const char* name;
    game::Equipment worn;
    // In order: accuracy, damage, then armour against melee, ranged and magic.
    std::array<std::string, 5> texts;
    std::array<shapes::Colour, 5> colours;
  };
  // The bow deals 6 and its arrows add 4, giving +10, while the arrows' 9s for accuracy and armour
  // are ignored. The sword's -3 for magic doesn't count, since its style is melee. With no weapon
  // the style is melee too, so the helm's -5 for ranged leaves accuracy at +0 and in the light
  // colour.
  const Case cases[] = {
      {"nothing worn", worn({}), {"+0", "+0", "+0", "+0", "+0"}, {LIGHT, LIGHT, LIGHT, LIGHT, LIGHT}},
      // 5 − 5 = 0, but one item is against the bow's style: warm.
      {"bow, helm, arrows", worn({{EquipPart::Weapon, &bow_i}, {EquipPart::Head, &helm_i}, {EquipPart::Ammo, &arrows_i}}),
       {"+0", "+10", "+2", "+0", "+0"}, {WARM, LIGHT, LIGHT, LIGHT, LIGHT}},
      // Ammunition of another style adds no damage, and never accuracy or armour.
      {"bow and bolts", worn({{EquipPart::Weapon, &bow_i}, {EquipPart::Ammo, &bolts_i}}),
       {"+5", "+6", "+0", "+0", "+0"}, {LIGHT, LIGHT, LIGHT, LIGHT, LIGHT}},
      {"sword and legs", worn({{EquipPart::Weapon, &sword_i}, {EquipPart::Legs, &legs_i}}),
       {"+0", "+3", "+0", "+0", "\u22123"}, {LIGHT, LIGHT, LIGHT, LIGHT, RED}},
      {"helm alone, melee style", worn({{EquipPart::Head, &helm_i}}), {"+0", "+0", "+2", "+0", "+0"},
       {LIGHT, LIGHT, LIGHT, LIGHT, LIGHT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<StatValue, 5> rows = equipment_stat_values(c.worn);
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(rows[k].text, c.texts[k]) << k;
      EXPECT_EQ(rows[k].colour, c.colours[k]) << k;
    }
  }
  // A total of −3 accuracy is red with U+2212.
  const game::EquipDef clumsy = gear(EquipPart::Weapon, CombatStyle::Melee, 0, 0, {-3, 0, 0});
  const game::ItemDef clumsy_i = wearable(clumsy);
  const std::array<StatValue, 5> rows = equipment_stat_values(worn({{EquipPart::Weapon, &clumsy_i}}));
  EXPECT_EQ(rows[0].text, "\u22123");
  EXPECT_EQ(rows[0].colour, RED);
}

TEST(InventoryTitle, DepositWordWhileBankingElseFilledSlots) {
  SessionState s = new_session_state();
  game::Inventory pack(28);
  // The coins go in slots 0, 3, 6, 9 and 12. The gaps show that filled slots are counted, not the
  // position of the last one.
  for (std::size_t i = 0; i < 5; ++i) pack[i * 3] = game::ItemStack{&game::items::coins, 1};
  EXPECT_EQ(inventory_title_note(s, pack), (TitleNote{"5/28", false}));
  s.bank_panel.emplace();
  s.bank_click_amount = BankQuantity::Ten;
  // The open bank replaces the count altogether, and the flag beside the text turns true.
  EXPECT_EQ(inventory_title_note(s, pack), (TitleNote{"Click: deposit 10", true}));
}

TEST(PackCell, FourToARowSixtyApart) {
  const shapes::Rect p{1000, 100, 260, 500};
  // Cell 11 is column 3 of row 2: x = 12 + 3 * 60 = 192 and y = 26 + 2 * 60 = 146. Cells are 56 px
  // wide, which leaves 4 px between them.
  EXPECT_EQ(pack_cell(p, 11), (shapes::Rect{1000 + 192, 100 + 146, 56, 56}));
  EXPECT_EQ(pack_cell(p, 0), (shapes::Rect{1012, 126, 56, 56}));
}

}  // namespace
}  // namespace dm::client
