/*
 * Copies the world mirror's pack, worn items, ground piles and grave, and the session's bank, into
 * a view, then runs the sent item actions over it in sending order. The Replay visitor tries an
 * action against the game's rules, mostly on a copy, and writes back only what they accept, so an
 * action that no longer applies is passed over. The remaining functions turn a view into the
 * Belongings record the rules take, or hand out the session's kept view and build a fresh one when
 * there is none. Callers get either a copy they may change or a pointer to read through.
 */
#include "client/session/motion/inventory_view.hpp"

#include <algorithm>
#include <utility>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "game/content/catalog.hpp"
#include "game/sale.hpp"
#include "game/state/bank.hpp"
#include "game/state/inventory.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

namespace {

constexpr std::uint32_t XP_CAP = 1'000'000'000;
// Tested with `>`, so a count of 31 still lets one new kind of item down and makes 32, while 32
// stops the next. item_moves.cpp holds the same bound as 32 tested with `>=`; the two must change
// together.
constexpr std::uint64_t PILE_LIMIT = 31;

// The slot must be in range and hold a pile of at least one, which the callers settle with holds
// first. A count of 1 goes to 0 and empties the slot.
void take_one(game::Inventory& slots, std::uint64_t slot) {
  if (--slots[slot]->count == 0) slots[slot].reset();
}

// The rules never change the pack's number of slots.
void keep_slot_count(const game::Inventory& before, const game::Inventory& after) {
  base::require(before.size() == after.size(), "the item rules keep the pack's slot count");
}

// Holds references only, so the view, the mirror and the XP must outlive the visit. Each handler
// that cannot apply its action returns before it changes the view.
struct Replay {
  InventoryView& view;
  const WorldMirror& mirror;
  const SkillXp& xp;

  void operator()(const protocol::item_action::DropItem& a) {
    if (!holds(view.slots, a.slot, a.item)) return;
    // An item already lying on the player's tile joins that pile and adds nothing to the count, so
    // it can be dropped even at the limit.
    if (std::find(view.ground_here.begin(), view.ground_here.end(), a.item) == view.ground_here.end()) {
      if (view.ground_pile_count > PILE_LIMIT) return;
      ++view.ground_pile_count;
      view.ground_here.push_back(a.item);
    }
    view.slots[a.slot].reset();
  }
  void operator()(const protocol::item_action::MoveSlot& a) {
    if (a.from < view.slots.size() && a.to < view.slots.size()) std::swap(view.slots[a.from], view.slots[a.to]);
  }
  void operator()(const protocol::item_action::Sell& a) {
    auto npc = std::find_if(mirror.npcs.begin(), mirror.npcs.end(),
                            [&](const NpcEntry& e) { return e.id == a.person; });
    if (npc == mirror.npcs.end() || npc->npc == nullptr) return;
    game::Inventory copy = view.slots;
    if (!game::sell_to_npc(copy, *npc->npc, a.stacks)) return;
    keep_slot_count(view.slots, copy);
    view.slots = std::move(copy);
  }
  void operator()(const protocol::item_action::BankMove& a) {
    game::Belongings b = inventory_view_from(view, xp);
    if (!game::move_bank_items(b, a.move)) return;
    keep_slot_count(view.slots, b.pack);
    view.slots = std::move(b.pack);
    view.bank = std::move(b.bank.tabs);
    view.worn = b.equipment;
  }
  void operator()(const protocol::item_action::Wear& a) {
    if (a.item == nullptr) return;
    // This record carries a lone empty bank tab, so only the pack and the worn items are written
    // back; copying its bank too would wipe the view's.
    game::Belongings b = new_inventory_view(view, xp);
    if (!game::equip_from_slot(b, a.slot, *a.item)) return;
    keep_slot_count(view.slots, b.pack);
    view.slots = std::move(b.pack);
    view.worn = b.equipment;
  }
  void operator()(const protocol::item_action::RemoveWorn& a) {
    if (a.item == nullptr) return;
    game::Belongings b = new_inventory_view(view, xp);
    if (!game::unequip_to_inventory(b, a.equipment_slot, *a.item, a.target_slot)) return;
    keep_slot_count(view.slots, b.pack);
    view.slots = std::move(b.pack);
    view.worn = b.equipment;
  }
  void operator()(const protocol::item_action::Eat& a) {
    // One meal is replayed for each build: the first sets ate, and any later Eat in the sent list
    // is passed over.
    if (view.ate || !holds(view.slots, a.slot, a.item) || !a.item->food) return;
    take_one(view.slots, a.slot);
    view.ate = true;
  }
  void operator()(const protocol::item_action::Take& a) {
    const game::ItemDef* item = nullptr;
    std::uint64_t entry = 0;
    if (const auto* one = std::get_if<protocol::take_choice::TakeOne>(&a.choice)) {
      item = one->item;
      entry = one->entry;
    }
    std::vector<game::ItemStack> grave = view.grave;
    game::Inventory copy = view.slots;
    if (!game::take_into_inventory(item, entry, grave, copy)) return;
    keep_slot_count(view.slots, copy);
    view.slots = std::move(copy);
  }
  void operator()(const protocol::item_action::Break& a) {
    if (a.item != &game::items::return_scroll || !holds(view.slots, a.slot, a.item)) return;
    take_one(view.slots, a.slot);
  }
  void operator()(const protocol::item_action::TearUp& a) {
    if (holds(view.slots, a.slot, a.item)) view.slots[a.slot].reset();
  }
  // Trades, duels, dialogue steps and commissions leave the belongings as they are.
  void operator()(const auto&) {}
};

}  // namespace

std::optional<InventoryView> build_inventory_view(const SessionState& session) {
  std::optional<InventoryView> view;
  // The view is made inside the optional and filled in place, then reset when there is no world,
  // so a half-made view is not returned.
  if (!build_inventory_view(session, view.emplace())) view.reset();
  return view;
}

bool build_inventory_view(const SessionState& session, InventoryView& view) {
  if (!session.world) return false;
  const WorldMirror& mirror = *session.world;
  view.slots = mirror.pack;
  if (session.bank) {
    view.bank = *session.bank;
  } else {
    // Without a bank the view has one empty tab; clear keeps that tab's storage for the next
    // build.
    view.bank.resize(1);
    view.bank[0].clear();
  }
  view.worn = mirror.worn_items;
  view.ground_here.clear();
  if (const auto here = own_tile(mirror)) {
    for (const GroundItem& g : mirror.ground_items)
      if (g.tile == *here && g.kind != 1) view.ground_here.push_back(g.item);
  }
  view.ground_pile_count = mirror.header.ground_pile_count;
  if (mirror.grave)
    view.grave = mirror.grave->items;
  else
    view.grave.clear();
  view.ate = false;
  const SkillXp xp = skill_experience(mirror.header);
  Replay replay{view, mirror, xp};
  // Order matters: after a move from slot 5 to slot 2, a drop from slot 2 must find the pile that
  // lay in 5.
  for (const protocol::ItemAction& action : session.item_actions.sent) std::visit(replay, action);
  return true;
}

SkillXp skill_experience(const WorldHeader& header) {
  SkillXp xp{};
  for (const protocol::SkillXp& entry : header.skills) {
    const auto skill = static_cast<std::size_t>(entry.skill);
    if (skill >= game::SKILL_COUNT) continue;
    // The sum saturates before the cap is applied, since plain 32-bit addition could wrap:
    // 1,000,000,000 + 3,500,000,000 would come out as 205,032,704 and slip under the cap.
    xp[skill] = std::min(base::saturating_add(xp[skill], entry.xp), XP_CAP);
  }
  return xp;
}

SkillXp player_skill_xp(const SessionState& state) {
  if (!state.world) return SkillXp{};
  return skill_experience(state.world->header);
}

InventoryView clone_inventory_view(const InventoryView& view) { return view; }

game::Belongings new_inventory_view(const InventoryView& view, const SkillXp& xp) {
  game::Belongings b;
  b.pack = view.slots;
  b.bank.tabs.assign(1, {});
  b.xp = xp;
  b.equipment = view.worn;
  return b;
}

game::Belongings inventory_view_from(const InventoryView& view, const SkillXp& xp) {
  game::Belongings b = new_inventory_view(view, xp);
  b.bank.tabs = view.bank;
  return b;
}

std::uint64_t view_slot_count(const SessionState& session) {
  if (session.inventory_view.view) return session.inventory_view.view->slots.size();
  return session.world ? session.world->pack.size() : 0;
}

std::optional<InventoryView> current_view_copy(const SessionState& session) {
  const KeptInventoryView& cell = session.inventory_view;
  if (!cell.view) return build_inventory_view(session);
  return clone_inventory_view(*cell.view);
}

// The pointer leads into the session or into `made`, so it holds only while that view stays in
// place and unreplaced.
const InventoryView* current_view(const SessionState& session, std::optional<InventoryView>& made) {
  const KeptInventoryView& cell = session.inventory_view;
  if (cell.view) return &*cell.view;
  made = build_inventory_view(session);
  return made ? &*made : nullptr;
}

// The range is tested first, so any slot number may be asked about, and after a true answer the
// caller may use slots[slot] directly.
bool holds(const game::Inventory& slots, std::uint64_t slot, const game::ItemDef* item) {
  return slot < slots.size() && slots[slot] && slots[slot]->item == item;
}

}  // namespace dm::client
