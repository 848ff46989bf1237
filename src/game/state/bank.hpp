#pragma once
// The bank: tabs of stacks without the pack's slot limits, and the rules of
// every bank move.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "game/content/defs.hpp"
#include "game/refusals.hpp"

namespace dm::game {

struct Belongings;

// Tabs of stacks in display order. An item has at most one stack in the whole
// bank. A bank the server sends without any tab reads as one empty tab 0.
struct Bank {
  std::vector<std::vector<ItemStack>> tabs;
};

namespace bank_move {
struct Deposit {
  std::uint64_t slot = 0;
  const ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint64_t tab = 0;
  friend bool operator==(const Deposit&, const Deposit&) = default;
};
struct DepositPack {
  std::uint64_t tab = 0;
  friend bool operator==(const DepositPack&, const DepositPack&) = default;
};
struct Withdraw {
  const ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::optional<std::uint64_t> target_slot;
  friend bool operator==(const Withdraw&, const Withdraw&) = default;
};
struct MoveInBank {
  const ItemDef* item = nullptr;
  std::uint64_t tab = 0;
  std::uint64_t position = 0;
  friend bool operator==(const MoveInBank&, const MoveInBank&) = default;
};
struct DepositWorn {
  std::uint64_t tab = 0;
  friend bool operator==(const DepositWorn&, const DepositWorn&) = default;
};
// `tab` is where displaced worn items go.
struct WearFromBank {
  const ItemDef* item = nullptr;
  std::uint64_t tab = 0;
  friend bool operator==(const WearFromBank&, const WearFromBank&) = default;
};
struct DepositWornItem {
  std::uint8_t equipment_slot = 0;
  const ItemDef* item = nullptr;
  std::uint64_t tab = 0;
  friend bool operator==(const DepositWornItem&, const DepositWornItem&) = default;
};
}  // namespace bank_move

using BankMove =
    std::variant<bank_move::Deposit, bank_move::DepositPack, bank_move::Withdraw, bank_move::MoveInBank,
                 bank_move::DepositWorn, bank_move::WearFromBank, bank_move::DepositWornItem>;

// The item's stack, searched tab by tab.
[[nodiscard]] const ItemStack* find_bank_stack(const Bank& bank, const ItemDef& item);
// Adds to the item's stack, or starts one at the end of `tab` (tab 0 past the
// last); gives back what did not fit under 2^63 - 1.
std::uint64_t add_to_bank(Bank& bank, const ItemDef& item, std::uint64_t count, std::uint64_t tab);
void take_from_bank(Bank& bank, const ItemDef& item, std::uint64_t count);

[[nodiscard]] RuleResult move_bank_items(Belongings& view, const BankMove& move);
// Moves what is worn in the slot into the bank; nothing when it does not fit.
void deposit_worn_slot(Belongings& view, std::size_t equipment_slot, std::uint64_t tab);

}  // namespace dm::game
