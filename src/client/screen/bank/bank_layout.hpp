#pragma once
// The bank panel's block of the screen layout and its hit test: tabs and
// the new-tab button, the search field, the grid of piles in blocks, the
// quantity row and the footer buttons.
#include <cstdint>
#include <vector>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct BankContents;

inline constexpr float BANK_WIDTH = 600;
inline constexpr float BANK_HEIGHT = 470;
inline constexpr float BANK_CELL = 48;
inline constexpr float BANK_PITCH = 54;
inline constexpr std::uint64_t BANK_COLUMNS = 10;

struct BankSeparator {
  std::uint64_t block = 0;
  float y = 0;
  friend bool operator==(const BankSeparator&, const BankSeparator&) = default;
};

struct BankLayout {
  PanelFrame frame;
  std::vector<shapes::Rect> tabs;  // one a bank tab
  std::vector<std::uint64_t> block_counts;
  std::vector<float> block_tops;  // scroll applied
  std::vector<BankSeparator> separators;
  shapes::Rect new_tab, search, grid;
  shapes::Rect deposit_inventory, deposit_worn, loot_chest, bank_all;
  float content_height = 0;
  float scroll = 0;
  bool loot_view = false;
};

// The block for a panel whose box is the frame's rect, over the shown
// contents (the loot chest's piles in the loot view). The scroll is held
// within the content; a scroll that is no number counts as 0.
BankLayout layout_bank(const PanelFrame& frame, const BankContents& contents, std::uint64_t loot_piles,
                       float scroll);

struct BankHit {
  enum class Tag : std::uint8_t {
    Close = 0,
    TitleBar = 1,
    Tab = 2,  // index: the tab
    NewTab = 3,
    Search = 4,
    Pile = 5,      // index: the block, position: the place in it
    Quantity = 6,  // choice 0..4
    DepositInventory = 7,
    DepositWorn = 8,
    Inside = 9,
    LootChest = 10,
    BankAll = 11,
    LootPile = 12,  // position
    Outside = 13,
  };
  Tag tag = Tag::Outside;
  std::uint64_t index = 0;
  std::uint64_t position = 0;
  std::uint8_t choice = 0;
  friend bool operator==(const BankHit&, const BankHit&) = default;
};

// Choice 0..4 ("1", "5", "10", "X", "All") of the row beside the footer.
shapes::Rect bank_quantity_button(const BankLayout& layout, std::uint8_t choice);

// Cell j of block b; a block without a top of its own starts at the grid's top.
shapes::Rect bank_cell(const BankLayout& layout, std::uint64_t block, std::uint64_t j);

BankHit hit_bank(const BankLayout& layout, float x, float y);

// Pile, LootPile, or Outside when no cell holds the point.
BankHit hit_bank_grid(const BankLayout& layout, shapes::Point point);

}  // namespace dm::client
