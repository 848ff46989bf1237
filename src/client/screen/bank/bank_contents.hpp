#pragma once
// Which piles the bank panel shows: one block per tab, named tabs first and
// the ungrouped tab 0 last; one tab's piles; or the piles whose names match
// the search. Built afresh each time, so the layout, the input pass and the
// drawing agree.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

using BankBlocks = std::vector<std::vector<game::ItemStack>>;

struct BankContents {
  BankTabs tabs;  // never empty: one empty tab without a bank copy
  const BankPanel* state = nullptr;
  BankBlocks blocks;
};

// Every pile whose item name holds the search text, case-blind, in the
// order tabs 1..n-1 then tab 0.
std::vector<game::ItemStack> filter_bank_piles(const BankTabs& tabs, std::string_view search);

BankBlocks bank_view(const BankPanel& state, const BankTabs& tabs);

// None while the bank is closed.
std::optional<BankContents> bank_tab_contents(const SessionState& state);

// The number of piles in all tabs, not the sum of their counts.
std::uint64_t bank_pile_count(const BankTabs& tabs);

}  // namespace dm::client
