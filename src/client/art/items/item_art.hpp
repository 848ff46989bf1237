#pragma once
// What every item looks like: one static picture record per item, a table
// that finds it by the item's registry index, and the two entry points the
// screens, the world view and the figures draw item pictures through.
// Pictures are designed in a square of 56 units centred on the point they
// are drawn at; a call gives the square's side in logical pixels.
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "client/art/pictures.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

enum class ItemArtTag : std::uint8_t {
  Logs = 0,
  Ore = 1,
  Bar = 2,
  Tool = 3,  // sub_kind: 0 axe, 1 pickaxe, 2 hammer, 3 fishing net, 4 fishing rod, 5 nothing
  Compass = 4,
  Chart = 5,
  Coins = 6,
  Fish = 7,
  Shrimp = 8,  // sub_kind: 0 raw, 1 cooked
  CookedSalmon = 9,
  Bones = 10,
  Feather = 11,
  Chicken = 12,
  Meat = 13,
  Cowhide = 14,
  BadgerHide = 15,
  Barm = 16,
  FirstPint = 17,
  Knife = 18,
  ArrowShafts = 19,
  Arrowheads = 20,
  Sinew = 21,
  Arrows = 22,
  Shortbow = 23,
  Wand = 24,
  Staff = 25,
  Tome = 26,         // sub_kind: 0 primer, 1 tome
  SpellScroll = 27,  // sub_kind: 0 spark, 1 flare, 2 splinter
  ReturnScroll = 28,
  Shard = 29,
  Wool = 30,
  Parchment = 31,
  Garment = 32,      // sub_kind: 0 hat, 1 robe, 2 skirt, 3 gloves, 4 shoes; variant 1 trimmed
  MeleeWeapon = 33,  // sub_kind: 0 dagger, 1 sword, 2 mace, 3 two-handed sword
  Armour = 34,       // sub_kind: the armour piece; variant 1 studded
  GalleryKey = 35,
  CaseFile = 36,
  PageFive = 37,
  StampedGravel = 38,
  NoiseNotice = 39,
  FirstPebble = 40,
  WatcherBead = 41,
  UndatedStone = 42,
  SigilRubbing = 43,
  CreatureDrop = 44,  // sub_kind: the drop; variant: 0 raw, 1 cooked
};

// Payloads, one type per shape of data a tag carries.
struct LogsArt {
  shapes::Colour bark, bark_shadow, cut_face;
};

struct OreArt {
  std::uint32_t seed = 0;  // of the lump's outline
  ColourRamp ramp;
};

// Kind: 0 survey sheet, 1 route chart, 2 region chart, 3 fair copy,
// 4 atlas, 5 commission. Only an atlas reads the two ramps.
struct ChartArt {
  std::uint32_t kind = 0;
  ColourRamp cover;
  ColourRamp clasp;
};

struct FishArt {
  std::optional<shapes::Colour> flesh;  // raw fish only
  std::array<shapes::Colour, 5> body;   // dark, back, flank, shine, belly
  float size = 1;
  bool speckled = false, grilled = false, charred = false;
};

struct MeatArt {
  std::array<shapes::Colour, 5> colours;  // meat 0 (darkest) .. meat 3, then fat
  bool marbled = false, grilled = false, charred = false;
};

// Wood and gem (wands, staffs), cover and gem (tomes), spell and seal (scrolls).
struct RampPair {
  ColourRamp first;
  ColourRamp second;
};

using ItemArtPayload = std::variant<std::monostate, ColourRamp, LogsArt, OreArt, ChartArt, FishArt, MeatArt, RampPair>;

struct ItemArt {
  ItemArtTag tag = ItemArtTag::Logs;
  std::uint8_t sub_kind = 0;
  std::uint8_t variant = 0;
  ItemArtPayload payload;
};

struct ItemArtEntry {
  const game::ItemDef& item;
  ItemArt art;
};

// Slot i holds the picture of the item with registry index i, or nothing.
// Built once on first use; the records live as long as the program.
const std::vector<const ItemArt*>& item_art_table();

// The item's picture: none for an unregistered item or an empty slot.
const ItemArt* item_art_of(const game::ItemDef& item);
// The same for an item that may be absent.
inline const ItemArt* art_of(const game::ItemDef* item) { return item != nullptr ? item_art_of(*item) : nullptr; }
// The colour ramp a picture carries, or null.
inline const ColourRamp* ramp_of(const ItemArt& art) { return std::get_if<ColourRamp>(&art.payload); }

// The item as a stack of `count` in the square of side `size` centred on
// (x, y): coins are drawn by amount, everything else by its picture.
void draw_item(const game::ItemDef& item, std::uint64_t count, float x, float y, float size);

// One picture in the same square; no picture draws the placeholder disc.
void draw_item_art(const ItemArt* art, float x, float y, float size);

// The dark disc that stands where an item has no picture.
void draw_item_placeholder(float x, float y, float scale);

}  // namespace dm::client
