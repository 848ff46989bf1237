// World mirror: arbitrary levels, sectors, forgets and header items, in any
// order, never crash the mirror or break its invariants. A sector stored
// and forgotten again leaves the blocked tiles, sides and maps as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/invariant.hpp"
#include "client/session/mirror/levels.hpp"
#include "client/session/mirror/world_mirror.hpp"
#include "game/state/sector/codec.hpp"

using namespace dm;
using namespace dm::client;

namespace {

// Turns the fuzzer's bytes into a small world mirror and then a run of operations on it, one
// leading byte choosing each. The reader gives zeros once the bytes run out, so the builders need
// no end check, and the loop ends because each pass uses at least one byte. After every operation,
// refused ones included, the id order of the lists is checked; some stores are also undone at once
// and compared with a snapshot.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool empty() const { return at_ >= bytes_.size(); }
  std::uint8_t u8() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
  // Clips n to the bytes left, so a length of 65,535 on a short input gives the rest, and at_
  // never passes the end.
  std::span<const std::uint8_t> take(std::size_t n) {
    n = std::min(n, bytes_.size() - std::min(at_, bytes_.size()));
    auto out = bytes_.subspan(at_, n);
    at_ += n;
    return out;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Levels are kept small so that a run stays quick; their place is free.
LevelSpec level_spec(Input& in) {
  LevelSpec wanted;
  wanted.level.level = in.u16() % 4;
  wanted.level.origin_sector_x = in.u16() % 1100;
  wanted.level.origin_sector_y = in.u16() % 1100;
  wanted.level.width = in.u16() % 400;
  wanted.level.height = in.u16() % 400;
  wanted.flag = in.u8();
  return wanted;
}

SectorKey sector_key(Input& in) {
  return SectorKey{static_cast<game::Level>(in.u16() % 4), static_cast<std::uint16_t>(in.u16() % 1100),
                   static_cast<std::uint16_t>(in.u16() % 1100)};
}

Tile tile(Input& in) {
  const std::uint16_t level = in.u16() % 4;
  return Tile{in.u16(), in.u16(), level};
}

template <class List>
bool sorted_by_id(const List& list) {
  // Equal neighbours pass, so this checks the order and not that ids are unique.
  return std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
}

// Blocked tiles are compared word by word, the other records by size alone. A level without a grid
// is kept as nullopt, which differs from a grid of zero words.
struct Traces {
  std::vector<std::optional<std::vector<std::uint64_t>>> blocked;
  std::size_t wall_map = 0, nodes = 0, stations = 0, decor = 0, npcs = 0, passages = 0;
  static Traces of(const WorldMirror& m) {
    Traces t;
    for (const auto& grid : m.blocked_tiles.levels)
      t.blocked.push_back(grid ? std::optional(std::vector<std::uint64_t>(grid->words.begin(), grid->words.end()))
                               : std::nullopt);
    t.wall_map = m.sides.wall_map.size();
    t.nodes = m.nodes_by_tile.size();
    t.stations = m.stations_by_tile.size();
    t.decor = m.decor_by_tile.size();
    t.npcs = m.npcs.size();
    t.passages = m.passages.size();
    return t;
  }
  friend bool operator==(const Traces&, const Traces&) = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in({data, size});
  auto built = build_world_mirror(level_spec(in), game::PlayerId{1, 1}, {}, {}, {});
  if (!built) return 0;
  WorldMirror& m = *built;
  while (!in.empty()) {
    const std::uint8_t op = in.u8();
    switch (op % 6) {
      case 0: {
        auto bytes = in.take(in.u16());
        auto sector = game::read_sector(bytes);
        if (!sector) break;
        const SectorKey key = sector->place;
        // Storing over a loaded sector and then forgetting it would not bring the older one back,
        // so only a first store can be compared with the state before it.
        const bool fresh = !m.loaded_sectors.contains(key);
        const Traces before = Traces::of(m);
        const bool stored = apply_sector(m, std::move(*sector)).has_value();
        // The top bit picks the undo: 0x84 is 132, which 6 divides, so it stores and forgets,
        // while 0x06 stores and keeps.
        if (fresh && stored && (op & 0x80) != 0) {
          // Copied after the store, because the store itself may change the node states; only the
          // forgetting must not.
          const auto states = m.node_states;
          forget_sector(m, key);
          base::require(Traces::of(m) == before, "forgetting a stored sector undoes the store");
          base::require(m.node_states == states, "forgetting leaves the node states alone");
        }
        break;
      }
      case 1: forget_sector(m, sector_key(in)); break;
      // A refused level is no failure here; the checks below must hold either way.
      case 2: (void)apply_level(m, level_spec(in)); break;
      case 3: mark_sector_empty(m, sector_key(in)); break;
      case 4: m.header.node_states.push_back(NodeStateItem{{}, 0, tile(in)}); break;
      default: {
        const std::uint64_t id = in.u16() | (std::uint64_t{in.u16()} << 16) | (std::uint64_t{in.u8()} << 32);
        m.header.roamers.push_back(RoamingNpc{id, tile(in), 0, false});
        break;
      }
    }
    base::require(sorted_by_id(m.npcs) && sorted_by_id(m.stations) && sorted_by_id(m.passages),
                  "the lists stay sorted by id");
    if (op % 6 == 4) (void)collect_node_states(m);
    (void)sectors_loaded_around_player(m);
  }
  return 0;
}
