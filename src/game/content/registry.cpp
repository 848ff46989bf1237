/*
 * Turns the content's definition lists into lookup tables and answers searches by key, index,
 * skill, level or person. The build functions return fresh values; the cached tables are
 * function-local statics, filled on first use and kept until the program ends, with concurrent
 * first calls made to wait by the language. The same item lists feed the item registry and the
 * gear lists, and the gear lists in turn feed the reference gear table. Tables hold pointers to
 * definitions rather than copies, so the definitions must outlive them, and a copied definition is
 * a different entry.
 */
#include "game/content/registry.hpp"

#include <algorithm>
#include <array>

#include "base/invariant.hpp"
#include "game/content/catalog.hpp"

namespace dm::game {
namespace {

constexpr std::string_view REGISTRY_TOO_LARGE = "a registry has at most 65 536 entries";

// The item registry's source lists, in build order.
std::array<std::span<const ItemDef* const>, SKILL_COUNT + 4> item_sources() {
  // The 4 covers the lists added after the loop. One more list needs a larger size here and in the
  // return type, or the last write runs past the array. Order matters too: registry indexes are
  // positions in these lists joined end to end, so moving a list renumbers the entries after it.
  std::array<std::span<const ItemDef* const>, SKILL_COUNT + 4> sources{};
  std::size_t n = 0;
  for (Skill s : all_skills) sources[n++] = skill_def(s).items;
  sources[n++] = coin_items();
  sources[n++] = material_items();
  sources[n++] = quest_items();
  sources[n++] = key_items();
  return sources;
}

// Compared by length first, then bytes: the answers of a search by key.
const StationDef* const station_keys[] = {
    &stations::anvil,    &stations::hearth,        &stations::furnace,       &stations::lectern,
    &stations::campfire, &stations::archery_bench, &stations::alchemy_table, &stations::drafting_table,
};

constexpr std::string_view landmark_keys[] = {
    "well",      "signpost",    "fountain",    "windmill",    "gate_arch",    "headframe",    "gate_tower",
    "trail_cairn", "sigil_stone", "round_tower", "raptor_crag", "notice_board", "harbour_fire",
};

bool same_key(std::string_view a, std::string_view b) {
  // The size test must come first, because std::equal reads as many bytes from b as a has. "well"
  // and "windmill" differ at 4 against 8 and no byte is read.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

const GearBySkill& gear_built() {
  static const GearBySkill gear = build_gear_by_skill();
  return gear;
}

// Calls gear_built while filling its own static, so build_gear_by_skill must not come to depend on
// this table, or the two would wait on each other.
const ReferenceGearTable& reference_gear_built() {
  static const ReferenceGearTable table = build_reference_gear(gear_built());
  return table;
}

// Serves both key list types, needing only elements that unpack into a key and a count. Stacks
// keep the input's order, repeats stay separate, counts pass through unchecked, and an empty list
// gives an empty result. The first unknown key ends the work and the stacks made so far are
// dropped.
template <class Pair>
std::expected<std::vector<ItemStack>, ContentError> resolve(std::span<const Pair> keys) {
  std::vector<ItemStack> stacks;
  stacks.reserve(keys.size());
  for (const auto& [key, count] : keys) {
    const ItemDef* item = item_by_key(key);
    if (item == nullptr) return std::unexpected(not_checked_error("steps.item"));
    stacks.push_back(ItemStack{item, count});
  }
  return stacks;
}

}  // namespace

template <class Def>
Registry<Def> build_registry(std::span<const std::span<const Def* const>> sources) {
  Registry<Def> registry;
  std::size_t total = 0;
  for (auto list : sources) total += list.size();
  registry.defs.reserve(total);
  for (auto list : sources) registry.defs.insert(registry.defs.end(), list.begin(), list.end());
  const std::size_t slots = std::min(total, REGISTRY_CAPACITY);
  registry.by_def.reserve(slots);
  registry.by_key.reserve(slots);
  for (std::size_t p = 0; p < registry.defs.size(); ++p) {
    // Tested before the cast, so a position beyond the capacity is never narrowed into an index. A
    // registry holding exactly the capacity passes, since the loop ends before p reaches it.
    if (p == REGISTRY_CAPACITY) base::stop_program(REGISTRY_TOO_LARGE);
    const Def* def = registry.defs[p];
    const auto index = static_cast<RegistryIndex>(p);
    // try_emplace leaves an existing entry alone, so the first position wins. An item listed at
    // positions 3 and 40 answers 3 here, yet defs keeps both places and later indexes don't shift.
    registry.by_def.try_emplace(def, index);
    registry.by_key.try_emplace(def->key, index);
  }
  return registry;
}

// The template body lives in this source file, so another definition type needs its own line here
// before other sources can link against it.
template Registry<ItemDef> build_registry(std::span<const std::span<const ItemDef* const>>);
template Registry<RecipeDef> build_registry(std::span<const std::span<const RecipeDef* const>>);
template Registry<ToolKind> build_registry(std::span<const std::span<const ToolKind* const>>);

Registry<ItemDef> build_item_registry() {
  const auto sources = item_sources();
  // The type is spelled out because an array of spans does not deduce to a span parameter. The
  // local array may end with this call, as its pointers are copied into defs.
  return build_registry<ItemDef>(sources);
}

Registry<RecipeDef> build_recipe_registry() {
  std::array<std::span<const RecipeDef* const>, SKILL_COUNT> sources{};
  for (std::size_t i = 0; i < SKILL_COUNT; ++i) sources[i] = skill_def(all_skills[i]).recipes;
  return build_registry<RecipeDef>(sources);
}

Registry<ToolKind> build_tool_kind_registry() {
  std::array<std::span<const ToolKind* const>, SKILL_COUNT> sources{};
  for (std::size_t i = 0; i < SKILL_COUNT; ++i) sources[i] = skill_def(all_skills[i]).tools;
  return build_registry<ToolKind>(sources);
}

const Registry<ItemDef>& item_registry() {
  static const Registry<ItemDef> registry = build_item_registry();
  return registry;
}

const Registry<RecipeDef>& recipe_registry() {
  static const Registry<RecipeDef> registry = build_recipe_registry();
  return registry;
}

const Registry<ToolKind>& tool_kind_registry() {
  static const Registry<ToolKind> registry = build_tool_kind_registry();
  return registry;
}

const ItemDef* item_by_key(std::string_view key) { return item_registry().find_key(key); }
std::optional<RegistryIndex> item_index_of(const ItemDef& item) { return item_registry().index_of(item); }
const ItemDef* item_by_index(RegistryIndex index) { return item_registry().at(index); }

const RecipeDef* recipe_by_key(std::string_view key) { return recipe_registry().find_key(key); }
std::optional<RegistryIndex> recipe_index_of(const RecipeDef& recipe) { return recipe_registry().index_of(recipe); }
const RecipeDef* recipe_by_index(RegistryIndex index) { return recipe_registry().at(index); }

const ToolKind* tool_kind_by_key(std::string_view key) { return tool_kind_registry().find_key(key); }
std::optional<RegistryIndex> tool_kind_index_of(const ToolKind& kind) { return tool_kind_registry().index_of(kind); }
const ToolKind* tool_kind_by_index(RegistryIndex index) { return tool_kind_registry().at(index); }

const StationDef* station_by_key(std::string_view key) {
  for (const StationDef* station : station_keys)
    if (same_key(station->key, key)) return station;
  return nullptr;
}

bool is_landmark_key(std::string_view key) {
  return std::any_of(std::begin(landmark_keys), std::end(landmark_keys),
                     [key](std::string_view landmark) { return same_key(landmark, key); });
}

std::uint8_t skill_level_for_xp(std::uint32_t xp) {
  const auto t = xp_thresholds();
  // Fixed probes; each step adds k or 0 without a branch.
  std::size_t base = static_cast<std::size_t>(t[100] <= xp) * 100;
  for (std::size_t k : {50u, 25u, 12u, 6u, 3u, 2u, 1u}) base += static_cast<std::size_t>(t[base + k] <= xp) * k;
  return static_cast<std::uint8_t>(base + static_cast<std::size_t>(t[base] <= xp));
}

NpcPriceTable build_npc_price_table(std::span<const NpcDef* const> npcs) {
  NpcPriceTable table;
  table.reserve(npcs.size());
  for (const NpcDef* npc : npcs) {
    base::HashMap<const ItemDef*, Price> prices;
    prices.reserve(npc->buys.size());
    for (const Price& price : npc->buys) {
      // A sale divides by `per`.
      base::require(price.per > 0, "a price is for one item or more");
      // The last price for an item wins: entries of 5 and then 7 leave 7.
      prices.insert_or_assign(price.item, price);
    }
    table.insert_or_assign(npc, std::move(prices));
  }
  return table;
}

NpcPriceTable build_npc_price_table() { return build_npc_price_table(npc_defs()); }

const NpcPriceTable& npc_price_table() {
  static const NpcPriceTable table = build_npc_price_table();
  return table;
}

std::optional<Price> npc_price(const NpcDef& npc, const ItemDef& item) {
  const NpcPriceTable& table = npc_price_table();
  if (auto it = table.find(&npc); it != table.end()) {
    auto found = it->second.find(&item);
    // A person found in the table gets a final answer here; their own list isn't searched again.
    if (found == it->second.end()) return std::nullopt;
    return found->second;
  }
  // A person outside the table: its own list, first match.
  for (const Price& price : npc.buys)
    if (price.item == &item) return price;
  return std::nullopt;
}

// Files a wearable item under each skill it has a requirement for, so one needing two skills
// appears in two lists, and one with no requirements appears in none.
GearBySkill build_gear_by_skill() {
  GearBySkill gear;
  const auto sources = item_sources();
  std::vector<std::pair<std::uint8_t, const ItemDef*>> pairs;
  for (Skill skill : all_skills) {
    pairs.clear();
    for (auto list : sources) {
      for (const ItemDef* item : list) {
        if (item->equip == nullptr) continue;
        const auto& needs = item->equip->requires_;
        auto it = std::find_if(needs.begin(), needs.end(), [skill](const Requirement& r) { return r.skill == skill; });
        if (it != needs.end()) pairs.emplace_back(it->level, item);
      }
    }
    // Stable, so items of equal level keep their source order: levels 10, 1, 10 for A, B, C give
    // B, A, C.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto& out = gear[static_cast<std::size_t>(skill)];
    out.reserve(pairs.size());
    for (const auto& [level, item] : pairs) out.push_back(item);
  }
  return gear;
}

std::span<const ItemDef* const> gear_by_skill(Skill skill) {
  const auto at = static_cast<std::size_t>(skill);
  // The check uses SKILL_COUNT but the message spells the number out, so change them together.
  base::require(at < SKILL_COUNT, "a skill number below 14");
  return gear_built()[at];
}

// For each level, picks a sword by level band and adds up the best melee armour value for six
// parts. Candidates come from the Defence list, so armour without a Defence requirement is not
// counted. Items in that list must have equip set, which build_gear_by_skill ensures by skipping
// the rest.
ReferenceGearTable build_reference_gear(const GearBySkill& gear) {
  constexpr EquipPart armour_parts[] = {EquipPart::Shield, EquipPart::Head, EquipPart::Body,
                                        EquipPart::Legs,   EquipPart::Hands, EquipPart::Feet};
  const EquipDef* swords[] = {items::bronze_sword.equip, items::iron_sword.equip, items::steel_sword.equip};
  for (const EquipDef* sword : swords) base::require(sword != nullptr, "the reference swords can be worn");
  const auto& defence = gear[static_cast<std::size_t>(Skill::Defence)];

  ReferenceGearTable table{};
  for (std::size_t level = 1; level <= MAX_LEVEL; ++level) {
    const EquipDef* weapon = level < 10 ? swords[0] : level < 20 ? swords[1] : swords[2];
    std::uint32_t armour = 0;
    for (EquipPart part : armour_parts) {
      bool found = false;
      std::int32_t best = 0;
      for (const ItemDef* item : defence) {
        const EquipDef& e = *item->equip;
        if (e.part != part || e.style != CombatStyle::Melee) continue;
        // Requirements of any skill are held against the same level, as if the wearer had that
        // level in everything.
        const bool wearable = std::all_of(e.requires_.begin(), e.requires_.end(),
                                          [level](const Requirement& r) { return r.level <= level; });
        if (!wearable) continue;
        const std::int32_t value = e.against[static_cast<std::size_t>(CombatStyle::Melee)];
        // The found flag lets a negative value count: if the sole wearable piece is worth -3, best
        // becomes -3 rather than staying 0. A part with nothing wearable adds 0.
        if (!found || value > best) best = value;
        found = true;
      }
      // Adding -3 to an armour of 10 still gives 7, because the unsigned sum wraps round.
      armour += static_cast<std::uint32_t>(best);  // wraps, as u32 sums do
    }
    table[level - 1] = ReferenceGear{armour, weapon->accuracy, weapon->damage};
  }
  return table;
}

std::span<const ReferenceGear, MAX_LEVEL> reference_gear_table() {
  return std::span<const ReferenceGear, MAX_LEVEL>(reference_gear_built());
}

ReferenceGear reference_gear(std::uint8_t level) {
  // Level 0 has no row, and subtracting 1 from it below would wrap to a huge index. Levels above
  // MAX_LEVEL use the last row.
  if (level == 0) return ReferenceGear{0, 0, 0};
  return reference_gear_built()[std::min<std::size_t>(level, MAX_LEVEL) - 1];
}

std::expected<std::vector<ItemStack>, ContentError> resolve_item_keys(std::span<const ItemKeyCount> keys) {
  return resolve(keys);
}

std::expected<std::vector<ItemStack>, ContentError> resolve_item_keys(
    std::span<const std::pair<std::string, std::uint64_t>> keys) {
  return resolve(keys);
}

std::string_view skill_name(Skill skill) { return skill_def(skill).name; }

}  // namespace dm::game
