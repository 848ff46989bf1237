// Where a pile dragged over the bank would land: a tab that exists, the
// new-tab button or the grid take one brought in from outside; a pile of
// the bank's own moves onto another pile's place, into a new tab or to the
// end of a tab.
#include <optional>

#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/bank_steps.hpp"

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

}  // namespace dm::client
