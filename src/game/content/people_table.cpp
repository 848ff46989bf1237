// Compiled-in content: plain data, one definition per line.
// Names, texts and the values not fixed elsewhere in this table are our own.

#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::game {

namespace outfits {
namespace {
// Each array in this block draws one outfit's body as text, one string per row, for Shape::of_rows
// to read further down. A lone "X" is one row of one cell. The arrays have static storage, so they
// last for the whole run whatever a Shape keeps of them.
constexpr std::string_view forge_apron_rows[] = {"X"};
// Twenty-seven of the thirty drawings are the same single cell, yet each outfit has an array of
// its own. One body can therefore be redrawn without resizing another that happened to look the
// same.
constexpr std::string_view wine_tunic_rows[] = {"X"};
constexpr std::string_view gold_apron_rows[] = {"X"};
constexpr std::string_view navy_beard_rows[] = {"X"};
constexpr std::string_view violet_tunic_rows[] = {"X"};
constexpr std::string_view ochre_tunic_rows[] = {"X"};
constexpr std::string_view slate_apron_rows[] = {"X"};
constexpr std::string_view rust_beard_rows[] = {"X"};
constexpr std::string_view rose_tunic_rows[] = {"X"};
constexpr std::string_view white_beard_rows[] = {"X"};
constexpr std::string_view linen_apron_rows[] = {"X"};
constexpr std::string_view sand_beard_rows[] = {"X"};
constexpr std::string_view leaf_apron_rows[] = {"X"};
constexpr std::string_view wool_robe_rows[] = {"X"};
constexpr std::string_view dormeur_brewer_rows[] = {"X"};
constexpr std::string_view dormeur_landlord_rows[] = {"X"};
constexpr std::string_view dormeur_elder_rows[] = {"X"};
// Two rows of three make six cells, where the other dormeur outfits have one. Code that takes an
// outfit to be a single cell would be wrong for this one, for gardien and for carved_wall.
constexpr std::string_view dormeur_judge_rows[] = {"XXX", "XXX"};
constexpr std::string_view dormeur_antiquary_rows[] = {"X"};
constexpr std::string_view air_grate_rows[] = {"X"};
constexpr std::string_view tidy_heap_rows[] = {"X"};
constexpr std::string_view rock_goat_rows[] = {"X"};
// Three rows of three give nine cells, the largest body in this table. The rows are equal in
// length, as in dormeur_judge_rows, so the drawing is a full rectangle without gaps.
constexpr std::string_view gardien_rows[] = {"XXX", "XXX", "XXX"};
constexpr std::string_view foreman_coat_rows[] = {"X"};
constexpr std::string_view prospector_rags_rows[] = {"X"};
constexpr std::string_view miner_smock_rows[] = {"X"};
constexpr std::string_view assayer_coat_rows[] = {"X"};
constexpr std::string_view wayside_sigil_rows[] = {"X"};
constexpr std::string_view assay_ledger_rows[] = {"X"};
// A single row of three, so the body is three cells across and one deep. The same wall turned by a
// quarter would need three rows of "X" instead.
constexpr std::string_view carved_wall_rows[] = {"XXX"};
}  // namespace
// constinit makes the build fail unless the record can be filled in at compile time, so
// Shape::of_rows has to stay usable in constant expressions. In return these records are complete
// before any run-time initializer starts, and other files can read them during start-up without
// depending on initialization order.
constinit const OutfitDef forge_apron{.key = "forge_apron", .name = "Forge apron", .body = Shape::of_rows(forge_apron_rows)};
constinit const OutfitDef wine_tunic{.key = "wine_tunic", .name = "Wine tunic", .body = Shape::of_rows(wine_tunic_rows)};
constinit const OutfitDef gold_apron{.key = "gold_apron", .name = "Gold apron", .body = Shape::of_rows(gold_apron_rows)};
// The key repeats the variable name throughout this block, while the display name is free text and
// may differ: navy_beard is shown as "Navy, bearded" and foreman_coat as "Long coat". A key
// therefore can't be worked out from a display name.
constinit const OutfitDef navy_beard{.key = "navy_beard", .name = "Navy, bearded", .body = Shape::of_rows(navy_beard_rows)};
constinit const OutfitDef violet_tunic{.key = "violet_tunic", .name = "Violet tunic", .body = Shape::of_rows(violet_tunic_rows)};
constinit const OutfitDef ochre_tunic{.key = "ochre_tunic", .name = "Ochre tunic", .body = Shape::of_rows(ochre_tunic_rows)};
constinit const OutfitDef slate_apron{.key = "slate_apron", .name = "Slate apron", .body = Shape::of_rows(slate_apron_rows)};
constinit const OutfitDef rust_beard{.key = "rust_beard", .name = "Rust, bearded", .body = Shape::of_rows(rust_beard_rows)};
constinit const OutfitDef rose_tunic{.key = "rose_tunic", .name = "Rose tunic", .body = Shape::of_rows(rose_tunic_rows)};
constinit const OutfitDef white_beard{.key = "white_beard", .name = "White beard", .body = Shape::of_rows(white_beard_rows)};
constinit const OutfitDef linen_apron{.key = "linen_apron", .name = "Linen apron", .body = Shape::of_rows(linen_apron_rows)};
constinit const OutfitDef sand_beard{.key = "sand_beard", .name = "Sand, bearded", .body = Shape::of_rows(sand_beard_rows)};
constinit const OutfitDef leaf_apron{.key = "leaf_apron", .name = "Leaf apron", .body = Shape::of_rows(leaf_apron_rows)};
constinit const OutfitDef wool_robe{.key = "wool_robe", .name = "Wool robe", .body = Shape::of_rows(wool_robe_rows)};
// Record and drawing are paired by hand, and a wrong pairing still compiles. Passing
// dormeur_judge_rows here, for example, would turn this one-cell body into one of six cells
// without any message.
constinit const OutfitDef dormeur_brewer{.key = "dormeur_brewer", .name = "Dormeur apron", .body = Shape::of_rows(dormeur_brewer_rows)};
constinit const OutfitDef dormeur_landlord{.key = "dormeur_landlord", .name = "Dormeur sash", .body = Shape::of_rows(dormeur_landlord_rows)};
constinit const OutfitDef dormeur_elder{.key = "dormeur_elder", .name = "Dormeur beads", .body = Shape::of_rows(dormeur_elder_rows)};
constinit const OutfitDef dormeur_judge{.key = "dormeur_judge", .name = "Dormeur asleep", .body = Shape::of_rows(dormeur_judge_rows)};
constinit const OutfitDef dormeur_antiquary{.key = "dormeur_antiquary", .name = "Dormeur tags", .body = Shape::of_rows(dormeur_antiquary_rows)};
// Things need an outfit as well as people do. The grate, the heap, the sigil, the ledger and the
// carved wall are NpcDef records further down, and like the others there they take their body from
// an outfit.
constinit const OutfitDef air_grate{.key = "air_grate", .name = "Air grate", .body = Shape::of_rows(air_grate_rows)};
constinit const OutfitDef tidy_heap{.key = "tidy_heap", .name = "Tidy heap", .body = Shape::of_rows(tidy_heap_rows)};
// Three records share this outfit: rock_goat, elder_goat and interpreter in npcs all point here. A
// change to its body resizes all three at once, so give one of them an outfit of its own if only
// that one should change.
constinit const OutfitDef rock_goat{.key = "rock_goat", .name = "Rock goat", .body = Shape::of_rows(rock_goat_rows)};
constinit const OutfitDef gardien{.key = "gardien", .name = "Gardien seated", .body = Shape::of_rows(gardien_rows)};
constinit const OutfitDef foreman_coat{.key = "foreman_coat", .name = "Long coat", .body = Shape::of_rows(foreman_coat_rows)};
constinit const OutfitDef prospector_rags{.key = "prospector_rags", .name = "Patched rags", .body = Shape::of_rows(prospector_rags_rows)};
constinit const OutfitDef miner_smock{.key = "miner_smock", .name = "Dusty smock", .body = Shape::of_rows(miner_smock_rows)};
constinit const OutfitDef assayer_coat{.key = "assayer_coat", .name = "Brass buttons", .body = Shape::of_rows(assayer_coat_rows)};
constinit const OutfitDef wayside_sigil{.key = "wayside_sigil", .name = "Wayside sigil", .body = Shape::of_rows(wayside_sigil_rows)};
constinit const OutfitDef assay_ledger{.key = "assay_ledger", .name = "Assay ledger", .body = Shape::of_rows(assay_ledger_rows)};
// A new outfit takes three edits: its rows above, its record here and its address in outfit_list.
// The build doesn't notice when the last one is forgotten; the record then exists but is absent
// from what outfit_defs() returns.
constinit const OutfitDef carved_wall{.key = "carved_wall", .name = "Carved wall", .body = Shape::of_rows(carved_wall_rows)};
}  // namespace outfits

namespace npcs {
namespace {
// Only addresses are taken, and these are constants even for objects defined elsewhere, so the
// list can be constexpr without the item values being known here. All three gifts stand at 0 coins
// in antiquary_buys, so selling the free tools there brings in nothing. A gift added here that has
// a positive price there would end that.
constexpr const ItemDef* toolsmith_gives[] = {&items::bronze_axe, &items::bronze_pickaxe, &items::hammer};
// The toolsmith is the only record that fills `closed`. The texts name the Antiquary and the
// Dormeur quarter in plain words, with no pointer to either, so renaming or moving that trader
// means editing these strings by hand.
constexpr std::string_view toolsmith_closed[] = {"I don't buy tools back any more.", "The Antiquary in the Dormeur quarter takes old things now.", "Take anything you want to sell to the Antiquary."};
// Sorted by item key.
constexpr Price antiquary_buys[] = {
    {&items::anthracite, 1, 3},
    {&items::apprentice_gloves, 1, 1},
    {&items::apprentice_hat, 1, 1},
    {&items::apprentice_robe, 2, 1},
    {&items::apprentice_shoes, 1, 1},
    {&items::apprentice_skirt, 1, 1},
    {&items::apprentice_staff, 2, 1},
    {&items::apprentice_tome, 2, 1},
    {&items::apprentice_wand, 1, 1},
    {&items::arrow_shafts, 1, 25},
    {&items::badger_hide, 1, 3},
    {&items::bone_arrowheads, 1, 25},
    {&items::bone_arrows, 1, 20},
    {&items::bones, 1, 20},
    {&items::bright_shard, 1, 3},
    {&items::bronze_2h_sword, 3, 1},
    {&items::bronze_arrowheads, 1, 20},
    {&items::bronze_arrows, 1, 15},
    {&items::bronze_axe, 0, 1},
    {&items::bronze_bar, 1, 2},
    {&items::bronze_boots, 2, 1},
    {&items::bronze_compass, 0, 1},
    {&items::bronze_dagger, 2, 1},
    {&items::bronze_full_helm, 2, 1},
    {&items::bronze_gauntlets, 2, 1},
    {&items::bronze_kiteshield, 3, 1},
    {&items::bronze_mace, 2, 1},
    {&items::bronze_pickaxe, 0, 1},
    {&items::bronze_platebody, 4, 1},
    {&items::bronze_platelegs, 3, 1},
    {&items::bronze_sword, 2, 1},
    {&items::burnt_fish, 0, 1},
    {&items::burnt_meat, 0, 1},
    {&items::cooked_chicken, 1, 8},
    {&items::cooked_meat, 1, 8},
    {&items::copper_ore, 1, 10},
    {&items::cowhide, 1, 5},
    {&items::feather, 1, 100},
    {&items::flare_scroll, 1, 5},
    {&items::force_shard, 1, 5},
    {&items::gritted_body, 5, 1},
    {&items::gritted_boots, 4, 1},
    {&items::gritted_chaps, 4, 1},
    {&items::gritted_cowl, 4, 1},
    {&items::gritted_vambraces, 4, 1},
    {&items::grumble_chop, 1, 3},
    {&items::grumble_hide, 1, 2},
    {&items::hammer, 0, 1},
    {&items::heartwood, 1, 1},
    {&items::inkcap_ink, 1, 4},
    {&items::iron_2h_sword, 5, 1},
    {&items::iron_arrowheads, 1, 10},
    {&items::iron_arrows, 1, 8},
    {&items::iron_axe, 4, 1},
    {&items::iron_bar, 2, 2},
    {&items::iron_boots, 4, 1},
    {&items::iron_compass, 4, 1},
    {&items::iron_dagger, 4, 1},
    {&items::iron_full_helm, 4, 1},
    {&items::iron_gauntlets, 4, 1},
    {&items::iron_kiteshield, 5, 1},
    {&items::iron_mace, 4, 1},
    {&items::iron_ore, 4, 1},
    {&items::iron_pickaxe, 4, 1},
    {&items::iron_platebody, 6, 1},
    {&items::iron_platelegs, 5, 1},
    {&items::iron_sword, 4, 1},
    {&items::knife, 1, 2},
    {&items::larch_logs, 1, 2},
    {&items::larch_shortbow, 4, 1},
    {&items::leather_body, 2, 1},
    {&items::leather_boots, 1, 1},
    {&items::leather_chaps, 1, 1},
    {&items::leather_cowl, 1, 1},
    {&items::leather_vambraces, 1, 1},
    {&items::logs, 1, 10},
    {&items::mossbuck_haunch, 1, 2},
    {&items::mossbuck_sinew, 1, 3},
    {&items::oak_logs, 1, 5},
    {&items::oak_shortbow, 2, 1},
    {&items::parchment, 1, 10},
    {&items::raw_beef, 1, 10},
    {&items::raw_chicken, 1, 10},
    {&items::raw_grumble_chop, 1, 4},
    {&items::raw_mossbuck_haunch, 1, 3},
    {&items::raw_salmon, 1, 3},
    {&items::raw_shrimp, 1, 10},
    {&items::raw_trout, 1, 5},
    {&items::return_scroll, 1, 5},
    {&items::rock_salt, 1, 4},
    {&items::rumbler_shell, 1, 3},
    {&items::salmon, 1, 2},
    {&items::scholar_gloves, 4, 1},
    {&items::scholar_hat, 4, 1},
    {&items::scholar_robe, 5, 1},
    {&items::scholar_shoes, 4, 1},
    {&items::scholar_skirt, 4, 1},
    {&items::scholar_staff, 5, 1},
    {&items::scholar_tome, 5, 1},
    {&items::scholar_wand, 4, 1},
    {&items::shortbow, 1, 1},
    {&items::shrimp, 1, 8},
    {&items::sinew, 1, 4},
    {&items::spark_scroll, 1, 10},
    {&items::splinter_scroll, 1, 3},
    {&items::steel_2h_sword, 7, 1},
    {&items::steel_arrowheads, 1, 5},
    {&items::steel_arrows, 1, 4},
    {&items::steel_axe, 6, 1},
    {&items::steel_bar, 3, 2},
    {&items::steel_boots, 6, 1},
    {&items::steel_compass, 6, 1},
    {&items::steel_dagger, 6, 1},
    {&items::steel_full_helm, 6, 1},
    {&items::steel_gauntlets, 6, 1},
    {&items::steel_kiteshield, 7, 1},
    {&items::steel_mace, 6, 1},
    {&items::steel_pickaxe, 6, 1},
    {&items::steel_platebody, 8, 1},
    {&items::steel_platelegs, 7, 1},
    {&items::steel_sword, 6, 1},
    {&items::still_shard, 1, 2},
    {&items::studded_body, 3, 1},
    {&items::studded_boots, 2, 1},
    {&items::studded_chaps, 2, 1},
    {&items::studded_cowl, 2, 1},
    {&items::studded_vambraces, 2, 1},
    {&items::student_gloves, 2, 1},
    {&items::student_hat, 2, 1},
    {&items::student_robe, 3, 1},
    {&items::student_shoes, 2, 1},
    {&items::student_skirt, 2, 1},
    {&items::student_staff, 3, 1},
    {&items::student_tome, 3, 1},
    {&items::student_wand, 2, 1},
    {&items::thistledown, 1, 8},
    {&items::tin_ore, 1, 10},
    {&items::trout, 1, 4},
    {&items::wool, 1, 10},
};
// A row reads item, coins, per: anthracite at {1, 3} pays one coin for every three, so six are
// worth two coins. Adding or dropping a row stops the build until this number is changed as well,
// which catches a row lost by accident. It counts rows and nothing more: a duplicate item, a
// mistyped price or a row out of key order gets past it.
static_assert(std::size(antiquary_buys) == 139);
// A span only refers to its elements, so even a list of one needs a named array that lives as long
// as the record using it. Someone with two services would need a further array holding both
// values, since a record takes just one span.
constexpr NpcService serves_bank[] = {NpcService::Bank};
constexpr NpcService serves_market[] = {NpcService::Market};
constexpr NpcService serves_buyback[] = {NpcService::Buyback};
// In this table each service has a single provider: the banker for Bank, the broker for Market,
// the antiquary for Buyback and the landlord for Commission. Taking the array away from that
// record leaves nobody here who offers the service.
constexpr NpcService serves_commission[] = {NpcService::Commission};
}  // namespace
// The named fields have to follow the declaration order of NpcDef, and a field left out would
// still compile as empty or null, so the empty lists are written out. The six strings in `lines`
// go by position alone: gift, already_have, no_room, bought, taken_back, no_use. Swapping two of
// them compiles and makes the character say the wrong thing, for example the full-pack line when a
// gift is handed over.
constinit const NpcDef toolsmith{.key = "toolsmith", .name = "Toolsmith", .verb = "Talk-to", .glyph = U'B', .gives = toolsmith_gives, .buys = {}, .closed = toolsmith_closed, .services = {}, .lines = {"Here, take these. Every worker needs tools.", "You already have all the tools I give out.", "Your pack is full. Make some room and come back.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The toolsmith of Dunmarsh, sooty to the elbows.", .outfit = &outfits::forge_apron};
// No two of the 26 records share a glyph, but only if case counts: K is the banker and k the
// prospector, M the broker and m the alchemist. Nothing checks this at build time, so look through
// every record before choosing a letter for a new one.
constinit const NpcDef banker{.key = "banker", .name = "Banker", .verb = "Talk-to", .glyph = U'K', .gives = {}, .buys = {}, .closed = {}, .services = serves_bank, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The banker keeps the town's coin and goods.", .outfit = &outfits::wine_tunic};
constinit const NpcDef broker{.key = "broker", .name = "Broker", .verb = "Talk-to", .glyph = U'M', .gives = {}, .buys = {}, .closed = {}, .services = serves_market, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The broker runs the market's order book.", .outfit = &outfits::gold_apron};
// With gives, buys, closed and services all empty, this record adds only texts, a glyph and a
// body. An empty span has size zero, so a loop over any of these lists simply does nothing and
// needs no special case.
constinit const NpcDef tavern_keeper{.key = "tavern_keeper", .name = "Tavern keeper", .verb = "Talk-to", .glyph = U'V', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The tavern keeper, polishing a tankard.", .outfit = &outfits::linen_apron};
constinit const NpcDef bowyer{.key = "bowyer", .name = "Bowyer", .verb = "Talk-to", .glyph = U'W', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The bowyer, with a bowstave over one shoulder.", .outfit = &outfits::leaf_apron};
constinit const NpcDef brewer{.key = "brewer", .name = "Brewer", .verb = "Talk-to", .glyph = U'U', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "A Dormeur brewer, smelling of barm.", .outfit = &outfits::dormeur_brewer};
// A service and a price list are independent of each other. The landlord, the banker and the
// broker have a service and no `buys`, and only the antiquary has both, so neither field can be
// inferred from the other.
constinit const NpcDef landlord{.key = "landlord", .name = "Landlord", .verb = "Talk-to", .glyph = U'D', .gives = {}, .buys = {}, .closed = {}, .services = serves_commission, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The Landlord, with a ring of keys at the sash.", .outfit = &outfits::dormeur_landlord};
constinit const NpcDef elder{.key = "elder", .name = "Elder", .verb = "Talk-to", .glyph = U'E', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The elder of the Dormeur, leaning on a staff.", .outfit = &outfits::dormeur_elder};
constinit const NpcDef fisherman{.key = "fisherman", .name = "Fisherman", .verb = "Talk-to", .glyph = U'Q', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "A fisherman mending his nets.", .outfit = &outfits::navy_beard};
constinit const NpcDef farmer{.key = "farmer", .name = "Farmer", .verb = "Talk-to", .glyph = U'G', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "A farmer with mud on his boots.", .outfit = &outfits::ochre_tunic};
constinit const NpcDef guard{.key = "guard", .name = "Guard", .verb = "Talk-to", .glyph = U'Z', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "A guard of the town walls.", .outfit = &outfits::rust_beard};
// The record has no size of its own; the footprint comes through the outfit pointer. The judge
// covers two rows of three because dormeur_judge does, and pointing him at another outfit would
// change the space he takes up as well as his looks.
constinit const NpcDef judge{.key = "judge", .name = "Judge", .verb = "Talk-to", .glyph = U'J', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The judge, fast asleep on the bench.", .outfit = &outfits::dormeur_judge};
// This name exists in both namespaces, so the outfits:: qualifier is needed. A plain &air_grate
// would find the NpcDef being defined here, which has the wrong type for `outfit`, and the build
// would fail. The repeated "Nothing happens." fills the last three places of `lines`, which would
// otherwise be empty texts.
constinit const NpcDef air_grate{.key = "air_grate", .name = "Air grate", .verb = "Listen", .glyph = U'g', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"You find something.", "Nothing more.", "Your pack is full.", "Nothing happens.", "Nothing happens.", "Nothing happens."}, .examine = "Warm air rises through the grate.", .outfit = &outfits::air_grate};
constinit const NpcDef tidy_heap{.key = "tidy_heap", .name = "Tidy heap", .verb = "Search", .glyph = U'h', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"You find something.", "Nothing more.", "Your pack is full.", "Nothing happens.", "Nothing happens.", "Nothing happens."}, .examine = "A heap of odds and ends, stacked with care.", .outfit = &outfits::tidy_heap};
// Zero coins is a price and not a refusal: burnt_fish at {0, 1} can change hands for nothing,
// while an item without a row has no price here at all. The lot size matters too. iron_bar at {2,
// 2} has the same rate as {1, 1}, but it is priced by the pair, like bronze_bar at {1, 2} and
// steel_bar at {3, 2}. Keep `per` at 1 or more, as every row does, since a price for zero items
// has no meaning.
constinit const NpcDef antiquary{.key = "antiquary", .name = "Antiquary", .verb = "Talk-to", .glyph = U'a', .gives = {}, .buys = antiquary_buys, .closed = {}, .services = serves_buyback, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fine piece. I will find it a good home.", "Taken back? As you wish.", "That is of no interest to me."}, .examine = "The antiquary peers through a monocle.", .outfit = &outfits::dormeur_antiquary};
constinit const NpcDef alchemist{.key = "alchemist", .name = "Alchemist", .verb = "Talk-to", .glyph = U'm', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The alchemist, ink on every finger.", .outfit = &outfits::wool_robe};
constinit const NpcDef foreman{.key = "foreman", .name = "Foreman", .verb = "Talk-to", .glyph = U'o', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "The foreman of the mine, in a long coat.", .outfit = &outfits::foreman_coat};
constinit const NpcDef prospector{.key = "prospector", .name = "Prospector", .verb = "Talk-to", .glyph = U'k', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "A prospector in patched rags.", .outfit = &outfits::prospector_rags};
constinit const NpcDef miner{.key = "miner", .name = "Miner", .verb = "Talk-to", .glyph = U'i', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "A miner, grey with rock dust.", .outfit = &outfits::miner_smock};
constinit const NpcDef rock_goat{.key = "rock_goat", .name = "Rock goat", .verb = "Talk-to", .glyph = U'c', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "A sure-footed goat of the crags.", .outfit = &outfits::rock_goat};
// Sharing an outfit doesn't make two records the same one. Definitions are told apart by address,
// so this goat, rock_goat and interpreter stay distinct although all three point at
// outfits::rock_goat. Code that wants to know who is meant has to compare the NpcDef and not its
// outfit.
constinit const NpcDef elder_goat{.key = "elder_goat", .name = "Elder goat", .verb = "Talk-to", .glyph = U'u', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "An old goat with a long beard.", .outfit = &outfits::rock_goat};
constinit const NpcDef interpreter{.key = "interpreter", .name = "Interpreter", .verb = "Talk-to", .glyph = U'p', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"Here, take these.", "You have everything I can give you.", "Your pack is full. Make some room first.", "A fair trade.", "Changed your mind? Very well.", "I have no use for that."}, .examine = "A goat who seems to understand you.", .outfit = &outfits::rock_goat};
// The same text is written six times because a shorter list would leave the remaining lines empty
// instead of repeating the last one. The outfit makes this the largest figure in the table, at
// nine cells.
constinit const NpcDef gardien{.key = "gardien", .name = "Gardien", .verb = "Talk-to", .glyph = U'd', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"...", "...", "...", "...", "...", "..."}, .examine = "A great seated figure of stone.", .outfit = &outfits::gardien};
// The verb is a label and does not identify a record: carved_wall uses "Study" too, and the goats
// and the gardien are "Talk-to" just like the townspeople. Behaviour meant for one of them has to
// depend on the record itself.
constinit const NpcDef wayside_sigil{.key = "wayside_sigil", .name = "Wayside sigil", .verb = "Study", .glyph = U'e', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"You find something.", "Nothing more.", "Your pack is full.", "Nothing happens.", "Nothing happens.", "Nothing happens."}, .examine = "A sigil cut into a wayside stone.", .outfit = &outfits::wayside_sigil};
constinit const NpcDef assay_ledger{.key = "assay_ledger", .name = "Assay ledger", .verb = "Read", .glyph = U'j', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"You find something.", "Nothing more.", "Your pack is full.", "Nothing happens.", "Nothing happens.", "Nothing happens."}, .examine = "The assay office's ledger of claims.", .outfit = &outfits::assay_ledger};
// A new record also needs its address in npc_list below. Defining it here is enough to compile and
// to point at it directly, but it won't turn up in npc_defs() until it is listed.
constinit const NpcDef carved_wall{.key = "carved_wall", .name = "Carved wall", .verb = "Study", .glyph = U'w', .gives = {}, .buys = {}, .closed = {}, .services = {}, .lines = {"You find something.", "Nothing more.", "Your pack is full.", "Nothing happens.", "Nothing happens.", "Nothing happens."}, .examine = "A wall carved with old signs.", .outfit = &outfits::carved_wall};
}  // namespace npcs

namespace {

// Position matters here: an index names a record only as long as the order holds. The toolsmith is
// 0, the antiquary 14 and the carved wall 25, and inserting someone in the middle moves everyone
// after that point up by one. The list follows the order of the definitions above, which makes a
// forgotten entry easier to spot. The array takes its length from the entries, so an omission or a
// duplicate causes no build error.
constexpr const NpcDef* npc_list[] = {&npcs::toolsmith, &npcs::banker, &npcs::broker, &npcs::tavern_keeper, &npcs::bowyer, &npcs::brewer, &npcs::landlord, &npcs::elder, &npcs::fisherman, &npcs::farmer, &npcs::guard, &npcs::judge, &npcs::air_grate, &npcs::tidy_heap, &npcs::antiquary, &npcs::alchemist, &npcs::foreman, &npcs::prospector, &npcs::miner, &npcs::rock_goat, &npcs::elder_goat, &npcs::interpreter, &npcs::gardien, &npcs::wayside_sigil, &npcs::assay_ledger, &npcs::carved_wall};
// This order is separate from that of npc_list, and an index from one must not be used in the
// other: air_grate is 12 among the npcs and 19 among the outfits. The goats share one entry, so
// the two lists can't be matched up position by position. Here too a missing or repeated address
// goes unnoticed by the build.
constexpr const OutfitDef* outfit_list[] = {&outfits::forge_apron, &outfits::wine_tunic, &outfits::gold_apron, &outfits::navy_beard, &outfits::violet_tunic, &outfits::ochre_tunic, &outfits::slate_apron, &outfits::rust_beard, &outfits::rose_tunic, &outfits::white_beard, &outfits::linen_apron, &outfits::sand_beard, &outfits::leaf_apron, &outfits::wool_robe, &outfits::dormeur_brewer, &outfits::dormeur_landlord, &outfits::dormeur_elder, &outfits::dormeur_judge, &outfits::dormeur_antiquary, &outfits::air_grate, &outfits::tidy_heap, &outfits::rock_goat, &outfits::gardien, &outfits::foreman_coat, &outfits::prospector_rags, &outfits::miner_smock, &outfits::assayer_coat, &outfits::wayside_sigil, &outfits::assay_ledger, &outfits::carved_wall};

}  // namespace

// The array converts to a span that carries its length, 26 at present, so callers need no count of
// their own. Nothing is copied and nothing has to be freed: the span refers to a static array of
// pointers to static records, and it stays valid for the whole run. None of the pointers is null,
// since each is the address of a named object.
std::span<const NpcDef* const> npc_defs() { return npc_list; }
// This works in the same way over the 30 outfits. It returns all of them in list order, whether or
// not somebody in npc_list wears them, so it can't be used to find out which outfits are worn; for
// that, follow the `outfit` pointers from npc_defs().
std::span<const OutfitDef* const> outfit_defs() { return outfit_list; }

}  // namespace dm::game
