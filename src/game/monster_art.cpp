#include "game/monster_art.hpp"

#include "game/engine/body.hpp"

namespace dm::game {

MonsterDef monster_for_art(const Monster& m) {
  MonsterDef def;
  def.key = m.key;
  def.name = m.name;
  if (m.body && !is_plain_body(m.body)) {
    for (const BodyLink& link : *m.body) {
      RawLink raw;
      raw.size = link.size;
      if (link.kind == LinkKind::Behind) raw.behind = link.index;
      if (link.kind == LinkKind::By) {
        raw.by = link.index;
        raw.ahead = link.ahead;
        raw.right = link.right;
      }
      def.body.push_back(raw);
    }
  }
  return def;
}

}  // namespace dm::game
