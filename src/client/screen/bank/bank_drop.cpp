// Where a pile dragged over the bank would land: a tab that exists, the
// new-tab button or the grid take one brought in from outside; a pile of
// the bank's own moves onto another pile's place, into a new tab or to the
// end of a tab. One of its own piles let go on the pack is withdrawn into
// that slot, on a worn slot it fits is worn, and on the bank is moved.
#include <optional>

#include "client/screen/bank/bank_clicks.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/bank_steps.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/widgets/bank_quantity.hpp"

namespace dm::client {
namespace {

// Where an item is kept, searching every tab.
std::optional<PilePlace> place_of(const BankTabs& tabs, const game::ItemDef* item) {
  for (std::uint64_t tab = 0; tab < tabs.size(); ++tab)
    for (std::uint64_t at = 0; at < tabs[tab].size(); ++at)
      if (tabs[tab][at].item == item) return PilePlace{tab, at};
  return std::nullopt;
}

}  // namespace

std::optional<PanelDropSpot> BankSteps::drop(const PanelPointAt& at, const BankLayout& bank) {
  using Tag = BankHit::Tag;
  const BankHit hit = hit_bank(bank, at.p.x, at.p.y);
  if (hit.tag == Tag::Outside) return std::nullopt;
  PanelDropSpot spot;
  const std::optional<BankContents> contents = bank_tab_contents(at.state);
  if (!contents) return spot;  // without its state the bank takes nothing
  const std::uint64_t tabs = contents->tabs.size();
  const BankPanel& panel = *contents->state;
  switch (hit.tag) {
    case Tag::Tab:
      if (hit.index < tabs) {
        spot.takes_into = hit.index;
        spot.moves_to = PilePlace{hit.index, contents->tabs[hit.index].size()};
      }
      break;
    case Tag::NewTab:
      spot.takes_into = tabs;
      spot.moves_to = PilePlace{tabs, 0};
      break;
    case Tag::Pile:
      if (hit.index < contents->blocks.size() && hit.position < contents->blocks[hit.index].size()) {
        spot.pile = contents->blocks[hit.index][hit.position].item;
        if (spot.pile != nullptr) spot.moves_to = place_of(contents->tabs, spot.pile);
      }
      [[fallthrough]];
    case Tag::Inside:
      spot.takes_into = panel.search.text.empty() ? panel.tab : 0;
      break;
    case Tag::Close:
    case Tag::TitleBar:
    case Tag::Search:
    case Tag::Quantity:
    case Tag::DepositInventory:
    case Tag::DepositWorn:
    case Tag::LootChest:
    case Tag::BankAll:
    case Tag::LootPile:
    case Tag::Outside: break;
  }
  return spot;
}

std::optional<MenuOption> BankSteps::release_pile(const OwnPileRelease& r) {
  namespace bm = game::bank_move;
  using protocol::item_action::BankMove;
  SessionState& state = r.state;
  const game::ItemDef* item = r.item;
  if (!state.bank_panel || item == nullptr) return std::nullopt;
  const std::optional<std::uint64_t> count = bank_quantity_count(state.bank_click_amount);
  if (!r.at.dragged) {
    if (!r.at.spot || r.at.spot->pile != item) return std::nullopt;
    if (count) return menu_option::Withdraw{item, *count};
    return menu_option::WithdrawX{item};
  }
  if (r.at.spot) {
    // Onto its own pile it stays where it is.
    if (r.at.spot->pile == item || !r.at.spot->moves_to) return std::nullopt;
    move_bank_pile(state, BankMove{bm::MoveInBank{item, r.at.spot->moves_to->part, r.at.spot->moves_to->position}});
  } else if (r.at.pack_slot) {
    if (item->max_stack <= 1) {
      move_bank_pile(state, BankMove{bm::Withdraw{item, 1, *r.at.pack_slot}});
    } else if (count) {
      move_bank_pile(state, BankMove{bm::Withdraw{item, *count, *r.at.pack_slot}});
    } else {
      fill_amount_from_bank(state, item, AmountPromptKind::WithdrawIntoSlot, *r.at.pack_slot);
    }
  } else if (r.at.wears) {
    move_bank_pile(state, BankMove{bm::WearFromBank{item, open_bank_tab(state)}});
  }
  return std::nullopt;
}

}  // namespace dm::client
