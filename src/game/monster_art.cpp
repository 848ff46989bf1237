/*
 * Turns a checked monster back into the optional-field form of its definition, filling in key,
 * name and body only; other fields of a reused definition keep their old values.
 */
#include "game/monster_art.hpp"

#include "game/engine/body.hpp"

namespace dm::game {

void fill_monster_for_art(const Monster& m, MonsterDef& out) {
  out.key.assign(m.key);
  out.name.assign(m.name);
  out.body.clear();
  if (!m.body || is_plain_body(m.body)) return;
  for (const BodyLink& link : *m.body) {
    RawLink raw;
    raw.size = link.size;
    // A head link sets neither behind nor by.
    if (link.kind == LinkKind::Behind) raw.behind = link.index;
    if (link.kind == LinkKind::By) {
      raw.by = link.index;
      raw.ahead = link.ahead;
      raw.right = link.right;
    }
    out.body.push_back(raw);
  }
}

MonsterDef monster_for_art(const Monster& m) {
  MonsterDef def;
  fill_monster_for_art(m, def);
  return def;
}

}  // namespace dm::game
