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

const std::array<NodeArtEntry, 14>& node_art_table() {
  namespace n = game::nodes;
  static const std::array<NodeArtEntry, 14> table{{{&n::tree, {0, 0}},
                                                   {&n::oak, {0, 0}},
                                                   {&n::copper_rock, {2, 0}},
                                                   {&n::tin_rock, {2, 0}},
                                                   {&n::iron_rock, {2, 0}},
                                                   {&n::force_seam, {2, 0}},
                                                   {&n::bright_seam, {2, 0}},
                                                   {&n::larch, {1, 0}},
                                                   {&n::salt_vein, {2, 0}},
                                                   {&n::still_seam, {2, 0}},
                                                   {&n::anthracite_rock, {2, 0}},
                                                   {&n::shrimp_shoal, {3, 3}},
                                                   {&n::trout_shoal, {3, 4}},
                                                   {&n::salmon_shoal, {3, 4}}}};
  return table;
}

}  // namespace dm::client
