/*
 * Builds the ordered list of actions for one world tile and picks the one a left click performs.
 * menu_options_at first lists what occupies the tile and closes with Cancel, then edits that list
 * in passes for figures drawn over the tile, hidden ground items, friends, moderation and a duel.
 * Position carries meaning: click_option takes the first option it does not skip, so a pass that
 * inserts finds its place with first_of or puts its option at the front. While a pack item is
 * selected, a separate short list is returned before those passes run. The session state is read
 * and never changed.
 */
#include "client/screen/menu/options.hpp"

#include <algorithm>
#include <cstdlib>

#include "client/screen/menu/option_label.hpp"
#include "client/session/first_quest.hpp"
#include "client/session/motion/world_queries.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/content/catalog.hpp"
#include "game/engine/goals.hpp"
#include "game/content/registry.hpp"

namespace dm::client {

namespace {

namespace mo = menu_option;
namespace et = examine_target;
using Options = std::vector<MenuOption>;

// Caps the items taken from one tile, not the items scanned: those lying on other tiles do not
// count towards it.
constexpr std::size_t GROUND_LIMIT = 10;

template <class T>
bool is(const MenuOption& o) {
  return std::holds_alternative<T>(o);
}

// Index of the first option of any of the given types. With no match it gives list.size(), which
// is still a valid place to insert, so callers need no special case.
template <class... T>
std::size_t first_of(const Options& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if ((is<T>(list[i]) || ...)) return i;
  return list.size();
}

bool contains(const Options& list, const MenuOption& o) { return std::find(list.begin(), list.end(), o) != list.end(); }

// Clamps the index to the end, so a position past the list appends instead of forming an invalid
// iterator.
void insert_at(Options& list, std::size_t at, MenuOption o) {
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), std::move(o));
}


// Folds A to Z alone and compares other bytes exactly, so the result does not depend on the
// locale. "Bob" equals "bOB", while names of different length fail at once.
bool ascii_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool listed_ci(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return ascii_equal(n, name); });
}

ExamineTarget monster_target(const HeaderMonster& m, const game::Monster& def) {
  return et::Monster{m.kind, def.name, def.level};
}

// Coins are recognised by the address of their catalogue entry, and they alone carry the count
// into the examine target.
ExamineTarget item_target(const game::ItemDef* item, std::uint64_t count) {
  if (item == &game::items::coins) return et::Coins{count};
  return et::Item{item};
}

// Takes the first person in the mirror's order who both covers the tile and passes the nearness
// test from the player's own tile. Without an own tile nobody is found.
const NpcEntry* person_at(const WorldMirror& m, std::optional<Tile> here, Tile tile) {
  if (!here) return nullptr;
  for (const NpcEntry& npc : m.npcs)
    if (npc_covers_tile(npc, tile) && target_tile_near(m, *here, npc)) return &npc;
  return nullptr;
}

// The pointer leads into the mirror's header, so it stays valid while the option list is being
// edited.
const HeaderPlayer* listed_player(const WorldMirror& m, PlayerId id) {
  for (const HeaderPlayer& p : m.header.players)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace

// The area is checked for null before its blocks and ground are read. The ground switch names the
// kinds that can be walked on; a kind missing from it falls through to false.
bool walkable_tile(const WorldMirror& mirror, Tile tile) {
  if (mirror.blocked_tiles.tile_flag(tile)) return false;
  const game::Area* area = mirror.levels.area(tile.level);
  if (area == nullptr || area->block_at(tile.x, tile.y) == nullptr) return false;
  if (!mirror.loaded_sectors.contains(sector_of_tile(tile))) return false;
  using G = game::GroundKind;
  switch (area->ground_at(tile.x, tile.y)) {
    case G::Grass: case G::Path: case G::Sand: case G::Bridge: case G::Street:
    case G::Marble: case G::Boards: case G::Yard: case G::CaveFloor:
      return true;
    case G::Water: case G::Rock: case G::Bushes: case G::CaveRock:
      break;
  }
  return false;
}

namespace {

// Looser than walkable_tile: neither the blocked flag nor the ground kind matters. A water tile in
// a loaded sector passes here and fails there.
bool in_loaded_sector(const WorldMirror& mirror, Tile tile) {
  const game::Area* area = mirror.levels.area(tile.level);
  return area != nullptr && area->block_at(tile.x, tile.y) != nullptr &&
         mirror.loaded_sectors.contains(sector_of_tile(tile));
}

}  // namespace

// The two TradeNpc branches exclude each other, so a person trades at most once in the list. Bank
// with Buyback gives BankAt, TradeNpc, TalkTo; a person without services who buys something gives
// TalkTo, TradeNpc. TalkTo is added unconditionally, and menu_options_at relies on that to spot
// people already listed.
Options npc_options(std::uint64_t id, const game::NpcDef& def) {
  auto has = [&](game::NpcService s) { return std::find(def.services.begin(), def.services.end(), s) != def.services.end(); };
  // The third service is the person's own trade.
  const bool trades = has(game::NpcService::Buyback);
  Options out;
  if (has(game::NpcService::Bank)) out.push_back(mo::BankAt{id});
  if (has(game::NpcService::Market)) out.push_back(mo::MarketAt{id});
  if (trades) out.push_back(mo::TradeNpc{id});
  out.push_back(mo::TalkTo{id});
  if (!trades && (!def.gives.empty() || !def.buys.empty())) out.push_back(mo::TradeNpc{id});
  return out;
}

// The order of the list decides the click. For TradeWith, Follow, WalkHere, Cancel the first two
// are skipped and WalkHere is returned; an AttackMonster at the front would win over all of them.
MenuOption click_option(const Options& options, Tile tile) {
  for (const MenuOption& o : options) {
    if (is<mo::TradeWith>(o) || is<mo::Follow>(o) || is<mo::Challenge>(o) || is<mo::AddFriend>(o) ||
        is<mo::RemoveFriend>(o) || is<mo::Message>(o) || is<mo::Mute>(o) || is<mo::Unmute>(o) ||
        is<mo::Survey>(o) || is<mo::Examine>(o) || is<mo::Cancel>(o))
      continue;
    return o;
  }
  return mo::WalkHere{tile};
}

Options menu_options_at(const SessionState& state, Tile tile) {
  Options out;
  if (!state.world || !std::holds_alternative<session_phase::Playing>(state.phase)) return out;
  const WorldMirror& m = *state.world;
  const std::optional<Tile> here = own_tile(m);
  const std::string_view own_name = m.header.own_name;

  // With a pack item selected, the tile offers using that item on one target, walking and Cancel,
  // and none of the normal options. A station wins over a node, and a node over a person.
  if (const auto& held = state.selected_pack_slot; held) {
    const auto [slot, item] = *held;
    if (const StationEntry* station = entry_at_tile(m, tile)) {
      out.push_back(mo::UseOn{mo::UseTarget::Station, station->id, nullptr, item, slot});
    } else if (auto node = node_at_tile(m, tile)) {
      out.push_back(mo::UseOn{mo::UseTarget::Node, node->id, nullptr, item, slot});
    } else if (const NpcEntry* npc = person_at(m, here, tile)) {
      out.push_back(mo::UseOn{mo::UseTarget::Person, npc->id, nullptr, item, slot});
    }
    if (walkable_tile(m, tile)) out.push_back(mo::WalkHere{tile});
    out.push_back(mo::Cancel{});
    const bool has_use = std::any_of(out.begin(), out.end(), [](const MenuOption& o) { return is<mo::UseOn>(o); });
    if (!has_use) {
      // People drawn over the tile are a fallback, asked for when nothing on the tile itself took
      // the item. The option goes to the front so that a left click uses the item instead of
      // walking.
      const std::vector<const NpcEntry*> drawn = npcs_drawn_at(state, tile);
      if (!drawn.empty()) insert_at(out, 0, mo::UseOn{mo::UseTarget::Person, drawn.front()->id, nullptr, item, slot});
    }
    return out;
  }

  // Ground items, the newest first.
  std::vector<const GroundItem*> ground;
  for (auto it = m.ground_items.rbegin(); it != m.ground_items.rend() && ground.size() < GROUND_LIMIT; ++it)
    if (it->tile == tile) ground.push_back(&*it);

  // Remembered with their definitions because the attacks open the list while the matching Examine
  // options come much later.
  std::vector<std::pair<const HeaderMonster*, const game::Monster*>> covering;
  for (const HeaderMonster& monster : m.header.monsters) {
    const game::Monster* def = monster_def(m, monster);
    if (def != nullptr && monster_covers_tile(monster, *def, tile)) {
      covering.emplace_back(&monster, def);
      out.push_back(mo::AttackMonster{monster.id});
    }
  }
  // Stops at the first own grave, so OpenGrave appears at most once. Graves of other owners can
  // still be examined further down.
  for (const GraveMark& grave : m.header.graves) {
    if (grave.tile == tile && grave.owner == own_name) {
      out.push_back(mo::OpenGrave{grave.id});
      break;
    }
  }
  for (const GroundItem* g : ground) out.push_back(mo::TakeGround{g->id});

  // At most one main target is chosen, in the order node, station, passage, person, decor. It
  // supplies the first Examine and also decides which test WalkHere must pass.
  std::optional<ExamineTarget> main;
  if (auto node = node_at_tile(m, tile)) {
    out.push_back(mo::Gather{node->id});
    main = et::Node{node->def};
  } else if (const StationEntry* station = entry_at_tile(m, tile)) {
    out.push_back(mo::UseStation{station->id});
    main = et::Station{station->station};
  } else if (auto passage = std::find_if(m.passages.begin(), m.passages.end(),
                                         [&](const PassageEntry& p) {
                                           // Testing here first keeps the dereferences valid when
                                           // the own tile is unknown. The distance bound is
                                           // exclusive: a passage 26 tiles away is offered, one 27
                                           // away is not.
                                           return here && p.tile.level == here->level && game::chebyshev(p.tile, *here) < 27 &&
                                                  p.tile == tile;
                                         });
             passage != m.passages.end()) {
    out.push_back(mo::Pass{passage->id});
    main = et::Passage{passage->passage};
  } else if (const NpcEntry* npc = person_at(m, here, tile); npc && npc->npc) {
    for (MenuOption& o : npc_options(npc->id, *npc->npc)) out.push_back(std::move(o));
    main = et::Person{npc->npc};
  } else if (auto piece = sector_entry_at_tile(m, tile); piece && piece->decor) {
    if (game::is_landmark_key(piece->decor->key)) out.push_back(mo::Survey{piece->tile});
    main = et::Decor{piece->decor};
  }

  // Kept so that the Challenge options can follow the Examine options, apart from TradeWith and
  // Follow.
  std::vector<PlayerId> standing;
  for (const HeaderPlayer& p : m.header.players) {
    if (p.tile != tile || p.id == m.own_player) continue;
    standing.push_back(p.id);
    out.push_back(mo::TradeWith{p.id});
    out.push_back(mo::Follow{p.id});
  }

  // A tile with a main target must be walkable to offer WalkHere. An empty one only has to be
  // loaded, so a click on bare water or rock still yields a walk.
  if (main ? walkable_tile(m, tile) : in_loaded_sector(m, tile)) out.push_back(mo::WalkHere{tile});
  if (main) out.push_back(mo::Examine{*main});
  for (const auto& [monster, def] : covering) out.push_back(mo::Examine{monster_target(*monster, *def)});
  for (const GraveMark& grave : m.header.graves)
    if (grave.tile == tile) out.push_back(mo::Examine{et::Grave{grave.id}});
  // One Examine per item definition, with the count of the first stack met. If the coin stacks in
  // ground hold 20 and then 5, the single option carries 20.
  std::vector<const game::ItemDef*> examined;
  for (const GroundItem* g : ground) {
    if (std::find(examined.begin(), examined.end(), g->item) != examined.end()) continue;
    examined.push_back(g->item);
    out.push_back(mo::Examine{item_target(g->item, g->count)});
  }
  for (const PlayerId& p : standing) out.push_back(mo::Challenge{p});
  out.push_back(mo::Cancel{});

  // People drawn over the tile while they walk.
  for (const NpcEntry* npc : npcs_drawn_at(state, tile)) {
    // TalkTo marks a person whose options are already in the list, which keeps someone both
    // standing on and drawn over the tile from appearing twice.
    if (npc->npc == nullptr || contains(out, mo::TalkTo{npc->id})) continue;
    // Searched afresh for each person, since the previous insertion moved the later options.
    // People thus stay ahead of players, walking and examining.
    const std::size_t at = first_of<mo::TradeWith, mo::WalkHere, mo::Examine, mo::Cancel>(out);
    Options added = npc_options(npc->id, *npc->npc);
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    const MenuOption examine = mo::Examine{et::Person{npc->npc}};
    if (!contains(out, examine)) insert_at(out, first_of<mo::Cancel>(out), examine);
  }

  // Only what is shown on the ground can be taken; surveys wait for the first quest.
  const bool surveys = mind_the_paces_done(state);
  // Removes TakeGround for items not shown and, until the quest is done, Survey. The Examine
  // options of the same things stay.
  std::erase_if(out, [&](const MenuOption& o) {
    if (const auto* take = std::get_if<mo::TakeGround>(&o))
      return std::none_of(m.ground_items.begin(), m.ground_items.end(), [&](const GroundItem& g) {
        return g.id == take->ground_item && ground_item_shown(state, g);
      });
    return !surveys && is<mo::Survey>(o);
  });

  // Players drawn over the tile.
  {
    // Gathered apart from the main list so that the pairs and the challenges can each be inserted
    // as a block. TradeWith serves as the mark of a player already listed.
    Options pairs;
    Options challenges;
    for (const PlayerId& p : players_drawn_at(state, tile)) {
      if (contains(out, mo::TradeWith{p}) || contains(pairs, mo::TradeWith{p})) continue;
      pairs.push_back(mo::TradeWith{p});
      pairs.push_back(mo::Follow{p});
      challenges.push_back(mo::Challenge{p});
    }
    if (!pairs.empty()) {
      const std::size_t at = first_of<mo::WalkHere, mo::Examine, mo::Cancel>(out);
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), pairs.begin(), pairs.end());
      // Must be looked up after the pairs went in. From WalkHere, Cancel with one new player, the
      // pairs land at 0 and Cancel moves from 1 to 3, where the Challenge is then inserted.
      const std::size_t cancel = first_of<mo::Cancel>(out);
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(cancel), challenges.begin(), challenges.end());
    }
  }

  // Friend and moderation options after each Follow.
  const bool moderating = state.moderation.moderator.value_or(false);
  // Walks by index and reads the size anew because insertions can reallocate the list. The follow
  // pointer is invalid after the first insertion, so the name is taken out before it.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto* follow = std::get_if<mo::Follow>(&out[i]);
    if (follow == nullptr) continue;
    const HeaderPlayer* p = listed_player(m, follow->player);
    const std::optional<PlayerName> name = p ? player_name(p->name) : std::nullopt;
    if (!name) continue;
    std::size_t after = i + 1;
    if (std::optional<MenuOption> friendly = friend_option_for(*name, state.friends, own_name)) {
      insert_at(out, after, std::move(*friendly));
      ++after;
    }
    // The moderator's own name and fellow moderators get neither Mute nor Unmute. If there was a
    // friend option, after has moved on, giving Follow, friend option, then Mute or Unmute.
    if (moderating && !name_matches(*name, own_name) && !listed_ci(state.moderation.moderators, p->name)) {
      if (listed_ci(state.moderation.muted, p->name))
        insert_at(out, after, mo::Unmute{*name});
      else
        insert_at(out, after, mo::Mute{*name});
    }
  }

  // Monsters drawn over the tile, the nearest ending first.
  const std::vector<std::uint32_t> drawn = monsters_drawn_at(state, tile);
  // Inserting at the front reverses the order, so walking backwards restores it: for drawn ids 7,
  // 9 the list ends up starting with the attacks on 7 and then 9. An attack already listed is
  // erased first and so moves instead of doubling.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    const MenuOption attack = mo::AttackMonster{*it};
    const bool had = contains(out, attack);
    std::erase(out, attack);
    insert_at(out, 0, attack);
    // An attack from the tile pass already brought its Examine along, so only newly found monsters
    // need one.
    if (had) continue;
    for (const HeaderMonster& monster : m.header.monsters) {
      if (monster.id != *it) continue;
      if (const game::Monster* def = monster_def(m, monster)) {
        const MenuOption examine = mo::Examine{monster_target(monster, *def)};
        if (!contains(out, examine)) insert_at(out, first_of<mo::Cancel>(out), examine);
      }
      break;
    }
  }

  // The duel opponent, once the duel has started.
  if (state.duel_window && state.duel_window->timer) {
    const PlayerId opponent = state.duel_window->opponent;
    if (const HeaderPlayer* p = listed_player(m, opponent)) {
      const std::vector<PlayerId> over = players_drawn_at(state, tile);
      if (p->tile == tile || std::find(over.begin(), over.end(), opponent) != over.end())
        insert_at(out, 0, mo::AttackPlayer{opponent});
    }
  }
  return out;
}

}  // namespace dm::client
