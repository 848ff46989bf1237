// The context menu's options over the bank: a pile's withdrawals, its
// wearing where it is worn, and its Examine.
#include <optional>
#include <vector>

#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/bank_steps.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;

std::vector<MenuOption> bank_pile_options(const game::ItemDef* item, std::uint64_t count) {
  if (item == nullptr) return {};
  std::vector<MenuOption> options{mo::Withdraw{item, 1}, mo::Withdraw{item, 5}, mo::Withdraw{item, 10},
                                  mo::WithdrawX{item}, mo::Withdraw{item, ALL_OF_IT}};
  if (item->equip != nullptr) options.push_back(mo::WearFromBank{item});
  options.push_back(mo::Examine{item_examine(item, count)});
  options.push_back(mo::Cancel{});
  return options;
}

// The pile at a block and place of the bank's shown blocks.
std::optional<game::ItemStack> bank_pile_at(const SessionState& state, std::uint64_t tab, std::uint64_t index) {
  const std::optional<BankContents> contents = bank_tab_contents(state);
  if (!contents || tab >= contents->blocks.size() || index >= contents->blocks[tab].size()) return std::nullopt;
  return contents->blocks[tab][index];
}

}  // namespace

std::vector<MenuOption> BankSteps::menu(const PanelPointAt& at, const BankLayout& bank) {
  const BankHit hit = hit_bank(bank, at.p.x, at.p.y);
  if (hit.tag != BankHit::Tag::Pile) return {};
  if (const std::optional<game::ItemStack> pile = bank_pile_at(at.state, hit.index, hit.position))
    return bank_pile_options(pile->item, pile->count);
  return {};
}

}  // namespace dm::client
