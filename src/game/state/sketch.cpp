/*
 * Turns a drawn text map into a ground grid and lists of spawns, nodes, people and stations, or
 * into the first error met. The text is cut into trimmed rows, then each character is looked up in
 * the ground legend, the content tables and the letter tables here. A character that places
 * something also decides the ground beneath it. The lists are sorted into map order before the
 * sketch is returned, and the end of the code prints errors for the formatter.
 */
#include "game/state/sketch.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/utf8.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::game {

namespace {

// The result is a view into the caller's characters, so it must be copied before they go, as
// parse_sketch does when it stores a row.
std::u32string_view trim(std::u32string_view s) {
  while (!s.empty() && base::is_white_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && base::is_white_space(s.back())) s.remove_suffix(1);
  return s;
}

struct GroundGlyph {
  char32_t glyph;
  GroundKind ground;
};

constexpr std::array<GroundGlyph, 13> GROUND_GLYPHS = {{
    {U'.', GroundKind::Grass},  {U'~', GroundKind::Water},  {U'#', GroundKind::Rock},
    {U'+', GroundKind::Path},   {U'-', GroundKind::Sand},   {U'=', GroundKind::Bridge},
    {U'*', GroundKind::Bushes}, {U':', GroundKind::Street}, {U'%', GroundKind::Marble},
    {U'_', GroundKind::Boards}, {U';', GroundKind::Yard},   {U',', GroundKind::CaveFloor},
    {U'^', GroundKind::CaveRock},
}};

struct KeyGlyph {
  char32_t glyph;
  std::string_view key;
};

constexpr std::array<KeyGlyph, 26> PEOPLE_GLYPHS = {{
    {U'B', "toolsmith"},   {U'D', "landlord"},      {U'E', "elder"},        {U'G', "farmer"},
    {U'J', "judge"},       {U'K', "banker"},        {U'M', "broker"},       {U'Q', "fisherman"},
    {U'U', "brewer"},      {U'V', "tavern_keeper"}, {U'W', "bowyer"},       {U'Z', "guard"},
    {U'a', "antiquary"},   {U'c', "rock_goat"},     {U'd', "gardien"},      {U'e', "wayside_sigil"},
    {U'g', "air_grate"},   {U'h', "tidy_heap"},     {U'i', "miner"},        {U'j', "assay_ledger"},
    {U'k', "prospector"},  {U'm', "alchemist"},     {U'o', "foreman"},      {U'p', "interpreter"},
    {U'u', "elder_goat"},  {U'w', "carved_wall"},
}};

constexpr std::array<KeyGlyph, 8> STATION_GLYPHS = {{
    {U'A', "anvil"},         {U'F', "furnace"},      {U'H', "hearth"},  {U'P', "campfire"},
    {U'Y', "archery_bench"}, {U'l', "alchemy_table"}, {U'q', "lectern"}, {U't', "drafting_table"},
}};

// Node letters come from the skill tables rather than from a list here. If two nodes share a
// glyph, the first in table order wins.
const NodeDef* node_for_glyph(char32_t glyph) {
  for (const SkillDef* skill : skill_table())
    for (const NodeDef* node : skill->nodes)
      if (node->glyph == glyph) return node;
  return nullptr;
}

// The letter gives a key and the key is then searched for among the defined people. A key without
// a definition ends in null, which parse_sketch goes on to treat as no person at all.
const NpcDef* npc_for_glyph(char32_t glyph) {
  for (const KeyGlyph& g : PEOPLE_GLYPHS) {
    if (g.glyph != glyph) continue;
    for (const NpcDef* npc : npc_defs())
      if (npc->key == g.key) return npc;
  }
  return nullptr;
}

// Map order of a tile: sector row, sector column, row, column.
constexpr auto map_order(Tile t) {
  // The level counts before the sectors. With sectors 64 tiles wide, tile (3, 5) sorts before (70,
  // 0): both are in sector row 0, but its sector column is 0 against 1, and that is compared
  // before the tile row.
  return std::array<std::uint32_t, 5>{t.level, t.y / SECTOR_SIDE, t.x / SECTOR_SIDE, t.y, t.x};
}

template <class T, class TileOf>
void sort_in_map_order(std::vector<T>& list, TileOf tile_of) {
  // Entries on the same tile keep the order they were added in, so the result does not depend on
  // the sort's inner workings.
  std::stable_sort(list.begin(), list.end(),
                   [&](const T& a, const T& b) { return map_order(tile_of(a)) < map_order(tile_of(b)); });
}

}  // namespace

const StationDef* sketch_station_for_glyph(char32_t glyph) {
  for (const KeyGlyph& g : STATION_GLYPHS)
    if (g.glyph == glyph) return station_by_key(g.key);
  return nullptr;
}

void sort_tiles(std::vector<Tile>& tiles) {
  sort_in_map_order(tiles, [](const Tile& t) { return t; });
}
void sort_sketch_nodes(std::vector<PlacedNode>& nodes) {
  sort_in_map_order(nodes, [](const PlacedNode& n) { return n.tile; });
}
void sort_sketch_people(std::vector<PlacedNpc>& people) {
  sort_in_map_order(people, [](const PlacedNpc& p) { return p.tile; });
}
void sort_sketch_stations(std::vector<PlacedStation>& stations) {
  sort_in_map_order(stations, [](const PlacedStation& s) { return s.tile; });
}

std::expected<Sketch, SketchError> parse_sketch(std::string_view text) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  // The bound is inclusive, so a text ending in a newline gives one last empty line, which is
  // dropped below. Empty text also makes one pass and then fails as Empty.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // An ill-formed sequence reads as U+FFFD, which no legend entry matches.
    const std::u32string decoded = base::decode_utf8_lossy(line);
    const std::u32string_view kept = trim(decoded);
    // Blank lines vanish wherever they stand, also between rows. Row numbers in tiles and errors
    // therefore count the kept rows from 0, not the lines of the text.
    if (!kept.empty()) lines.emplace_back(kept);
    start = end + 1;
  }
  if (lines.empty()) return std::unexpected(SketchError{SketchError::Empty{}});
  const std::size_t width = lines.front().size();
  // These limits keep the casts below exact and let the 16-bit row and column counters reach their
  // ends without wrapping.
  if (width > 0xffff || lines.size() > 0xffff) return std::unexpected(SketchError{SketchError::TooLarge{}});
  const auto w = static_cast<std::uint16_t>(width);
  const auto h = static_cast<std::uint16_t>(lines.size());

  Sketch sketch;
  // The ground is made only once every row has the width, so its size is
  // bounded by the characters of the text, never by width x height alone.
  const bool even = std::all_of(lines.begin(), lines.end(), [width](const auto& l) { return l.size() == width; });
  // With uneven rows the grid stays empty and is not written to. The loop still runs, so that an
  // unknown character in an earlier row is reported before the ragged row is reached.
  std::vector<GroundKind> ground(even ? std::size_t{w} * h : 0, GroundKind::Grass);
  for (std::uint16_t row = 0; row < h; ++row) {
    const std::u32string& line = lines[row];
    if (line.size() != width) return std::unexpected(SketchError{SketchError::RaggedRow{row, width, line.size()}});
    for (std::uint16_t column = 0; column < w; ++column) {
      const char32_t c = line[column];
      const Tile at{column, row, 0};
      GroundKind kind = GroundKind::Grass;
      // The order of the lookups settles clashes: ground first, then the spawn mark, nodes, people
      // and stations. A node whose glyph is also in the ground legend could not be placed from a
      // sketch.
      auto g = std::find_if(GROUND_GLYPHS.begin(), GROUND_GLYPHS.end(), [c](const GroundGlyph& e) { return e.glyph == c; });
      if (g != GROUND_GLYPHS.end()) {
        kind = g->ground;
      } else if (c == U'@') {
        sketch.spawns.push_back(at);
      } else if (const NodeDef* node = node_for_glyph(c)) {
        // A water node needs water under it, while other nodes stand on grass. Spawns, people and
        // stations leave the grass set above.
        kind = node->ground == NodeGround::Water ? GroundKind::Water : GroundKind::Grass;
        sketch.nodes.push_back(PlacedNode{at, node});
      } else if (const NpcDef* npc = npc_for_glyph(c)) {
        sketch.people.push_back(PlacedNpc{at, npc, npc->outfit, 0, false});
      } else if (const StationDef* station = sketch_station_for_glyph(c)) {
        sketch.stations.push_back(PlacedStation{station, at, 0});
      } else {
        return std::unexpected(SketchError{SketchError::UnknownGlyph{c, at}});
      }
      if (even) ground[std::size_t{row} * w + column] = kind;
    }
  }
  sort_sketch_nodes(sketch.nodes);
  sort_sketch_people(sketch.people);
  sort_sketch_stations(sketch.stations);
  sort_tiles(sketch.spawns);
  // Checked only after the whole text is read, so a ragged row or an unknown character is reported
  // in preference to a missing spawn.
  if (sketch.spawns.empty()) return std::unexpected(SketchError{SketchError::NoSpawn{}});
  // A ragged row has returned by now, so the grid holds exactly w * h entries, row by row.
  sketch.map = single_area_map(w, h, ground);
  return sketch;
}

}  // namespace dm::game

namespace {

using dm::base::append_utf8;

// One overload for each alternative of the error: std::visit does not compile if a new kind is
// added without its text here. Doubled braces print as single ones, as in "RaggedRow { row: 2,
// expected: 5, found: 4 }".
struct SketchErrorText {
  std::string operator()(const dm::game::SketchError::Empty&) const { return "Empty"; }
  std::string operator()(const dm::game::SketchError::TooLarge&) const { return "TooLarge"; }
  std::string operator()(const dm::game::SketchError::RaggedRow& e) const {
    return fmt::format("RaggedRow {{ row: {}, expected: {}, found: {} }}", e.row, e.expected, e.found);
  }
  std::string operator()(const dm::game::SketchError::UnknownGlyph& e) const {
    std::string glyph;
    append_utf8(glyph, e.glyph);
    return fmt::format("UnknownGlyph {{ glyph: '{}', at: {} }}", glyph, e.at);
  }
  std::string operator()(const dm::game::SketchError::NoSpawn&) const { return "NoSpawn"; }
};

}  // namespace

std::string dm::game::text(const SketchError& error) { return std::visit(SketchErrorText{}, error.value); }

auto fmt::formatter<dm::game::SketchError>::format(const dm::game::SketchError& e, fmt::format_context& ctx) const
    -> fmt::format_context::iterator {
  // Formatting goes through the string formatter, so width and alignment options work on errors as
  // they do on text.
  return fmt::formatter<std::string_view>::format(dm::game::text(e), ctx);
}
