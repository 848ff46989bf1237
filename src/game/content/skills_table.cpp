// Compiled-in content: plain data, one definition per line.

#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "base/invariant.hpp"

namespace dm::game {
namespace {

// Level 1 shows 11 and level 200 shows 210. The sum is 32 bits wide, so even a level of 255 gives
// 265 and does not wrap.
std::uint32_t hitpoints_count(std::uint8_t level) { return std::uint32_t{level} + 10; }
// A floor of 5: levels 0 to 5 all give 5, and from level 6 on the count equals the level, so it
// never drops as the level rises.
std::uint32_t trading_count(std::uint8_t level) { return level < 6 ? 5 : std::uint32_t{level}; }

// Position in this list feeds the item numbering, so a new entry here, even at the end, moves the
// items of every later skill. The knife and the metal arrowheads belong to this list although
// smithing_recipes holds recipes::smith_knife and the smith_*_arrowheads recipes: an item is
// listed under one skill, whichever skill's recipes name it.
constexpr const ItemDef* archery_items[] = {&items::knife, &items::arrow_shafts, &items::bone_arrowheads, &items::bronze_arrowheads, &items::iron_arrowheads, &items::steel_arrowheads, &items::sinew, &items::bone_arrows, &items::bronze_arrows, &items::iron_arrows, &items::steel_arrows, &items::shortbow, &items::oak_shortbow, &items::larch_shortbow, &items::leather_cowl, &items::leather_body, &items::leather_chaps, &items::leather_vambraces, &items::leather_boots, &items::studded_cowl, &items::studded_body, &items::studded_chaps, &items::studded_vambraces, &items::studded_boots, &items::gritted_cowl, &items::gritted_body, &items::gritted_chaps, &items::gritted_vambraces, &items::gritted_boots};
// A ToolKind is a separate object from the item of the same name and has its own registry. Walking
// the skills in order, this is the first tool kind met.
constexpr const ToolKind* archery_tools[] = {&tools::knife};
// Shafts, arrows, bows and leather pieces are interleaved, so no position can be worked out from
// the material or the piece. These 26 are the first recipes in a walk over the skills; adding one
// moves the alchemy, smithing, cooking and cartography recipes behind it.
constexpr const RecipeDef* archery_recipes[] = {&recipes::carve_bone_arrowheads, &recipes::cut_shafts_logs, &recipes::fletch_bone_arrows, &recipes::stitch_leather_cowl, &recipes::string_shortbow, &recipes::stitch_leather_vambraces, &recipes::stitch_leather_boots, &recipes::stitch_leather_chaps, &recipes::fletch_bronze_arrows, &recipes::stitch_leather_body, &recipes::stitch_studded_cowl, &recipes::stitch_studded_vambraces, &recipes::stitch_studded_boots, &recipes::cut_shafts_oak, &recipes::fletch_iron_arrows, &recipes::stitch_studded_chaps, &recipes::string_oak_shortbow, &recipes::stitch_studded_body, &recipes::stitch_gritted_cowl, &recipes::stitch_gritted_vambraces, &recipes::stitch_gritted_boots, &recipes::cut_shafts_larch, &recipes::fletch_steel_arrows, &recipes::stitch_gritted_chaps, &recipes::string_larch_shortbow, &recipes::stitch_gritted_body};
// The five skills before archery list no items and archery lists 29, at 0 to 28, so parchment
// stands at 29 in the walk. Apprentice and student pieces are mixed at the front while the scholar
// ones follow as a block; regrouping them by tier would renumber them.
constexpr const ItemDef* alchemy_items[] = {&items::parchment, &items::return_scroll, &items::apprentice_wand, &items::student_wand, &items::apprentice_staff, &items::student_staff, &items::apprentice_tome, &items::student_tome, &items::spark_scroll, &items::flare_scroll, &items::apprentice_hat, &items::apprentice_robe, &items::apprentice_skirt, &items::apprentice_gloves, &items::apprentice_shoes, &items::student_hat, &items::student_robe, &items::student_skirt, &items::student_gloves, &items::student_shoes, &items::scholar_wand, &items::scholar_staff, &items::scholar_tome, &items::splinter_scroll, &items::scholar_hat, &items::scholar_robe, &items::scholar_skirt, &items::scholar_gloves, &items::scholar_shoes};
// There are 29 recipes for 29 items, but in a different order: return_scroll is second among the
// items and scribe_return_scrolls twentieth here. Never use a position in one list to index the
// other.
constexpr const RecipeDef* alchemy_recipes[] = {&recipes::carve_apprentice_wand, &recipes::scrape_parchment, &recipes::scribe_spark_scrolls, &recipes::weave_apprentice_hat, &recipes::weave_apprentice_gloves, &recipes::weave_apprentice_shoes, &recipes::weave_apprentice_skirt, &recipes::carve_apprentice_staff, &recipes::weave_apprentice_robe, &recipes::bind_apprentice_tome, &recipes::weave_student_hat, &recipes::weave_student_gloves, &recipes::weave_student_shoes, &recipes::carve_student_wand, &recipes::scribe_flare_scrolls, &recipes::weave_student_skirt, &recipes::weave_student_robe, &recipes::carve_student_staff, &recipes::bind_student_tome, &recipes::scribe_return_scrolls, &recipes::weave_scholar_hat, &recipes::weave_scholar_gloves, &recipes::weave_scholar_shoes, &recipes::carve_scholar_wand, &recipes::scribe_splinter_scrolls, &recipes::weave_scholar_skirt, &recipes::weave_scholar_robe, &recipes::carve_scholar_staff, &recipes::bind_scholar_tome};
// The axes are listed here and not in smithing_items, though their recipes are in
// smithing_recipes. A definition seen twice keeps its first position, so repeating an axe under
// smithing would not move its number.
constexpr const ItemDef* woodcutting_items[] = {&items::logs, &items::oak_logs, &items::larch_logs, &items::bronze_axe, &items::iron_axe, &items::steel_axe};
// NodeDef is not one of the Registered types, so this order gives no registry number; it is still
// the order in which readers of the skill's row see the nodes.
constexpr const NodeDef* woodcutting_nodes[] = {&nodes::tree, &nodes::oak, &nodes::larch};
// One kind stands for all three axe items above; the metal is not part of the kind.
constexpr const ToolKind* woodcutting_tools[] = {&tools::axe};
// The eight mined materials come first, then the three pickaxes.
constexpr const ItemDef* mining_items[] = {&items::copper_ore, &items::tin_ore, &items::iron_ore, &items::force_shard, &items::bright_shard, &items::anthracite, &items::still_shard, &items::rock_salt, &items::bronze_pickaxe, &items::iron_pickaxe, &items::steel_pickaxe};
// Not parallel to mining_items: salt_vein is fourth here, while rock_salt is eighth there. Code
// that needs the yield of a node can't get it by matching positions.
constexpr const NodeDef* mining_nodes[] = {&nodes::copper_rock, &nodes::tin_rock, &nodes::iron_rock, &nodes::salt_vein, &nodes::force_seam, &nodes::bright_seam, &nodes::anthracite_rock, &nodes::still_seam};
constexpr const ToolKind* mining_tools[] = {&tools::pickaxe};
// Only the raw catch and the gear are here; the cooked fish are in cooking_items.
constexpr const ItemDef* fishing_items[] = {&items::raw_shrimp, &items::raw_trout, &items::raw_salmon, &items::fishing_net, &items::fishing_rod};
constexpr const NodeDef* fishing_nodes[] = {&nodes::shrimp_shoal, &nodes::trout_shoal, &nodes::salmon_shoal};
// The one skill with two tool kinds. In the walk over the skills they come fourth and fifth, after
// knife, axe and pickaxe.
constexpr const ToolKind* fishing_tools[] = {&tools::fishing_net, &tools::fishing_rod};
// Three bars and the hammer, then ten pieces for each metal in the same order, so bronze starts at
// 4, iron at 14 and steel at 24. The axes, pickaxes, compasses, arrowheads and knife that
// smithing_recipes also covers are listed under other skills.
constexpr const ItemDef* smithing_items[] = {&items::bronze_bar, &items::iron_bar, &items::steel_bar, &items::hammer, &items::bronze_dagger, &items::bronze_sword, &items::bronze_mace, &items::bronze_2h_sword, &items::bronze_kiteshield, &items::bronze_full_helm, &items::bronze_platebody, &items::bronze_platelegs, &items::bronze_gauntlets, &items::bronze_boots, &items::iron_dagger, &items::iron_sword, &items::iron_mace, &items::iron_2h_sword, &items::iron_kiteshield, &items::iron_full_helm, &items::iron_platebody, &items::iron_platelegs, &items::iron_gauntlets, &items::iron_boots, &items::steel_dagger, &items::steel_sword, &items::steel_mace, &items::steel_2h_sword, &items::steel_kiteshield, &items::steel_full_helm, &items::steel_platebody, &items::steel_platelegs, &items::steel_gauntlets, &items::steel_boots};
constexpr const ToolKind* smithing_tools[] = {&tools::hammer};
// Bronze has 16 recipes, iron and steel 15 each, because the knife appears once, among the bronze
// ones. The axe also comes before the compass in bronze but after the dagger in iron and steel, so
// there is no fixed stride from one metal to the next.
constexpr const RecipeDef* smithing_recipes[] = {&recipes::smelt_bronze_bar, &recipes::smith_bronze_arrowheads, &recipes::smith_bronze_axe, &recipes::smith_bronze_compass, &recipes::smith_bronze_dagger, &recipes::smith_knife, &recipes::smith_bronze_mace, &recipes::smith_bronze_full_helm, &recipes::smith_bronze_sword, &recipes::smith_bronze_gauntlets, &recipes::smith_bronze_pickaxe, &recipes::smith_bronze_boots, &recipes::smith_bronze_kiteshield, &recipes::smith_bronze_platelegs, &recipes::smith_bronze_2h_sword, &recipes::smith_bronze_platebody, &recipes::smelt_iron_bar, &recipes::smith_iron_arrowheads, &recipes::smith_iron_compass, &recipes::smith_iron_dagger, &recipes::smith_iron_axe, &recipes::smith_iron_mace, &recipes::smith_iron_full_helm, &recipes::smith_iron_sword, &recipes::smith_iron_gauntlets, &recipes::smith_iron_pickaxe, &recipes::smith_iron_boots, &recipes::smith_iron_kiteshield, &recipes::smith_iron_platelegs, &recipes::smith_iron_2h_sword, &recipes::smith_iron_platebody, &recipes::smelt_steel_bar, &recipes::smith_steel_arrowheads, &recipes::smith_steel_compass, &recipes::smith_steel_dagger, &recipes::smith_steel_axe, &recipes::smith_steel_mace, &recipes::smith_steel_full_helm, &recipes::smith_steel_sword, &recipes::smith_steel_gauntlets, &recipes::smith_steel_pickaxe, &recipes::smith_steel_boots, &recipes::smith_steel_kiteshield, &recipes::smith_steel_platelegs, &recipes::smith_steel_2h_sword, &recipes::smith_steel_platebody};
// Holds the finished and burnt food. The raw ingredients are in fishing_items and
// material_items_list.
constexpr const ItemDef* cooking_items[] = {&items::shrimp, &items::trout, &items::salmon, &items::burnt_fish, &items::cooked_chicken, &items::cooked_meat, &items::burnt_meat, &items::grumble_chop, &items::mossbuck_haunch};
// Seven dishes in pairs, the plain recipe at an even position and its hearth variant right after
// it: cook_trout is at 10 and cook_trout_hearth at 11. Keep a new dish's two recipes together.
constexpr const RecipeDef* cooking_recipes[] = {&recipes::cook_beef, &recipes::cook_beef_hearth, &recipes::cook_chicken, &recipes::cook_chicken_hearth, &recipes::cook_shrimp, &recipes::cook_shrimp_hearth, &recipes::cook_grumble_chop, &recipes::cook_grumble_chop_hearth, &recipes::roast_mossbuck_haunch, &recipes::roast_mossbuck_haunch_hearth, &recipes::cook_trout, &recipes::cook_trout_hearth, &recipes::cook_salmon, &recipes::cook_salmon_hearth};
// Trading lists no items, so these are the last of the skills' items, and the four lists below
// come next in the item registry.
constexpr const ItemDef* cartography_items[] = {&items::bronze_compass, &items::iron_compass, &items::steel_compass, &items::survey_sheet, &items::route_chart, &items::region_chart, &items::fair_copy, &items::bound_atlas, &items::illuminated_atlas, &items::master_atlas, &items::landlords_commission};
constexpr const ToolKind* cartography_tools[] = {&tools::instrument};
// The last recipes in the walk, as trading has none. Appending at the end of this list is the one
// addition that leaves the number of every earlier recipe unchanged. The seven follow the order of
// the sheet, charts, copy and atlases in cartography_items.
constexpr const RecipeDef* cartography_recipes[] = {&recipes::draw_survey_sheet, &recipes::draw_route_chart, &recipes::draw_region_chart, &recipes::draw_fair_copy, &recipes::bind_bound_atlas, &recipes::bind_illuminated_atlas, &recipes::bind_master_atlas};

// A row's position is the numeric value of its Skill, and skill_def indexes by it without
// comparing keys, so rows must stay in the order of all_skills. The lists are views of the arrays
// above, which last as long as the program; a row owns nothing. Only hitpoints and trading carry
// unlocks, each with a function that turns a level into the number to show. The four combat skills
// with a gear_label list no items of their own.
constexpr SkillDef skill_rows[] = {
    {.key = "hitpoints", .name = "Hitpoints", .items = {}, .nodes = {}, .nodes_label = "", .gear_label = "", .tools = {}, .recipes = {}, .unlocks = Unlocks{.label = "Hitpoints", .noun = "hitpoints", .counts = hitpoints_count}},
    {.key = "melee", .name = "Melee", .items = {}, .nodes = {}, .nodes_label = "", .gear_label = "Weapons", .tools = {}, .recipes = {}, .unlocks = std::nullopt},
    {.key = "defence", .name = "Defence", .items = {}, .nodes = {}, .nodes_label = "", .gear_label = "Armour", .tools = {}, .recipes = {}, .unlocks = std::nullopt},
    {.key = "magic", .name = "Magic", .items = {}, .nodes = {}, .nodes_label = "", .gear_label = "Gear", .tools = {}, .recipes = {}, .unlocks = std::nullopt},
    {.key = "ranged", .name = "Ranged", .items = {}, .nodes = {}, .nodes_label = "", .gear_label = "Gear", .tools = {}, .recipes = {}, .unlocks = std::nullopt},
    {.key = "archery", .name = "Archery", .items = archery_items, .nodes = {}, .nodes_label = "", .gear_label = "", .tools = archery_tools, .recipes = archery_recipes, .unlocks = std::nullopt},
    {.key = "alchemy", .name = "Alchemy", .items = alchemy_items, .nodes = {}, .nodes_label = "", .gear_label = "", .tools = {}, .recipes = alchemy_recipes, .unlocks = std::nullopt},
    {.key = "woodcutting", .name = "Woodcutting", .items = woodcutting_items, .nodes = woodcutting_nodes, .nodes_label = "Trees", .gear_label = "", .tools = woodcutting_tools, .recipes = {}, .unlocks = std::nullopt},
    {.key = "mining", .name = "Mining", .items = mining_items, .nodes = mining_nodes, .nodes_label = "Ores", .gear_label = "", .tools = mining_tools, .recipes = {}, .unlocks = std::nullopt},
    {.key = "fishing", .name = "Fishing", .items = fishing_items, .nodes = fishing_nodes, .nodes_label = "Shoals", .gear_label = "", .tools = fishing_tools, .recipes = {}, .unlocks = std::nullopt},
    {.key = "smithing", .name = "Smithing", .items = smithing_items, .nodes = {}, .nodes_label = "", .gear_label = "", .tools = smithing_tools, .recipes = smithing_recipes, .unlocks = std::nullopt},
    {.key = "cooking", .name = "Cooking", .items = cooking_items, .nodes = {}, .nodes_label = "", .gear_label = "", .tools = {}, .recipes = cooking_recipes, .unlocks = std::nullopt},
    {.key = "cartography", .name = "Cartography", .items = cartography_items, .nodes = {}, .nodes_label = "", .gear_label = "", .tools = cartography_tools, .recipes = cartography_recipes, .unlocks = std::nullopt},
    {.key = "trading", .name = "Trading", .items = {}, .nodes = {}, .nodes_label = "", .gear_label = "", .tools = {}, .recipes = {}, .unlocks = Unlocks{.label = "Orders", .noun = "open orders", .counts = trading_count}},
};
// Catches a row added or dropped without a change to the enum's count, but not two rows that have
// swapped places.
static_assert(std::size(skill_rows) == SKILL_COUNT);
// Points at the rows themselves, so entry i of skill_table() and skill_def of skill i are the same
// object and may be compared by address. The assertion above does not cover this list, so a new
// row needs an entry here too.
constexpr const SkillDef* skill_refs[] = {&skill_rows[0], &skill_rows[1], &skill_rows[2], &skill_rows[3], &skill_rows[4], &skill_rows[5], &skill_rows[6], &skill_rows[7], &skill_rows[8], &skill_rows[9], &skill_rows[10], &skill_rows[11], &skill_rows[12], &skill_rows[13]};

// The skills' lists add up to 29 + 29 + 6 + 11 + 5 + 34 + 9 + 11 = 134 items with none repeated,
// so the lists outside the skills start at 134.
constexpr const ItemDef* coin_items_list[] = {&items::coins};
// mossbuck_sinew is a different definition from the sinew in archery_items.
constexpr const ItemDef* material_items_list[] = {&items::bones, &items::feather, &items::raw_chicken, &items::raw_beef, &items::cowhide, &items::badger_hide, &items::wool, &items::barm, &items::grumble_hide, &items::raw_grumble_chop, &items::thistledown, &items::rumbler_shell, &items::mossbuck_sinew, &items::raw_mossbuck_haunch, &items::inkcap_ink, &items::heartwood};
constexpr const ItemDef* quest_items_list[] = {&items::first_pint, &items::case_file, &items::page_five, &items::stamped_gravel, &items::noise_notice, &items::first_pebble, &items::watcher_bead, &items::undated_stone, &items::sigil_rubbing};
constexpr const ItemDef* key_items_list[] = {&items::gallery_key};

}  // namespace

// The reference is to a static row and stays valid for the whole run.
const SkillDef& skill_def(Skill skill) {
  const auto at = static_cast<std::size_t>(skill);
  // Must come before the indexing: a Skill cast from 14 or more would read past the last row.
  // Bytes from the wire can be turned into a Skill with skill_from_byte, which gives nothing for
  // such values.
  base::require(at < SKILL_COUNT, "a skill number below 14");
  return skill_rows[at];
}

// This view and the four below refer to static arrays, so callers may keep them.
std::span<const SkillDef* const> skill_table() { return skill_refs; }
std::span<const ItemDef* const> coin_items() { return coin_items_list; }
std::span<const ItemDef* const> material_items() { return material_items_list; }
std::span<const ItemDef* const> quest_items() { return quest_items_list; }
std::span<const ItemDef* const> key_items() { return key_items_list; }

}  // namespace dm::game
