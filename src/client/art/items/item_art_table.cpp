// The picture of every item, in six groups. Entries name the item's static
// definition; the table finds them by the item's registry index.
#include <array>
#include <span>
#include <variant>

#include <fmt/format.h>

#include "base/invariant.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/ramps.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
using T = ItemArtTag;

// Registry indices 0 to 160 have a slot. The length equals the sum of the group sizes asserted
// below, 34 + 30 + 29 + 29 + 31 + 8 = 161, so the table has no gaps when each entry's item is
// registered under its own index. An entry whose index is 161 or more stops the program while the
// table is built.
constexpr std::size_t ITEM_ART_SLOTS = 161;

// The ramp is copied into the record, and its type alone selects the variant's ColourRamp
// alternative. sub_kind comes before variant and both are plain bytes, so swapping them still
// compiles: a Garment with 3, 1 is trimmed gloves, while 1, 3 names a robe.
constexpr ItemArt ramp_art(T tag, const ColourRamp& ramp, std::uint8_t sub_kind = 0, std::uint8_t variant = 0) {
  return {tag, sub_kind, variant, ramp};
}
// For pictures whose colours are not part of the record. The explicit monostate is what
// payload_fits looks for; the two bytes still tell apart pictures that share a tag, as the
// creature drops do.
constexpr ItemArt plain_art(T tag, std::uint8_t sub_kind = 0, std::uint8_t variant = 0) {
  return {tag, sub_kind, variant, std::monostate{}};
}
// Both ramps have the same type, so their order is the caller's duty: wood, cover or spell first,
// gem or seal second. variant is fixed at 0 for these tags.
constexpr ItemArt pair_art(T tag, const ColourRamp& first, const ColourRamp& second, std::uint8_t sub_kind = 0) {
  return {tag, sub_kind, 0, RampPair{first, second}};
}
// The three colours go into LogsArt by position: bark, then its shadow, then the cut face.
constexpr ItemArt logs_art(shapes::Colour bark, shapes::Colour shadow, shapes::Colour face) {
  return {T::Logs, 0, 0, LogsArt{bark, shadow, face}};
}
// The seed shapes the lump and the ramp colours it, so two ores given the same seed would differ
// in colour only. The ores in the table use 3, 5, 9, 7 and 4.
constexpr ItemArt ore_art(std::uint32_t seed, const ColourRamp& ramp) { return {T::Ore, 0, 0, OreArt{seed, ramp}}; }
// The kind travels in the payload, not in sub_kind, which stays 0 for charts. Kinds other than the
// atlas leave both ramps at their empty defaults; the defaults are temporaries, but the payload
// keeps copies of them.
constexpr ItemArt chart_art(std::uint32_t kind, const ColourRamp& cover = {}, const ColourRamp& clasp = {}) {
  return {T::Chart, 0, 0, ChartArt{kind, cover, clasp}};
}
// An empty flesh marks a fish that is no longer raw. The body colours run dark, back, flank,
// shine, belly, and a list with fewer than five would still compile, with the rest
// value-initialised. The three flags are positional: true, false, false is speckled, and false,
// true, false is grilled.
constexpr ItemArt fish_art(std::optional<shapes::Colour> flesh, std::array<shapes::Colour, 5> body, float size,
                           bool speckled, bool grilled, bool charred) {
  return {T::Fish, 0, 0, FishArt{flesh, body, size, speckled, grilled, charred}};
}
// The colours run from the darkest meat to the lightest, with the fat last. The flags are marbled,
// grilled and charred in that order; each meat in the table sets exactly one of them.
constexpr ItemArt meat_art(std::array<shapes::Colour, 5> colours, bool marbled, bool grilled, bool charred) {
  return {T::Meat, 0, 0, MeatArt{colours, marbled, grilled, charred}};
}

// Cooked food shares one brown.
constexpr std::array<shapes::Colour, 5> COOKED{rgb(94, 50, 20), rgb(169, 101, 42), rgb(214, 154, 82),
                                               rgb(242, 207, 147), rgb(232, 197, 140)};

// The groups are constants: the table is sound even when another static's
// initialiser asks for it first, and every record's payload is checked
// against its tag while compiling.
constexpr ItemArtEntry RESOURCES_AND_TOOLS[] = {
    {items::logs, logs_art(rgb(107, 69, 39), rgb(71, 48, 27), rgb(201, 156, 100))},
    {items::oak_logs, logs_art(rgb(88, 73, 47), rgb(59, 48, 32), rgb(180, 139, 88))},
    {items::larch_logs, logs_art(rgb(110, 67, 48), rgb(58, 34, 24), rgb(224, 180, 142))},
    {items::bronze_axe, ramp_art(T::Tool, BRONZE_RAMP, 0)},
    {items::iron_axe, ramp_art(T::Tool, IRON_RAMP, 0)},
    {items::steel_axe, ramp_art(T::Tool, STEEL_RAMP, 0)},
    {items::copper_ore, ore_art(3, {rgb(124, 54, 18), rgb(201, 104, 44), rgb(242, 168, 98), rgb(247, 201, 154)})},
    {items::tin_ore, ore_art(5, {rgb(61, 64, 68), rgb(138, 144, 150), rgb(195, 200, 204), rgb(230, 233, 235)})},
    {items::iron_ore, ore_art(9, {rgb(59, 36, 32), rgb(125, 74, 60), rgb(184, 131, 111), rgb(210, 165, 150)})},
    {items::rock_salt, ore_art(7, {rgb(165, 125, 116), rgb(226, 200, 191), rgb(242, 227, 220), rgb(255, 250, 247)})},
    {items::anthracite, ore_art(4, {rgb(15, 16, 19), rgb(43, 44, 51), rgb(77, 80, 92), rgb(169, 176, 194)})},
    {items::force_shard, ramp_art(T::Shard, FORCE_RAMP)},
    {items::bright_shard, ramp_art(T::Shard, BRIGHT_RAMP)},
    {items::still_shard, ramp_art(T::Shard, STILL_RAMP)},
    {items::bronze_pickaxe, ramp_art(T::Tool, BRONZE_RAMP, 1)},
    {items::iron_pickaxe, ramp_art(T::Tool, IRON_RAMP, 1)},
    {items::steel_pickaxe, ramp_art(T::Tool, STEEL_RAMP, 1)},
    {items::raw_shrimp,
     ramp_art(T::Shrimp, {rgb(79, 98, 107), rgb(157, 180, 189), rgb(201, 218, 222), rgb(238, 246, 247)}, 0)},
    {items::raw_trout, fish_art(rgb(217, 137, 138),
                                {rgb(51, 64, 42), rgb(111, 125, 72), rgb(165, 178, 122), rgb(223, 230, 194),
                                 rgb(233, 227, 201)},
                                1.1f, true, false, false)},
    {items::raw_salmon, fish_art(rgb(226, 169, 156),
                                 {rgb(47, 61, 79), rgb(127, 150, 173), rgb(188, 203, 217), rgb(238, 243, 247),
                                  rgb(241, 228, 226)},
                                 1.25f, false, false, false)},
    {items::fishing_net, ramp_art(T::Tool, IRON_RAMP, 3)},
    {items::fishing_rod, ramp_art(T::Tool, IRON_RAMP, 4)},
    {items::bronze_bar, ramp_art(T::Bar, BRONZE_RAMP)},
    {items::iron_bar, ramp_art(T::Bar, IRON_RAMP)},
    {items::steel_bar, ramp_art(T::Bar, STEEL_RAMP)},
    {items::hammer, ramp_art(T::Tool, IRON_RAMP, 2)},
    {items::shrimp, ramp_art(T::Shrimp, {rgb(154, 58, 30), rgb(238, 122, 76), rgb(248, 167, 124), rgb(253, 224, 204)}, 1)},
    {items::trout, fish_art(std::nullopt, COOKED, 1.1f, false, true, false)},
    {items::salmon, plain_art(T::CookedSalmon)},
    {items::burnt_fish,
     fish_art(std::nullopt, {rgb(15, 13, 12), rgb(43, 38, 35), rgb(71, 64, 58), rgb(110, 101, 92), rgb(58, 51, 46)},
              1.1f, false, false, true)},
    {items::bronze_compass, ramp_art(T::Compass, BRONZE_RAMP)},
    {items::iron_compass, ramp_art(T::Compass, IRON_RAMP)},
    {items::steel_compass, ramp_art(T::Compass, STEEL_RAMP)},
    {items::coins, plain_art(T::Coins)},
};

// Ten pieces for each of three metals, with the same numbers each time and only the ramp changing.
// Weapons and armour count sub_kind separately, so 0 is a dagger under MeleeWeapon but a
// kiteshield under Armour. The armour numbers 3 and 5 are used again by the leather chaps and
// boots, so a change to those two drawings shows in both groups.
constexpr ItemArtEntry MELEE_GEAR[] = {
    {items::bronze_dagger, ramp_art(T::MeleeWeapon, BRONZE_RAMP, 0)},
    {items::bronze_sword, ramp_art(T::MeleeWeapon, BRONZE_RAMP, 1)},
    {items::bronze_mace, ramp_art(T::MeleeWeapon, BRONZE_RAMP, 2)},
    {items::bronze_2h_sword, ramp_art(T::MeleeWeapon, BRONZE_RAMP, 3)},
    {items::bronze_kiteshield, ramp_art(T::Armour, BRONZE_RAMP, 0)},
    {items::bronze_full_helm, ramp_art(T::Armour, BRONZE_RAMP, 1)},
    {items::bronze_platebody, ramp_art(T::Armour, BRONZE_RAMP, 2)},
    {items::bronze_platelegs, ramp_art(T::Armour, BRONZE_RAMP, 3)},
    {items::bronze_gauntlets, ramp_art(T::Armour, BRONZE_RAMP, 4)},
    {items::bronze_boots, ramp_art(T::Armour, BRONZE_RAMP, 5)},
    {items::iron_dagger, ramp_art(T::MeleeWeapon, IRON_RAMP, 0)},
    {items::iron_sword, ramp_art(T::MeleeWeapon, IRON_RAMP, 1)},
    {items::iron_mace, ramp_art(T::MeleeWeapon, IRON_RAMP, 2)},
    {items::iron_2h_sword, ramp_art(T::MeleeWeapon, IRON_RAMP, 3)},
    {items::iron_kiteshield, ramp_art(T::Armour, IRON_RAMP, 0)},
    {items::iron_full_helm, ramp_art(T::Armour, IRON_RAMP, 1)},
    {items::iron_platebody, ramp_art(T::Armour, IRON_RAMP, 2)},
    {items::iron_platelegs, ramp_art(T::Armour, IRON_RAMP, 3)},
    {items::iron_gauntlets, ramp_art(T::Armour, IRON_RAMP, 4)},
    {items::iron_boots, ramp_art(T::Armour, IRON_RAMP, 5)},
    {items::steel_dagger, ramp_art(T::MeleeWeapon, STEEL_RAMP, 0)},
    {items::steel_sword, ramp_art(T::MeleeWeapon, STEEL_RAMP, 1)},
    {items::steel_mace, ramp_art(T::MeleeWeapon, STEEL_RAMP, 2)},
    {items::steel_2h_sword, ramp_art(T::MeleeWeapon, STEEL_RAMP, 3)},
    {items::steel_kiteshield, ramp_art(T::Armour, STEEL_RAMP, 0)},
    {items::steel_full_helm, ramp_art(T::Armour, STEEL_RAMP, 1)},
    {items::steel_platebody, ramp_art(T::Armour, STEEL_RAMP, 2)},
    {items::steel_platelegs, ramp_art(T::Armour, STEEL_RAMP, 3)},
    {items::steel_gauntlets, ramp_art(T::Armour, STEEL_RAMP, 4)},
    {items::steel_boots, ramp_art(T::Armour, STEEL_RAMP, 5)},
};

// Chaps are drawn as platelegs; the studded and gritted chaps and boots are plain.
constexpr ItemArtEntry RANGED_GEAR[] = {
    {items::knife, plain_art(T::Knife)},
    {items::arrow_shafts, plain_art(T::ArrowShafts)},
    {items::bone_arrowheads, ramp_art(T::Arrowheads, BONE_RAMP)},
    {items::bronze_arrowheads, ramp_art(T::Arrowheads, BRONZE_RAMP)},
    {items::iron_arrowheads, ramp_art(T::Arrowheads, IRON_RAMP)},
    {items::steel_arrowheads, ramp_art(T::Arrowheads, STEEL_RAMP)},
    {items::sinew, plain_art(T::Sinew)},
    {items::bone_arrows, ramp_art(T::Arrows, BONE_RAMP)},
    {items::bronze_arrows, ramp_art(T::Arrows, BRONZE_RAMP)},
    {items::iron_arrows, ramp_art(T::Arrows, IRON_RAMP)},
    {items::steel_arrows, ramp_art(T::Arrows, STEEL_RAMP)},
    {items::shortbow, ramp_art(T::Shortbow, PALE_WOOD_RAMP)},
    {items::oak_shortbow, ramp_art(T::Shortbow, OAK_RAMP)},
    {items::larch_shortbow, ramp_art(T::Shortbow, LARCH_RAMP)},
    {items::leather_cowl, ramp_art(T::Armour, LEATHER_RAMP, 6, 0)},
    {items::leather_body, ramp_art(T::Armour, LEATHER_RAMP, 7, 0)},
    {items::leather_chaps, ramp_art(T::Armour, LEATHER_RAMP, 3, 0)},
    {items::leather_vambraces, ramp_art(T::Armour, LEATHER_RAMP, 8, 0)},
    {items::leather_boots, ramp_art(T::Armour, LEATHER_RAMP, 5, 0)},
    {items::studded_cowl, ramp_art(T::Armour, STUDDED_RAMP, 6, 1)},
    {items::studded_body, ramp_art(T::Armour, STUDDED_RAMP, 7, 1)},
    {items::studded_chaps, ramp_art(T::Armour, STUDDED_RAMP, 3, 0)},
    {items::studded_vambraces, ramp_art(T::Armour, STUDDED_RAMP, 8, 1)},
    {items::studded_boots, ramp_art(T::Armour, STUDDED_RAMP, 5, 0)},
    {items::gritted_cowl, ramp_art(T::Armour, GRITTED_RAMP, 6, 1)},
    {items::gritted_body, ramp_art(T::Armour, GRITTED_RAMP, 7, 1)},
    {items::gritted_chaps, ramp_art(T::Armour, GRITTED_RAMP, 3, 0)},
    {items::gritted_vambraces, ramp_art(T::Armour, GRITTED_RAMP, 8, 1)},
    {items::gritted_boots, ramp_art(T::Armour, GRITTED_RAMP, 5, 0)},
};

// The three ranks share drawings and differ by ramp: wands and staffs pair pale wood, oak and
// larch with the force, bright and still gems. Tomes use sub_kind 0 for the apprentice's primer
// and 1 for both higher ranks. Garments count 0 to 4 from hat to shoes, and variant 1 gives the
// student and scholar sets their trim.
constexpr ItemArtEntry MAGIC_GEAR[] = {
    {items::parchment, plain_art(T::Parchment)},
    {items::return_scroll, plain_art(T::ReturnScroll)},
    {items::apprentice_wand, pair_art(T::Wand, PALE_WOOD_RAMP, FORCE_RAMP)},
    {items::student_wand, pair_art(T::Wand, OAK_RAMP, BRIGHT_RAMP)},
    {items::scholar_wand, pair_art(T::Wand, LARCH_RAMP, STILL_RAMP)},
    {items::apprentice_staff, pair_art(T::Staff, PALE_WOOD_RAMP, FORCE_RAMP)},
    {items::student_staff, pair_art(T::Staff, OAK_RAMP, BRIGHT_RAMP)},
    {items::scholar_staff, pair_art(T::Staff, LARCH_RAMP, STILL_RAMP)},
    {items::apprentice_tome, pair_art(T::Tome, BROWN_COVER_RAMP, FORCE_RAMP, 0)},
    {items::student_tome, pair_art(T::Tome, VIOLET_COVER_RAMP, BRIGHT_RAMP, 1)},
    {items::scholar_tome, pair_art(T::Tome, SLATE_COVER_RAMP, STILL_RAMP, 1)},
    {items::spark_scroll, pair_art(T::SpellScroll, FORCE_RAMP, RED_RAMP, 0)},
    {items::flare_scroll, pair_art(T::SpellScroll, BRIGHT_RAMP, VIOLET_COVER_RAMP, 1)},
    {items::splinter_scroll, pair_art(T::SpellScroll, STILL_RAMP, SLATE_COVER_RAMP, 2)},
    {items::apprentice_hat, ramp_art(T::Garment, LINEN_RAMP, 0, 0)},
    {items::apprentice_robe, ramp_art(T::Garment, LINEN_RAMP, 1, 0)},
    {items::apprentice_skirt, ramp_art(T::Garment, LINEN_RAMP, 2, 0)},
    {items::apprentice_gloves, ramp_art(T::Garment, LINEN_RAMP, 3, 0)},
    {items::apprentice_shoes, ramp_art(T::Garment, LINEN_RAMP, 4, 0)},
    {items::student_hat, ramp_art(T::Garment, NAVY_RAMP, 0, 1)},
    {items::student_robe, ramp_art(T::Garment, NAVY_RAMP, 1, 1)},
    {items::student_skirt, ramp_art(T::Garment, NAVY_RAMP, 2, 1)},
    {items::student_gloves, ramp_art(T::Garment, NAVY_RAMP, 3, 1)},
    {items::student_shoes, ramp_art(T::Garment, NAVY_RAMP, 4, 1)},
    {items::scholar_hat, ramp_art(T::Garment, DEEP_TEAL_RAMP, 0, 1)},
    {items::scholar_robe, ramp_art(T::Garment, DEEP_TEAL_RAMP, 1, 1)},
    {items::scholar_skirt, ramp_art(T::Garment, DEEP_TEAL_RAMP, 2, 1)},
    {items::scholar_gloves, ramp_art(T::Garment, DEEP_TEAL_RAMP, 3, 1)},
    {items::scholar_shoes, ramp_art(T::Garment, DEEP_TEAL_RAMP, 4, 1)},
};

// Raw and cooked food is told apart in three ways here: chicken by its ramp alone, beef by colours
// and flags, creature drops 6 and 7 by variant 0 or 1. Cooked chicken repeats the first four
// shades of COOKED because a ramp holds four colours and that array holds five.
constexpr ItemArtEntry DROPS_AND_QUEST_ITEMS[] = {
    {items::bones, plain_art(T::Bones)},
    {items::feather, plain_art(T::Feather)},
    {items::raw_chicken,
     ramp_art(T::Chicken, {rgb(156, 90, 98), rgb(234, 162, 162), rgb(246, 198, 192), rgb(253, 230, 226)})},
    {items::cooked_chicken,
     ramp_art(T::Chicken, {rgb(94, 50, 20), rgb(169, 101, 42), rgb(214, 154, 82), rgb(242, 207, 147)})},
    {items::raw_beef,
     meat_art({rgb(110, 24, 32), rgb(194, 58, 68), rgb(226, 107, 114), rgb(246, 176, 176), rgb(242, 226, 212)}, true,
              false, false)},
    {items::cooked_meat, meat_art(COOKED, false, true, false)},
    {items::burnt_meat,
     meat_art({rgb(20, 18, 16), rgb(46, 41, 37), rgb(74, 67, 61), rgb(122, 112, 102), rgb(74, 67, 61)}, false, false,
              true)},
    {items::cowhide, plain_art(T::Cowhide)},
    {items::badger_hide, ramp_art(T::BadgerHide, GRITTED_RAMP)},
    {items::wool, plain_art(T::Wool)},
    {items::barm, plain_art(T::Barm)},
    {items::first_pint, plain_art(T::FirstPint)},
    {items::grumble_hide, plain_art(T::CreatureDrop, 0)},
    {items::thistledown, plain_art(T::CreatureDrop, 1)},
    {items::rumbler_shell, plain_art(T::CreatureDrop, 2)},
    {items::mossbuck_sinew, plain_art(T::CreatureDrop, 3)},
    {items::inkcap_ink, plain_art(T::CreatureDrop, 4)},
    {items::heartwood, plain_art(T::CreatureDrop, 5)},
    {items::raw_grumble_chop, plain_art(T::CreatureDrop, 6, 0)},
    {items::grumble_chop, plain_art(T::CreatureDrop, 6, 1)},
    {items::raw_mossbuck_haunch, plain_art(T::CreatureDrop, 7, 0)},
    {items::mossbuck_haunch, plain_art(T::CreatureDrop, 7, 1)},
    {items::gallery_key, plain_art(T::GalleryKey)},
    {items::case_file, plain_art(T::CaseFile)},
    {items::page_five, plain_art(T::PageFive)},
    {items::stamped_gravel, plain_art(T::StampedGravel)},
    {items::noise_notice, plain_art(T::NoiseNotice)},
    {items::first_pebble, plain_art(T::FirstPebble)},
    {items::watcher_bead, plain_art(T::WatcherBead)},
    {items::undated_stone, plain_art(T::UndatedStone)},
    {items::sigil_rubbing, plain_art(T::SigilRubbing)},
};

// The three atlases share kind 4 and differ only in their cover and clasp ramps. The other five
// entries pass a kind and nothing more, since their drawing reads no ramp.
constexpr ItemArtEntry CHARTS[] = {
    {items::survey_sheet, chart_art(0)},
    {items::route_chart, chart_art(1)},
    {items::region_chart, chart_art(2)},
    {items::fair_copy, chart_art(3)},
    {items::bound_atlas, chart_art(4, LEATHER_RAMP, IRON_RAMP)},
    {items::illuminated_atlas, chart_art(4, RED_RAMP, BRONZE_RAMP)},
    {items::master_atlas, chart_art(4, VIOLET_COVER_RAMP, STEEL_RAMP)},
    {items::landlords_commission, chart_art(5)},
};

// Pins the size of each group, so an entry dropped or added by accident fails to compile. Whoever
// adds an item on purpose has to update its group's count here, and ITEM_ART_SLOTS too once a
// registry index reaches the old length.
static_assert(std::size(RESOURCES_AND_TOOLS) == 34 && std::size(MELEE_GEAR) == 30 && std::size(RANGED_GEAR) == 29 &&
              std::size(MAGIC_GEAR) == 29 && std::size(DROPS_AND_QUEST_ITEMS) == 31 && std::size(CHARTS) == 8);

// Both the compile-time check and the table builder walk this list, so a group left out of it
// would be neither checked nor drawn. The spans only point at the arrays above, which must
// therefore keep static storage.
constexpr std::span<const ItemArtEntry> GROUPS[] = {RESOURCES_AND_TOOLS, MELEE_GEAR,           RANGED_GEAR,
                                                MAGIC_GEAR,          DROPS_AND_QUEST_ITEMS, CHARTS};

// The payload type each tag's drawer reads.
constexpr bool payload_fits(const ItemArt& art) {
  // There is no default case: a tag without a case would run off the end of the function, which is
  // not allowed in a constant expression, so the assertion below would fail to compile as soon as
  // an entry used that tag.
  switch (art.tag) {
    case T::Logs: return std::holds_alternative<LogsArt>(art.payload);
    case T::Ore: return std::holds_alternative<OreArt>(art.payload);
    case T::Chart: return std::holds_alternative<ChartArt>(art.payload);
    case T::Fish: return std::holds_alternative<FishArt>(art.payload);
    case T::Meat: return std::holds_alternative<MeatArt>(art.payload);
    // These four tags read two ramps; a single ColourRamp here would leave the gem or the seal
    // without colours.
    case T::Wand:
    case T::Staff:
    case T::Tome:
    case T::SpellScroll: return std::holds_alternative<RampPair>(art.payload);
    // Thirteen tags coloured by one ramp. Only the type is checked, so a wrong sub_kind or variant
    // passes unnoticed.
    case T::Bar:
    case T::Tool:
    case T::Compass:
    case T::Shrimp:
    case T::Chicken:
    case T::BadgerHide:
    case T::Arrowheads:
    case T::Arrows:
    case T::Shortbow:
    case T::Shard:
    case T::Garment:
    case T::MeleeWeapon:
    case T::Armour: return std::holds_alternative<ColourRamp>(art.payload);
    // These pictures take no colours from the record, so a ramp given to one of them by mistake is
    // rejected instead of being silently ignored.
    case T::Coins: case T::CookedSalmon: case T::Bones: case T::Feather: case T::Cowhide: case T::Barm:
    case T::FirstPint: case T::Knife: case T::ArrowShafts: case T::Sinew: case T::ReturnScroll: case T::Wool:
    case T::Parchment: case T::GalleryKey: case T::CaseFile: case T::PageFive: case T::StampedGravel:
    case T::NoiseNotice: case T::FirstPebble: case T::WatcherBead: case T::UndatedStone: case T::SigilRubbing:
    case T::CreatureDrop: return std::holds_alternative<std::monostate>(art.payload);
  }
}

// Visits the entries of every group and needs no registry, which is why it can run while
// compiling.
constexpr bool payloads_fit() {
  for (const std::span<const ItemArtEntry> group : GROUPS) {
    for (const ItemArtEntry& entry : group) {
      // The first mismatch ends the search, so the failed assertion tells that some entry is wrong
      // but not which one.
      if (!payload_fits(entry.art)) return false;
    }
  }
  return true;
}
static_assert(payloads_fit(), "every item picture carries the payload its tag's drawer reads");

// Turns the groups, which are ordered for reading, into a table ordered by registry index. It has
// to run in the program and not in the compiler, because the vector lives on and the indices are
// asked for through item_index_of.
std::vector<const ItemArt*> build_item_art_table() {
  // Each slot starts as null, and that is what a registered item without an entry keeps.
  std::vector<const ItemArt*> slots(ITEM_ART_SLOTS, nullptr);
  for (const std::span<const ItemArtEntry> group : GROUPS) {
    for (const ItemArtEntry& entry : group) {
      const std::optional<game::RegistryIndex> index = game::item_index_of(entry.item);
      // An entry whose item has no registry index has no slot to go into, so it is passed over
      // without an error.
      if (!index) continue;
      // Checked before the write, since indexing a vector does no check of its own. With 161
      // slots, index 160 is the last that fits and 161 stops the program.
      if (*index >= slots.size()) {
        base::stop_program(fmt::format("item picture index out of bounds: the length is {} but the index is {}",
                                       slots.size(), *index));
      }
      // Stores the address of the constant record itself, so entry must stay a reference: a copied
      // loop variable would leave a dangling pointer. If two entries name the same item, the later
      // one replaces the earlier.
      slots[*index] = &entry.art;
    }
  }
  return slots;
}

}  // namespace

const std::vector<const ItemArt*>& item_art_table() {
  // A static local is initialised once, on the first call, even if several threads arrive
  // together. The registry indices are read at that moment and the table is not rebuilt
  // afterwards.
  static const std::vector<const ItemArt*> table = build_item_art_table();
  return table;
}

// Goes from the definition to its index and from there to the slot. The first call from anywhere
// also builds the table, and with it runs the bounds stop above.
const ItemArt* item_art_of(const game::ItemDef& item) {
  const std::vector<const ItemArt*>& table = item_art_table();
  const std::optional<game::RegistryIndex> index = game::item_index_of(item);
  // Reading is more lenient than building: an item whose index lies past the table has no entry,
  // so it gets null here and the program goes on. The empty index must be tested first, because
  // the comparison dereferences it.
  if (!index || *index >= table.size()) return nullptr;
  // May still be null, when the item is registered but no group lists it.
  return table[*index];
}

}  // namespace dm::client
