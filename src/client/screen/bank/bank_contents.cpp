/*
 * Works out which piles the bank window shows, and in which blocks, from the current bank view and
 * the panel's search text and tab. bank_tab_contents takes the tabs first and then has bank_view
 * build the blocks as copies of their piles.
 */
#include "client/screen/bank/bank_contents.hpp"

#include <utility>

#include "client/text/amount.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"

namespace dm::client {
namespace {

// Tabs 1..n-1, then tab 0, so the named tabs' piles come first.
template <class F>
void for_each_tab_in_order(const BankTabs& tabs, F&& visit) {
  for (std::size_t t = 1; t < tabs.size(); ++t) visit(tabs[t]);
  if (!tabs.empty()) visit(tabs[0]);
}

}  // namespace

std::vector<game::ItemStack> filter_bank_piles(const BankTabs& tabs, std::string_view search) {
  std::vector<game::ItemStack> found;
  for_each_tab_in_order(tabs, [&](const std::vector<game::ItemStack>& tab) {
    // Piles without an item are skipped before their name is read.
    for (const game::ItemStack& pile : tab)
      if (pile.item != nullptr && contains_ignoring_case(search, pile.item->name)) found.push_back(pile);
  });
  return found;
}

BankBlocks bank_view(const BankPanel& state, const BankTabs& tabs) {
  BankBlocks blocks;
  // Search text wins over the tab and gives one block across the bank. Tab 0, or a tab past the
  // end, shows everything: three tabs give blocks 1, 2, 0.
  if (!state.search.text.empty()) {
    blocks.push_back(filter_bank_piles(tabs, state.search.text));
  } else if (state.tab >= 1 && state.tab < tabs.size()) {
    blocks.push_back(tabs[state.tab]);
  } else {
    for_each_tab_in_order(tabs, [&](const std::vector<game::ItemStack>& tab) { blocks.push_back(tab); });
  }
  return blocks;
}

std::optional<BankContents> bank_tab_contents(const SessionState& state) {
  if (!state.bank_panel) return std::nullopt;
  BankContents contents;
  if (std::optional<BankView> view = current_bank_view(state)) contents.tabs = std::move(view->tabs);
  // Without a view there is still one empty tab, so tab 0 exists.
  if (contents.tabs.empty()) contents.tabs.emplace_back();
  // Points into the session, so the contents must not outlive the open bank panel.
  contents.state = &*state.bank_panel;
  contents.blocks = bank_view(*state.bank_panel, contents.tabs);
  return contents;
}

std::uint64_t bank_pile_count(const BankTabs& tabs) {
  std::uint64_t n = 0;
  // Counts piles, not the items stacked in them.
  for (const auto& tab : tabs) n += tab.size();
  return n;
}

}  // namespace dm::client
