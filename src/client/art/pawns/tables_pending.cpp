/*
 * Pairs eight catalogue stations with picture kinds 0 to 7. The table is built on the first call
 * and later calls return the same object; its entries hold the addresses of the catalogue
 * definitions, so a station is matched by identity, not by content.
 */
#include "client/art/pawns/tables_pending.hpp"

#include "game/content/catalog.hpp"

namespace dm::client {

const std::array<StationArtEntry, 8>& station_art_table() {
  namespace s = game::stations;
  static const std::array<StationArtEntry, 8> table{{{&s::furnace, 0},
                                                     {&s::anvil, 1},
                                                     {&s::campfire, 2},
                                                     {&s::hearth, 3},
                                                     {&s::archery_bench, 4},
                                                     {&s::alchemy_table, 5},
                                                     {&s::lectern, 6},
                                                     {&s::drafting_table, 7}}};
  return table;
}

}  // namespace dm::client
