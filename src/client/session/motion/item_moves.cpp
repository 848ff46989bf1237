/*
 * Tries an item action on a copy of the inventory view before anything is queued. use_pack_item
 * and move_bank_pile take that copy, run the game's rule on it and compare it with how it stood
 * before. A refusal becomes a chat line through refusal_line, an action that changes nothing ends
 * quietly, and the rest go to queue_item_action, which lists them both for sending and for the
 * view's replay. After queueing, the held item, the sell window and, for bank moves, the shown tab
 * are brought in line with the changed copy.
 */
#include "client/session/motion/item_moves.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "game/sale.hpp"
#include "game/state/bank.hpp"
#include "game/state/inventory.hpp"
#include "game/world_view.hpp"

namespace dm::client {

namespace {

namespace ia = protocol::item_action;
namespace bm = game::bank_move;
using K = game::RefusalKind;

// Tested with `>=`, this is the bound that the replay in inventory_view.cpp writes as `> 31`. If
// they differed, a drop could be queued here and then passed over by the replay, leaving the pile
// in the pack.
constexpr std::uint64_t GROUND_ITEM_LIMIT = 32;

// A null item reads as "that", so a sentence still comes out whole: "Can't drop that: ...".
std::string_view name_of(const game::ItemDef* item) { return item ? item->name : std::string_view("that"); }

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the step through unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Weapons and ammunition are wielded; everything else, a null item or one that cannot be equipped
// included, is worn. wear_line lowers the word for use inside a sentence.
std::string_view wear_verb(const game::ItemDef* item) {
  if (item && item->equip &&
      (item->equip->part == game::EquipPart::Weapon || item->equip->part == game::EquipPart::Ammo))
    return "Wield";
  return "Wear";
}

// Shared by wearing from the pack and from the bank, so both refuse in the same words. A level
// refusal on a weapon that needs 20 gives "You need ... level 20 to wield this."; kinds without
// their own sentence fall to the last line with the rule's text.
std::string wear_line(const game::ItemDef* item, const game::Refusal& r) {
  const std::string verb = lower(wear_verb(item));
  if (r.kind == K::NeedsLevel || r.kind == K::WearNeedsLevel) {
    const auto skills = game::skill_table();
    const std::size_t k = static_cast<std::size_t>(r.skill);
    // A skill number outside the table must not index it, so the line says "a skill" instead.
    const std::string_view skill = k < skills.size() ? skills[k]->name : std::string_view("a skill");
    return fmt::format("You need {} level {} to {} this.", skill, r.level_needed, verb);
  }
  if (r.kind == K::NotWearable) return "You can't wear that.";
  return fmt::format("Can't {} {}: {}", verb, name_of(item), game::text(r));
}

// The four-iterator std::equal also compares lengths, so a list that is only the beginning of the
// other is not equal. Order counts too: the same piles in another order differ.
bool same_stacks(const std::vector<game::ItemStack>& a, const std::vector<game::ItemStack>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const game::ItemStack& x, const game::ItemStack& y) { return x.item == y.item && x.count == y.count; });
}

// Ground piles and ate are left out, because apply_rule changes them only together with a pack
// slot. A rule that came to change something else alone would look like no change here, and its
// action would not be queued.
bool same_view(const InventoryView& a, const InventoryView& b) {
  const bool packs = std::equal(a.slots.begin(), a.slots.end(), b.slots.begin(), b.slots.end(),
                                [](const std::optional<game::ItemStack>& x, const std::optional<game::ItemStack>& y) {
                                  // Two empty slots match and an empty one differs from a full
                                  // one; past this line both hold a pile and can be read.
                                  if (!x || !y) return !x && !y;
                                  return x->item == y->item && x->count == y->count;
                                });
  const bool banks = std::equal(a.bank.begin(), a.bank.end(), b.bank.begin(), b.bank.end(), same_stacks);
  return packs && banks && a.worn == b.worn;
}

// The record must come from inventory_view_from. One from new_inventory_view has a single empty
// tab, which would replace the view's bank.
void take_result(InventoryView& view, const game::Belongings& b) {
  view.slots = b.pack;
  view.bank = b.bank.tabs;
  view.worn = b.equipment;
}

// After a queued move: the item held for use goes when its slot no longer
// holds it, and the sell window offers no more than the pack still holds.
void after_queued(SessionState& state, const InventoryView& view) {
  // Needs the view with the action already applied. If slot 4 is held for use and its pile moves
  // to an empty slot 7, slot 4 no longer matches and the selection is cleared.
  if (const auto& held = state.selected_pack_slot; held && !holds(view.slots, held->first, held->second))
    state.selected_pack_slot.reset();
  if (state.npc_trade_panel) game::trim_to_held(state.npc_trade_panel->rows, view.slots);
}

// Null means either that no entry has the id or that the entry has no definition; the caller
// treats both alike.
const game::NpcDef* npc_def(const WorldMirror& m, std::uint64_t id) {
  for (const NpcEntry& n : m.npcs)
    if (n.id == id) return n.npc;
  return nullptr;
}

// Counts down one of the slot's stack; the refusals of eating and breaking.
std::optional<game::Refusal> use_up_one(InventoryView& view, std::uint64_t slot, const game::ItemDef* item) {
  if (slot >= view.slots.size() || !view.slots[slot]) return K::NothingInSlot;
  if (view.slots[slot]->item != item) return K::NotThereAnymore;
  if (--view.slots[slot]->count == 0) view.slots[slot].reset();
  return std::nullopt;
}

// The rule of one action on the copy: a refusal to report, or nothing.
std::optional<game::Refusal> apply_rule(const SessionState& state, InventoryView& view,
                                        const protocol::ItemAction& action, const SkillXp& xp) {
  // Nothing returned means either applied or quietly without effect, and the caller tells them
  // apart with same_view. The action types are named with no catch-all, so one added to ItemAction
  // does not compile until it is handled here.
  return std::visit(
      base::overloaded{
        [&](const ia::DropItem& a) -> std::optional<game::Refusal> {
          // A drop from a slot that has since changed gives no refusal: the view stays as it was,
          // and use_pack_item stops without a chat line.
          if (!holds(view.slots, a.slot, a.item)) return std::nullopt;
          if (std::find(view.ground_here.begin(), view.ground_here.end(), a.item) == view.ground_here.end()) {
            // Only a kind not yet on the tile needs room. With 31 piles it is laid down and makes
            // 32; with 32 it is refused, while a kind already there still goes through.
            if (view.ground_pile_count >= GROUND_ITEM_LIMIT) return K::GroundFull;
            view.ground_here.push_back(a.item);
            ++view.ground_pile_count;
          }
          view.slots[a.slot].reset();
          return std::nullopt;
        },
        [&](const ia::MoveSlot& a) -> std::optional<game::Refusal> {
          if (a.from < view.slots.size() && a.to < view.slots.size()) std::swap(view.slots[a.from], view.slots[a.to]);
          return std::nullopt;
        },
        [&](const ia::Sell& a) -> std::optional<game::Refusal> {
          // Reads state.world without a test, so the caller must have a world. An unknown person
          // or a sale the rule turns down leaves the view alone and reports nothing.
          if (const game::NpcDef* npc = npc_def(*state.world, a.person)) {
            game::Inventory pack = view.slots;
            if (game::sell_to_npc(pack, *npc, a.stacks)) view.slots = std::move(pack);
          }
          return std::nullopt;
        },
        [&](const ia::BankMove& a) -> std::optional<game::Refusal> {
          game::Belongings b = inventory_view_from(view, xp);
          // A refused bank move is passed over in silence on this path; move_bank_pile is the one
          // that reports the reason.
          if (game::move_bank_items(b, a.move)) take_result(view, b);
          return std::nullopt;
        },
        [&](const ia::Wear& a) -> std::optional<game::Refusal> {
          if (a.item == nullptr) return K::NothingInSlot;
          game::Belongings b = new_inventory_view(view, xp);
          if (auto r = game::equip_from_slot(b, a.slot, *a.item); !r) return r.error();
          // Only the pack and worn items come back, since the bank in this record is an empty
          // stand-by tab and not the view's.
          view.slots = b.pack;
          view.worn = b.equipment;
          return std::nullopt;
        },
        [&](const ia::RemoveWorn& a) -> std::optional<game::Refusal> {
          if (a.item == nullptr) return K::NothingInSlot;
          game::Belongings b = new_inventory_view(view, xp);
          if (auto r = game::unequip_to_inventory(b, a.equipment_slot, *a.item, a.target_slot); !r) return r.error();
          view.slots = b.pack;
          view.worn = b.equipment;
          return std::nullopt;
        },
        [&](const ia::Eat& a) -> std::optional<game::Refusal> {
          if (a.slot >= view.slots.size() || !view.slots[a.slot]) return K::NothingInSlot;
          if (view.slots[a.slot]->item != a.item) return K::NotThereAnymore;
          // The item's definition is read only after the slot was found to hold that very item.
          // The order also picks the message: an empty slot, then a changed one, then food, then a
          // meal still pending.
          if (!a.item->food) return K::NotEdible;
          // The replay sets ate for an Eat among the sent actions, so a second meal is refused
          // here while the view still counts the first.
          if (view.ate) return K::StillEating;
          if (auto r = use_up_one(view, a.slot, a.item)) return r;
          view.ate = true;
          return std::nullopt;
        },
        [&](const ia::Take& a) -> std::optional<game::Refusal> {
          // Any choice other than TakeOne goes to the rule as a null item with entry 0.
          const game::ItemDef* item = nullptr;
          std::uint64_t entry = 0;
          if (const auto* one = std::get_if<protocol::take_choice::TakeOne>(&a.choice)) {
            item = one->item;
            entry = one->entry;
          }
          std::vector<game::ItemStack> grave = game::clone_stacks(view.grave);
          game::Inventory pack = view.slots;
          if (auto r = game::take_into_inventory(item, entry, grave, pack); !r) return r.error();
          view.slots = std::move(pack);
          return std::nullopt;
        },
        [&](const ia::Break& a) -> std::optional<game::Refusal> {
          if (a.slot >= view.slots.size() || !view.slots[a.slot]) return K::NothingInSlot;
          if (view.slots[a.slot]->item != a.item) return K::NotThereAnymore;
          // Checked after the slot, so a pile that has gone or changed is reported as such before
          // the item is called unbreakable.
          if (a.item != &game::items::return_scroll) return K::NotBreakable;
          return use_up_one(view, a.slot, a.item);
        },
        [&](const ia::TearUp& a) -> std::optional<game::Refusal> {
          if (holds(view.slots, a.slot, a.item)) view.slots[a.slot].reset();
          return std::nullopt;
        },
        // No rule of these is tried on the copy.
        [](const base::one_of<ia::TradeStep, ia::AnswerDialogue, ia::DialogueStep, ia::DuelStep, ia::PickStep,
                              ia::TakeCommission, ia::ReturnCommission> auto&) -> std::optional<game::Refusal> {
          // The view stays equal, so use_pack_item would stop at same_view and not queue such an
          // action; it has to reach queue_item_action another way.
          return std::nullopt;
        },
      },
      action);
}

// Counts as trading from the moment an opening is due, before there is a window.
bool trading(const SessionState& state) { return state.trade_window.has_value() || state.pending_trade_opening.due; }

// Moving, dropping, selling, bank moves and tearing up are not held back by a trade.
bool kept_from_trades(const protocol::ItemAction& a) {
  return std::holds_alternative<ia::Wear>(a) || std::holds_alternative<ia::RemoveWorn>(a) ||
         std::holds_alternative<ia::Eat>(a) || std::holds_alternative<ia::Take>(a) ||
         std::holds_alternative<ia::Break>(a);
}

// Names the item only for moves that start from a pile in the bank. Deposits give null, and
// keep_shown_tab then skips its search for an emptied tab.
const game::ItemDef* moved_item(const game::BankMove& move) {
  if (const auto* w = std::get_if<bm::Withdraw>(&move)) return w->item;
  if (const auto* m = std::get_if<bm::MoveInBank>(&move)) return m->item;
  if (const auto* w = std::get_if<bm::WearFromBank>(&move)) return w->item;
  return nullptr;
}

std::optional<std::size_t> first_tab_with(const BankTabs& bank, const game::ItemDef* item) {
  for (std::size_t t = 0; t < bank.size(); ++t)
    for (const game::ItemStack& s : bank[t])
      if (s.item == item) return t;
  return std::nullopt;
}

// The pointer leads into the bank passed in and lasts only as long as its tabs are unchanged.
const game::ItemStack* first_stack_of(const BankTabs& bank, const game::ItemDef* item) {
  for (const auto& tab : bank)
    for (const game::ItemStack& s : tab)
      if (s.item == item) return &s;
  return nullptr;
}

// Keeps the bank panel on the tab it showed when the move empties an
// earlier one, and on tab 0 when its tab is gone.
void keep_shown_tab(BankPanel& panel, const game::BankMove& move, const BankTabs& before, const BankTabs& after) {
  if (const game::ItemDef* item = moved_item(move)) {
    // Tab 0 is left out, so emptying it does not shift the shown tab.
    if (const std::optional<std::size_t> j = first_tab_with(before, item); j && *j != 0) {
      bool empties = false;
      if (const auto* m = std::get_if<bm::MoveInBank>(&move)) {
        // A move within the item's own tab cannot empty it; only a different target tab can.
        empties = *j != m->tab;
      } else if (std::holds_alternative<bm::WearFromBank>(move)) {
        // Wearing is judged by the number of tabs: 4 before and 3 after means that one went.
        empties = after.size() < before.size();
      } else {
        const game::ItemStack* left = first_stack_of(after, item);
        empties = left == nullptr || left->count == 0;
      }
      // Only a tab whose sole pile was this item can vanish. Say tab 2 held just that pile and the
      // panel shows tab 3: once it is withdrawn, the shown tab slides down to 2 and the panel
      // follows. Had the panel shown tab 2 itself, it would go to tab 0, scrolled to the top.
      if (empties && before[*j].size() == 1) {
        if (panel.tab == *j) {
          panel.tab = 0;
          panel.scroll = 0.0f;
        } else if (panel.tab > *j) {
          --panel.tab;
        }
      }
    }
  }
  // Runs after every kind of move, as a last guard against a tab number past the end of the bank.
  if (panel.tab >= after.size()) {
    panel.tab = 0;
    panel.scroll = 0.0f;
  }
}

}  // namespace

// The copy has to come before the move, which leaves the action's contents unspecified. Both lists
// are needed: build_inventory_view replays `sent`, so an action put only in `to_send` would not
// show in the view.
void queue_item_action(ItemActions& queues, protocol::ItemAction action) {
  queues.to_send.push_back(action);
  queues.sent.push_back(std::move(action));
  ++queues.queued;
}

void use_pack_item(SessionState& state, protocol::ItemAction action) {
  if (!is_playing_in_world(state)) return;
  std::optional<InventoryView> view = current_view_copy(state);
  if (!view) return;
  if (kept_from_trades(action) && trading(state)) {
    refusal_text(state.log, action, K::NotWhileTrading);
    return;
  }
  // apply_rule changes the view in place, so the state to compare with must be kept beforehand.
  const InventoryView before = clone_inventory_view(*view);
  if (std::optional<game::Refusal> refused = apply_rule(state, *view, action, skill_experience(state.world->header))) {
    refusal_text(state.log, action, *refused);
    return;
  }
  // Moving slot 3 onto itself, or swapping two equal piles, changes nothing and is not queued.
  if (same_view(before, *view)) return;
  queue_item_action(state.item_actions, std::move(action));
  after_queued(state, *view);
}

// While a search is typed the answer is 0, whatever tab the panel keeps; panel.tab itself is
// untouched, so clearing the search brings that tab back.
std::uint64_t open_bank_tab(const SessionState& state) {
  if (!state.bank_panel) return 0;
  return state.bank_panel->search.text.empty() ? state.bank_panel->tab : 0;
}

// Takes bank moves only and returns quietly for any other action or without an open panel. It runs
// the rule itself instead of through apply_rule, so that a refusal reaches the chat log.
void move_bank_pile(SessionState& state, protocol::ItemAction action) {
  if (!is_playing_in_world(state) || !state.bank_panel) return;
  const auto* bank_move = std::get_if<ia::BankMove>(&action);
  if (bank_move == nullptr) return;
  std::optional<InventoryView> view = current_view_copy(state);
  if (!view) return;
  const InventoryView before = clone_inventory_view(*view);
  game::Belongings b = inventory_view_from(*view, skill_experience(state.world->header));
  if (auto r = game::move_bank_items(b, bank_move->move); !r) {
    refusal_text(state.log, action, r.error());
    return;
  }
  take_result(*view, b);
  if (same_view(before, *view)) return;
  // bank_move points into the action, which the next line moves from, so the move is copied out
  // for keep_shown_tab first.
  const game::BankMove move = bank_move->move;
  queue_item_action(state.item_actions, std::move(action));
  after_queued(state, *view);
  keep_shown_tab(*state.bank_panel, move, before.bank, view->bank);
}

std::string refusal_line(const protocol::ItemAction& action, const game::Refusal& r) {
  const std::string why = game::text(r);
  return std::visit(
      base::overloaded{
        [&](const ia::DropItem& a) -> std::string {
          return fmt::format("Can't drop {}: {}", name_of(a.item), why);
        },
        [&](const ia::MoveSlot&) -> std::string {
          return fmt::format("Can't move that: {}", why);
        },
        [&](const ia::Sell&) -> std::string {
          return fmt::format("Can't sell: {}", why);
        },
        [&](const base::one_of<ia::TradeStep, ia::AnswerDialogue, ia::DialogueStep> auto&) -> std::string {
          return fmt::format("Can't do that: {}", why);
        },
        [&](const ia::BankMove& a) -> std::string {
          return std::visit(
              base::overloaded{
                [&](const base::one_of<bm::Deposit, bm::DepositWornItem> auto& m) -> std::string {
                  return fmt::format("Can't deposit {}: {}", name_of(m.item), why);
                },
                [&](const bm::DepositPack&) -> std::string {
                  return fmt::format("Can't deposit: {}", why);
                },
                [&](const bm::Withdraw& m) -> std::string {
                  return fmt::format("Can't withdraw {}: {}", name_of(m.item), why);
                },
                [&](const bm::MoveInBank&) -> std::string {
                  return fmt::format("Can't move that: {}", why);
                },
                [&](const bm::DepositWorn&) -> std::string {
                  return fmt::format("Can't deposit what you wear: {}", why);
                },
                [&](const bm::WearFromBank& m) -> std::string {
                  return wear_line(m.item, r);
                },
              },
              a.move);
        },
        [&](const ia::Wear& a) -> std::string {
          return wear_line(a.item, r);
        },
        [&](const ia::RemoveWorn& a) -> std::string {
          return fmt::format("Can't remove {}: {}", name_of(a.item), why);
        },
        [&](const ia::Eat& a) -> std::string {
          if (r.kind == K::NotEdible) return "You can't eat that.";
          return fmt::format("Can't eat {}: {}", name_of(a.item), why);
        },
        [&](const ia::Take& a) -> std::string {
          if (const auto* one = std::get_if<protocol::take_choice::TakeOne>(&a.choice))
            return fmt::format("Can't take {}: {}", name_of(one->item), why);
          return fmt::format("Can't take anything: {}", why);
        },
        [&](const ia::DuelStep& a) -> std::string {
          // Only a challenge has sentences of its own; other duel steps share the general one.
          if (!std::holds_alternative<protocol::duel_step::Challenge>(a.step)) return fmt::format("Can't do that: {}", why);
          switch (r.kind) {
            case K::TooFarAway: return "That player is too far away.";
            case K::NoLongerHere: return "That player is no longer here.";
            case K::Busy: return "That player is busy right now.";
            // The kinds are listed out with no default, so a compiler that checks switches over
            // enums can point out a new kind. All of these break to the general challenge line
            // below.
            case K::NeedsLevel: case K::NeedsItems: case K::NeedsTool: case K::NoAmmunition:
            case K::WearNeedsLevel: case K::NeedsItem: case K::WrongTool: case K::InventoryFull:
            case K::Depleted: case K::UnknownPlayer: case K::UnknownResource: case K::UnknownNpc:
            case K::UnknownStation: case K::UnknownPassage: case K::NotMadeHere: case K::NothingInSlot:
            case K::CannotChangeHands: case K::NotThereAnymore: case K::GroundFull: case K::Gone:
            case K::DoesNotTrade: case K::NotWanted: case K::NotWhileTrading: case K::NotTrading:
            case K::DoesNotDoThat: case K::NotInBank: case K::NotWearable: case K::NotEdible:
            case K::StillEating: case K::NotYourGrave: case K::UnknownQuest: case K::QuestNotOpen:
            case K::WrongAmmunition: case K::NotDuringDuel: case K::NotDuellingThem: case K::Locked:
            case K::NotInFight: case K::NotBreakable: case K::SaltMissed: case K::SaltSettling:
            case K::NothingToBear: case K::TooFarToCount: case K::NeedsCartography: case K::NoMap:
            case K::NoCommission: case K::CommissionUnfinished: case K::OnlyTornUp: case K::OnlySheetTornUp:
              break;
          }
          return fmt::format("Can't challenge them: {}", why);
        },
        [&](const ia::PickStep&) -> std::string {
          return fmt::format("Can't take that: {}", why);
        },
        [&](const ia::Break& a) -> std::string {
          if (r.kind == K::NotInFight) return "Not in a fight: the salt wants a quiet moment.";
          // The rule's own text stands alone here, without the "Can't break" lead.
          if (r.kind == K::SaltMissed) return why;
          return fmt::format("Can't break {}: {}", name_of(a.item), why);
        },
        [&](const ia::TakeCommission&) -> std::string {
          return fmt::format("Can't take the commission: {}", why);
        },
        [&](const ia::ReturnCommission&) -> std::string {
          return fmt::format("Can't hand the commission back: {}", why);
        },
        [&](const ia::TearUp& a) -> std::string {
          return fmt::format("Can't tear up {}: {}", name_of(a.item), why);
        },
      },
      action);
}

// Reads the action for its item names, so it must be called before the action is moved into the
// queues.
void refusal_text(ChatLog& log, const protocol::ItemAction& action, const game::Refusal& refusal) {
  push_log_line(log, LogLine{refusal_line(action, refusal), std::nullopt, LogLineKind::Refusal});
}

bool refusals_equal(const game::Refusal& a, const game::Refusal& b) { return a == b; }

}  // namespace dm::client
