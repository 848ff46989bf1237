// Compiled-in content: plain data, one definition per line.
// The bodies of the multi-part kinds are our own.

#include <string_view>
#include <utility>
#include <vector>

#include "base/invariant.hpp"
#include "game/content/gallery_monsters.hpp"

namespace dm::game {
namespace {

RawLink head(std::uint8_t size = 1) { return RawLink{.size = size}; }
RawLink behind(std::uint8_t place, std::uint8_t size = 1) { return RawLink{.behind = place, .size = size}; }
RawLink by(std::uint8_t link, std::int8_t ahead, std::int8_t right) {
  return RawLink{.by = link, .ahead = ahead, .right = right, .size = 1};
}

MonsterDef def(std::string_view key, std::vector<RawLink> body = {head()}) {
  MonsterDef m;
  m.key = key;
  m.name = key;
  m.body = std::move(body);
  return m;
}

const std::vector<MonsterDef>& table() {
  static const std::vector<MonsterDef> monsters = [] {
    std::vector<MonsterDef> out;
    for (std::string_view key : {"chicken", "cow", "sheep", "barmling", "ironshell_tortoise", "hollow_warden", "cairn",
                                 "scree_badger", "grumbleback", "thistlewisp", "dungrumbler", "mossbuck", "inkcap",
                                 "loghermit"}) {
      out.push_back(def(key));
    }
    // A head and eight links along its trail.
    out.push_back(def("great_serpent", {head(), behind(1), behind(2), behind(3), behind(4), behind(5), behind(6),
                                        behind(7), behind(8)}));
    // Head, body, two tail pieces, and the wings beside the body.
    out.push_back(def("drake", {head(), behind(1, 2), behind(3), behind(4), by(1, 0, 1), by(1, 0, -1)}));
    // Head, the shell two tiles wide, the tail.
    out.push_back(def("giant_tortoise", {head(), behind(1, 2), behind(3)}));
    // A wide maw and a tube narrowing along the trail.
    out.push_back(def("gravelmaw", {head(2), behind(1, 2), behind(2, 2), behind(3, 2), behind(4), behind(5),
                                    behind(6), behind(7), behind(8)}));
    out.push_back(def("rough_hewn", {head(2)}));
    return out;
  }();
  return monsters;
}

}  // namespace

const MonsterDef& gallery_monster(std::string_view key) {
  for (const MonsterDef& m : table()) {
    if (m.key == key) return m;
  }
  base::stop_program("a gallery monster is listed");
}

}  // namespace dm::game
