/*
 * Turns menu options into readable labels and builds menu rows from them. option_label dispatches
 * on the kind of option, looks its target up in the world mirror and falls back to a generic word
 * when the lookup fails, so a stale option still gets a label. options_to_rows pairs each option
 * with its label, and menu_entry_pieces later splits a label into coloured pieces for drawing.
 * Menus opened from a log line take a separate path through player_menu_rows, which relies on
 * friend_option_for to choose between messaging and adding a friend. The mirror is only read here.
 */
#include "client/screen/menu/option_label.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "client/art/text.hpp"
#include "client/session/motion/world_queries.hpp"
#include "game/content/registry.hpp"

namespace dm::client {

namespace {

namespace mo = menu_option;
using C = ColourClass;

std::string text_of(std::string_view s) { return std::string(s); }

// A binary search, so m.npcs must be in ascending order of id; in an unsorted list an entry that
// is present could be missed. The pointer refers into the mirror's own vector and must not be kept
// across a change to it.
const NpcEntry* find_npc(const WorldMirror& m, std::uint64_t id) {
  auto at = std::lower_bound(m.npcs.begin(), m.npcs.end(), id, [](const NpcEntry& e, std::uint64_t v) { return e.id < v; });
  return at != m.npcs.end() && at->id == id ? &*at : nullptr;
}
// Needs m.stations sorted by id, for the same reason as find_npc.
const StationEntry* find_station(const WorldMirror& m, std::uint64_t id) {
  auto at = std::lower_bound(m.stations.begin(), m.stations.end(), id,
                             [](const StationEntry& e, std::uint64_t v) { return e.id < v; });
  return at != m.stations.end() && at->id == id ? &*at : nullptr;
}
// Needs m.passages sorted by id as well. lower_bound gives the first entry not below the id, so
// the equality test is what tells a hit from a neighbour.
const PassageEntry* find_passage(const WorldMirror& m, std::uint64_t id) {
  auto at = std::lower_bound(m.passages.begin(), m.passages.end(), id,
                             [](const PassageEntry& e, std::uint64_t v) { return e.id < v; });
  return at != m.passages.end() && at->id == id ? &*at : nullptr;
}
// A linear scan, which asks no order of the header's player list; the first match wins.
const HeaderPlayer* find_player(const WorldMirror& m, PlayerId id) {
  for (const HeaderPlayer& p : m.header.players)
    if (p.id == id) return &p;
  return nullptr;
}

std::string item_name(const game::ItemDef* item) { return item ? text_of(item->name) : std::string("Item"); }

// Weapons and ammunition are wielded. An unknown item, or one without equipment data, reads
// "Wear".
std::string_view wear_verb(const game::ItemDef* item) {
  if (item && item->equip &&
      (item->equip->part == game::EquipPart::Weapon || item->equip->part == game::EquipPart::Ammo))
    return "Wield";
  return "Wear";
}

// Builds the common label with one name; the second name stays empty, so no arrow is drawn for it.
OptionLabel named(std::string name, ColourClass c, std::string_view verb) {
  return OptionLabel{std::move(name), c, std::nullopt, C::Plain, verb};
}

// Two things can be absent: the entry itself, or the definition it points to. Both give "Someone".
std::string npc_name(const WorldMirror& m, std::uint64_t id) {
  const NpcEntry* npc = find_npc(m, id);
  return npc && npc->npc ? text_of(npc->npc->name) : std::string("Someone");
}

// A name from the server, cut past what a line of `reach` can show: the
// rest is never read or copied.
std::string shown_name(std::string_view name, float reach) {
  return std::string(std::isinf(reach) ? name : text_that_can_show(name, reach, LABEL_SIZE));
}

// The cut applies only to a name that was found; the default is short and is returned whole.
std::string player_name_of(const WorldMirror& m, PlayerId id, float reach) {
  const HeaderPlayer* p = find_player(m, id);
  return p ? shown_name(p->name.text(), reach) : std::string("Someone");
}

// A choice of 3 or above takes the last verb, so 7 reads the same as 3 and the index stays inside
// the array.
std::string_view pick(std::uint8_t choice, std::array<std::string_view, 4> verbs) { return verbs[choice < 4 ? choice : 3]; }

// An amount without a verb of its own takes the last entry: withdrawing 7 reads "Withdraw", with
// no number.
std::string_view amount_verb(std::uint64_t amount, std::array<std::string_view, 5> verbs) {
  switch (amount) {
    case 1: return verbs[0];
    case 5: return verbs[1];
    case 10: return verbs[2];
    case ALL_OF_IT: return verbs[3];
    default: return verbs[4];
  }
}

// Writes *def in every case, null when the node is unknown, so a caller can test it afterwards
// without having set it first.
std::string node_name(const WorldMirror& m, std::uint64_t id, const game::NodeDef** def) {
  const std::optional<NodeAt> node = node_by_id(m, id);
  *def = node ? node->def : nullptr;
  return *def ? text_of((*def)->name) : std::string("Resource");
}

}  // namespace

std::uint8_t combat_level(const WorldMirror& mirror) {
  std::array<std::uint64_t, game::SKILL_COUNT> xp{};
  for (const protocol::SkillXp& s : mirror.header.skills) {
    // Skills beyond the known range are skipped, and a skill with no entry keeps 0 experience.
    // Several entries for one skill add up.
    const std::size_t k = static_cast<std::size_t>(s.skill);
    // The cap keeps the total within the 32 bits that the level lookup below is given.
    if (k < xp.size()) xp[k] = std::min<std::uint64_t>(xp[k] + s.xp, 1'000'000'000);
  }
  auto level = [&](game::Skill s) -> unsigned {
    return game::skill_level_for_xp(static_cast<std::uint32_t>(xp[static_cast<std::size_t>(s)]));
  };
  const unsigned best = std::max({level(game::Skill::Melee), level(game::Skill::Magic), level(game::Skill::Ranged)});
  // Only the best of the three attack skills counts. Adding 1 before dividing by 3 rounds to the
  // nearest whole level: a sum of 10 gives 11 / 3 = 3, and a sum of 11 gives 12 / 3 = 4.
  return static_cast<std::uint8_t>((level(game::Skill::Hitpoints) + level(game::Skill::Defence) + best + 1) / 3);
}

OptionLabel player_option_label(const PlayerName& name, std::string_view verb) {
  return named(player_name_text(name), C::Player, verb);
}

// The target carries its own definition, so no mirror is needed, and a null definition gives a
// generic word. There is no catch-all handler, so a new kind of ExamineTarget does not compile
// until it is given one here.
OptionLabel target_label(std::uint8_t combat, std::string_view verb, const ExamineTarget& target) {
  namespace et = examine_target;
  return std::visit(
      base::overloaded{
        [&](const et::Node& t) -> OptionLabel {
          return named(t.def ? text_of(t.def->name) : "Resource", C::Resource, verb);
        },
        [&](const et::Person& t) -> OptionLabel {
          return named(t.def ? text_of(t.def->name) : "Someone", C::Person, verb);
        },
        [&](const et::Station& t) -> OptionLabel {
          return named(t.def ? text_of(t.def->name) : "Station", C::Place, verb);
        },
        [&](const et::Decor& t) -> OptionLabel {
          // Scenery without a definition gets an empty name and not a missing one, so
          // menu_entry_pieces still adds the space and an empty piece after the verb.
          return named(t.def ? text_of(t.def->name) : std::string(), C::Place, verb);
        },
        [&](const et::Passage& t) -> OptionLabel {
          return named(t.def ? text_of(t.def->name) : "Passage", C::Resource, verb);
        },
        [&](const et::Item& t) -> OptionLabel {
          return named(item_name(t.def), C::Item, verb);
        },
        [&](const et::Coins&) -> OptionLabel {
          return named("Coins", C::Item, verb);
        },
        [&](const et::Monster& t) -> OptionLabel {
          // The difference is signed, so weaker monsters come out below zero. Against combat level
          // 20, a monster of level 20 is MonsterEven, one of 21 to 24 is MonsterAbove and one of
          // 25 is MonsterFarAbove.
          const int above = int{t.level} - int{combat};
          const ColourClass c = above <= 0 ? C::MonsterEven : above <= 4 ? C::MonsterAbove : C::MonsterFarAbove;
          return named(fmt::format("{} (level-{})", t.name, t.level), c, verb);
        },
        [&](const et::Grave&) -> OptionLabel {
          return named("Grave", C::Resource, verb);
        },
      },
      target);
}


// The reach affects only the four options that look a player up by id: trade, follow, challenge
// and attack. Other names are copied in full. As in target_label, each kind of option needs its
// own handler for this to compile.
OptionLabel option_label(const WorldMirror& m, const MenuOption& option, float reach) {
  return std::visit(
      base::overloaded{
        [&](const mo::Gather& o) -> OptionLabel {
          const game::NodeDef* def = nullptr;
          // This has to be its own statement: it sets def, which the next line reads, and the
          // order in which call arguments are evaluated is not fixed.
          std::string name = node_name(m, o.node, &def);
          return named(std::move(name), C::Resource, def && !def->verb.empty() ? def->verb : "Gather");
        },
        [&](const mo::TalkTo& o) -> OptionLabel {
          const NpcEntry* npc = find_npc(m, o.npc);
          const bool known = npc && npc->npc;
          // The definition may bring its own verb; an empty one means the default. The known flag
          // is tested first because npc may be null.
          return named(known ? text_of(npc->npc->name) : "Someone", C::Person,
                       known && !npc->npc->verb.empty() ? npc->npc->verb : "Talk-to");
        },
        [&](const mo::Pass& o) -> OptionLabel {
          const PassageEntry* p = find_passage(m, o.passage);
          if (!p || !p->passage) return named("Passage", C::Resource, "Climb");
          // The entry's flag selects which of the passage's two verbs is shown.
          return named(text_of(p->passage->name), C::Resource, p->flag ? p->passage->up : p->passage->down);
        },
        [&](const mo::TradeNpc& o) -> OptionLabel {
          return named(npc_name(m, o.npc), C::Person, "Trade");
        },
        [&](const mo::BankAt& o) -> OptionLabel {
          return named(npc_name(m, o.npc), C::Person, "Bank");
        },
        [&](const mo::MarketAt& o) -> OptionLabel {
          return named(npc_name(m, o.npc), C::Person, "Market");
        },
        [&](const mo::TradeWith& o) -> OptionLabel {
          return named(player_name_of(m, o.player, reach), C::Player, "Trade with");
        },
        [&](const mo::Follow& o) -> OptionLabel {
          return named(player_name_of(m, o.player, reach), C::Player, "Follow");
        },
        [&](const mo::Challenge& o) -> OptionLabel {
          return named(player_name_of(m, o.player, reach), C::Player, "Challenge");
        },
        [&](const mo::AttackPlayer& o) -> OptionLabel {
          return named(player_name_of(m, o.player, reach), C::Player, "Attack");
        },
        [&](const mo::AddFriend& o) -> OptionLabel {
          return player_option_label(o.name, "Add friend");
        },
        [&](const mo::RemoveFriend& o) -> OptionLabel {
          return player_option_label(o.name, "Remove");
        },
        [&](const mo::Message& o) -> OptionLabel {
          return player_option_label(o.name, "Message");
        },
        [&](const mo::Mute& o) -> OptionLabel {
          return player_option_label(o.name, "Mute");
        },
        [&](const mo::Unmute& o) -> OptionLabel {
          return player_option_label(o.name, "Unmute");
        },
        [&](const mo::TakeGround& o) -> OptionLabel {
          // Ground items are searched in list order. An item that is gone, or whose definition is
          // null, still reads "Take Item".
          for (const GroundItem& g : m.ground_items)
            if (g.id == o.ground_item) return named(item_name(g.item), C::Item, "Take");
          return named("Item", C::Item, "Take");
        },
        [&](const mo::WalkHere&) -> OptionLabel {
          return OptionLabel{std::nullopt, C::Plain, std::nullopt, C::Plain, "Walk here"};
        },
        [&](const mo::UseStation& o) -> OptionLabel {
          const StationEntry* s = find_station(m, o.station);
          const bool known = s && s->station;
          return named(known ? text_of(s->station->name) : "Station", C::Place,
                       known && !s->station->verb.empty() ? s->station->verb : "Use");
        },
        [&](const mo::UseItem& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Use");
        },
        [&](const mo::UseOn& o) -> OptionLabel {
          // Starts as a plain "Use" label for the held item; the switch then adds the second name,
          // which menu_entry_pieces shows after an arrow.
          OptionLabel label = named(item_name(o.used_item), C::Item, "Use");
          switch (o.target_kind) {
            case mo::UseTarget::Station: {
              // The meaning of o.target depends on target_kind: here it is a station id, in the
              // next two cases a node id and an npc id.
              const StationEntry* s = find_station(m, o.target);
              label.second = s && s->station ? text_of(s->station->name) : "Station";
              label.second_class = C::Place;
              break;
            }
            case mo::UseTarget::Node: {
              const game::NodeDef* def = nullptr;
              label.second = node_name(m, o.target, &def);
              label.second_class = C::Resource;
              break;
            }
            case mo::UseTarget::Person:
              label.second = npc_name(m, o.target);
              label.second_class = C::Person;
              break;
            case mo::UseTarget::PackItem:
              // A pack item is named from target_item directly, so o.target is not consulted.
              label.second = item_name(o.target_item);
              label.second_class = C::Item;
              break;
          }
          return label;
        },
        [&](const mo::Drop& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Drop");
        },
        [&](const mo::Read& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Read");
        },
        [&](const mo::Destroy& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Destroy");
        },
        [&](const base::one_of<mo::Wear, mo::WearFromBank> auto& o) -> OptionLabel {
          // Wearing from the pack and from the bank share one handler, so both choose between
          // "Wield" and "Wear" by the same rule.
          return named(item_name(o.item), C::Item, wear_verb(o.item));
        },
        [&](const mo::RemoveWorn& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Remove");
        },
        [&](const mo::Deposit& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Deposit");
        },
        [&](const mo::Offer& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, pick(o.choice, {"Offer 1", "Offer 5", "Offer 10", "Offer All"}));
        },
        [&](const mo::OfferX& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Offer X");
        },
        [&](const mo::RemoveOffer& o) -> OptionLabel {
          return named(item_name(o.item), C::Item,
                       pick(o.choice, {"Remove 1", "Remove 5", "Remove 10", "Remove All"}));
        },
        [&](const mo::RemoveOfferX& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Remove X");
        },
        [&](const mo::Withdraw& o) -> OptionLabel {
          return named(item_name(o.item), C::Item,
                       amount_verb(o.amount, {"Withdraw-1", "Withdraw-5", "Withdraw-10", "Withdraw-All", "Withdraw"}));
        },
        [&](const mo::WithdrawX& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Withdraw-X");
        },
        [&](const mo::DepositN& o) -> OptionLabel {
          return named(item_name(o.item), C::Item,
                       amount_verb(o.amount, {"Deposit-1", "Deposit-5", "Deposit-10", "Deposit-All", "Deposit"}));
        },
        [&](const mo::DepositX& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Deposit-X");
        },
        [&](const mo::AttackMonster& o) -> OptionLabel {
          for (const HeaderMonster& h : m.header.monsters) {
            if (h.id != o.monster) continue;
            // An entry with the right id but no definition does not end the search; when the loop
            // runs out, the generic label below is used.
            if (const game::Monster* def = monster_def(m, h))
              return target_label(combat_level(m), "Attack",
                                  examine_target::Monster{h.kind, def->name, def->level});
          }
          // Without a definition there is no level to compare, so the name takes the Person colour
          // and not one of the monster colours.
          return named("Monster", C::Person, "Attack");
        },
        [&](const mo::Eat& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Eat");
        },
        [&](const mo::Break& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Break");
        },
        [&](const mo::Take& o) -> OptionLabel {
          return named(item_name(o.item), C::Item, "Take");
        },
        [&](const mo::OpenGrave&) -> OptionLabel {
          return named("Grave", C::Resource, "Open");
        },
        [&](const mo::Survey& o) -> OptionLabel {
          OptionLabel label{std::nullopt, C::Place, std::nullopt, C::Plain, "Survey"};
          // The name is set only when the tile has scenery with a definition. Otherwise it stays
          // absent and the row shows the verb alone.
          if (auto piece = sector_entry_at_tile(m, o.tile); piece && piece->decor) label.name = text_of(piece->decor->name);
          return label;
        },
        [&](const mo::Examine& o) -> OptionLabel {
          // The combat level is worked out anew from the mirror for each such label, so monster
          // colours follow the player's current experience.
          return target_label(combat_level(m), "Examine", o.target);
        },
        [&](const mo::Cancel&) -> OptionLabel {
          return OptionLabel{std::nullopt, C::Plain, std::nullopt, C::Plain, "Cancel"};
        },
      },
      option);
}

std::vector<MenuEntry> options_to_rows(const WorldMirror& mirror, const std::vector<MenuOption>& options) {
  std::vector<MenuEntry> rows;
  rows.reserve(options.size());
  // Rows keep the order of the options, one for one, and each row holds a copy of its option next
  // to the label.
  for (const MenuOption& o : options) rows.push_back(MenuEntry{o, option_label(mirror, o, WIDEST_SCREEN)});
  return rows;
}

// The pieces are views into the label, so it must outlive them; passing a temporary and keeping
// the result would leave them dangling.
std::vector<TextPiece> menu_entry_pieces(const OptionLabel& label) {
  std::vector<TextPiece> pieces{{label.verb, C::Plain}};
  if (label.name) {
    // The space is a plain piece of its own, so that only the name takes the name's colour. A
    // label with both names gives five pieces: verb, space, name, arrow, second name.
    pieces.push_back({" ", C::Plain});
    pieces.push_back({*label.name, label.name_class});
  }
  // Tested apart from the name, so a label with only a second text would still show the arrow
  // after its verb.
  if (label.second) {
    pieces.push_back({" \u2192 ", C::Plain});
    pieces.push_back({*label.second, label.second_class});
  }
  return pieces;
}

std::optional<MenuOption> friend_option_for(const PlayerName& name, const std::vector<Friend>& friends,
                                            std::string_view own_name) {
  // This comes before the list is searched, so the player's own name gives no option even if it is
  // listed.
  if (name_matches(name, own_name)) return std::nullopt;
  bool listed = false;
  for (const Friend& f : friends) {
    if (!name_matches(f.name, name_bytes(name))) continue;
    // A pending entry does not end the search, because a later entry of the same name may be an
    // accepted friend. With a pending entry followed by an accepted one, the result is Message.
    if (f.state != FriendState::Pending) return MenuOption{mo::Message{name}};
    listed = true;
  }
  // Every match was pending, so neither messaging nor a second friend request is offered.
  if (listed) return std::nullopt;
  return MenuOption{mo::AddFriend{name}};
}

// An empty result means there is no menu to show; "Cancel" appears only beneath a real option and
// never alone.
std::vector<MenuEntry> player_menu_rows(const LogLine& line, const std::vector<Friend>& friends,
                                        std::string_view own_name) {
  const MenuEntry cancel{mo::Cancel{}, OptionLabel{std::nullopt, C::Plain, std::nullopt, C::Plain, "Cancel"}};
  // This shortened name is only for display in the trade and duel rows. The friend rows below
  // start from the full text, since the name in their option has to identify the player.
  const std::string sender = line.second ? shown_name(*line.second, WIDEST_SCREEN) : std::string("Someone");
  using enum LogLineKind;
  switch (line.kind) {
    case Chat:
    case Whisper:
    case FriendRequest: {
      if (!line.second) return {};
      // Text that does not convert to a player name gives no rows, as there would be nobody to
      // message or add.
      const std::optional<PlayerName> name = player_name(*line.second);
      if (!name) return {};
      std::optional<MenuOption> option = friend_option_for(*name, friends, own_name);
      if (!option) return {};
      // friend_option_for returns either AddFriend or Message, so anything that is not AddFriend
      // is labelled "Message".
      const bool add = std::holds_alternative<mo::AddFriend>(*option);
      return {MenuEntry{*option, player_option_label(*name, add ? "Add friend" : "Message")}, cancel};
    }
    case TradeRequest:
      // Accepting is the same TradeWith option as offering a trade, aimed at the sender's id; only
      // the wording differs. The name is just text, so a line without one still works and reads
      // "Someone".
      return {MenuEntry{mo::TradeWith{line.player_id}, named(sender, C::Player, "Accept trade with")}, cancel};
    case DuelChallenge:
      // Handled like the trade request: the answer is a Challenge back to the sender's id.
      return {MenuEntry{mo::Challenge{line.player_id}, named(sender, C::Player, "Accept duel with")}, cancel};
    // The remaining kinds are listed one by one with no default, so a compiler that checks enum
    // switches can point out a newly added kind.
    case QuestPoints: case LevelReached: case Information: case Refusal: case PersonSays: case Description:
    case MarketNews: case QuestNews: case DuelResult: case TownBookNews: break;
  }
  return {};
}

}  // namespace dm::client
