/*
 * Pins the static content tables to literal expectations, so most edits to an item, recipe, person
 * or decor need a matching edit here. Small helpers judge keys and texts and gather every skill's
 * nodes; the tests then walk the registries and definition lists. Some tests check rules over a
 * whole table, others compare a few rows in full or name the exceptions and hold everything else
 * to a default. Definitions are compared by address, so a pointer must lead to the very object
 * that is declared, not to an equal copy. ASSERT guards many of the steps that dereference or
 * index, and the tests share no mutable state.
 */
#include "game/content/tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/siphash.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::game {
namespace {

// Accepts 3 to 28 characters of a to z, 0 to 9 and underscore, both lengths included: "rug" just
// passes, "Rug" and "my-rug" fail. The position of a character doesn't matter, so a leading digit
// is accepted.
bool good_key(std::string_view key) {
  return key.size() >= 3 && key.size() <= 28 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Accepts codes 32 to 126 except the double quote and the backslash. Bytes of multi-byte UTF-8
// characters fail whether char is signed (below 32) or unsigned (above 126). An empty text passes,
// because all_of is true for an empty range, so a test that needs words must check for emptiness
// itself.
bool good_text(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127 && c != '"' && c != '\\'; });
}

// Checks one kind at a time: the set is new for each call, so two kinds may share a key but two
// definitions of one kind may not. The set holds views into the keys, not copies, so the
// definitions must outlive the call.
template <class Def>
void expect_keys_unique(std::span<const Def* const> defs, std::string_view kind) {
  std::set<std::string_view> seen;
  for (const Def* def : defs) {
    EXPECT_TRUE(good_key(def->key)) << kind << " " << def->key;
    // insert reports false in second when the key is already there, so the failure names the later
    // of the two definitions.
    EXPECT_TRUE(seen.insert(def->key).second) << kind << " repeats " << def->key;
  }
}

// Collects nodes through the skills that own them, in the order of all_skills. A node listed by
// two skills comes out twice and then fails the uniqueness check on node keys.
std::vector<const NodeDef*> all_nodes() {
  std::vector<const NodeDef*> nodes;
  for (Skill s : all_skills)
    for (const NodeDef* n : skill_def(s).nodes) nodes.push_back(n);
  return nodes;
}

TEST(ContentTables, KeysAreUniqueWithinTheirKindAndWellFormed) {
  expect_keys_unique<ItemDef>(item_registry().defs, "item");
  expect_keys_unique<RecipeDef>(recipe_registry().defs, "recipe");
  expect_keys_unique<ToolKind>(tool_kind_registry().defs, "tool");
  // all_nodes() returns a vector, and Def can't be deduced through the conversion to std::span, so
  // it is spelled out. The temporary vector lives until the end of the full expression, which
  // keeps the span valid during the call.
  expect_keys_unique<NodeDef>(all_nodes(), "node");
  expect_keys_unique(npc_defs(), "npc");
  expect_keys_unique(outfit_defs(), "outfit");
  expect_keys_unique(station_defs(), "station");
  expect_keys_unique(decor_defs(), "decor");
  expect_keys_unique(wall_defs(), "wall");
  expect_keys_unique(passage_defs(), "passage");
  expect_keys_unique(skill_table(), "skill");
}

TEST(ContentTables, TextsArePrintableWithoutQuotesOrBackslashes) {
  // Views only: the strings stay in the definitions, which outlive this test's loops. A new text
  // column has to be added to the matching line below, or it goes unchecked.
  std::vector<std::string_view> texts;
  for (const ItemDef* d : item_registry().defs) texts.insert(texts.end(), {d->name, d->examine});
  for (const NodeDef* d : all_nodes()) texts.insert(texts.end(), {d->name, d->verb, d->examine});
  for (const StationDef* d : station_defs()) texts.insert(texts.end(), {d->name, d->verb, d->examine});
  for (const NpcDef* d : npc_defs()) {
    texts.insert(texts.end(), {d->name, d->verb, d->examine, d->lines.gift, d->lines.already_have, d->lines.no_room,
                               d->lines.bought, d->lines.taken_back, d->lines.no_use});
    // The number of closed lines differs between people, so they are appended as a range and not
    // as named fields.
    texts.insert(texts.end(), d->closed.begin(), d->closed.end());
  }
  for (const DecorDef* d : decor_defs()) texts.insert(texts.end(), {d->name, d->examine});
  for (const WallDef* d : wall_defs()) texts.insert(texts.end(), {d->name, d->examine});
  for (const PassageDef* d : passage_defs()) texts.insert(texts.end(), {d->name, d->examine, d->down, d->up});
  for (const RecipeDef* r : recipe_registry().defs)
    if (r->failure) texts.push_back(r->failure->says);
  for (std::string_view text : texts) {
    EXPECT_TRUE(good_text(text)) << text;
    // Both sides ask whether a spelling is absent, and they must agree. "Dunmarsh" contains
    // "unmarsh", so both are found and the check holds; "dunmarsh" contains only the shorter one,
    // so the sides differ and the test fails. This catches a place name written without its
    // capital.
    EXPECT_EQ(text.find("Dunmarsh") == std::string_view::npos, text.find("unmarsh") == std::string_view::npos) << text;
  }
  // good_text lets empty strings through, so the names and examine texts of items and decor are
  // required to be filled in here.
  for (const ItemDef* d : item_registry().defs) EXPECT_FALSE(d->name.empty() || d->examine.empty()) << d->key;
  for (const DecorDef* d : decor_defs()) EXPECT_FALSE(d->name.empty() || d->examine.empty()) << d->key;
}

// A definition can point to an ItemDef that compiles and links yet isn't listed in the registry.
// This test first gathers the item pointers held by recipes, nodes, tool tiers, people and locks,
// then looks each of them up at the end.
TEST(ContentTables, EveryReferencedItemIsRegistered) {
  std::vector<const ItemDef*> referenced;
  // Serves inputs, outputs and failure outputs alike. A stack of zero is refused, since it would
  // name an item without moving any of it.
  auto stacks = [&](std::span<const ItemStack> list) {
    for (const ItemStack& s : list) {
      referenced.push_back(s.item);
      EXPECT_GT(s.count, 0u);
    }
  };
  // Shared by recipes and nodes, which both carry an ActionDef. The two tool fields differ:
  // least_tool is an item and joins the gathered list, while tool is a kind and is looked up in
  // the tool kind registry. Either may be null.
  auto action = [&](const ActionDef& a) {
    stacks(a.inputs);
    stacks(a.outputs);
    if (a.least_tool) referenced.push_back(a.least_tool);
    if (a.tool) {
      EXPECT_TRUE(tool_kind_index_of(*a.tool)) << a.tool->key;
    }
    // Both ends are allowed. Among the rows given further down, carve_bone_arrowheads takes 4
    // ticks and smith_steel_platebody 25.
    EXPECT_GE(a.ticks, 4u);
    EXPECT_LE(a.ticks, 25u);
  };
  for (const RecipeDef* r : recipe_registry().defs) {
    action(r->action);
    if (r->failure) stacks(r->failure->outputs);
  }
  for (const NodeDef* n : all_nodes()) action(n->action);
  for (const ToolKind* k : tool_kind_registry().defs)
    for (const ToolDef& t : k->tiers) referenced.push_back(t.item);
  for (const NpcDef* n : npc_defs()) {
    referenced.insert(referenced.end(), n->gives.begin(), n->gives.end());
    for (const Price& p : n->buys) referenced.push_back(p.item);
  }
  // A passage without a lock has a null pointer here and adds nothing to the list.
  for (const PassageDef* p : passage_defs())
    if (p->lock) referenced.push_back(p->lock->key);
  for (const ItemDef* item : referenced) EXPECT_TRUE(item_index_of(*item)) << item->key;
}

// The lists name the exceptions, and every other item is held to the default: a stack of one, not
// bound, no food. A new item that stacks, is bound or can be eaten must be added to its list, or
// this test fails.
TEST(ContentTables, ItemColumns) {
  const std::set<std::string_view> unlimited = {
      "arrow_shafts", "bone_arrowheads", "bronze_arrowheads", "iron_arrowheads", "steel_arrowheads", "bone_arrows",
      "bronze_arrows", "iron_arrows", "steel_arrows", "parchment", "return_scroll", "spark_scroll", "flare_scroll",
      "splinter_scroll", "burnt_fish", "burnt_meat", "coins", "feather"};
  const std::set<std::string_view> bound = {
      "survey_sheet", "route_chart", "region_chart", "fair_copy", "bound_atlas", "illuminated_atlas", "master_atlas",
      "landlords_commission", "barm", "case_file", "page_five", "stamped_gravel", "noise_notice", "first_pebble",
      "undated_stone", "sigil_rubbing", "gallery_key"};
  const std::pair<std::string_view, int> foods[] = {{"shrimp", 3}, {"trout", 7}, {"salmon", 9}, {"cooked_chicken", 3},
                                                    {"cooked_meat", 3}, {"grumble_chop", 5}, {"mossbuck_haunch", 6}};
  std::size_t wearable = 0;
  for (const ItemDef* d : item_registry().defs) {
    // Two values are possible, UNLIMITED_STACK for the keys listed above and 1 for the rest; an
    // in-between limit fails.
    EXPECT_EQ(d->max_stack, unlimited.contains(d->key) ? UNLIMITED_STACK : 1u) << d->key;
    EXPECT_EQ(d->bound, bound.contains(d->key)) << d->key;
    const auto food = std::find_if(std::begin(foods), std::end(foods), [d](const auto& f) { return f.first == d->key; });
    if (food == std::end(foods)) {
      EXPECT_FALSE(d->food) << d->key;
    } else {
      // An ASSERT, because the next line dereferences food.
      ASSERT_TRUE(d->food) << d->key;
      EXPECT_EQ(d->food->heals, food->second);
    }
    // The comparison adds 1 for an item with equipment and 0 for one without, so the total below
    // changes whenever a wearable item is added or removed.
    wearable += d->equip != nullptr;
  }
  EXPECT_EQ(wearable, 88u);
  EXPECT_EQ(items::bronze_sword.name, "Bronze sword");
  EXPECT_EQ(items::bronze_bar.name, "Bronze bar");
  EXPECT_EQ(items::gallery_key.name, "Gallery key");
}

// One expected EquipDef, with its single requirement flattened into skill and level. Rows are
// filled by position, so reordering these fields silently changes what the numbers below mean
// wherever the types still fit.
struct EquipRow {
  const ItemDef* item;
  EquipPart part;
  CombatStyle style;
  bool two_handed;
  std::uint16_t accuracy, damage;
  std::array<std::int32_t, 3> against, with;
  std::uint8_t speed, range;
  std::uint16_t power;
  Skill skill;
  std::uint8_t level;
};

TEST(ContentTables, GivenEquipmentRows) {
  using P = EquipPart;
  using S = CombatStyle;
  // The three body rows show how the arrays are laid out: the zero in the second array stands at
  // index 0 for the Melee piece, 1 for the Ranged one and 2 for the Magic one, and the other two
  // entries are -10.
  const EquipRow rows[] = {
      {&items::bronze_sword, P::Weapon, S::Melee, false, 60, 5, {0, 0, 0}, {0, 0, 0}, 4, 1, 100, Skill::Melee, 1},
      {&items::iron_sword, P::Weapon, S::Melee, false, 120, 10, {0, 0, 0}, {0, 0, 0}, 4, 1, 100, Skill::Melee, 10},
      {&items::steel_sword, P::Weapon, S::Melee, false, 180, 15, {0, 0, 0}, {0, 0, 0}, 4, 1, 100, Skill::Melee, 20},
      {&items::steel_2h_sword, P::Weapon, S::Melee, true, 135, 33, {0, 0, 0}, {0, 0, 0}, 7, 1, 224, Skill::Melee, 20},
      {&items::bronze_platebody, P::Body, S::Melee, false, 0, 0, {20, 30, -5}, {0, -10, -10}, 0, 0, 100, Skill::Defence, 1},
      {&items::leather_body, P::Body, S::Ranged, false, 0, 0, {-5, 20, 30}, {-10, 0, -10}, 0, 0, 100, Skill::Defence, 1},
      {&items::apprentice_robe, P::Body, S::Magic, false, 0, 0, {30, -5, 20}, {-10, -10, 0}, 0, 0, 100, Skill::Defence, 1},
      {&items::shortbow, P::Weapon, S::Ranged, true, 60, 0, {0, 0, 0}, {0, 0, 0}, 4, 5, 100, Skill::Ranged, 1},
      {&items::scholar_staff, P::Weapon, S::Magic, true, 135, 0, {0, 0, 0}, {0, 0, 0}, 7, 7, 280, Skill::Magic, 20},
      {&items::bronze_arrows, P::Ammo, S::Ranged, false, 0, 5, {0, 0, 0}, {0, 0, 0}, 0, 0, 100, Skill::Ranged, 1},
  };
  for (const EquipRow& r : rows) {
    SCOPED_TRACE(r.item->key);
    // Stops the test before the reference on the next line would be taken through a null pointer.
    ASSERT_NE(r.item->equip, nullptr);
    const EquipDef& e = *r.item->equip;
    EXPECT_EQ(e.part, r.part);
    EXPECT_EQ(e.style, r.style);
    EXPECT_EQ(e.two_handed, r.two_handed);
    EXPECT_EQ(e.accuracy, r.accuracy);
    EXPECT_EQ(e.damage, r.damage);
    EXPECT_EQ(e.against, r.against);
    EXPECT_EQ(e.with, r.with);
    EXPECT_EQ(e.speed, r.speed);
    EXPECT_EQ(e.range, r.range);
    EXPECT_EQ(e.power, r.power);
    // Exactly one requirement is expected, and the ASSERT keeps the indexing below within bounds.
    ASSERT_EQ(e.requires_.size(), 1u);
    EXPECT_EQ(e.requires_[0].skill, r.skill);
    EXPECT_EQ(e.requires_[0].level, r.level);
  }
}

// The second and third tier scale the first: positive defences and weapon
// numbers by two and three, everything else the same.
TEST(ContentTables, TiersScaleTheFirst) {
  // Built by a lambda that is called on the spot, so the list can be const. Each entry holds the
  // first, second and third tier of one piece of equipment.
  const std::vector<std::array<const ItemDef*, 3>> sets = [] {
    std::vector<std::array<const ItemDef*, 3>> out;
    const auto& defs = item_registry().defs;
    auto find = [](const std::string& key) { return item_by_key(key); };
    for (const ItemDef* d : defs) {
      if (!d->equip) continue;
      std::string key(d->key);
      // Maps a first-tier prefix to its two successors. For "bronze_sword" the rest is "sword",
      // which gives the lookups "iron_sword" and "steel_sword". Items starting with a later prefix
      // match none of the first entries, so each set is built once, from its first tier.
      for (auto [a, b, c] : {std::array<std::string_view, 3>{"bronze_", "iron_", "steel_"},
                             std::array<std::string_view, 3>{"leather_", "studded_", "gritted_"},
                             std::array<std::string_view, 3>{"apprentice_", "student_", "scholar_"}}) {
        if (!key.starts_with(a)) continue;
        const std::string rest = key.substr(a.size());
        out.push_back({d, find(std::string(b) + rest), find(std::string(c) + rest)});
      }
    }
    // The plain shortbow has no tier prefix, so the loop above can't find it and its set is added
    // by hand.
    out.push_back({&items::shortbow, &items::oak_shortbow, &items::larch_shortbow});
    return out;
  }();
  // 27 sets of three make 81 of the 88 wearable items counted in ItemColumns; the other 7 stand
  // outside this scaling.
  EXPECT_EQ(sets.size(), 27u);
  for (const auto& set : sets) {
    SCOPED_TRACE(set[0]->key);
    // A missing tier shows up as a null pointer from the key lookup, and the test stops here
    // before using it.
    ASSERT_TRUE(set[1] && set[2]);
    const EquipDef& base = *set[0]->equip;
    for (int t = 2; t <= 3; ++t) {
      const EquipDef& e = *set[t - 1]->equip;
      EXPECT_EQ(e.part, base.part);
      EXPECT_EQ(e.style, base.style);
      EXPECT_EQ(e.speed, base.speed);
      EXPECT_EQ(e.with, base.with);
      // Negative and zero entries stay as they are. From {20, 30, -5} on the bronze platebody
      // follow {40, 60, -5} for iron and {60, 90, -5} for steel.
      for (std::size_t s = 0; s < 3; ++s)
        EXPECT_EQ(e.against[s], base.against[s] > 0 ? base.against[s] * t : base.against[s]);
      // Holds for armour too, where an accuracy of 0 stays 0. The bronze sword's 60 becomes 120
      // and 180, as in the rows of the test above.
      EXPECT_EQ(e.accuracy, base.accuracy * t);
      EXPECT_EQ(e.damage, base.damage * t);
      if (base.part == EquipPart::Weapon) {
        // Range adds instead of multiplying: a weapon that reaches 1 stays at 1, and a longer one
        // gains one tile per tier, so the shortbow's 5 becomes 6 and 7.
        EXPECT_EQ(e.range, base.range == 1 ? 1 : base.range + t - 1);
      }
      ASSERT_FALSE(e.requires_.empty());
      EXPECT_EQ(e.requires_[0].level, t == 2 ? 10 : 20);
    }
  }
}

// Applies to every wearable item, including those outside the tier sets. A weapon must have
// accuracy, speed and range, while every other part must leave all three at zero.
TEST(ContentTables, EquipmentBounds) {
  for (const ItemDef* d : item_registry().defs) {
    if (!d->equip) continue;
    SCOPED_TRACE(d->key);
    const EquipDef& e = *d->equip;
    if (e.part == EquipPart::Weapon) {
      EXPECT_GE(e.accuracy, 30);
      EXPECT_LE(e.accuracy, 225);
      EXPECT_TRUE(e.speed == 3 || e.speed == 4 || e.speed == 5 || e.speed == 7);
      // Either adjacent reach or 5 to 7; the values 2 to 4 are refused.
      EXPECT_TRUE(e.range == 1 || (e.range >= 5 && e.range <= 7));
    } else {
      EXPECT_EQ(e.accuracy, 0);
      EXPECT_EQ(e.speed, 0);
      EXPECT_EQ(e.range, 0);
    }
    // These entries may lower something or leave it alone, so a positive number is an error in the
    // table.
    for (std::int32_t w : e.with) EXPECT_LE(w, 0);
    // 100 is the usual value. Anything else must be one of the listed numbers or lie in one of the
    // two ranges, ends included: the steel two-handed sword has 224 and the scholar staff 280. A
    // new value needs a place in this condition.
    if (e.power != 100) {
      const bool known = e.power == 64 || e.power == 138 || e.power == 139 || (e.power >= 224 && e.power <= 227) ||
                         (e.power >= 246 && e.power <= 280);
      EXPECT_TRUE(known) << e.power;
    }
  }
}

// One expected recipe. A null station means it is made without one, as carve_bone_arrowheads is.
// Inputs and outputs are item and count pairs in the order of the table.
struct RecipeRow {
  const RecipeDef* recipe;
  const StationDef* station;
  Skill skill;
  std::uint8_t level;
  std::vector<std::pair<const ItemDef*, std::uint64_t>> inputs, outputs;
  std::uint32_t xp, ticks;
  Chance success;
};

TEST(ContentTables, GivenRecipeRows) {
  const RecipeRow rows[] = {
      {&recipes::carve_bone_arrowheads, nullptr, Skill::Archery, 1, {{&items::bones, 1}}, {{&items::bone_arrowheads, 5}}, 2, 4, {100, 100, 200}},
      {&recipes::fletch_bone_arrows, &stations::archery_bench, Skill::Archery, 1,
       {{&items::arrow_shafts, 15}, {&items::feather, 15}, {&items::bone_arrowheads, 15}}, {{&items::bone_arrows, 15}}, 3, 5, {100, 100, 200}},
      {&recipes::smelt_steel_bar, &stations::furnace, Skill::Smithing, 30, {{&items::iron_ore, 1}, {&items::anthracite, 1}},
       {{&items::steel_bar, 1}}, 5, 4, {100, 100, 200}},
      {&recipes::smith_steel_platebody, &stations::anvil, Skill::Smithing, 40, {{&items::steel_bar, 5}}, {{&items::steel_platebody, 1}}, 40, 25, {100, 100, 200}},
      {&recipes::cook_beef, &stations::campfire, Skill::Cooking, 1, {{&items::raw_beef, 1}}, {{&items::cooked_meat, 1}}, 3, 4, {60, 100, 30}},
      {&recipes::cook_salmon_hearth, &stations::hearth, Skill::Cooking, 30, {{&items::raw_salmon, 1}}, {{&items::salmon, 1}}, 9, 4, {50, 100, 70}},
      {&recipes::bind_master_atlas, &stations::drafting_table, Skill::Cartography, 90,
       {{&items::parchment, 6}, {&items::inkcap_ink, 4}, {&items::grumble_hide, 2}, {&items::steel_bar, 1}},
       {{&items::master_atlas, 1}}, 83, 12, {100, 100, 200}},
  };
  // Turns stacks into pairs so that whole lists compare with ==. That makes the order of the
  // ingredients count as well as their items and amounts.
  auto pairs = [](std::span<const ItemStack> list) {
    std::vector<std::pair<const ItemDef*, std::uint64_t>> out;
    for (const ItemStack& s : list) out.emplace_back(s.item, s.count);
    return out;
  };
  for (const RecipeRow& r : rows) {
    SCOPED_TRACE(r.recipe->key);
    const ActionDef& a = r.recipe->action;
    EXPECT_EQ(r.recipe->station, r.station);
    EXPECT_EQ(a.skill, r.skill);
    EXPECT_EQ(a.level, r.level);
    EXPECT_EQ(pairs(a.inputs), r.inputs);
    EXPECT_EQ(pairs(a.outputs), r.outputs);
    EXPECT_EQ(a.xp, r.xp);
    EXPECT_EQ(a.ticks, r.ticks);
    EXPECT_EQ(a.success.at_required, r.success.at_required);
    EXPECT_EQ(a.success.at_max, r.success.at_max);
    EXPECT_EQ(a.success.full_at, r.success.full_at);
  }
}

// Derives what a recipe's columns should be from its skill and its key, so key prefixes and
// suffixes carry meaning here: renaming a recipe can fail this test even if nothing else changes.
TEST(ContentTables, RecipeColumnsFollowTheirSkill) {
  // The Archery recipes made by hand. They have no station but still need the knife.
  const std::set<std::string_view> handwork = {"carve_bone_arrowheads", "cut_shafts_logs", "cut_shafts_oak", "cut_shafts_larch"};
  for (const RecipeDef* r : recipe_registry().defs) {
    SCOPED_TRACE(r->key);
    const ActionDef& a = r->action;
    const std::string_view key = r->key;
    switch (a.skill) {
      case Skill::Archery:
        EXPECT_EQ(r->station, handwork.contains(key) ? nullptr : &stations::archery_bench);
        EXPECT_EQ(a.tool, &tools::knife);
        break;
      case Skill::Alchemy:
        EXPECT_EQ(r->station, &stations::alchemy_table);
        EXPECT_EQ(a.tool, nullptr);
        break;
      case Skill::Smithing:
        // The prefix "smelt_" selects the furnace without a tool; every other Smithing recipe
        // needs the anvil and a hammer.
        EXPECT_EQ(r->station, key.starts_with("smelt_") ? &stations::furnace : &stations::anvil);
        EXPECT_EQ(a.tool, key.starts_with("smelt_") ? nullptr : &tools::hammer);
        break;
      case Skill::Cooking:
        // The suffix decides the station: cook_salmon_hearth belongs to the hearth, cook_beef to
        // the campfire.
        EXPECT_EQ(r->station, key.ends_with("_hearth") ? &stations::hearth : &stations::campfire);
        EXPECT_EQ(a.tool, nullptr);
        // Cooking is the one skill whose recipes start below 100. Beef on the campfire has 60, 100
        // and 30, salmon on the hearth 50, 100 and 70, so both lie on the edges of these ranges.
        EXPECT_GE(a.success.at_required, 50);
        EXPECT_LE(a.success.at_required, 60);
        EXPECT_EQ(a.success.at_max, 100);
        EXPECT_GE(a.success.full_at, 30);
        EXPECT_LE(a.success.full_at, 70);
        break;
      case Skill::Cartography:
        EXPECT_EQ(r->station, &stations::drafting_table);
        EXPECT_EQ(a.tool, &tools::instrument);
        break;
      default:
        // A recipe of a further skill fails until it gets a case of its own above.
        ADD_FAILURE() << "a recipe of another skill";
    }
    if (a.skill != Skill::Cooking) {
      EXPECT_EQ(a.success.at_required, 100);
      EXPECT_EQ(a.success.at_max, 100);
      EXPECT_EQ(a.success.full_at, 200);
    }
    // Holds both ways: every Cooking recipe has a failure, and no other recipe may have one.
    EXPECT_EQ(r->failure.has_value(), a.skill == Skill::Cooking);
    if (r->failure) {
      ASSERT_EQ(r->failure->outputs.size(), 1u);
      const ItemDef* burnt = r->failure->outputs[0].item;
      EXPECT_TRUE(burnt == &items::burnt_fish || burnt == &items::burnt_meat);
      EXPECT_TRUE(r->failure->says.starts_with("You burn the "));
    }
    // Drawing a survey sheet sets no minimum, the route chart asks for the iron compass, and the
    // remaining Cartography recipes ask for steel. Recipes of other skills must leave this null.
    const ItemDef* least = a.least_tool;
    if (r == &recipes::draw_route_chart) {
      EXPECT_EQ(least, &items::iron_compass);
    } else if (a.skill == Skill::Cartography && r != &recipes::draw_survey_sheet) {
      EXPECT_EQ(least, &items::steel_compass);
    } else {
      EXPECT_EQ(least, nullptr);
    }
  }
  // The only recipes with an extra entry in requires_. Each asks for one Cartography level, which
  // comes on top of the skill and level in the recipe's own action.
  const std::pair<const RecipeDef*, std::uint8_t> compasses[] = {
      {&recipes::smith_bronze_compass, 1}, {&recipes::smith_iron_compass, 15}, {&recipes::smith_steel_compass, 30}};
  for (const RecipeDef* r : recipe_registry().defs) {
    const auto c = std::find_if(std::begin(compasses), std::end(compasses), [r](const auto& p) { return p.first == r; });
    if (c == std::end(compasses)) {
      EXPECT_TRUE(r->requires_.empty()) << r->key;
    } else {
      ASSERT_EQ(r->requires_.size(), 1u);
      EXPECT_EQ(r->requires_[0].skill, Skill::Cartography);
      EXPECT_EQ(r->requires_[0].level, c->second);
    }
  }
}

// Checks the price list entry by entry, then the few facts about people that depend on who trades.
// The size is fixed, so a new sellable item changes the count as well.
TEST(ContentTables, AntiquaryBuysWithinItsBounds) {
  const auto buys = npcs::antiquary.buys;
  ASSERT_EQ(buys.size(), 139u);
  // Order is by the bytes of the item key. is_sorted accepts equal neighbours, so it doesn't rule
  // out an item listed twice.
  EXPECT_TRUE(std::is_sorted(buys.begin(), buys.end(), [](const Price& a, const Price& b) { return a.item->key < b.item->key; }));
  const Price* top = nullptr;
  for (const Price& p : buys) {
    SCOPED_TRACE(p.item->key);
    EXPECT_GE(p.per, 1u);
    EXPECT_FALSE(p.item->bound);
    EXPECT_NE(p.item, &items::coins);
    // A price is coins for per items. Multiplying instead of dividing avoids rounding: a lot of 25
    // may bring 200 coins at most, which is 8 for each item.
    EXPECT_LE(p.coins, 8 * p.per);
    if (p.coins == 8 * p.per) {
      // top is still null when the first entry reaches the ceiling, so a second one at the same
      // rate fails here.
      EXPECT_EQ(top, nullptr);
      top = &p;
    }
  }
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->item, &items::steel_platebody);
  EXPECT_EQ(top->per, 1u);
  // Worth nothing but still accepted: the lookup has to return a price of 0 coins, which differs
  // from returning no price at all.
  for (const ItemDef* free : {&items::bronze_axe, &items::bronze_pickaxe, &items::bronze_compass, &items::hammer,
                              &items::burnt_fish, &items::burnt_meat}) {
    const auto p = npc_price(npcs::antiquary, *free);
    ASSERT_TRUE(p) << free->key;
    EXPECT_EQ(p->coins, 0u);
    EXPECT_EQ(p->per, 1u);
  }
  EXPECT_EQ(npc_price(npcs::antiquary, items::arrow_shafts)->per, 25u);
  for (const NpcDef* n : npc_defs()) {
    if (n == &npcs::antiquary) continue;
    EXPECT_TRUE(n->buys.empty()) << n->key;
    // Both sides must match, so the toolsmith has to give something and everyone else reached here
    // must give nothing. The next line does the same for closed lines.
    EXPECT_EQ(n->gives.empty(), n != &npcs::toolsmith) << n->key;
    EXPECT_EQ(n->closed.empty(), n != &npcs::toolsmith) << n->key;
  }
  EXPECT_EQ(npcs::toolsmith.closed.size(), 3u);
}

// Sorts people into groups by identity and verb. The gardien is tested first, so its verb doesn't
// matter; people with the verb "Talk-to" have lines of their own, which aren't compared here.
TEST(ContentTables, PeoplesSharedLines) {
  for (const NpcDef* n : npc_defs()) {
    const NpcLines& l = n->lines;
    if (n == &npcs::gardien) {
      for (std::string_view line : {l.gift, l.already_have, l.no_room, l.bought, l.taken_back, l.no_use}) EXPECT_EQ(line, "...");
    } else if (n->verb != "Talk-to") {
      EXPECT_EQ(l.gift, "You find something.") << n->key;
      EXPECT_EQ(l.already_have, "Nothing more.");
      EXPECT_EQ(l.no_room, "Your pack is full.");
      for (std::string_view line : {l.bought, l.taken_back, l.no_use}) EXPECT_EQ(line, "Nothing happens.");
    }
  }
}

TEST(ContentTables, XpThresholdsKeepTheFixedLevels) {
  // Index i holds the xp needed for level i + 1, so t[0] is 0 for level 1.
  const auto t = xp_thresholds();
  const std::uint32_t first[] = {0, 25, 55, 90, 130, 175, 225, 280, 340, 434, 581, 799, 1108, 1531, 2093, 2821, 3744, 4894, 6304, 8008};
  for (std::size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(t[i], first[i]) << i;
  const std::pair<std::size_t, std::uint32_t> levels[] = {{30, 49'974},       {50, 431'525},      {100, 8'148'272}, {101, 8'525'658},
                                                          {150, 60'807'112}, {199, 333'622'201}, {200, 344'928'570}};
  // Level 30 is read from t[29]. The pair of levels 199 and 200 fixes the last step of the listed
  // range.
  for (const auto& [level, xp] : levels) EXPECT_EQ(t[level - 1], xp) << level;
  // Strictly rising, so no two levels share a threshold.
  for (std::size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i - 1], t[i]) << i;
}

// As with the items, the sets name the exceptions: decor that isn't listed must be Standing, hang
// at 0 and be neither counter nor afloat.
TEST(ContentTables, DecorColumns) {
  const std::pair<std::string_view, int> hung[] = {{"banner", 14}, {"tavern_sign", 9}, {"forge_sign", 9}, {"lantern", 6},
                                                   {"tapestry", 8}, {"vault_door", 1}, {"tool_rack", 7}, {"bottle_shelf", 5},
                                                   {"quivers", 7}, {"pictures", 6}, {"star_chart", 7}, {"robe_pegs", 6}};
  const std::set<std::string_view> floor = {"town_square", "rug", "stone_steps", "crop_wheat", "crop_cabbage", "crop_pumpkin",
                                            "garden", "rune_circle", "rails", "scree", "alpine_flowers", "wallow", "inkcap_ring"};
  const std::set<std::string_view> counters = {"broker_desk", "bank_booth", "bank_counter", "tavern_bar", "assay_counter"};
  const std::set<std::string_view> afloat = {"rowboat", "fishing_boat", "cog", "sea_ship"};
  const std::set<std::string_view> open_standing = {"gate_arch", "rope_post", "arrow_sign", "laundry_line"};
  const std::set<std::string_view> gapped = {"fountain", "headframe", "drystone_hut"};
  for (const DecorDef* d : decor_defs()) {
    SCOPED_TRACE(d->key);
    const auto h = std::find_if(std::begin(hung), std::end(hung), [d](const auto& p) { return p.first == d->key; });
    // Hung wins over Floor, and anything in neither list is Standing.
    const DecorLayer layer = h != std::end(hung) ? DecorLayer::Hung : floor.contains(d->key) ? DecorLayer::Floor : DecorLayer::Standing;
    EXPECT_EQ(d->layer, layer);
    EXPECT_EQ(d->hang, h != std::end(hung) ? h->second : 0);
    EXPECT_EQ(d->counter, counters.contains(d->key));
    EXPECT_EQ(d->afloat, afloat.contains(d->key));
    EXPECT_EQ(d->scenery_of, d == &decor::larch ? &nodes::larch : nullptr);
    EXPECT_EQ(d->shape.kind == ShapeKind::Disc, d == &decor::town_square);
    // A disc is described by its size, so the row checks below don't apply to it. town_square is
    // the single disc, and its size is checked after the loop.
    if (d->shape.kind == ShapeKind::Disc) continue;
    ASSERT_FALSE(d->shape.rows.empty());
    // The first row sets the width and the others must match it, which keeps every shape a full
    // rectangle.
    const std::size_t width = d->shape.rows[0].size();
    std::string cells;
    for (std::string_view row : d->shape.rows) {
      EXPECT_EQ(row.size(), width);
      cells += row;
    }
    // True when no character outside the allowed ones occurs. find_first_not_of takes a set of
    // characters, so "X." allows any mix of the two, including one without a gap.
    const auto only = [&cells](std::string_view allowed) { return cells.find_first_not_of(allowed) == std::string::npos; };
    if (layer == DecorLayer::Hung) {
      EXPECT_EQ(cells, ".");
    } else if (layer == DecorLayer::Floor || open_standing.contains(d->key)) {
      EXPECT_TRUE(only("o")) << cells;
    } else if (gapped.contains(d->key)) {
      EXPECT_TRUE(only("X.")) << cells;
      // Needed because the line above would also accept a shape made of X alone.
      EXPECT_NE(cells.find('.'), std::string::npos);
    } else {
      EXPECT_TRUE(only("X")) << cells;
    }
  }
  EXPECT_EQ(decor::town_square.shape.size, 22);
}

TEST(ContentTables, DecorFootprints) {
  // Width x height before rotation, as the decor art lays them out.
  const std::tuple<const DecorDef*, std::size_t, std::size_t> cases[] = {
      {&decor::fountain, 4, 4},          {&decor::bench, 2, 1},          {&decor::market_stall_red, 3, 2},
      {&decor::broker_desk, 3, 1},       {&decor::rug, 3, 4},            {&decor::tavern_table, 2, 2},
      {&decor::tavern_bar, 1, 4},        {&decor::round_tower, 3, 3},    {&decor::gate_tower, 2, 3},
      {&decor::gate_arch, 4, 1},         {&decor::house_stone_6x4, 6, 4}, {&decor::house_thatch_5x6, 5, 6},
      {&decor::house_tiles_7x5, 7, 5},   {&decor::house_shingle_6x6, 6, 6}, {&decor::dormeur_house_rose, 9, 7},
      {&decor::dormeur_cottage, 7, 6},   {&decor::sleep_nest, 3, 2},     {&decor::cog, 8, 3},
      {&decor::sea_ship, 9, 3},          {&decor::hull_frame, 7, 3},     {&decor::warehouse, 8, 6},
      {&decor::barn, 8, 6},              {&decor::windmill, 3, 3},       {&decor::crop_pumpkin, 3, 3},
      {&decor::headframe, 3, 2},         {&decor::drystone_hut, 3, 3},   {&decor::scree, 3, 2},
      {&decor::alchemist_bed, 1, 2},     {&decor::rune_circle, 3, 3},    {&decor::mossy_stones, 2, 1},
      {&decor::barred_gallery, 2, 1},    {&decor::laundry_line, 3, 1},   {&decor::banner, 1, 1},
  };
  // The first row stands for the width because DecorColumns already requires equal rows. The house
  // keys repeat their size: house_stone_6x4 is 6 wide and 4 high.
  for (const auto& [d, w, h] : cases) {
    EXPECT_EQ(d->shape.rows[0].size(), w) << d->key;
    EXPECT_EQ(d->shape.rows.size(), h) << d->key;
  }
}

// Checks ownership in both directions: the table entry at a skill's enum value must be the same
// object that skill_def returns, and what a skill lists must name that skill in its action.
TEST(ContentTables, SkillsOwnWhatTheyList) {
  for (Skill s : all_skills) {
    const SkillDef& def = skill_def(s);
    EXPECT_EQ(&def, skill_table()[static_cast<std::size_t>(s)]);
    for (const RecipeDef* r : def.recipes) EXPECT_EQ(r->action.skill, s) << r->key;
    for (const NodeDef* n : def.nodes) EXPECT_EQ(n->action.skill, s) << n->key;
    // A label without nodes fails, and so do nodes without a label.
    EXPECT_EQ(def.nodes_label.empty(), def.nodes.empty()) << def.key;
  }
  const SkillDef& hp = skill_def(Skill::Hitpoints);
  const SkillDef& trading = skill_def(Skill::Trading);
  ASSERT_TRUE(hp.unlocks && trading.unlocks);
  // Hitpoints count the level plus 10, so level 6 gives 16. Trading counts the level but at least
  // 5, so levels 1 and 5 both give 5 and level 6 gives 6. 255 is the largest level the uint8_t
  // parameter can carry.
  const std::tuple<int, std::uint32_t, std::uint32_t> counts[] = {{1, 11, 5}, {5, 15, 5}, {6, 16, 6}, {200, 210, 200}, {255, 265, 255}};
  for (const auto& [level, hitpoints, orders] : counts) {
    EXPECT_EQ(hp.unlocks->counts(static_cast<std::uint8_t>(level)), hitpoints);
    EXPECT_EQ(trading.unlocks->counts(static_cast<std::uint8_t>(level)), orders);
  }
  for (Skill s : all_skills)
    if (s != Skill::Hitpoints && s != Skill::Trading) {
      EXPECT_FALSE(skill_def(s).unlocks);
    }
}

TEST(ContentTables, PassagesAndTheirLock) {
  ASSERT_EQ(passage_defs().size(), 4u);
  for (const PassageDef* p : passage_defs()) EXPECT_EQ(p->lock != nullptr, p == &passages::padlocked_trapdoor) << p->key;
  // key is a pointer to an item here, not a text key as in the definitions, so it is compared by
  // address.
  EXPECT_EQ(passages::padlocked_trapdoor.lock->key, &items::gallery_key);
  EXPECT_EQ(passages::padlocked_trapdoor.lock->thought, "I do wonder what could be down there.");
}

}  // namespace
}  // namespace dm::game
