/*
 * Chooses and draws the picture of an item. draw_item looks up the item's art and handles coins
 * itself, since their picture depends on the count; the rest goes to draw_item_art, which switches
 * on the art's tag and calls that picture's own function with the payload it needs. Sizes arrive
 * in pixels and are divided by 56 to give the pixels per design unit that the pictures work in.
 * Tag and payload type must agree, which is checked whenever a payload is read.
 */
#include "client/art/items/item_art.hpp"

#include <algorithm>
#include <array>
#include <variant>

#include "base/invariant.hpp"
#include "client/art/items/armour.hpp"
#include "client/art/items/arrow.hpp"
#include "client/art/items/bones_feather.hpp"
#include "client/art/items/brewing.hpp"
#include "client/art/items/charts.hpp"
#include "client/art/items/chicken_meat.hpp"
#include "client/art/items/coins.hpp"
#include "client/art/items/creature_drops.hpp"
#include "client/art/items/fish.hpp"
#include "client/art/items/fishing.hpp"
#include "client/art/items/fletching.hpp"
#include "client/art/items/garments.hpp"
#include "client/art/items/knife_shafts.hpp"
#include "client/art/items/logs_bar_compass.hpp"
#include "client/art/items/loot/hides.hpp"
#include "client/art/items/melee.hpp"
#include "client/art/items/quest_items.hpp"
#include "client/art/items/scrolls.hpp"
#include "client/art/items/staff_tome.hpp"
#include "client/art/items/wool_parchment.hpp"
#include "client/art/weapons.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

// get_if gives null when the variant holds another type, so a tag that does not match its payload
// shows up in the check before the pointer is read. The result refers into art and lasts only as
// long as art does.
template <class Payload>
const Payload& payload(const ItemArt& art) {
  const Payload* p = std::get_if<Payload>(&art.payload);
  base::require(p != nullptr, "every item picture carries the payload of its tag");
  return *p;
}

// For tags whose payload is a single ramp. Wand, staff, tome and spell scroll carry a RampPair and
// must go through payload instead.
const ColourRamp& ramp(const ItemArt& art) { return payload<ColourRamp>(art); }

// The kit's wand reads its wood and gem ramps as one palette of eight.
std::array<shapes::Colour, 8> joined(const RampPair& pair) {
  std::array<shapes::Colour, 8> out;
  std::copy(pair.first.begin(), pair.first.end(), out.begin());
  // The second ramp starts at index 4, which relies on ramps of four colours: a longer one would
  // run past the end of out.
  std::copy(pair.second.begin(), pair.second.end(), out.begin() + 4);
  return out;
}

// Up and to the right along -0.78 rad: the arrow, the wand.
constexpr float DIAGONAL_COS = 0.710913539f, DIAGONAL_SIN = -0.703279376f;

// The ramp is fetched only in the cases that use it, so the net and the rod, kinds 3 and 4, need
// no ramp payload.
void draw_tool(const ItemArt& art, float x, float y, float s) {
  switch (art.sub_kind) {
    case 0: draw_axe(x, y, s, ramp(art)); break;
    case 1: draw_pickaxe(x, y, s, ramp(art)); break;
    // Along 0.62 rad, one unit right of and two below the centre.
    case 2: draw_hammer({x + s, y + 2 * s, 0.813878477f, 0.581035137f, s}, s, ramp(art)); break;
    case 3: draw_item_fishing_net(x, y, s); break;
    case 4: draw_item_fishing_rod(x, y, s); break;
    default: break;  // 5 draws nothing, and so does any other kind
  }
}

}  // namespace

// An ink disc with a radius of 12 units, which is 12 pixels when an item is drawn at size 56.
void draw_item_placeholder(float x, float y, float scale) { shapes::fill_circle(x, y, 12 * scale, INK); }

void draw_item(const game::ItemDef& item, std::uint64_t count, float x, float y, float size) {
  const ItemArt* art = item_art_of(item);
  // The null test must come first, as the tag is read through the pointer. An item without art
  // goes on to draw_item_art and gets the placeholder there.
  if (art != nullptr && art->tag == ItemArtTag::Coins) {
    // The divisor must match the one in draw_item_art, or coins would be scaled differently from
    // the other pictures.
    draw_coins(x, y, size / 56, count);
    return;
  }
  draw_item_art(art, x, y, size);
}

void draw_item_art(const ItemArt* art, float x, float y, float size) {
  // A size of 56 draws one pixel per design unit, a size of 112 two.
  const float s = size / 56;
  if (art == nullptr) {
    draw_item_placeholder(x, y, s);
    return;
  }
  const ItemArt& a = *art;
  // There is no default, so a tag without a case draws nothing, and a compiler that warns about
  // unhandled enumerators can point it out. What sub_kind and variant mean depends on the tag:
  // they are passed on for the picture function to interpret.
  switch (a.tag) {
    case ItemArtTag::Logs: {
      const LogsArt& logs = payload<LogsArt>(a);
      draw_item_logs(x, y, s, logs.bark, logs.bark_shadow, logs.cut_face);
      break;
    }
    case ItemArtTag::Ore: {
      const OreArt& ore = payload<OreArt>(a);
      draw_ore(x, y, s, ore.ramp, ore.seed);
      break;
    }
    case ItemArtTag::Bar: draw_item_bar(x, y, s, ramp(a)); break;
    case ItemArtTag::Tool: draw_tool(a, x, y, s); break;
    case ItemArtTag::Compass: draw_item_compass(x, y, s, ramp(a)); break;
    case ItemArtTag::Chart: draw_item_chart(x, y, s, payload<ChartArt>(a)); break;
    // No count reaches this function, so coins appear here as one coin; draw_item deals with
    // counted coins before calling it.
    case ItemArtTag::Coins: draw_coin(x, y, s, 10.5f); break;
    case ItemArtTag::Fish: draw_item_fish(x, y, s, payload<FishArt>(a)); break;
    case ItemArtTag::Shrimp: draw_item_shrimp(x, y, s, ramp(a), a.sub_kind); break;
    case ItemArtTag::CookedSalmon: draw_item_cooked_salmon(x, y, s); break;
    case ItemArtTag::Bones: draw_item_bones(x, y, s); break;
    case ItemArtTag::Feather: draw_item_feather(x, y, s); break;
    case ItemArtTag::Chicken: draw_item_chicken(x, y, s, ramp(a)); break;
    case ItemArtTag::Meat: draw_item_meat(x, y, s, payload<MeatArt>(a)); break;
    case ItemArtTag::Cowhide: draw_item_cowhide(x, y, s); break;
    case ItemArtTag::BadgerHide: draw_item_badger_hide(x, y, s, ramp(a)); break;
    case ItemArtTag::Barm: draw_item_barm(x, y, s); break;
    case ItemArtTag::FirstPint: draw_item_first_pint(x, y, s); break;
    case ItemArtTag::Knife: draw_item_knife(x, y, s, -0.75f); break;
    case ItemArtTag::ArrowShafts: draw_item_arrow_shafts(x, y, s); break;
    case ItemArtTag::Arrowheads: draw_item_arrowheads(x, y, s, ramp(a)); break;
    case ItemArtTag::Sinew: draw_item_sinew(x, y, s); break;
    // The enlarged scale goes in twice, in the placement and as the unit, just as hammer, wand and
    // tome pass one value for both; change the two together.
    case ItemArtTag::Arrows:
      // Drawn 1.12 times as large as the other pictures.
      draw_arrow({x, y, DIAGONAL_COS, DIAGONAL_SIN, 1.12f * s}, 1.12f * s, ramp(a), 19);
      break;
    case ItemArtTag::Shortbow: draw_item_shortbow(x, y, s, ramp(a)); break;
    // The array from joined is a temporary that lasts until draw_wand returns, so the palette must
    // not be kept beyond the call.
    case ItemArtTag::Wand: draw_wand({x, y, DIAGONAL_COS, DIAGONAL_SIN, s}, s, joined(payload<RampPair>(a))); break;
    case ItemArtTag::Staff: {
      const RampPair& ramps = payload<RampPair>(a);
      draw_item_staff(x, y, s, ramps.first, ramps.second);
      break;
    }
    case ItemArtTag::Tome: {
      // Tilted by -0.12 rad.
      const RampPair& ramps = payload<RampPair>(a);
      draw_item_tome({x, y, 0.99280864f, -0.119712204f, s}, s, ramps.first, ramps.second, a.sub_kind);
      break;
    }
    case ItemArtTag::SpellScroll: {
      const RampPair& ramps = payload<RampPair>(a);
      draw_item_spell_scroll(x, y, s, ramps.first, ramps.second);
      break;
    }
    case ItemArtTag::ReturnScroll: draw_item_return_scroll(x, y, s); break;
    case ItemArtTag::Shard: draw_item_shard(x, y, s, ramp(a)); break;
    case ItemArtTag::Wool: draw_item_wool(x, y, s); break;
    case ItemArtTag::Parchment: draw_item_parchment(x, y, s); break;
    // The braces build a GarmentLook, which holds its own copy of the ramp.
    case ItemArtTag::Garment: draw_item_garment(x, y, s, a.sub_kind, {ramp(a), a.variant}); break;
    case ItemArtTag::MeleeWeapon: draw_item_melee_weapon(x, y, s, a.sub_kind, ramp(a)); break;
    case ItemArtTag::Armour: draw_item_armour(x, y, s, a.sub_kind, a.variant, ramp(a)); break;
    case ItemArtTag::GalleryKey: draw_item_gallery_key(x, y, s); break;
    case ItemArtTag::CaseFile: draw_item_case_file(x, y, s); break;
    case ItemArtTag::PageFive: draw_item_page_five(x, y, s); break;
    case ItemArtTag::StampedGravel: draw_item_stamped_gravel(x, y, s); break;
    case ItemArtTag::NoiseNotice: draw_item_noise_notice(x, y, s); break;
    case ItemArtTag::FirstPebble: draw_item_first_pebble(x, y, s); break;
    case ItemArtTag::WatcherBead: draw_item_watcher_bead(x, y, s); break;
    case ItemArtTag::UndatedStone: draw_item_undated_stone(x, y, s); break;
    case ItemArtTag::SigilRubbing: draw_item_sigil_rubbing(x, y, s); break;
    // Chosen by sub_kind and variant alone; the payload is not read.
    case ItemArtTag::CreatureDrop: draw_item_creature_drop(x, y, s, a.sub_kind, a.variant); break;
  }
}

}  // namespace dm::client
