/*
 * Sends one placed piece to the drawer of its category. The definition is first classified into a
 * category and a kind; the category picks the drawer here, and the kind goes along for that drawer
 * to pick the picture. Some drawers also receive values worked out on the way, such as a footprint
 * turned with the piece, a seed from its tile or an anchor point.
 */
#include "client/art/decor/draw_decor.hpp"

#include "client/art/decor/archery.hpp"
#include "client/art/decor/bank/riches.hpp"
#include "client/art/decor/classify.hpp"
#include "client/art/decor/curio/curio.hpp"
#include "client/art/decor/dormeur.hpp"
#include "client/art/decor/foothills/alps.hpp"
#include "client/art/decor/forge.hpp"
#include "client/art/decor/houses/houses.hpp"
#include "client/art/decor/market.hpp"
#include "client/art/decor/mine.hpp"
#include "client/art/decor/outlying/farm.hpp"
#include "client/art/decor/outlying/harbour.hpp"
#include "client/art/decor/signs.hpp"
#include "client/art/decor/square/square.hpp"
#include "client/art/decor/street.hpp"
#include "client/art/decor/study/study.hpp"
#include "client/art/decor/tavern.hpp"
#include "client/art/decor/wallow/wallow.hpp"
#include "client/art/decor/walls.hpp"

namespace dm::client {

// Built from the tile alone, so it does not change between frames. Tile (3, 2) gives 21 ^ 2 = 23.
std::uint32_t mine_seed(const game::Tile& tile) { return (7u * std::uint32_t{tile.x}) ^ std::uint32_t{tile.y}; }

// A plain sum, so different tiles can share a seed: (3, 0) and (0, 7) both give 21.
std::uint32_t street_seed(const game::Tile& tile) { return 7u * std::uint32_t{tile.x} + 3u * std::uint32_t{tile.y}; }

void draw_decor(const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  // placed.decor must point at a definition, since it is read before a category is known.
  const game::DecorDef& def = *placed.decor;
  const auto [category, kind] = classify_decor(def);
  switch (category) {
    using enum DecorCategory;
    case Square:
      return draw_square_decor(kind, placed, x, y, tile, time);
    case Market:
      return draw_market_decor(kind, placed, x, y, tile, time);
    case Bank:
      return draw_bank_decor(kind, placed, x, y, tile, time);
    case Forge:
      return draw_forge_decor(kind, placed, x, y, tile, time);
    case Tavern:
      return draw_tavern_decor(kind, placed, x, y, tile, time, decor_footprint(def.shape, placed.rotation));
    case Walls:
      return draw_walls_decor(kind, placed, x, y, tile, time);
    case Houses: {
      const DecorFootprint footprint = decor_footprint(def.shape, placed.rotation);
      // A footprint with no width or no height has no area to build on, so the house drawer is not
      // called.
      if (footprint.w == 0 || footprint.h == 0) return;
      return draw_house_decor(kind, placed, x, y, tile, time, footprint);
    }
    case Signs:
      // The extra point is the middle of the tile across and def.hang tenths of a tile above its
      // top edge: a hang of 5 on a 40 pixel tile lifts it 20 pixels.
      return draw_signs_decor(kind, placed, x, y, tile, time, x + tile / 2,
                              y - static_cast<float>(def.hang) * tile / 10, static_cast<float>(placed.tile.x));
    case Archery:
      return draw_archery_decor(kind, placed, x, y, tile, time, x + tile / 2, y + tile / 2);
    case Mine:
      return draw_mine_decor(kind, placed, x, y, tile, time, mine_seed(placed.tile));
    case Dormeur:
      return draw_dormeur_decor(kind, x, y, tile, time, decor_footprint(def.shape, placed.rotation),
                                dormeur_seed(placed.tile));
    case Harbour:
      return draw_harbour_decor(kind, placed, x, y, tile, time);
    case Farm:
      return draw_farm_decor(kind, def.shape, placed.rotation, x, y, tile, time);
    case Foothills:
      return draw_foothills_decor(kind, placed, x, y, tile, time);
    case Street:
      return draw_street_decor(kind, placed, x, y, tile, time, street_seed(placed.tile));
    case Curio:
      return draw_curio_decor(kind, placed, x, y, tile, time);
    case Study:
      return draw_study_decor(kind, placed, x, y, tile, time);
    case Wallow:
      return draw_wallow_decor(kind, placed, x, y, tile, time);
    // With no default case, a compiler that warns about unhandled enumerators can point out a
    // category added without a drawer.
    case None:
      return;
  }
}

}  // namespace dm::client
