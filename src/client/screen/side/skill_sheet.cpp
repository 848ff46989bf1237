/*
 * Collects everything a skill gives into a sheet of titled sections whose rows carry text, an icon
 * and a level. build_skill_sheet asks one helper per kind of content, then drops the empty
 * sections and sorts the rest by level. The order in which sections and rows are added matters: it
 * becomes the tab order and settles ties between rows of equal level. Item and station icons keep
 * pointers to the game's definitions, while the texts are copied into the sheet.
 */
#include "client/screen/side/skill_sheet.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/invariant.hpp"
#include "client/art/text.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

namespace {

using game::ItemDef;
using game::RecipeDef;
using game::Skill;

constexpr float JOINED_WIDTH = 160.0f;

// Measures at size 11, not bold, so the limit holds only for text drawn in that same style.
bool fits_joined(std::string_view text) { return text_width(text, 11, false) <= JOINED_WIDTH; }

std::string stack_text(const game::ItemStack& stack) {
  if (stack.count == 1) return std::string(stack.item->name);
  return fmt::format("{} \u00d7{}", stack.item->name, stack.count);
}

std::uint8_t skill_byte(Skill skill) { return static_cast<std::uint8_t>(skill); }

SheetIcon item_icon(const ItemDef* item) { return SheetIcon{SheetIconKind::Item, 0, item, nullptr}; }
SheetIcon skill_icon(Skill skill) { return SheetIcon{SheetIconKind::Skill, skill_byte(skill), nullptr, nullptr}; }

// Fails with the given claim when there is no output. The reference points into the caller's
// stacks and lives no longer than they do.
const game::ItemStack& first_output(std::span<const game::ItemStack> outputs, std::string_view claim) {
  base::require(!outputs.empty(), claim);
  return outputs.front();
}

// The first requirement naming the skill decides; without one there is no level, which callers
// take as "does not belong to this skill".
std::optional<std::uint8_t> level_named(std::span<const game::Requirement> requires_, Skill skill) {
  for (const game::Requirement& r : requires_)
    if (r.skill == skill) return r.level;
  return std::nullopt;
}

SheetTab section(std::string_view title, std::string_view heading) {
  SheetTab tab;
  tab.label = std::string(title);
  tab.header = std::string(heading);
  return tab;
}

struct MapFeature {
  std::uint8_t level;
  std::string_view detail;
  std::string_view name;
};
// The two entries for level 30 keep the order they have here, because the later sort is stable.
constexpr std::array<MapFeature, 19> MAP_FEATURES = {{
    {1, "Water, ways, buildings", "Coasts and ways"},
    {5, "Shores and cliffs", "Sand and rock"},
    {10, "Buildings in ink", "Outlines"},
    {15, "Woods and bushes", "Trees"},
    {20, "Who lives where", "People"},
    {25, "Walls and fences", "Walls"},
    {30, "Where work is done", "Workplaces"},
    {30, "Show or hide signs", "Layers"},
    {35, "Lands, from afar", "Names"},
    {40, "Cairns and ways down", "Landmarks"},
    {45, "Which workplace is which", "Trades"},
    {50, "Beasts met, and where", "Creatures"},
    {55, "Who is who", "Faces"},
    {60, "What nodes give", "Resources"},
    {65, "Find what you noticed", "Search"},
    {70, "Flagstones and boards", "Floors"},
    {80, "The water's edge", "Shorelines"},
    {90, "Where roads go on", "Guesses"},
    {99, "Roofs, a steady line", "A master's hand"},
}};

// Indexed by the numeric value of the equip part, so the order must follow that enum.
constexpr std::array<std::string_view, game::EQUIP_PART_COUNT> SLOT_NAMES = {
    "Weapon", "Shield", "Head", "Body", "Legs", "Hands", "Feet", "Ammunition"};

SheetTab map_section() {
  SheetTab tab = section("Map", "Unlock");
  // This section sets its own icon; sections that leave the kind at its default may be shown with
  // their first row's icon instead.
  tab.icon.kind = SheetIconKind::SmallVectorIcon;
  const ItemDef* commission = game::item_by_key("landlords_commission");
  base::require(commission != nullptr, "the Landlord's commission is an item");
  // Added before the features so that, at level 1 like "Coasts and ways", it stays on top after
  // the stable sort.
  tab.rows.push_back({"Ask the Landlord", "Commissions", item_icon(commission), 1});
  for (const MapFeature& f : MAP_FEATURES)
    tab.rows.push_back({std::string(f.detail), std::string(f.name), skill_icon(Skill::Cartography), f.level});
  return tab;
}

SheetTab node_section(const game::SkillDef& def) {
  SheetTab tab = section(def.nodes_label, "Item");
  for (const game::NodeDef* node : def.nodes) {
    // The first output only supplies the icon; the row's text lists all outputs.
    const game::ItemStack& out = first_output(node->action.outputs, "every resource node gives something");
    tab.rows.push_back({fmt::format("Gives {}", stack_list_text(node->action.outputs)), std::string(node->name),
                        item_icon(out.item), node->action.level});
  }
  return tab;
}

// A recipe paired with the level it needs in the skill being shown, which for another skill's
// recipe is not the level of its own action.
struct Counted {
  const RecipeDef* recipe;
  std::uint8_t level;
};

// The recipes that need the skill, own recipes first, then the other skills'.
std::vector<Counted> counted_recipes(Skill skill) {
  std::vector<Counted> out;
  const auto consider = [&](const RecipeDef* r) {
    // The action's own level goes before a named requirement: a recipe worked with this skill at
    // level 20 that also lists the skill at 30 counts as 20. A recipe that does neither is
    // dropped.
    const std::optional<std::uint8_t> named = level_named(r->requires_, skill);
    if (r->action.skill == skill) out.push_back({r, r->action.level});
    else if (named) out.push_back({r, *named});
  };
  // Own recipes go first because this order later decides the order of the station tabs and of
  // rows with equal levels.
  for (const RecipeDef* r : game::skill_def(skill).recipes) consider(r);
  for (const Skill other : game::all_skills)
    if (other != skill)
      for (const RecipeDef* r : game::skill_def(other).recipes) consider(r);
  return out;
}

SheetRow recipe_row(const Counted& c) {
  const game::ItemStack& out = first_output(c.recipe->action.outputs, "every recipe makes something");
  return {stack_list_text(c.recipe->action.inputs), std::string(out.item->name), item_icon(out.item), c.level};
}

void recipe_sections(Skill skill, std::vector<SheetTab>& tabs) {
  const std::vector<Counted> counted = counted_recipes(skill);
  // Each station once, in the order its first recipe appears, which becomes the order of the tabs.
  std::vector<const game::StationDef*> stations;
  for (const Counted& c : counted)
    if (c.recipe->station && std::find(stations.begin(), stations.end(), c.recipe->station) == stations.end())
      stations.push_back(c.recipe->station);
  for (const game::StationDef* station : stations) {
    SheetTab tab = section(station->name, "Item");
    tab.icon = SheetIcon{SheetIconKind::Station, 0, nullptr, station};
    for (const Counted& c : counted)
      if (c.recipe->station == station) tab.rows.push_back(recipe_row(c));
    tabs.push_back(std::move(tab));
  }
  // Recipes without a station are gathered last; if there are none, the empty section is removed
  // when the sheet is put together.
  SheetTab by_hand = section("By hand", "Item");
  for (const Counted& c : counted)
    if (!c.recipe->station) by_hand.rows.push_back(recipe_row(c));
  tabs.push_back(std::move(by_hand));
}

// Describes a tool tier by what it newly makes possible. Only recipes using this kind of tool
// count, and if none of them names a least tool, the tiers differ by level alone and the text says
// so.
std::string tier_detail(const game::ToolKind& kind, std::size_t tier, std::span<const RecipeDef* const> own) {
  std::vector<const RecipeDef*> of_kind;
  bool any_least = false;
  for (const RecipeDef* r : own)
    if (r->action.tool == &kind) {
      of_kind.push_back(r);
      any_least = any_least || r->action.least_tool != nullptr;
    }
  const auto used_from = [&] { return fmt::format("Used from level {}", kind.tiers[tier].level); };
  if (!any_least) return used_from();
  std::vector<std::string_view> names;
  for (const RecipeDef* r : of_kind) {
    // Starts at the first tier, so a recipe with no least tool, or one not found among this kind's
    // tiers, is credited to tier 0.
    std::size_t belongs = 0;
    for (std::size_t t = 0; t < kind.tiers.size(); ++t)
      if (kind.tiers[t].item == r->action.least_tool) {
        belongs = t;
        break;
      }
    if (belongs == tier)
      names.push_back(first_output(r->action.outputs, "every recipe makes something").item->name);
  }
  // A tier that opens no recipe of its own falls back to its level.
  if (names.empty()) return used_from();
  if (names.size() == 1) return fmt::format("For {}", names[0]);
  if (names.size() == 2) {
    std::string joined = fmt::format("For {} + {}", names[0], names[1]);
    // The width test leaves out "For ", so the whole line may be wider than JOINED_WIDTH by that
    // word.
    if (fits_joined(fmt::format("{} + {}", names[0], names[1]))) return joined;
  }
  // Three names give "For A + 2 more"; two that are too wide together give "For A + 1 more".
  return fmt::format("For {} + {} more", names[0], names.size() - 1);
}

SheetTab tool_section(const game::SkillDef& def) {
  SheetTab tab = section("Tools", "Item");
  for (const game::ToolKind* kind : def.tools)
    for (std::size_t t = 0; t < kind->tiers.size(); ++t) {
      const game::ToolDef& tier = kind->tiers[t];
      tab.rows.push_back({tier_detail(*kind, t, def.recipes), std::string(tier.item->name), item_icon(tier.item), tier.level});
    }
  return tab;
}

SheetTab gear_section(Skill skill, const game::SkillDef& def) {
  SheetTab tab = section(def.gear_label, "Item");
  for (const ItemDef* item : game::gear_by_skill(skill)) {
    const game::EquipDef* equip = item->equip;
    // Skips items without equip data, then items whose requirements do not name this skill, since
    // those have no level to sort by.
    if (!equip) continue;
    const std::optional<std::uint8_t> level = level_named(equip->requires_, skill);
    if (!level) continue;
    // Only the first requirement in another skill is shown; further ones do not appear in the row.
    const game::Requirement* other = nullptr;
    for (const game::Requirement& r : equip->requires_)
      if (r.skill != skill) {
        other = &r;
        break;
      }
    const std::string_view slot = SLOT_NAMES[static_cast<std::size_t>(equip->part)];
    std::string detail;
    // For two-handed gear this text replaces both the slot and the other skill's requirement.
    if (equip->two_handed) detail = "Two-handed weapon";
    else if (other) detail = fmt::format("{} \u00b7 {} {}", slot, game::skill_def(other->skill).name, other->level);
    else detail = std::string(slot);
    tab.rows.push_back({std::move(detail), std::string(item->name), item_icon(item), *level});
  }
  return tab;
}

SheetTab count_section(Skill skill, const game::Unlocks& unlocks) {
  SheetTab tab = section(unlocks.label, "Unlock");
  // Each row asks the skill's own counts function for the number at that level, so the totals are
  // not stored here.
  const auto row = [&](std::string detail, std::uint8_t level) {
    tab.rows.push_back({std::move(detail), fmt::format("{} {}", unlocks.counts(level), unlocks.noun), skill_icon(skill), level});
  };
  row("From the start", 1);
  // Gives 20 rows, 10 to 200. The level is a byte: a bound of 250 or more would wrap past 255 and
  // the loop would not end.
  for (std::uint8_t level = 10; level <= 200; level = static_cast<std::uint8_t>(level + 10))
    row(fmt::format("Level {}", level), level);
  return tab;
}

}  // namespace

// Names are joined only for exactly two stacks that fit; otherwise stacks A, B and C read "C + 2
// more". An empty list gives an empty string.
std::string stack_list_text(std::span<const game::ItemStack> stacks) {
  if (stacks.empty()) return {};
  if (stacks.size() == 1) return stack_text(stacks[0]);
  if (stacks.size() == 2) {
    std::string joined = fmt::format("{} + {}", stack_text(stacks[0]), stack_text(stacks[1]));
    if (fits_joined(joined)) return joined;
  }
  return fmt::format("{} + {} more", stack_text(stacks.back()), stacks.size() - 1);
}

SkillSheet build_skill_sheet(Skill skill) {
  const game::SkillDef& def = game::skill_def(skill);
  // Sections are added in the order their tabs will stand; the map comes first and only for
  // Cartography.
  std::vector<SheetTab> tabs;
  if (skill == Skill::Cartography) tabs.push_back(map_section());
  tabs.push_back(node_section(def));
  recipe_sections(skill, tabs);
  tabs.push_back(tool_section(def));
  if (!def.gear_label.empty()) tabs.push_back(gear_section(skill, def));
  if (def.unlocks) tabs.push_back(count_section(skill, *def.unlocks));

  SkillSheet sheet;
  sheet.skill = skill_byte(skill);
  for (SheetTab& tab : tabs) {
    // Empty sections are dropped before they get a place, so tab indexes count only sections that
    // have rows.
    if (tab.rows.empty()) continue;
    // The sort must be stable to keep the order chosen above for equal levels, and
    // layout_skill_sheet_rows needs rising levels to find one dividing line between open and
    // locked rows.
    std::stable_sort(tab.rows.begin(), tab.rows.end(),
                     [](const SheetRow& a, const SheetRow& b) { return a.level < b.level; });
    sheet.tabs.push_back(std::move(tab));
  }
  sheet.level_into_view = true;
  return sheet;
}

}  // namespace dm::client
