/*
 * Turns a menu option, a click, a menu press or a released drag into what it does to the session.
 * Most paths end in act_on_option, which refuses an option whose item has moved, closes the trade
 * and duel windows where the option leads away, and then branches on the option's type. The
 * returned message is for the caller to send; an empty return means the work was done in
 * SessionState, by a log line, a queued item action, a dialog or a changed field, or that nothing
 * was done. Trade, follow and attack orders also record their target, but only after the built
 * message proves to carry that order.
 */
#include "client/screen/frame/act.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "base/overloaded.hpp"
#include "client/text/amount.hpp"
#include "client/screen/bank/bank_clicks.hpp"
#include "client/screen/bank/worn_deposit.hpp"
#include "client/session/amount_opening.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/trade_offers.hpp"
#include "client/screen/market/market_input.hpp"
#include "client/screen/frame/order_targets.hpp"
#include "client/screen/frame/session_orders.hpp"
#include "client/screen/frame/worn_click.hpp"
#include "client/session/asks.hpp"
#include "client/session/make_dialogs.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/menu/options.hpp"
#include "client/session/motion/world_queries.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/session/closers.hpp"
#include "client/session/conversations.hpp"
#include "client/session/landlord_sheet.hpp"
#include "client/session/quest_book.hpp"
#include "client/session/trade_window.hpp"
#include "game/content/registry.hpp"
#include "game/quests.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {

namespace {

namespace mo = menu_option;
namespace et = examine_target;
namespace act = protocol::client_action;
namespace ia = protocol::item_action;
namespace bm = game::bank_move;
using Reply = std::optional<protocol::ClientMessage>;

// Logged when a used item has no effect on its target, and given as the examine text when a
// definition is null or a monster no longer matches its kind.
constexpr std::string_view NOTHING_HAPPENS = "Nothing interesting happens.";
constexpr std::string_view TEAR_UP_QUESTION =
    "Tear up the Landlord's sheet? What it holds is lost, and his next one pays a tenth less.";
// The dialogue's end that asks the player to confirm an item action.

void log_line(SessionState& s, std::string text, LogLineKind kind) {
  push_log_line(s.log, LogLine{std::move(text), std::nullopt, kind});
}

// Returns its own copy, so later changes to the session do not reach it. Without a view the result
// is a default Inventory, not an error. Code that compares several slots should take one copy and
// keep it.
game::Inventory shown_pack(const SessionState& s) {
  std::optional<InventoryView> view = current_view_copy(s);
  return view ? std::move(view->slots) : game::Inventory{};
}

// The bounds test must come first, since the slot number was stored when the option was made and
// the pack may look different now. Items match by the address of their definition, so a pile whose
// count has changed still passes.
bool slot_holds(const game::Inventory& pack, std::uint64_t slot, const game::ItemDef* item) {
  return slot < pack.size() && pack[slot] && pack[slot]->item == item;
}

// Whether the slot, worn part or grave entry the option names still holds
// the item it was made for.
bool still_holds(const SessionState& s, const MenuOption& option) {
  // There is no catch-all branch, so a new option type must be put in one of these lists before
  // the code compiles. That forces a decision on whether it names something that can disappear.
  return std::visit(
      base::overloaded{
        [&](const base::one_of<mo::UseItem, mo::Drop, mo::Read, mo::Destroy, mo::Wear, mo::Offer, mo::OfferX,
                               mo::DepositN, mo::DepositX, mo::Eat, mo::Break> auto& o) {
          return slot_holds(shown_pack(s), o.slot, o.item);
        },
        [&](const mo::UseOn& o) {
          // Both slots are checked against the same copy of the pack. The target is a slot number
          // only for PackItem; for a station, node or person it is an id, which use_on looks up
          // for itself.
          const game::Inventory pack = shown_pack(s);
          return slot_holds(pack, o.used_slot, o.used_item) &&
                 (o.target_kind != mo::UseTarget::PackItem || slot_holds(pack, o.target, o.target_item));
        },
        [&](const base::one_of<mo::RemoveWorn, mo::Deposit> auto& o) {
          const std::optional<InventoryView> view = current_view_copy(s);
          // A null item is refused first, because an empty worn part holds null too and would
          // otherwise count as a match.
          return o.item != nullptr && view && o.part < view->worn.worn.size() && view->worn.worn[o.part] == o.item;
        },
        [&](const mo::Take& o) {
          const std::optional<InventoryView> view = current_view_copy(s);
          // The index alone is not enough: if the grave's list has changed since the option was
          // made, the same index may name another entry, so the item must agree as well.
          return view && o.index < view->grave.size() && view->grave[o.index].item == o.item;
        },
        // These hold nothing that can go away under the menu.
        [](const base::one_of<mo::Gather, mo::TalkTo, mo::Pass, mo::TradeNpc, mo::BankAt, mo::MarketAt,
                              mo::TradeWith, mo::Follow, mo::Challenge, mo::AttackPlayer, mo::AddFriend,
                              mo::RemoveFriend, mo::Message, mo::Mute, mo::Unmute, mo::TakeGround, mo::WalkHere,
                              mo::UseStation, mo::WearFromBank, mo::RemoveOffer, mo::RemoveOfferX, mo::Withdraw,
                              mo::WithdrawX, mo::AttackMonster, mo::OpenGrave, mo::Survey, mo::Examine,
                              mo::Cancel> auto&) { return true; },
      },
      option);
}

// The options that lead away from a trade or a duel close their windows.
bool leads_away(const MenuOption& o) {
  // Like still_holds, this lists every option type and has no default. UseOn counts as leading
  // away whatever its target, so using one pack item on another also closes the two windows. The
  // offer options must stay in the false list, as they work on the trade window itself.
  return std::visit(
      base::overloaded{
        [](const base::one_of<mo::Gather, mo::TalkTo, mo::Pass, mo::TradeNpc, mo::BankAt, mo::MarketAt,
                              mo::TradeWith, mo::Follow, mo::AttackPlayer, mo::TakeGround, mo::WalkHere,
                              mo::UseStation, mo::UseOn, mo::Drop, mo::Destroy, mo::AttackMonster, mo::OpenGrave,
                              mo::Survey> auto&) { return true; },
        [](const base::one_of<mo::Challenge, mo::AddFriend, mo::RemoveFriend, mo::Message, mo::Mute, mo::Unmute,
                              mo::UseItem, mo::Read, mo::Wear, mo::RemoveWorn, mo::WearFromBank, mo::Deposit,
                              mo::Offer, mo::OfferX, mo::RemoveOffer, mo::RemoveOfferX, mo::Withdraw, mo::WithdrawX,
                              mo::DepositN, mo::DepositX, mo::Eat, mo::Break, mo::Take, mo::Examine,
                              mo::Cancel> auto&) { return false; },
      },
      o);
}

// Works on any list whose entries have an id. It guards orders against things that have left the
// mirror since the menu was built.
template <class List, class Id>
bool listed(const List& list, Id id) {
  return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.id == id; });
}

// The pointer leads into the mirror's own player list, so use it before that list can change and
// do not store it. Null means the player is not listed now.
const HeaderPlayer* player_of(const WorldMirror& m, PlayerId id) {
  for (const HeaderPlayer& p : m.header.players)
    if (p.id == id) return &p;
  return nullptr;
}

// Whether the Act sent carries the order itself, not a walk the planner
// chose instead.
bool carries(const Reply& sent, const protocol::ClientAction& order) {
  // False for an empty reply, for another kind of message and for another action. The whole action
  // is compared, target included, so a Follow of player 7 does not match a Follow of player 8.
  const auto* a = sent ? std::get_if<protocol::client_message::Act>(&*sent) : nullptr;
  return a != nullptr && a->action == order;
}

// The count of an Offer's or a RemoveOffer's choice: 1, 5, 10 or all.
std::optional<std::uint64_t> choice_count(std::uint8_t choice) {
  // The choice is an index into this table: 2 gives 10 and 3 gives ALL_OF_IT, while 4 is past the
  // end and gives nothing, which makes the offer options do nothing.
  constexpr std::uint64_t COUNTS[] = {1, 5, 10, ALL_OF_IT};
  if (std::size_t{choice} >= std::size(COUNTS)) return std::nullopt;
  return COUNTS[choice];
}

bool trading_or_selling(const SessionState& s) { return s.current_trade_offer || s.npc_trade_panel; }

// A null item counts as 0, which in turn keeps ask_for_amount from opening a prompt for it.
std::uint64_t pack_total(const SessionState& s, const game::ItemDef* item) {
  return item ? game::held_count(shown_pack(s), *item) : 0;
}

// An amount prompt for the item, unless it could take nothing.
void ask_for_amount(SessionState& s, AmountPromptKind kind, const game::ItemDef* item, std::uint64_t most) {
  if (most == 0) return;
  open_amount_prompt(s, kind, item, most);
}

// Reading the Landlord's sheet shows it, asking the server for a fresh
// one when it no longer fits the commission.
void read_sheet(SessionState& s) {
  if (!s.commission) return;
  // The sheet opens whether or not it is up to date; being out of date only adds the request for a
  // new one.
  s.sheet_open = true;
  if (sheet_out_of_date(s)) s.sheet_wanted = true;
}

// The question's yes tears the sheet up; its no only closes it.
void confirm_tear_up(SessionState& s, const mo::Destroy& o) {
  // Nothing is torn up here. The TearUp action, with the slot and item the option named, is stored
  // in the dialogue's follow-up, so this function only puts the question on screen.
  DialogueFollowUp confirm;
  confirm.kind = FollowUpKind::Confirm;
  confirm.action.emplace(std::in_place_type<ia::TearUp>, o.slot, o.item);
  confirm.first = "Tear it up";
  confirm.second = "Keep it";
  std::vector<game::DialoguePage> pages;
  pages.push_back(game::one_line_page(TEAR_UP_QUESTION));
  open_dialogue(s.open_dialog, std::move(pages), std::move(confirm), false, 0, 0);
}

void open_conversation(SessionState& s, const PlayerName& name) {
  Conversations& talks = s.conversations;
  touch_conversation(talks, name).unread = false;
  // This comparison has to come before shown is overwritten below. Opening the conversation that
  // is already shown keeps the half-typed message; switching to another name starts an empty
  // entry, so a draft cannot go to the wrong person.
  if (talks.shown != name) talks.message = printable_entry(256);
  talks.shown = name;
  talks.panel_open = true;
  talks.panel_folded = false;
  talks.message_focus = true;
  talks.name_focus = false;
  talks.scroll = 0.0f;
}

// Reads s.world without a check, so call it only once is_playing_in_world has held, as
// act_on_option does. A message comes back only when the player has to walk to the target; the
// other outcomes are a log line, a make dialog or nothing.
Reply use_on(SessionState& s, const mo::UseOn& o) {
  const WorldMirror& m = *s.world;
  switch (o.target_kind) {
    case mo::UseTarget::Station: {
      const auto station = std::find_if(m.stations.begin(), m.stations.end(),
                                        [&](const StationEntry& e) { return e.id == o.target; });
      if (station == m.stations.end() || station->station == nullptr) return std::nullopt;
      // The dialog built here is only a test of whether the station can do anything with the item,
      // and it is thrown away. If it can, the walk carries the station's id and the item along in
      // its arrival target.
      if (!make_dialog_for_station(*station->station, o.target, o.used_item, shown_pack(s))) {
        log_line(s, std::string(NOTHING_HAPPENS), LogLineKind::Description);
        return std::nullopt;
      }
      return act_toward_target(
          s, ArrivalTarget{ArrivalKind::Station, o.target, arrival_item(o.used_item), NO_ARRIVAL_ITEM});
    }
    case mo::UseTarget::Node: {
      const std::optional<NodeAt> node = node_by_id(m, o.target);
      if (!node || node->def == nullptr) return std::nullopt;
      const game::ToolKind* tool = node->def->action.tool;
      // The item fits if it is any tier of the tool that the node's action asks for. A node whose
      // action has no tool accepts no item.
      const bool fits = tool != nullptr && std::any_of(tool->tiers.begin(), tool->tiers.end(),
                                                        [&](const game::ToolDef& t) { return t.item == o.used_item; });
      if (fits) return walk_order(s, act::UseItemOn{o.target, o.used_item});
      log_line(s, std::string(NOTHING_HAPPENS), LogLineKind::Description);
      return std::nullopt;
    }
    case mo::UseTarget::Person: {
      const auto npc = std::find_if(m.npcs.begin(), m.npcs.end(), [&](const NpcEntry& e) { return e.id == o.target; });
      if (npc == m.npcs.end() || npc->npc == nullptr) return std::nullopt;
      const game::NpcDef& def = *npc->npc;
      // The order of these tests decides the answer. An item with a price starts a walk with its
      // slot and item. Otherwise a person who buys other things refuses in the log, without a
      // walk. Only someone who buys nothing but has closed lines is walked to, with the slot and
      // no item.
      if (o.used_item && game::npc_price(def, *o.used_item))
        return act_toward_target(
            s, ArrivalTarget{ArrivalKind::Person, o.target, o.used_slot, arrival_item(o.used_item)});
      if (!def.buys.empty()) {
        log_line(s, fmt::format("{}: {}", def.name, def.lines.no_use), LogLineKind::PersonSays);
        return std::nullopt;
      }
      if (!def.closed.empty())
        return act_toward_target(s, ArrivalTarget{ArrivalKind::Person, o.target, o.used_slot, NO_ARRIVAL_ITEM});
      log_line(s, std::string(NOTHING_HAPPENS), LogLineKind::Description);
      return std::nullopt;
    }
    case mo::UseTarget::PackItem: {
      // Needs both definitions; if either is null, or the pair makes nothing, the player gets the
      // log line. A dialog that is found replaces whatever make_dialog held.
      std::optional<MakeDialog> dialog =
          o.used_item && o.target_item ? make_options_for_use(*o.used_item, *o.target_item) : std::nullopt;
      if (!dialog) {
        log_line(s, std::string(NOTHING_HAPPENS), LogLineKind::Description);
        return std::nullopt;
      }
      s.make_dialog = std::move(*dialog);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

// The mirror may be null, so the branches that read it test it first and fall back to a general
// text.
std::string examine_text(const WorldMirror* mirror, const ExamineTarget& target) {
  return std::visit(
      base::overloaded{
        [&](const et::Coins& t) -> std::string {
          return fmt::format("{}.", coins_text(t.count));
        },
        [&](const et::Monster& t) -> std::string {
          // The kind is an index, and the name is compared as well because a mirror with other
          // contents could hold a different monster there. Without the comparison the player could
          // read the wrong description.
          if (mirror && t.kind < mirror->monster_kinds.size() && mirror->monster_kinds[t.kind].name == t.name)
            return mirror->monster_kinds[t.kind].examine;
          return std::string(NOTHING_HAPPENS);
        },
        [&](const et::Grave& t) -> std::string {
          // The owner is looked up by id at the time of asking, so a grave that has gone from the
          // header gets the nameless line below.
          if (mirror)
            for (const GraveMark& g : mirror->header.graves)
              if (g.id == t.id) return fmt::format("Here lies {}.", g.owner);
          return "Here lies someone.";
        },
        [&](const base::one_of<et::Node, et::Person, et::Station, et::Decor, et::Passage, et::Item> auto& t)
            -> std::string {
          return t.def ? std::string(t.def->examine) : std::string(NOTHING_HAPPENS);
        },
      },
      target);
}

Reply act_on_option(SessionState& s, const MenuOption& option) {
  // This comes before anything is changed, so an option that no longer fits leaves the trade and
  // duel windows open.
  if (!still_holds(s, option)) return std::nullopt;
  // The windows close before the order is tried, so they stay closed even when the branch below
  // then finds its target gone and returns nothing.
  if (leads_away(option)) {
    close_trade_window(s);
    close_duel_window(s);
  }
  // Guards the branches below that read s.world directly, such as Gather, TalkTo and UseOn; they
  // must test it before the dereference.
  const bool ready = is_playing_in_world(s);
  // Lets go of the pack item picked up by UseItem. Branches call it before they build their order,
  // so the selection ends even if no message results.
  auto clear_held = [&] { s.selected_pack_slot.reset(); };
  return std::visit(
      base::overloaded{
        [&](const mo::Gather& o) -> Reply {
          if (!ready || !node_by_id(*s.world, o.node)) return std::nullopt;
          return walk_order(s, act::Gather{o.node});
        },
        [&](const mo::TalkTo& o) -> Reply {
          if (!ready || !listed(s.world->npcs, o.npc)) return std::nullopt;
          return walk_order(s, act::TalkTo{o.npc});
        },
        [&](const mo::Pass& o) -> Reply {
          if (!ready || !listed(s.world->passages, o.passage)) return std::nullopt;
          return walk_order(s, act::Pass{o.passage});
        },
        [&](const mo::TakeGround& o) -> Reply {
          if (!ready || !listed(s.world->ground_items, o.ground_item)) return std::nullopt;
          return walk_order(s, act::TakeGround{o.ground_item});
        },
        [&](const mo::WalkHere& o) -> Reply {
          return walk_order(s, act::WalkTo{o.tile});
        },
        [&](const mo::Survey& o) -> Reply {
          return walk_order(s, act::Survey{o.tile});
        },
        [&](const mo::AttackPlayer& o) -> Reply {
          clear_held();
          return walk_order(s, act::AttackPlayer{o.player});
        },
        [&](const mo::TradeNpc& o) -> Reply {
          clear_held();
          return act_toward_target(s, ArrivalTarget{ArrivalKind::Person, o.npc, NO_ARRIVAL_ITEM, NO_ARRIVAL_ITEM});
        },
        [&](const mo::BankAt& o) -> Reply {
          clear_held();
          return act_toward_target(s, ArrivalTarget{ArrivalKind::Bank, o.npc, NO_ARRIVAL_ITEM, NO_ARRIVAL_ITEM});
        },
        [&](const mo::MarketAt& o) -> Reply {
          clear_held();
          return act_toward_target(s, ArrivalTarget{ArrivalKind::Market, o.npc, NO_ARRIVAL_ITEM, NO_ARRIVAL_ITEM});
        },
        [&](const mo::OpenGrave& o) -> Reply {
          clear_held();
          return act_toward_target(s, ArrivalTarget{ArrivalKind::Grave, o.grave, NO_ARRIVAL_ITEM, NO_ARRIVAL_ITEM});
        },
        [&](const mo::UseStation& o) -> Reply {
          clear_held();
          return act_toward_target(s, ArrivalTarget{ArrivalKind::Station, o.station, NO_ARRIVAL_ITEM, NO_ARRIVAL_ITEM});
        },
        [&](const mo::TradeWith& o) -> Reply {
          clear_held();
          return act_trade_with(s, o.player);
        },
        [&](const mo::Follow& o) -> Reply {
          clear_held();
          return act_follow(s, o.player);
        },
        [&](const mo::AttackMonster& o) -> Reply {
          clear_held();
          return act_attack_monster(s, o.monster);
        },
        [&](const mo::Challenge& o) -> Reply {
          challenge_player(s, o.player);
          return std::nullopt;
        },
        [&](const mo::RemoveFriend& o) -> Reply {
          s.pending_friend_removal = o.name;  // the friends tab asks to confirm it
          return std::nullopt;
        },
        [&](const mo::AddFriend& o) -> Reply {
          queue_add_friend(s, player_name_text(o.name));
          return std::nullopt;
        },
        [&](const mo::Message& o) -> Reply {
          open_conversation(s, o.name);
          return std::nullopt;
        },
        [&](const mo::UseItem& o) -> Reply {
          // The item is stored beside the slot, so that later code can tell whether the slot still
          // holds what was selected.
          if (ready) s.selected_pack_slot = std::pair<std::uint64_t, const game::ItemDef*>{o.slot, o.item};
          return std::nullopt;
        },
        [&](const mo::UseOn& o) -> Reply {
          if (!ready) return std::nullopt;
          // Clearing first loses nothing, since the option carries its own slot and item. The
          // selection ends even when the use has no effect.
          clear_held();
          return use_on(s, o);
        },
        [&](const mo::Drop& o) -> Reply {
          // The sell panel is reset before the prompt call, so that the call already finds the
          // panel gone. The trade window was closed above, as Drop leads away.
          s.npc_trade_panel.reset();
          end_prompt_without_window(s);
          use_pack_item(s, ia::DropItem{o.slot, o.item});
          return std::nullopt;
        },
        [&](const mo::Read&) -> Reply {
          read_sheet(s);
          return std::nullopt;
        },
        [&](const mo::Destroy& o) -> Reply {
          confirm_tear_up(s, o);
          return std::nullopt;
        },
        [&](const mo::Wear& o) -> Reply {
          use_pack_item(s, ia::Wear{o.slot, o.item});
          return std::nullopt;
        },
        [&](const mo::RemoveWorn& o) -> Reply {
          // The empty last field names no pack slot for the item; a worn item dragged off passes
          // its own value there instead, in act_on_drop.
          use_pack_item(s, ia::RemoveWorn{o.part, o.item, std::nullopt});
          return std::nullopt;
        },
        [&](const mo::Eat& o) -> Reply {
          use_pack_item(s, ia::Eat{o.slot, o.item});
          return std::nullopt;
        },
        [&](const mo::Break& o) -> Reply {
          use_pack_item(s, ia::Break{o.slot, o.item});
          return std::nullopt;
        },
        [&](const mo::Take& o) -> Reply {
          if (s.open_grave) use_pack_item(s, ia::Take{protocol::take_choice::TakeOne{o.index, o.item}});
          return std::nullopt;
        },
        [&](const mo::WearFromBank& o) -> Reply {
          if (s.bank_panel && o.item) move_bank_pile(s, ia::BankMove{bm::WearFromBank{o.item, open_bank_tab(s)}});
          return std::nullopt;
        },
        [&](const mo::Deposit& o) -> Reply {
          deposit_from_slot(s, o.part, std::nullopt);
          return std::nullopt;
        },
        [&](const mo::Offer& o) -> Reply {
          if (const std::optional<std::uint64_t> n = choice_count(o.choice)) offer_to_window(s, o.item, *n);
          return std::nullopt;
        },
        [&](const mo::OfferX& o) -> Reply {
          // The limit is what the pack holds beyond the amount already offered: with 12 held and 5
          // offered the prompt allows 7. The subtraction stops at 0, so offering everything leaves
          // no prompt to open instead of wrapping round to a huge limit.
          if (trading_or_selling(s))
            ask_for_amount(s, AmountPromptKind::Offer, o.item,
                           base::saturating_sub(pack_total(s, o.item), offered_count(s, o.item)));
          return std::nullopt;
        },
        [&](const mo::RemoveOffer& o) -> Reply {
          if (const std::optional<std::uint64_t> n = choice_count(o.choice)) take_from_window(s, o.item, *n);
          return std::nullopt;
        },
        [&](const mo::RemoveOfferX& o) -> Reply {
          // Here the limit is the amount on offer, so with none of the item offered no prompt
          // opens.
          if (trading_or_selling(s))
            ask_for_amount(s, AmountPromptKind::RemoveFromOffer, o.item, offered_count(s, o.item));
          return std::nullopt;
        },
        [&](const mo::Withdraw& o) -> Reply {
          if (o.item) move_bank_pile(s, ia::BankMove{bm::Withdraw{o.item, o.amount, std::nullopt}});
          return std::nullopt;
        },
        [&](const mo::WithdrawX& o) -> Reply {
          fill_amount_from_bank(s, o.item, AmountPromptKind::Withdraw, 0);
          return std::nullopt;
        },
        [&](const mo::DepositN& o) -> Reply {
          if (s.bank_panel) move_bank_pile(s, ia::BankMove{bm::Deposit{o.slot, o.item, o.amount, open_bank_tab(s)}});
          return std::nullopt;
        },
        [&](const mo::DepositX& o) -> Reply {
          if (s.bank_panel) ask_for_amount(s, AmountPromptKind::Deposit, o.item, pack_total(s, o.item));
          return std::nullopt;
        },
        [&](const mo::Examine& o) -> Reply {
          // Examine works without a world too: examine_text is then given a null mirror.
          log_line(s, examine_text(s.world ? &*s.world : nullptr, o.target), LogLineKind::Description);
          return std::nullopt;
        },
        [&](const mo::Mute& o) -> Reply {
          // The frame opens the dialog from the request.
          s.moderation.request = MuteRequest::Mute;
          // There is one request slot, shared by Mute and Unmute, so a later choice replaces one
          // that has not been picked up yet.
          s.moderation.request_name = o.name;
          return std::nullopt;
        },
        [&](const mo::Unmute& o) -> Reply {
          s.moderation.request = MuteRequest::Unmute;
          s.moderation.request_name = o.name;
          return std::nullopt;
        },
        [&](const mo::Cancel&) -> Reply {
          // Also what a click on a pack slot without options falls back to, so such a click lets
          // go of the selected item.
          clear_held();
          return std::nullopt;
        },
      },
      option);
}

void challenge_player(SessionState& s, PlayerId player) {
  if (!is_playing_in_world(s)) return;
  const WorldMirror& m = *s.world;
  const HeaderPlayer* p = player_of(m, player);
  if (p == nullptr) {
    log_line(s, "That player is too far away.", LogLineKind::Refusal);
    return;
  }
  const Tile own = m.header.own_tile;
  const int dx = std::abs(int{p->tile.x} - int{own.x});
  const int dy = std::abs(int{p->tile.y} - int{own.y});
  // The distance is the larger of the two axis differences, so the reach is a square: 10 across
  // and 10 down is allowed, 11 across and 0 down is not.
  if (p->tile.level != own.level || std::max(dx, dy) > 10) {
    log_line(s, fmt::format("{} is too far away.", p->name), LogLineKind::Refusal);
    return;
  }
  // The challenge goes out through the item action queue, which is why this function returns no
  // message.
  queue_item_action(s.item_actions, ia::DuelStep{protocol::duel_step::Challenge{player}});
}

Reply act_trade_with(SessionState& s, PlayerId player) {
  if (!is_playing_in_world(s)) return std::nullopt;
  const HeaderPlayer* p = player_of(*s.world, player);
  if (p == nullptr) {
    // The name the player's last trade request gave, if the log still has it.
    std::string name = "That player";
    // Searches from the newest line back, so the latest request's name wins. Lines without a
    // second text are skipped because the name is read from it below.
    const auto request = std::find_if(s.log.lines.rbegin(), s.log.lines.rend(), [&](const LogLine& line) {
      return line.kind == LogLineKind::TradeRequest && line.player_id == player && line.second;
    });
    if (request != s.log.lines.rend()) name = *request->second;
    log_line(s, fmt::format("{} is too far away.", name), LogLineKind::Refusal);
    return std::nullopt;
  }
  const protocol::ClientAction order = act::TradeWith{player};
  Reply sent = walk_order(s, order);
  // If walk_order chose a plain walk instead, the previous trade_partner stays as it was. The name
  // is copied, so it outlasts the mirror's entry.
  if (carries(sent, order)) s.trade_partner = TradePartner{player, std::string(p->name.text())};
  return sent;
}

Reply act_follow(SessionState& s, PlayerId player) {
  if (!is_playing_in_world(s) || player_of(*s.world, player) == nullptr) return std::nullopt;
  const protocol::ClientAction order = act::Follow{player};
  Reply sent = walk_order(s, order);
  if (carries(sent, order)) s.followed_player = player;
  return sent;
}

Reply act_attack_monster(SessionState& s, std::uint32_t monster) {
  if (!is_playing_in_world(s) || !listed(s.world->header.monsters, monster)) return std::nullopt;
  const protocol::ClientAction order = act::AttackMonster{monster};
  Reply sent = walk_order(s, order);
  // Stores the monster with the mirror's tick at the moment of the order. As with trading, a
  // substituted walk leaves the earlier opponent in place.
  if (carries(sent, order)) s.fights.opponent = std::pair{monster, s.world->header.tick};
  return sent;
}

Reply act_on_slot_click(SessionState& s, std::uint64_t slot) { return act_on_slot_click(s, slot, panel_rows()); }

Reply act_on_slot_click(SessionState& s, std::uint64_t slot, PanelRows rows) {
  if (!is_playing_in_world(s)) return std::nullopt;
  const game::Inventory pack = shown_pack(s);
  // An answer without an option still settles the click: the panel has claimed it and there is
  // nothing to do. Only when there is no answer at all do the slot's own options apply.
  if (const std::optional<PackClickAnswer> answer = pack_click_answer(rows, {s, pack, slot}))
    return answer->option ? act_on_option(s, *answer->option) : std::nullopt;
  const std::vector<MenuOption> options = pack_slot_options(pack, slot, s.selected_pack_slot);
  return act_on_option(s, options.empty() ? MenuOption{mo::Cancel{}} : options.front());
}

// Changes nothing in the session. A point outside the slots, or on an empty one, gives no press,
// so a returned PackPress has a non-null item.
std::optional<PackPress> press_pack_slot(const SessionState& s, const ScreenRegions& regions, float x, float y) {
  const game::Inventory pack = shown_pack(s);
  const std::optional<std::uint64_t> slot = pack_slot_rects(regions, x, y, pack.size());
  if (!slot || !pack[*slot] || pack[*slot]->item == nullptr) return std::nullopt;
  return PackPress{pack[*slot]->item, *slot, x, y};
}

Reply act_on_click(SessionState& s, Tile tile) {
  if (!is_playing_in_world(s)) return std::nullopt;
  // The option is chosen, and copied, before the windows below close, so it reflects the session
  // as it stood when the player clicked.
  const MenuOption option = click_option(menu_options_at(s, tile), tile);
  close_open_dialog(s);
  close_trade_window(s);
  close_duel_window(s);
  return act_on_option(s, option);
}

std::optional<protocol::ClientMessage> act_on_menu_press(SessionState& state, const ContextMenu& menu, shapes::Point p) {
  // The row the menu shows highlighted is the row a press picks.
  const std::optional<std::size_t> row =
      hovered_menu_row({menu.x, menu.y, menu.width, menu.height}, menu.rows.size(), p.x, p.y);
  // A press off the rows does nothing here, and the menu is const, so closing it is left to the
  // caller.
  if (!row) return std::nullopt;
  return act_on_option(state, menu.rows[*row].option);
}

std::optional<protocol::ClientMessage> act_on_drop(SessionState& state, const DropAction& action,
                                                   const game::Equipment& worn) {
  return act_on_drop(state, action, worn, panel_rows());
}

std::optional<protocol::ClientMessage> act_on_drop(SessionState& state, const DropAction& action,
                                                   const game::Equipment& worn, PanelRows rows) {
  return std::visit(
      base::overloaded{
        [&](const drop_action::SlotClick& a) -> Reply { return act_on_slot_click(state, a.slot); },
        [&](const drop_action::Option& a) -> Reply { return act_on_option(state, a.option); },
        [&](const drop_action::MovePackPile& a) -> Reply {
          use_pack_item(state, ia::MoveSlot{a.from, a.to});
          return std::nullopt;
        },
        [&](const drop_action::OntoPanel& a) -> Reply {
          // The panel's enum value is the index into rows, so the table must keep the enum's
          // order. A panel beyond the table, or one without an on_drop step, ignores the pile.
          const std::size_t at = static_cast<std::size_t>(a.panel);
          if (at >= rows.size() || rows[at].on_drop == nullptr) return std::nullopt;
          return rows[at].on_drop({state, a.spot, a.pile});
        },
        [&](const drop_action::OwnPile& a) -> Reply {
          const std::size_t at = static_cast<std::size_t>(a.panel);
          if (at >= rows.size() || rows[at].release_pile == nullptr) return std::nullopt;
          // Unlike on_drop, which produces the reply itself, release_pile only names an option.
          // That option then passes through act_on_option and gets the same item check and window
          // closing as a menu choice.
          const std::optional<MenuOption> option = rows[at].release_pile({state, a.item, a.at});
          return option ? act_on_option(state, *option) : std::nullopt;
        },
        [&](const drop_action::WornClick& a) -> Reply { return click_pack_slot(state, a.slot); },
        [&](const drop_action::TakeOff& a) -> Reply {
          // The slot is checked against the worn items the caller passed in, and the action names
          // the item found there now. A slot that is out of range or empty queues nothing.
          if (a.slot < worn.worn.size() && worn.worn[a.slot] != nullptr)
            use_pack_item(state, ia::RemoveWorn{a.slot, worn.worn[a.slot], a.into});
          return std::nullopt;
        },
      },
      action);
}

}  // namespace dm::client
