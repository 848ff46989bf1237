/*
 * Copies a checked monster into the raw definition form, link by link, setting only the fields
 * that the link's kind uses.
 */
#include "client/art/monsters/art_definition.hpp"

namespace dm::client {

void fill_art_definition(const game::Monster& monster, game::MonsterDef& out) {
  out.key.assign(monster.key);
  out.name.assign(monster.name);
  // Cleared before the early return, so a reused `out` cannot keep the previous monster's links.
  out.body.clear();
  if (!monster.body || game::is_plain_body(monster.body)) return;
  for (const game::BodyLink& link : *monster.body) {
    game::RawLink raw;
    raw.size = link.size;
    if (link.kind == game::LinkKind::Behind) raw.behind = link.index;
    if (link.kind == game::LinkKind::By) {
      raw.by = link.index;
      raw.ahead = link.ahead;
      raw.right = link.right;
    }
    out.body.push_back(raw);
  }
}

game::MonsterDef art_definition(const game::Monster& monster) {
  game::MonsterDef def;
  fill_art_definition(monster, def);
  return def;
}

}  // namespace dm::client
