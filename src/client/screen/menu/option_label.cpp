#include "client/screen/menu/option_label.hpp"

#include <algorithm>
#include <type_traits>

#include <fmt/format.h>

#include "client/session/motion/world_queries.hpp"
#include "game/content/registry.hpp"

namespace dm::client {

std::array<std::uint8_t, 4> colour_class_rgba(ColourClass c) {
  switch (c) {
    case ColourClass::MonsterEven: return {246, 214, 107, 255};
    case ColourClass::MonsterAbove: return {255, 154, 60, 255};
    case ColourClass::MonsterFarAbove: return {255, 92, 74, 255};
    case ColourClass::Resource: return {127, 216, 230, 255};
    case ColourClass::Person: return {246, 214, 107, 255};
    case ColourClass::Item: return {240, 163, 92, 255};
    case ColourClass::Place: return {127, 216, 230, 255};
    case ColourClass::Player: return {239, 208, 247, 255};
    case ColourClass::Plain: break;
  }
  return {235, 231, 220, 255};
}

}  // namespace dm::client

namespace dm::client {

namespace {

namespace mo = menu_option;
using C = ColourClass;

std::string text_of(std::string_view s) { return std::string(s); }

const NpcEntry* find_npc(const WorldMirror& m, std::uint64_t id) {
  auto at = std::lower_bound(m.npcs.begin(), m.npcs.end(), id, [](const NpcEntry& e, std::uint64_t v) { return e.id < v; });
  return at != m.npcs.end() && at->id == id ? &*at : nullptr;
}
const StationEntry* find_station(const WorldMirror& m, std::uint64_t id) {
  auto at = std::lower_bound(m.stations.begin(), m.stations.end(), id,
                             [](const StationEntry& e, std::uint64_t v) { return e.id < v; });
  return at != m.stations.end() && at->id == id ? &*at : nullptr;
}
const PassageEntry* find_passage(const WorldMirror& m, std::uint64_t id) {
  auto at = std::lower_bound(m.passages.begin(), m.passages.end(), id,
                             [](const PassageEntry& e, std::uint64_t v) { return e.id < v; });
  return at != m.passages.end() && at->id == id ? &*at : nullptr;
}
const HeaderPlayer* find_player(const WorldMirror& m, PlayerId id) {
  for (const HeaderPlayer& p : m.header.players)
    if (p.id == id) return &p;
  return nullptr;
}

std::string item_name(const game::ItemDef* item) { return item ? text_of(item->name) : std::string("Item"); }

std::string_view wear_verb(const game::ItemDef* item) {
  if (item && item->equip &&
      (item->equip->part == game::EquipPart::Weapon || item->equip->part == game::EquipPart::Ammo))
    return "Wield";
  return "Wear";
}

OptionLabel named(std::string name, ColourClass c, std::string_view verb) {
  return OptionLabel{std::move(name), c, std::nullopt, C::Plain, verb};
}

std::string npc_name(const WorldMirror& m, std::uint64_t id) {
  const NpcEntry* npc = find_npc(m, id);
  return npc && npc->npc ? text_of(npc->npc->name) : std::string("Someone");
}

std::string player_name_of(const WorldMirror& m, PlayerId id) {
  const HeaderPlayer* p = find_player(m, id);
  return p ? p->name : std::string("Someone");
}

std::string_view pick(std::uint8_t choice, std::array<std::string_view, 4> verbs) { return verbs[choice < 4 ? choice : 3]; }

std::string_view amount_verb(std::uint64_t amount, std::array<std::string_view, 5> verbs) {
  switch (amount) {
    case 1: return verbs[0];
    case 5: return verbs[1];
    case 10: return verbs[2];
    case ALL_OF_IT: return verbs[3];
    default: return verbs[4];
  }
}

std::string node_name(const WorldMirror& m, std::uint64_t id, const game::NodeDef** def) {
  const std::optional<NodeAt> node = node_by_id(m, id);
  *def = node ? node->def : nullptr;
  return *def ? text_of((*def)->name) : std::string("Resource");
}

}  // namespace

std::uint8_t combat_level(const WorldMirror& mirror) {
  std::array<std::uint64_t, game::SKILL_COUNT> xp{};
  for (const protocol::SkillXp& s : mirror.header.skills) {
    const std::size_t k = static_cast<std::size_t>(s.skill);
    if (k < xp.size()) xp[k] = std::min<std::uint64_t>(xp[k] + s.xp, 1'000'000'000);
  }
  auto level = [&](game::Skill s) -> unsigned {
    return game::skill_level_for_xp(static_cast<std::uint32_t>(xp[static_cast<std::size_t>(s)]));
  };
  const unsigned best = std::max({level(game::Skill::Melee), level(game::Skill::Magic), level(game::Skill::Ranged)});
  return static_cast<std::uint8_t>((level(game::Skill::Hitpoints) + level(game::Skill::Defence) + best + 1) / 3);
}

OptionLabel player_option_label(const PlayerName& name, std::string_view verb) {
  return named(player_name_text(name), C::Player, verb);
}

OptionLabel target_label(std::uint8_t combat, std::string_view verb, const ExamineTarget& target) {
  namespace et = examine_target;
  return std::visit(
      [&](const auto& t) -> OptionLabel {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, et::Node>) {
          return named(t.def ? text_of(t.def->name) : "Resource", C::Resource, verb);
        } else if constexpr (std::is_same_v<T, et::Person>) {
          return named(t.def ? text_of(t.def->name) : "Someone", C::Person, verb);
        } else if constexpr (std::is_same_v<T, et::Station>) {
          return named(t.def ? text_of(t.def->name) : "Station", C::Place, verb);
        } else if constexpr (std::is_same_v<T, et::Decor>) {
          return named(t.def ? text_of(t.def->name) : std::string(), C::Place, verb);
        } else if constexpr (std::is_same_v<T, et::Passage>) {
          return named(t.def ? text_of(t.def->name) : "Passage", C::Resource, verb);
        } else if constexpr (std::is_same_v<T, et::Item>) {
          return named(item_name(t.def), C::Item, verb);
        } else if constexpr (std::is_same_v<T, et::Coins>) {
          return named("Coins", C::Item, verb);
        } else if constexpr (std::is_same_v<T, et::Monster>) {
          const int above = int{t.level} - int{combat};
          const ColourClass c = above <= 0 ? C::MonsterEven : above <= 4 ? C::MonsterAbove : C::MonsterFarAbove;
          return named(fmt::format("{} (level-{})", t.name, t.level), c, verb);
        } else {
          return named("Grave", C::Resource, verb);
        }
      },
      target);
}


OptionLabel option_label(const WorldMirror& m, const MenuOption& option) {
  return std::visit(
      [&](const auto& o) -> OptionLabel {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, mo::Gather>) {
          const game::NodeDef* def = nullptr;
          std::string name = node_name(m, o.node, &def);
          return named(std::move(name), C::Resource, def && !def->verb.empty() ? def->verb : "Gather");
        } else if constexpr (std::is_same_v<T, mo::TalkTo>) {
          const NpcEntry* npc = find_npc(m, o.npc);
          const bool known = npc && npc->npc;
          return named(known ? text_of(npc->npc->name) : "Someone", C::Person,
                       known && !npc->npc->verb.empty() ? npc->npc->verb : "Talk-to");
        } else if constexpr (std::is_same_v<T, mo::Pass>) {
          const PassageEntry* p = find_passage(m, o.passage);
          if (!p || !p->passage) return named("Passage", C::Resource, "Climb");
          return named(text_of(p->passage->name), C::Resource, p->flag == 0 ? p->passage->down : p->passage->up);
        } else if constexpr (std::is_same_v<T, mo::TradeNpc>) {
          return named(npc_name(m, o.npc), C::Person, "Trade");
        } else if constexpr (std::is_same_v<T, mo::BankAt>) {
          return named(npc_name(m, o.npc), C::Person, "Bank");
        } else if constexpr (std::is_same_v<T, mo::MarketAt>) {
          return named(npc_name(m, o.npc), C::Person, "Market");
        } else if constexpr (std::is_same_v<T, mo::TradeWith>) {
          return named(player_name_of(m, o.player), C::Player, "Trade with");
        } else if constexpr (std::is_same_v<T, mo::Follow>) {
          return named(player_name_of(m, o.player), C::Player, "Follow");
        } else if constexpr (std::is_same_v<T, mo::Challenge>) {
          return named(player_name_of(m, o.player), C::Player, "Challenge");
        } else if constexpr (std::is_same_v<T, mo::AttackPlayer>) {
          return named(player_name_of(m, o.player), C::Player, "Attack");
        } else if constexpr (std::is_same_v<T, mo::AddFriend>) {
          return player_option_label(o.name, "Add friend");
        } else if constexpr (std::is_same_v<T, mo::RemoveFriend>) {
          return player_option_label(o.name, "Remove");
        } else if constexpr (std::is_same_v<T, mo::Message>) {
          return player_option_label(o.name, "Message");
        } else if constexpr (std::is_same_v<T, mo::Mute>) {
          return player_option_label(o.name, "Mute");
        } else if constexpr (std::is_same_v<T, mo::Unmute>) {
          return player_option_label(o.name, "Unmute");
        } else if constexpr (std::is_same_v<T, mo::TakeGround>) {
          for (const GroundItem& g : m.ground_items)
            if (g.id == o.ground_item) return named(item_name(g.item), C::Item, "Take");
          return named("Item", C::Item, "Take");
        } else if constexpr (std::is_same_v<T, mo::WalkHere>) {
          return OptionLabel{std::nullopt, C::Plain, std::nullopt, C::Plain, "Walk here"};
        } else if constexpr (std::is_same_v<T, mo::UseStation>) {
          const StationEntry* s = find_station(m, o.station);
          const bool known = s && s->station;
          return named(known ? text_of(s->station->name) : "Station", C::Place,
                       known && !s->station->verb.empty() ? s->station->verb : "Use");
        } else if constexpr (std::is_same_v<T, mo::UseItem>) {
          return named(item_name(o.item), C::Item, "Use");
        } else if constexpr (std::is_same_v<T, mo::UseOn>) {
          OptionLabel label = named(item_name(o.used_item), C::Item, "Use");
          switch (o.target_kind) {
            case 0: {
              const StationEntry* s = find_station(m, o.target);
              label.second = s && s->station ? text_of(s->station->name) : "Station";
              label.second_class = C::Place;
              break;
            }
            case 1: {
              const game::NodeDef* def = nullptr;
              label.second = node_name(m, o.target, &def);
              label.second_class = C::Resource;
              break;
            }
            case 2:
              label.second = npc_name(m, o.target);
              label.second_class = C::Person;
              break;
            default:
              label.second = item_name(o.target_item);
              label.second_class = C::Item;
              break;
          }
          return label;
        } else if constexpr (std::is_same_v<T, mo::Drop>) {
          return named(item_name(o.item), C::Item, "Drop");
        } else if constexpr (std::is_same_v<T, mo::Read>) {
          return named(item_name(o.item), C::Item, "Read");
        } else if constexpr (std::is_same_v<T, mo::Destroy>) {
          return named(item_name(o.item), C::Item, "Destroy");
        } else if constexpr (std::is_same_v<T, mo::Wear> || std::is_same_v<T, mo::WearFromBank>) {
          return named(item_name(o.item), C::Item, wear_verb(o.item));
        } else if constexpr (std::is_same_v<T, mo::RemoveWorn>) {
          return named(item_name(o.item), C::Item, "Remove");
        } else if constexpr (std::is_same_v<T, mo::Deposit>) {
          return named(item_name(o.item), C::Item, "Deposit");
        } else if constexpr (std::is_same_v<T, mo::Offer>) {
          return named(item_name(o.item), C::Item, pick(o.choice, {"Offer 1", "Offer 5", "Offer 10", "Offer All"}));
        } else if constexpr (std::is_same_v<T, mo::OfferX>) {
          return named(item_name(o.item), C::Item, "Offer X");
        } else if constexpr (std::is_same_v<T, mo::RemoveOffer>) {
          return named(item_name(o.item), C::Item,
                       pick(o.choice, {"Remove 1", "Remove 5", "Remove 10", "Remove All"}));
        } else if constexpr (std::is_same_v<T, mo::RemoveOfferX>) {
          return named(item_name(o.item), C::Item, "Remove X");
        } else if constexpr (std::is_same_v<T, mo::Withdraw>) {
          return named(item_name(o.item), C::Item,
                       amount_verb(o.amount, {"Withdraw-1", "Withdraw-5", "Withdraw-10", "Withdraw-All", "Withdraw"}));
        } else if constexpr (std::is_same_v<T, mo::WithdrawX>) {
          return named(item_name(o.item), C::Item, "Withdraw-X");
        } else if constexpr (std::is_same_v<T, mo::DepositN>) {
          return named(item_name(o.item), C::Item,
                       amount_verb(o.amount, {"Deposit-1", "Deposit-5", "Deposit-10", "Deposit-All", "Deposit"}));
        } else if constexpr (std::is_same_v<T, mo::DepositX>) {
          return named(item_name(o.item), C::Item, "Deposit-X");
        } else if constexpr (std::is_same_v<T, mo::AttackMonster>) {
          for (const HeaderMonster& h : m.header.monsters) {
            if (h.id != o.monster) continue;
            if (const game::Monster* def = monster_def(m, h))
              return target_label(combat_level(m), "Attack",
                                  examine_target::Monster{h.kind, def->name, def->level});
          }
          return named("Monster", C::Person, "Attack");
        } else if constexpr (std::is_same_v<T, mo::Eat>) {
          return named(item_name(o.item), C::Item, "Eat");
        } else if constexpr (std::is_same_v<T, mo::Break>) {
          return named(item_name(o.item), C::Item, "Break");
        } else if constexpr (std::is_same_v<T, mo::Take>) {
          return named(item_name(o.item), C::Item, "Take");
        } else if constexpr (std::is_same_v<T, mo::OpenGrave>) {
          return named("Grave", C::Resource, "Open");
        } else if constexpr (std::is_same_v<T, mo::Survey>) {
          OptionLabel label{std::nullopt, C::Place, std::nullopt, C::Plain, "Survey"};
          if (auto piece = sector_entry_at_tile(m, o.tile); piece && piece->decor) label.name = text_of(piece->decor->name);
          return label;
        } else if constexpr (std::is_same_v<T, mo::Examine>) {
          return target_label(combat_level(m), "Examine", o.target);
        } else {
          static_assert(std::is_same_v<T, mo::Cancel>, "every option has a label");
          return OptionLabel{std::nullopt, C::Plain, std::nullopt, C::Plain, "Cancel"};
        }
      },
      option);
}

std::vector<MenuEntry> options_to_rows(const WorldMirror& mirror, const std::vector<MenuOption>& options) {
  std::vector<MenuEntry> rows;
  rows.reserve(options.size());
  for (const MenuOption& o : options) rows.push_back(MenuEntry{o, option_label(mirror, o)});
  return rows;
}

std::vector<TextPiece> menu_entry_pieces(const OptionLabel& label) {
  std::vector<TextPiece> pieces{{label.verb, C::Plain}};
  if (label.name) {
    pieces.push_back({" ", C::Plain});
    pieces.push_back({*label.name, label.name_class});
  }
  if (label.second) {
    pieces.push_back({" \u2192 ", C::Plain});
    pieces.push_back({*label.second, label.second_class});
  }
  return pieces;
}

std::optional<MenuOption> friend_option_for(const PlayerName& name, const std::vector<Friend>& friends,
                                            std::string_view own_name) {
  if (name_matches(name, own_name)) return std::nullopt;
  bool listed = false;
  for (const Friend& f : friends) {
    if (!name_matches(f.name, name_bytes(name))) continue;
    if (f.state != FriendState::Pending) return MenuOption{mo::Message{name}};
    listed = true;
  }
  if (listed) return std::nullopt;
  return MenuOption{mo::AddFriend{name}};
}

std::vector<MenuEntry> player_menu_rows(const LogLine& line, const std::vector<Friend>& friends,
                                        std::string_view own_name) {
  const MenuEntry cancel{mo::Cancel{}, OptionLabel{std::nullopt, C::Plain, std::nullopt, C::Plain, "Cancel"}};
  const std::string sender = line.second.value_or("Someone");
  switch (line.kind) {
    case 4:
    case 11:
    case 12: {
      if (!line.second) return {};
      const std::optional<PlayerName> name = player_name(*line.second);
      if (!name) return {};
      std::optional<MenuOption> option = friend_option_for(*name, friends, own_name);
      if (!option) return {};
      const bool add = std::holds_alternative<mo::AddFriend>(*option);
      return {MenuEntry{*option, player_option_label(*name, add ? "Add friend" : "Message")}, cancel};
    }
    case 7:
      return {MenuEntry{mo::TradeWith{line.player_id}, named(sender, C::Player, "Accept trade with")}, cancel};
    case 8:
      return {MenuEntry{mo::Challenge{line.player_id}, named(sender, C::Player, "Accept duel with")}, cancel};
    default:
      return {};
  }
}

}  // namespace dm::client
