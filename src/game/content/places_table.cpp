// Compiled-in content: plain data, one definition per line.
// Names, texts and the values not fixed elsewhere in this table are our own.

#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::game {
namespace {

// Defines the stations, decorations, walls and passages of the game as constants and hands them
// out as four read-only lists. Data flows down the page: row strings go through Shape::of_rows
// into the definitions, a pointer to each definition goes into the list of its kind, and
// station_defs, decor_defs, wall_defs and passage_defs return spans over those lists. Everything
// is set up at compile time, so no call has to come first and nothing changes while the program
// runs. A new entry needs both a definition and a place in its list; without the second it
// compiles, but no span shows it.
constexpr std::string_view rows_X[] = {"X"};
// Each string is one row and its length is the width, so this is one row, two wide. Stations and
// decorations both draw on it, from the archery bench to the empty log, so a changed character
// here reshapes all of them. To alter one entry alone, give it another array.
constexpr std::string_view rows_XX[] = {"XX"};
// The array name spells the content: underscores part the rows and "e" stands for ".", which an
// identifier cannot hold. So "eXXe" is ".XX.", and the whole is four rows of four with a dot in
// each corner, 12 X out of 16 characters. Keep name and strings in step, since the definitions
// below are read by the name alone.
constexpr std::string_view rows_eXXe_XXXX_XXXX_eXXe[] = {".XX.", "XXXX", "XXXX", ".XX."};
// Seven decorations use this one array: the four market stalls, the sleep nest, the coop and the
// wagon. It is two rows of three, so six cells, and an edit for one of them moves the other six as
// well.
constexpr std::string_view rows_XXX_XXX[] = {"XXX", "XXX"};
constexpr std::string_view rows_XXX[] = {"XXX"};
// A lower-case "o" is a different cell letter from "X", and Shape::of_rows gives each letter its
// meaning. That is why outlines of equal size can have two arrays, as rows_ooo and rows_XXX do. In
// this table the Floor entries made from rows use "o" throughout.
constexpr std::string_view rows_ooo_ooo_ooo_ooo[] = {"ooo", "ooo", "ooo", "ooo"};
constexpr std::string_view rows_ooo[] = {"ooo"};
// The square of two by two is shared by nine decorations, as unlike as the tavern table, the well
// and the big boulder. Sharing means only an equal outline, not that the things are related.
constexpr std::string_view rows_XX_XX[] = {"XX", "XX"};
// Four rows of one character make a shape that runs down the rows. Written as one string of four
// it would run along a row instead, as rows_oooo does, so the split into strings carries the
// direction.
constexpr std::string_view rows_X_X_X_X[] = {"X", "X", "X", "X"};
constexpr std::string_view rows_XXX_XXX_XXX[] = {"XXX", "XXX", "XXX"};
constexpr std::string_view rows_XX_XX_XX[] = {"XX", "XX", "XX"};
constexpr std::string_view rows_oooo[] = {"oooo"};
// Six characters in each of four strings: width 6, depth 4, 24 cells. The two houses whose keys
// end in 6x4 use it, which shows that the keys give the width first and the number of rows second.
constexpr std::string_view rows_XXXXXX_XXXXXX_XXXXXX_XXXXXX[] = {"XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX"};
// Here the depth is greater than the width: six rows of five, for the key ending in 5x6. Swapping
// the two numbers would give five rows of six, the same 30 cells but a house turned on its side.
constexpr std::string_view rows_XXXXX_XXXXX_XXXXX_XXXXX_XXXXX_XXXXX[] = {"XXXXX", "XXXXX", "XXXXX", "XXXXX", "XXXXX", "XXXXX"};
constexpr std::string_view rows_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX[] = {"XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX"};
constexpr std::string_view rows_XXXXXX_XXXXXX_XXXXXX_XXXXXX_XXXXXX_XXXXXX[] = {"XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX"};
// A single dot, with neither "X" nor "o". All twelve Hung decorations take this shape and nothing
// on the other two layers does, so a new hung item should use it too.
constexpr std::string_view rows_e[] = {"."};
constexpr std::string_view rows_o[] = {"o"};
// Nine wide and seven deep, 63 cells, the largest of the row arrays. The three round Dormeur
// houses share it; the roundness in their texts is not in the shape, which is a full rectangle.
constexpr std::string_view rows_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX[] = {"XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX"};
// One row deeper than the seven by five array above: six rows of seven, 42 cells. The two names
// differ only in the number of parts, so count the rows before picking one for a new building.
constexpr std::string_view rows_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX[] = {"XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX"};
constexpr std::string_view rows_XXXX_XXXX[] = {"XXXX", "XXXX"};
constexpr std::string_view rows_XXXXXXXX_XXXXXXXX_XXXXXXXX[] = {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX"};
constexpr std::string_view rows_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX[] = {"XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX"};
// Six rows of eight, 48 cells, shared by the warehouse and the barn. The array of three rows with
// the same width is the cog's, half as deep.
constexpr std::string_view rows_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX[] = {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"};
constexpr std::string_view rows_XXXXXXX_XXXXXXX_XXXXXXX[] = {"XXXXXXX", "XXXXXXX", "XXXXXXX"};
constexpr std::string_view rows_ooo_ooo_ooo[] = {"ooo", "ooo", "ooo"};
constexpr std::string_view rows_ooo_ooo[] = {"ooo", "ooo"};
// The same two cells as rows_XX, but one below the other. The alchemist's bed uses this upright
// form; in the lying form it would need two cells side by side.
constexpr std::string_view rows_X_X[] = {"X", "X"};
// The dot falls in the middle column of both rows, so the X cells form two separate columns with a
// gap running right through. A shape need not be one connected piece.
constexpr std::string_view rows_XeX_XeX[] = {"X.X", "X.X"};
// Only the middle of the last row is a dot; the other eight cells are X. Row order matters here:
// with the strings reversed, the notch would sit on the opposite side of the hut.
constexpr std::string_view rows_XXX_XXX_XeX[] = {"XXX", "XXX", "X.X"};
constexpr std::string_view rows_oo_oo[] = {"oo", "oo"};

}  // namespace

namespace stations {
// The word constinit makes the compiler reject the line if any value, the shape included, cannot
// be worked out at compile time. So Shape::of_rows must stay constexpr, and code that runs during
// start-up in another source file can already read these objects. The named fields must follow the
// order in which the struct declares them, or the line will not compile.
constinit const StationDef furnace{.key = "furnace", .name = "Furnace", .glyph = U'F', .verb = "Smelt", .examine = "A hot furnace for smelting ore into bars.", .shape = Shape::of_rows(rows_X), .opens = StationUse::Make};
constinit const StationDef anvil{.key = "anvil", .name = "Anvil", .glyph = U'A', .verb = "Smith", .examine = "A heavy anvil for working metal.", .shape = Shape::of_rows(rows_X), .opens = StationUse::Make};
// Campfire and hearth carry the same verb, "Cook", and the same shape, and differ in key, name,
// glyph and text. The verb therefore does not identify a station; the key does.
constinit const StationDef campfire{.key = "campfire", .name = "Campfire", .glyph = U'P', .verb = "Cook", .examine = "A crackling fire to cook on.", .shape = Shape::of_rows(rows_X), .opens = StationUse::Make};
constinit const StationDef hearth{.key = "hearth", .name = "Hearth", .glyph = U'H', .verb = "Cook", .examine = "A steady hearth that cooks evenly.", .shape = Shape::of_rows(rows_X), .opens = StationUse::Make};
// The archery bench, the alchemy table and the drafting table are the stations two cells wide; the
// other five take one cell. Leave room for the second cell when one of these replaces a furnace or
// an anvil.
constinit const StationDef archery_bench{.key = "archery_bench", .name = "Archery bench", .glyph = U'Y', .verb = "Fletch", .examine = "A bench for fletching, stringing and stitching.", .shape = Shape::of_rows(rows_XX), .opens = StationUse::Make};
// The glyph is a lower-case "l", not a capital "I" or the digit one. All eight stations have
// different glyphs, and upper and lower case count as different characters, so check the whole
// group before giving one to a new station.
constinit const StationDef alchemy_table{.key = "alchemy_table", .name = "Alchemy table", .glyph = U'l', .verb = "Imbue", .examine = "A table for wands, staffs, scrolls and robes.", .shape = Shape::of_rows(rows_XX), .opens = StationUse::Make};
// The one station that opens StationUse::Book and not StationUse::Make. Its key "lectern" is also
// the key of a decoration below; the two sit in different namespaces and different lists, so a key
// is unique only within its kind. Code that looks up "lectern" has to know which kind it wants.
constinit const StationDef lectern{.key = "lectern", .name = "Town Book", .glyph = U'q', .verb = "Read", .examine = "The Town Book, where the people of Dunmarsh write their suggestions.", .shape = Shape::of_rows(rows_X), .opens = StationUse::Book};
constinit const StationDef drafting_table{.key = "drafting_table", .name = "Drafting table", .glyph = U't', .verb = "Draw", .examine = "A slanted table for drawing charts.", .shape = Shape::of_rows(rows_XX), .opens = StationUse::Make};
}  // namespace stations

namespace decor {
// The only shape built by Shape::disc; the other decorations come from row strings, which would be
// unwieldy at size 22. As in every decoration here, all nine fields are written out even where
// they hold plain values, so each line can be read without knowing the defaults of the struct.
constinit const DecorDef town_square{.key = "town_square", .name = "Town square", .examine = "The paved heart of Dunmarsh.", .layer = DecorLayer::Floor, .shape = Shape::disc(22), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The dotted corners belong to the shape itself, so the fountain has 12 X cells within a square of
// four by four. It is the only user of that array, which can be reshaped without touching anything
// else.
constinit const DecorDef fountain{.key = "fountain", .name = "Fountain", .examine = "Clear water splashes in a stone basin.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_eXXe_XXXX_XXXX_eXXe), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Most Standing decorations follow this pattern: no counter, hang 0, not afloat and no link to a
// node. The lines worth a closer look are those that depart from it in one of these four fields.
constinit const DecorDef bench{.key = "bench", .name = "Bench", .examine = "A wooden bench for weary feet.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef brazier{.key = "brazier", .name = "Brazier", .examine = "Coals glow in an iron bowl.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef torch_post{.key = "torch_post", .name = "Torch post", .examine = "A torch burns on a tall post.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef planter{.key = "planter", .name = "Planter", .examine = "A stone box of flowers.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef tree_tub{.key = "tree_tub", .name = "Tree tub", .examine = "A small tree in a wooden tub.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef signpost{.key = "signpost", .name = "Signpost", .examine = "Arms point the way to the corners of Dunmarsh.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef town_tree{.key = "town_tree", .name = "Town tree", .examine = "An old tree that shades the square.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The four stalls share the name "Market stall" and one shape, and differ in key and in the colour
// named in the text. Names repeat in this table, here and for houses, walls and windows, so use
// the key to tell entries apart.
constinit const DecorDef market_stall_red{.key = "market_stall_red", .name = "Market stall", .examine = "A stall under a red awning.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef market_stall_blue{.key = "market_stall_blue", .name = "Market stall", .examine = "A stall under a blue awning.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef market_stall_green{.key = "market_stall_green", .name = "Market stall", .examine = "A stall under a green awning.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef market_stall_ochre{.key = "market_stall_ochre", .name = "Market stall", .examine = "A stall under an ochre awning.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// One of five decorations with counter set to true; the others are the bank booth, the bank
// counter, the tavern bar and the assay counter. The flag is set by hand and does not follow from
// shape or name: the curio table has it false.
constinit const DecorDef broker_desk{.key = "broker_desk", .name = "Broker's desk", .examine = "The broker's desk, piled with order slips.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX), .counter = true, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef hand_cart{.key = "hand_cart", .name = "Hand cart", .examine = "A cart for carrying goods to market.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef bunting_pole{.key = "bunting_pole", .name = "Bunting pole", .examine = "A pole hung with bright bunting.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef barrel{.key = "barrel", .name = "Barrel", .examine = "A stout oak barrel.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef crate{.key = "crate", .name = "Crate", .examine = "A wooden crate, nailed shut.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef sacks{.key = "sacks", .name = "Sacks", .examine = "Sacks of grain, stacked high.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef bank_booth{.key = "bank_booth", .name = "Bank booth", .examine = "A booth where the banker serves.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX), .counter = true, .hang = 0, .afloat = false, .scenery_of = nullptr};
// One cell wide, where the booth above takes three. Both have the counter flag, so a row can be
// pieced together from them in lengths other than a multiple of three: a booth and two counters
// fill five cells.
constinit const DecorDef bank_counter{.key = "bank_counter", .name = "Bank counter", .examine = "A polished counter of the bank.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = true, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef gold_heap{.key = "gold_heap", .name = "Gold heap", .examine = "A heap of gold, kept out of reach.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef strongbox{.key = "strongbox", .name = "Strongbox", .examine = "An iron-bound box with a heavy lock.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef candelabra{.key = "candelabra", .name = "Candelabra", .examine = "Candles burn in a brass stand.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef bank_standard{.key = "bank_standard", .name = "Bank standard", .examine = "The bank's banner on a pole.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// On the Floor layer, with "o" in all twelve cells, four rows of three. Layer and cell letters are
// separate fields that have to agree by hand: switching the layer alone would leave the letters as
// they are.
constinit const DecorDef rug{.key = "rug", .name = "Rug", .examine = "A thick rug in deep colours.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_ooo_ooo_ooo_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Shares its single row of three with the laundry line, which is Standing. The array fixes outline
// and letters only; the layer comes from the definition, so one array can serve two layers.
constinit const DecorDef stone_steps{.key = "stone_steps", .name = "Stone steps", .examine = "Worn steps of grey stone.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef copper_heap{.key = "copper_heap", .name = "Copper heap", .examine = "A heap of copper ore by the furnace.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef iron_heap{.key = "iron_heap", .name = "Iron heap", .examine = "A heap of iron ore by the furnace.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef bellows{.key = "bellows", .name = "Bellows", .examine = "Leather bellows to feed the fire.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef coal_heap{.key = "coal_heap", .name = "Coal heap", .examine = "A heap of black coal.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef quench_trough{.key = "quench_trough", .name = "Quench trough", .examine = "A trough of water for quenching hot metal.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef grindstone{.key = "grindstone", .name = "Grindstone", .examine = "A wheel of stone for sharpening blades.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef weapon_stand{.key = "weapon_stand", .name = "Weapon stand", .examine = "A rack of finished blades.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef ingot_crate{.key = "ingot_crate", .name = "Ingot crate", .examine = "A crate of metal bars.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The text speaks of stools around the table, but the shape is just the square of two by two.
// Nothing in this entry reserves cells for the stools.
constinit const DecorDef tavern_table{.key = "tavern_table", .name = "Tavern table", .examine = "A table ringed by stools.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Four cells long and one wide, running down the rows, and marked as a counter. The desk and the
// booth run along a row instead, so the flag goes with either direction.
constinit const DecorDef tavern_bar{.key = "tavern_bar", .name = "Tavern bar", .examine = "The bar, sticky with spilt ale.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X_X_X_X), .counter = true, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef rampart{.key = "rampart", .name = "Rampart", .examine = "A section of the town wall.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef round_tower{.key = "round_tower", .name = "Round tower", .examine = "A round tower on the town wall.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef gate_tower{.key = "gate_tower", .name = "Gate tower", .examine = "A tower that guards the gate.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Standing, yet made of "o" cells, unlike the two towers defined before it, whose cells are X.
// Keep the letter if the arch is made wider: an array of X would give of_rows a different kind of
// cell under the arch.
constinit const DecorDef gate_arch{.key = "gate_arch", .name = "Gate arch", .examine = "The arch of the town gate.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_oooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The figures in the house keys repeat the shape, width first: 6x4 is four strings of six. The
// compiler does not compare the two, so a change of shape calls for a change of key, variable name
// and list entry as well.
constinit const DecorDef house_stone_6x4{.key = "house_stone_6x4", .name = "Stone house", .examine = "A house of grey stone.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXX_XXXXXX_XXXXXX_XXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef house_timber_6x4{.key = "house_timber_6x4", .name = "Timber house", .examine = "A house of timber and plaster.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXX_XXXXXX_XXXXXX_XXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Five wide and six deep, the one house here that is deeper than it is wide. Its name "Thatched
// house" is used again by the seven by five house, so the key with its figures is what separates
// them.
constinit const DecorDef house_thatch_5x6{.key = "house_thatch_5x6", .name = "Thatched house", .examine = "A house under a thick thatch.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXX_XXXXX_XXXXX_XXXXX_XXXXX_XXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Shares the seven by five array with house_thatch_7x5, so either can stand in the place of the
// other without a change in the cells taken.
constinit const DecorDef house_tiles_7x5{.key = "house_tiles_7x5", .name = "Tiled house", .examine = "A house roofed with red tiles.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef house_shingle_6x6{.key = "house_shingle_6x6", .name = "Shingled house", .examine = "A house roofed with wooden shingles.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXX_XXXXXX_XXXXXX_XXXXXX_XXXXXX_XXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef house_thatch_7x5{.key = "house_thatch_7x5", .name = "Thatched house", .examine = "A long house under a thatch.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The first of the Hung decorations and the one with the greatest hang value, 14. On this layer
// hang is above zero in every entry, from 1 to 14, and on the Floor and Standing layers it is 0 in
// every entry, so moving an item to or from this layer means setting layer, shape and hang
// together.
constinit const DecorDef banner{.key = "banner", .name = "Banner", .examine = "The banner of Dunmarsh.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 14, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef tavern_sign{.key = "tavern_sign", .name = "Tavern sign", .examine = "A painted sign with a foaming tankard.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 9, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef forge_sign{.key = "forge_sign", .name = "Forge sign", .examine = "A sign with a hammer and anvil.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 9, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef lantern{.key = "lantern", .name = "Lantern", .examine = "A lantern on a bracket.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 6, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef tapestry{.key = "tapestry", .name = "Tapestry", .examine = "A woven hanging of the marsh.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 8, .afloat = false, .scenery_of = nullptr};
// The smallest hang value of the layer, 1, against 5 to 14 for the others. It is still not zero,
// which keeps the rule that a Hung entry has a hang of its own.
constinit const DecorDef vault_door{.key = "vault_door", .name = "Vault door", .examine = "The great round door of the vault.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 1, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef tool_rack{.key = "tool_rack", .name = "Tool rack", .examine = "Tools hang in a tidy row.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 7, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef bottle_shelf{.key = "bottle_shelf", .name = "Bottle shelf", .examine = "A shelf of bottles and jugs.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 5, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef archery_target{.key = "archery_target", .name = "Archery target", .examine = "A straw target painted with rings.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef hay_bales{.key = "hay_bales", .name = "Hay bales", .examine = "Bales of hay that stop stray arrows.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef bow_stand{.key = "bow_stand", .name = "Bow stand", .examine = "A stand of bows, strung and waiting.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef arrow_barrel{.key = "arrow_barrel", .name = "Arrow barrel", .examine = "A barrel full of arrows.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef feather_crate{.key = "feather_crate", .name = "Feather crate", .examine = "A crate of feathers for fletching.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef hide_frame{.key = "hide_frame", .name = "Hide frame", .examine = "A hide stretched on a frame to dry.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef chopping_block{.key = "chopping_block", .name = "Chopping block", .examine = "A block scarred by the knife.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// One "o" cell, where the torch post and most other single posts use "X". The arrow sign below
// does the same, while the signpost of the square is an "X", so similar things do not always share
// a letter; check the array name.
constinit const DecorDef rope_post{.key = "rope_post", .name = "Rope post", .examine = "A post that ropes off the range.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_o), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef arrow_sign{.key = "arrow_sign", .name = "Arrow sign", .examine = "A sign pointing to the range.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_o), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Back on the Hung layer in the midst of Standing things. The definitions are not sorted by layer,
// so code that wants one layer has to test the field and cannot rely on a range of positions.
constinit const DecorDef quivers{.key = "quivers", .name = "Quivers", .examine = "Quivers hang from pegs.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 7, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef mine_prop{.key = "mine_prop", .name = "Mine prop", .examine = "A timber prop holding up the roof.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef mine_cart{.key = "mine_cart", .name = "Mine cart", .examine = "A cart for hauling ore.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef rubble{.key = "rubble", .name = "Rubble", .examine = "Loose rock from the tunnel.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef worm_hole{.key = "worm_hole", .name = "Worm hole", .examine = "A round hole bored into the rock.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The ochre, rose and stone houses take the same array and differ in key and text alone. Any of
// the three can be swapped for another on a map without moving its neighbours, as all take nine by
// seven cells.
constinit const DecorDef dormeur_house_ochre{.key = "dormeur_house_ochre", .name = "Dormeur house", .examine = "A round Dormeur house of ochre clay.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef dormeur_house_rose{.key = "dormeur_house_rose", .name = "Dormeur house", .examine = "A round Dormeur house of rose clay.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef dormeur_house_stone{.key = "dormeur_house_stone", .name = "Dormeur house", .examine = "A round Dormeur house of pale stone.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Smaller than the Dormeur houses in both directions: seven by six is 42 cells against 63. It has
// its own array, as no other entry is seven wide and six deep.
constinit const DecorDef dormeur_cottage{.key = "dormeur_cottage", .name = "Dormeur cottage", .examine = "A snug Dormeur cottage.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX_XXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef sleep_nest{.key = "sleep_nest", .name = "Sleep nest", .examine = "A Dormeur sleeps soundly in a nest of straw.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef force_crystal{.key = "force_crystal", .name = "Force crystal", .examine = "A crystal that glows with a steady blue light.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The first of four entries with afloat set to true; the others are the fishing boat, the cog and
// the sea ship. The flag stands apart from the layer, which is Standing for boats too, and a new
// vessel needs it set by hand.
constinit const DecorDef rowboat{.key = "rowboat", .name = "Rowboat", .examine = "A small boat with two oars.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX), .counter = false, .hang = 0, .afloat = true, .scenery_of = nullptr};
constinit const DecorDef fishing_boat{.key = "fishing_boat", .name = "Fishing boat", .examine = "A boat that smells of the catch.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXX_XXXX), .counter = false, .hang = 0, .afloat = true, .scenery_of = nullptr};
// Eight by three, 24 cells. The sea ship below is one cell longer at the same depth, 27 cells, so
// a berth measured for the cog is one cell short for the ship.
constinit const DecorDef cog{.key = "cog", .name = "Cog", .examine = "A round-bellied trading ship.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXXX_XXXXXXXX_XXXXXXXX), .counter = false, .hang = 0, .afloat = true, .scenery_of = nullptr};
constinit const DecorDef sea_ship{.key = "sea_ship", .name = "Sea ship", .examine = "A tall ship for the open sea.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXXXX_XXXXXXXXX_XXXXXXXXX), .counter = false, .hang = 0, .afloat = true, .scenery_of = nullptr};
constinit const DecorDef crane{.key = "crane", .name = "Crane", .examine = "A wooden crane for loading ships.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef warehouse{.key = "warehouse", .name = "Warehouse", .examine = "A long warehouse by the quay.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef bollard{.key = "bollard", .name = "Bollard", .examine = "A post for mooring ropes.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef net_rack{.key = "net_rack", .name = "Net rack", .examine = "Nets hung up to dry.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef lobster_pots{.key = "lobster_pots", .name = "Lobster pots", .examine = "A stack of wicker pots.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef fish_crates{.key = "fish_crates", .name = "Fish crates", .examine = "Crates of fish on ice.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef rope_coil{.key = "rope_coil", .name = "Rope coil", .examine = "A neat coil of rope.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef anchor{.key = "anchor", .name = "Anchor", .examine = "A rusty anchor.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef harbour_fire{.key = "harbour_fire", .name = "Harbour fire", .examine = "A fire that guides boats home.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// A boat under construction, and so not afloat: the flag is false although the text speaks of a
// boat. Its seven by three cells are full of X, with no gaps between the ribs.
constinit const DecorDef hull_frame{.key = "hull_frame", .name = "Hull frame", .examine = "The ribs of a boat being built.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXX_XXXXXXX_XXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef otter{.key = "otter", .name = "Otter", .examine = "An otter basks on the quay.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Takes the same array as the warehouse of the harbour. A change to the barn's outline should
// start with a new array, or the warehouse changes with it.
constinit const DecorDef barn{.key = "barn", .name = "Barn", .examine = "A big red barn.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX_XXXXXXXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef coop{.key = "coop", .name = "Coop", .examine = "A chicken coop.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef haystack{.key = "haystack", .name = "Haystack", .examine = "A tall stack of hay.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef well{.key = "well", .name = "Well", .examine = "A stone well with a bucket.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef trough{.key = "trough", .name = "Trough", .examine = "A trough of water for the animals.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef windmill{.key = "windmill", .name = "Windmill", .examine = "Its sails turn slowly in the wind.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef scarecrow{.key = "scarecrow", .name = "Scarecrow", .examine = "It does not scare the crows.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef beehives{.key = "beehives", .name = "Beehives", .examine = "Straw hives buzz with bees.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef fruit_tree{.key = "fruit_tree", .name = "Fruit tree", .examine = "A tree heavy with fruit.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef woodpile{.key = "woodpile", .name = "Woodpile", .examine = "Split logs stacked for winter.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Wheat, cabbages and pumpkins share a square of three by three "o" cells on the Floor layer, so
// one crop can replace another in place. The rune circle uses the same array, so making the crop
// patches larger there would also enlarge the circle.
constinit const DecorDef crop_wheat{.key = "crop_wheat", .name = "Wheat", .examine = "A field of ripening wheat.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_ooo_ooo_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef crop_cabbage{.key = "crop_cabbage", .name = "Cabbages", .examine = "Rows of cabbages.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_ooo_ooo_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef crop_pumpkin{.key = "crop_pumpkin", .name = "Pumpkins", .examine = "Fat pumpkins on the vine.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_ooo_ooo_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Standing, but with "o" cells like the gate arch, the rope post and the arrow sign; these four
// are the only Standing entries without an X. An array of X would make it like the rest of its
// layer.
constinit const DecorDef laundry_line{.key = "laundry_line", .name = "Laundry line", .examine = "Washing flaps on a line.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef notice_board{.key = "notice_board", .name = "Notice board", .examine = "Notices of Dunmarsh, pinned in layers.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef wagon{.key = "wagon", .name = "Wagon", .examine = "A wagon with a canvas cover.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef garden{.key = "garden", .name = "Garden", .examine = "A small garden of herbs.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_ooo_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef curio_shelf{.key = "curio_shelf", .name = "Curio shelf", .examine = "A shelf of odd trinkets.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef curio_table{.key = "curio_table", .name = "Curio table", .examine = "A table crowded with curios.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef tall_clock{.key = "tall_clock", .name = "Tall clock", .examine = "A tall clock that has stopped.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef rug_basket{.key = "rug_basket", .name = "Rug basket", .examine = "A basket of rolled rugs.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef junk_heap{.key = "junk_heap", .name = "Junk heap", .examine = "A heap of things nobody wanted.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef sheeted_chair{.key = "sheeted_chair", .name = "Sheeted chair", .examine = "A chair under a dust sheet.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef antique_sign{.key = "antique_sign", .name = "Antique sign", .examine = "A sign that reads Antiques.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef pictures{.key = "pictures", .name = "Pictures", .examine = "Old pictures in gilt frames.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 6, .afloat = false, .scenery_of = nullptr};
// Shares its identifier and key with stations::lectern, which opens the Town Book. This one is
// plain scenery with no verb or use. The namespaces keep the two apart, so always write the
// prefix; inside namespace decor the bare name means this one.
constinit const DecorDef lectern{.key = "lectern", .name = "Lectern", .examine = "A reading stand of dark wood.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef bookshelf{.key = "bookshelf", .name = "Bookshelf", .examine = "Shelves of dusty books.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef writing_desk{.key = "writing_desk", .name = "Writing desk", .examine = "A desk with ink and quills.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef orrery{.key = "orrery", .name = "Orrery", .examine = "Brass spheres turn around a brass sun.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef star_chart{.key = "star_chart", .name = "Star chart", .examine = "A chart of the night sky.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 7, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef specimen_case{.key = "specimen_case", .name = "Specimen case", .examine = "A glass case of pinned specimens.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef shard_crate{.key = "shard_crate", .name = "Shard crate", .examine = "A crate of glowing shards.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef book_piles{.key = "book_piles", .name = "Book piles", .examine = "Books stacked on the floor.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef rune_circle{.key = "rune_circle", .name = "Rune circle", .examine = "A circle of runes chalked on the floor.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_ooo_ooo_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef training_dummy{.key = "training_dummy", .name = "Training dummy", .examine = "A straw dummy, scorched in places.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The key is alchemist_bed while the name shown is just "Bed". The shape is two rows of one, so
// the bed lies along the column.
constinit const DecorDef alchemist_bed{.key = "alchemist_bed", .name = "Bed", .examine = "A narrow bed under a patched quilt.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef robe_pegs{.key = "robe_pegs", .name = "Robe pegs", .examine = "Robes hang from pegs.", .layer = DecorLayer::Hung, .shape = Shape::of_rows(rows_e), .counter = false, .hang = 6, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef tea_stove{.key = "tea_stove", .name = "Tea stove", .examine = "A little stove with a kettle on.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef crow_perch{.key = "crow_perch", .name = "Crow perch", .examine = "A perch for a very patient crow.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef canvas_tent{.key = "canvas_tent", .name = "Canvas tent", .examine = "A prospector's tent.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Two legs with a gap between them: each of the two rows is "X.X". The middle column is part of
// the three by two outline but holds dots and no X, four X cells in all.
constinit const DecorDef headframe{.key = "headframe", .name = "Headframe", .examine = "The timber frame over the mine shaft.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XeX_XeX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef spoil_heap{.key = "spoil_heap", .name = "Spoil heap", .examine = "Waste rock from the mine.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef ore_cart{.key = "ore_cart", .name = "Ore cart", .examine = "A cart of ore on the rails.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Covers a single "o" cell, so a longer track takes one placement for each cell. The ore cart is a
// separate Standing entry of one cell and not part of the rails.
constinit const DecorDef rails{.key = "rails", .name = "Rails", .examine = "Rails for the ore carts.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_o), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The last of the five counters, far from the other four in the table. Like the broker's desk and
// the bank booth it is one row of three.
constinit const DecorDef assay_counter{.key = "assay_counter", .name = "Assay counter", .examine = "A counter with scales for weighing ore.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX), .counter = true, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef wheelbarrow{.key = "wheelbarrow", .name = "Wheelbarrow", .examine = "A barrow for rocks.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef claim_stake{.key = "claim_stake", .name = "Claim stake", .examine = "A stake that marks a claim.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef salt_lick{.key = "salt_lick", .name = "Salt lick", .examine = "A block of salt, licked smooth.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Three by three with the middle of the last row left as a dot, so eight cells are X. Compare the
// windmill and the round tower, which fill all nine.
constinit const DecorDef drystone_hut{.key = "drystone_hut", .name = "Drystone hut", .examine = "A hut of stones laid without mortar.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XXX_XXX_XeX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef sigil_stone{.key = "sigil_stone", .name = "Sigil stone", .examine = "A standing stone carved with a sigil.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef boulder{.key = "boulder", .name = "Boulder", .examine = "A large rock.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef big_boulder{.key = "big_boulder", .name = "Big boulder", .examine = "A very large rock.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Same six "o" cells as the garden, two rows of three, and the same Floor layer. The garden and
// the scree therefore change together if that array is edited.
constinit const DecorDef scree{.key = "scree", .name = "Scree", .examine = "Loose stones on the slope.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_ooo_ooo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef alpine_flowers{.key = "alpine_flowers", .name = "Alpine flowers", .examine = "Small bright flowers of the heights.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_o), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The only decoration with scenery_of set; it points at the definition nodes::larch, and the
// others hold nullptr, so code that follows the pointer must test it first. Taking the address of
// an object with static storage counts as a constant, which lets constinit accept it although the
// node is defined elsewhere.
constinit const DecorDef larch{.key = "larch", .name = "Larch", .examine = "A tall larch of the foothills.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = &nodes::larch};
constinit const DecorDef trail_cairn{.key = "trail_cairn", .name = "Trail cairn", .examine = "A pile of stones that marks the trail.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef raptor_crag{.key = "raptor_crag", .name = "Raptor crag", .examine = "A crag where birds of prey nest.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef barred_gallery{.key = "barred_gallery", .name = "Barred gallery", .examine = "A gallery mouth closed with bars.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// Two by two "o" cells, shared with the inkcap ring. The ring in that text is not in the shape,
// which has no gap in the middle.
constinit const DecorDef wallow{.key = "wallow", .name = "Wallow", .examine = "A pool of warm mud.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_oo_oo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef thistle_clump{.key = "thistle_clump", .name = "Thistle clump", .examine = "Thistles with downy heads.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef dung_balls{.key = "dung_balls", .name = "Dung balls", .examine = "Neatly rolled balls of dung.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_X), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef mossy_stones{.key = "mossy_stones", .name = "Mossy stones", .examine = "Stones furred with moss.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
constinit const DecorDef inkcap_ring{.key = "inkcap_ring", .name = "Inkcap ring", .examine = "A ring of inkcap mushrooms.", .layer = DecorLayer::Floor, .shape = Shape::of_rows(rows_oo_oo), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
// The last decoration, at position 153 of decor_list when counting from zero. A new definition can
// follow it here, but it has to go into that list as well, and the asserted count has to rise with
// it.
constinit const DecorDef empty_log{.key = "empty_log", .name = "Empty log", .examine = "A hollow log.", .layer = DecorLayer::Standing, .shape = Shape::of_rows(rows_XX), .counter = false, .hang = 0, .afloat = false, .scenery_of = nullptr};
}  // namespace decor

namespace walls {
// Walls have no shape; a wall is described by kind, material and height. Kind and material are
// chosen separately, so each mix in use needs its own entry: stone and timber have wall, window
// and doorway, the fence only wall and doorway.
constinit const WallDef stone_wall{.key = "stone_wall", .name = "Wall", .examine = "A solid wall of dressed stone.", .kind = WallKind::Wall, .material = WallMaterial::Stone, .height = 9};
constinit const WallDef stone_window{.key = "stone_window", .name = "Window", .examine = "A window set in a stone wall.", .kind = WallKind::Window, .material = WallMaterial::Stone, .height = 9};
constinit const WallDef stone_doorway{.key = "stone_doorway", .name = "Doorway", .examine = "An open doorway in a stone wall.", .kind = WallKind::Doorway, .material = WallMaterial::Stone, .height = 9};
// Equal to stone_window in kind, material and height, and even in the name "Window"; only key and
// text differ. Code that sorts walls by kind and material will treat the two alike.
constinit const WallDef bank_window{.key = "bank_window", .name = "Window", .examine = "A barred window of the bank.", .kind = WallKind::Window, .material = WallMaterial::Stone, .height = 9};
// The timber group repeats the stone one with the same height of 9, so walls of the two materials
// meet at one level. If one group is raised, the other has to follow to keep that.
constinit const WallDef timber_wall{.key = "timber_wall", .name = "Wall", .examine = "A wall of timber frame and plaster.", .kind = WallKind::Wall, .material = WallMaterial::Timber, .height = 9};
constinit const WallDef timber_window{.key = "timber_window", .name = "Window", .examine = "A window in a timber wall.", .kind = WallKind::Window, .material = WallMaterial::Timber, .height = 9};
constinit const WallDef timber_doorway{.key = "timber_doorway", .name = "Doorway", .examine = "An open doorway in a timber wall.", .kind = WallKind::Doorway, .material = WallMaterial::Timber, .height = 9};
// Fences are 5 high where stone and timber are 9. The kind is still WallKind::Wall, so whoever
// wants to tell a fence from a house wall has to look at material or height and not at kind.
constinit const WallDef fence_wall{.key = "fence_wall", .name = "Fence", .examine = "A wooden fence.", .kind = WallKind::Wall, .material = WallMaterial::Fence, .height = 5};
// Shown to the player as "Gate", but its kind is Doorway, the same as the openings in stone and
// timber. There is no separate kind for gates, and no lock field on a wall.
constinit const WallDef fence_doorway{.key = "fence_doorway", .name = "Gate", .examine = "A gate in the fence.", .kind = WallKind::Doorway, .material = WallMaterial::Fence, .height = 5};
}  // namespace walls

namespace passages {
namespace {
// The lock is an object of its own because PassageDef holds a pointer to it. It must come before
// padlocked_trapdoor, which takes its address, and it needs static storage for that address to be
// a constant. The unnamed namespace keeps it private to this source file; other code reaches it
// through the lock pointer of the passage.
constexpr Lock padlocked_trapdoor_lock{.key = &items::gallery_key, .thought = "I do wonder what could be down there."};
}  // namespace
// One definition covers both ends of the passage: "down" is the label for the descent and "up" for
// the climb back. A null lock means that no Lock is attached, so readers must test the pointer
// before using it.
constinit const PassageDef ladder{.key = "ladder", .name = "Ladder", .examine = "A sturdy wooden ladder.", .down = "Climb down", .up = "Climb up", .lock = nullptr};
constinit const PassageDef trapdoor{.key = "trapdoor", .name = "Trapdoor", .examine = "A wooden trapdoor.", .down = "Climb down", .up = "Climb up", .lock = nullptr};
// The only passage with "Go" labels; the other three say "Climb". The labels are data, so code
// should not compare them to find out which kind of passage it has.
constinit const PassageDef staircase{.key = "staircase", .name = "Staircase", .examine = "A flight of stone steps.", .down = "Go down", .up = "Go up", .lock = nullptr};
// The same labels as the plain trapdoor, but with a lock whose key field points at
// items::gallery_key. It is an entry of its own, with its own key, and not a state of the plain
// one: being constant, neither can turn into the other by changing its lock at run time.
constinit const PassageDef padlocked_trapdoor{.key = "padlocked_trapdoor", .name = "Padlocked trapdoor", .examine = "A trapdoor with a heavy padlock.", .down = "Climb down", .up = "Climb up", .lock = &padlocked_trapdoor_lock};
}  // namespace passages

namespace {

// Holds pointers and not copies, so the address of a list element is the same as
// &stations::furnace and identity can be tested by comparing pointers. The eight entries follow
// the order of the definitions. The lists come after all definitions because the names must be
// declared first.
constexpr const StationDef* station_list[] = {&stations::furnace, &stations::anvil, &stations::campfire, &stations::hearth, &stations::archery_bench, &stations::alchemy_table, &stations::lectern, &stations::drafting_table};
// The same order as the definitions, six to a line, which makes the two easy to compare:
// town_square is at position 0 and larch, the first on its line near the end, at 144. An entry put
// in the middle shifts the position of everything after it, so refer to decorations by key or
// pointer and not by position.
constexpr const DecorDef* decor_list[] = {
    &decor::town_square, &decor::fountain, &decor::bench, &decor::brazier, &decor::torch_post, &decor::planter,
    &decor::tree_tub, &decor::signpost, &decor::town_tree, &decor::market_stall_red, &decor::market_stall_blue, &decor::market_stall_green,
    &decor::market_stall_ochre, &decor::broker_desk, &decor::hand_cart, &decor::bunting_pole, &decor::barrel, &decor::crate,
    &decor::sacks, &decor::bank_booth, &decor::bank_counter, &decor::gold_heap, &decor::strongbox, &decor::candelabra,
    &decor::bank_standard, &decor::rug, &decor::stone_steps, &decor::copper_heap, &decor::iron_heap, &decor::bellows,
    &decor::coal_heap, &decor::quench_trough, &decor::grindstone, &decor::weapon_stand, &decor::ingot_crate, &decor::tavern_table,
    &decor::tavern_bar, &decor::rampart, &decor::round_tower, &decor::gate_tower, &decor::gate_arch, &decor::house_stone_6x4,
    &decor::house_timber_6x4, &decor::house_thatch_5x6, &decor::house_tiles_7x5, &decor::house_shingle_6x6, &decor::house_thatch_7x5, &decor::banner,
    &decor::tavern_sign, &decor::forge_sign, &decor::lantern, &decor::tapestry, &decor::vault_door, &decor::tool_rack,
    &decor::bottle_shelf, &decor::archery_target, &decor::hay_bales, &decor::bow_stand, &decor::arrow_barrel, &decor::feather_crate,
    &decor::hide_frame, &decor::chopping_block, &decor::rope_post, &decor::arrow_sign, &decor::quivers, &decor::mine_prop,
    &decor::mine_cart, &decor::rubble, &decor::worm_hole, &decor::dormeur_house_ochre, &decor::dormeur_house_rose, &decor::dormeur_house_stone,
    &decor::dormeur_cottage, &decor::sleep_nest, &decor::force_crystal, &decor::rowboat, &decor::fishing_boat, &decor::cog,
    &decor::sea_ship, &decor::crane, &decor::warehouse, &decor::bollard, &decor::net_rack, &decor::lobster_pots,
    &decor::fish_crates, &decor::rope_coil, &decor::anchor, &decor::harbour_fire, &decor::hull_frame, &decor::otter,
    &decor::barn, &decor::coop, &decor::haystack, &decor::well, &decor::trough, &decor::windmill,
    &decor::scarecrow, &decor::beehives, &decor::fruit_tree, &decor::woodpile, &decor::crop_wheat, &decor::crop_cabbage,
    &decor::crop_pumpkin, &decor::laundry_line, &decor::notice_board, &decor::wagon, &decor::garden, &decor::curio_shelf,
    &decor::curio_table, &decor::tall_clock, &decor::rug_basket, &decor::junk_heap, &decor::sheeted_chair, &decor::antique_sign,
    &decor::pictures, &decor::lectern, &decor::bookshelf, &decor::writing_desk, &decor::orrery, &decor::star_chart,
    &decor::specimen_case, &decor::shard_crate, &decor::book_piles, &decor::rune_circle, &decor::training_dummy, &decor::alchemist_bed,
    &decor::robe_pegs, &decor::tea_stove, &decor::crow_perch, &decor::canvas_tent, &decor::headframe, &decor::spoil_heap,
    &decor::ore_cart, &decor::rails, &decor::assay_counter, &decor::wheelbarrow, &decor::claim_stake, &decor::salt_lick,
    &decor::drystone_hut, &decor::sigil_stone, &decor::boulder, &decor::big_boulder, &decor::scree, &decor::alpine_flowers,
    &decor::larch, &decor::trail_cairn, &decor::raptor_crag, &decor::barred_gallery, &decor::wallow, &decor::thistle_clump,
    &decor::dung_balls, &decor::mossy_stones, &decor::inkcap_ring, &decor::empty_log,
};
// Stops the build when the number of pointers is not 154, so a lost or extra line cannot slip by.
// After adding one definition and its pointer, raise the figure to 155. Only the count is tested:
// one entry listed twice in place of another would still give 154, so compare the names too.
static_assert(std::size(decor_list) == 154);
// Nine pointers, grouped by material: stone with the bank window, then timber, then fence. The
// length is taken from the initializer, so a new wall needs no number changed here.
constexpr const WallDef* wall_list[] = {&walls::stone_wall, &walls::stone_window, &walls::stone_doorway, &walls::bank_window, &walls::timber_wall, &walls::timber_window, &walls::timber_doorway, &walls::fence_wall, &walls::fence_doorway};
// Four pointers. The padlocked trapdoor is listed beside the plain one, while its Lock is in no
// list and is found only through the passage.
constexpr const PassageDef* passage_list[] = {&passages::ladder, &passages::trapdoor, &passages::staircase, &passages::padlocked_trapdoor};

}  // namespace

// The array turns into a span of pointer and length without copying. Since the array has static
// storage, the span stays valid for the whole run and callers may keep it. Both the pointers and
// the definitions behind them are const to the caller.
std::span<const StationDef* const> station_defs() { return station_list; }
// Each call gives a view of the same 154 pointers, so results can be compared by address between
// calls. The span covers all three layers in mixed order.
std::span<const DecorDef* const> decor_defs() { return decor_list; }
// The span takes its length from wall_list at compile time, so callers should loop over it and not
// assume nine entries.
std::span<const WallDef* const> wall_defs() { return wall_list; }
// Callers meet locked and unlocked passages alike in this span, and so have to check the lock
// pointer of each one.
std::span<const PassageDef* const> passage_defs() { return passage_list; }

}  // namespace dm::game
