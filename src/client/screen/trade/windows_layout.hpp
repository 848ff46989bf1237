#pragma once
// The trade, sell and duel windows: their hit tests and tooltips, the
// buyer's price as a tooltip reads it, and the accepted line of a trade or
// duel. The offers they show are the session's.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "client/session/motion/trade_offers.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/item_cell.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/defs.hpp"
#include "protocol/messages/server_event.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// ---- layout blocks and hit tests ----

struct TradeLayout {
  PanelFrame frame;
  OfferGridLayout grids;  // the grids' origins are their rectangles' corners
  shapes::Rect accept, decline;
  std::uint64_t my_cells = 0, their_cells = 0;
  shapes::Rect footer;  // the band holding the accept line and the buttons
};

struct TradeHit {
  enum class Tag : std::uint8_t {
    Close = 0, TitleBar = 1, MyItem = 2, TheirItem = 3, Accept = 4, Decline = 5, Inside = 6, Outside = 7
  };
  Tag tag = Tag::Outside;
  std::uint64_t index = 0;
  friend bool operator==(const TradeHit&, const TradeHit&) = default;
};

struct SellLayout {
  PanelFrame frame;
  shapes::Rect sell, clear;
  std::uint64_t rows = 0;
};

struct SellHit {
  enum class Tag : std::uint8_t { Close = 0, TitleBar = 1, Row = 2, Sell = 3, Clear = 4, Inside = 5, Outside = 6 };
  Tag tag = Tag::Outside;
  std::uint64_t index = 0;
  friend bool operator==(const SellHit&, const SellHit&) = default;
};

struct DuelLayout {
  PanelFrame frame;
  shapes::Rect risk, accept, decline;
  shapes::Rect banner;  // the line telling what is at risk
};

struct DuelHit {
  enum class Tag : std::uint8_t {
    Close = 0, TitleBar = 1, RiskToggle = 2, Accept = 3, Decline = 4, Cell = 5, Inside = 6, Outside = 7
  };
  Tag tag = Tag::Outside;
  bool mine = false;  // the player's own column
  bool gear = false;  // the worn row, else the pack grid
  std::uint64_t index = 0;
  friend bool operator==(const DuelHit&, const DuelHit&) = default;
};

// Cell i of one side's grid: 4 a row on a 48 pitch, 44 square.
shapes::Rect trade_cell(const shapes::Rect& grid, std::uint64_t i);
// The duel's worn slot k or pack cell i of the column at x = c.
shapes::Rect duel_gear_slot(const DuelLayout& layout, float c, std::uint64_t k);
shapes::Rect duel_pack_cell(const DuelLayout& layout, float c, std::uint64_t i);
inline constexpr std::uint64_t DUEL_GEAR_SLOTS = 8;
inline constexpr std::uint64_t DUEL_PACK_CELLS = 40;

TradeHit hit_trade_window(const TradeLayout& layout, float x, float y);
SellHit hit_sell_window(const SellLayout& layout, float x, float y);
DuelHit hit_duel_window(const DuelLayout& layout, float x, float y);

// ---- the offers' words ----

// "Not accepted yet", or a tick and the text in green.
void draw_accept_state(const shapes::Rect& box, std::string_view text, bool accepted);

// ---- tooltips ----

std::vector<TooltipLine> trade_tooltip_lines(const TradeLayout& layout, const SessionState& state, float x, float y);
std::vector<TooltipLine> sell_tooltip_lines(const SellLayout& layout, const SessionState& state, float x, float y);
std::vector<TooltipLine> duel_tooltip_lines(const DuelLayout& layout, const SessionState& state, float x, float y);

void trade_tooltip(const TradeLayout& layout, const SessionState& state, float x, float y);
void sell_tooltip(const SellLayout& layout, const SessionState& state, float x, float y);
void duel_tooltip(const DuelLayout& layout, const SessionState& state, float x, float y);

}  // namespace dm::client
