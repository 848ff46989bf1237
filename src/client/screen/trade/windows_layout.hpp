#pragma once
// The trade, sell and duel windows: their hit tests and tooltips, the
// player's own trade offer with the queued trade steps applied, the lines
// of the other side's offer with what changed, the buyer's prices, and the
// accepted line of a trade or duel.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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
  std::uint8_t mine = 0;  // the player's own column
  std::uint8_t gear = 0;  // the worn row, else the pack grid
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

// ---- the offers ----

// A copy of the record: name, both offers, revision and flags.
protocol::TradeOffer clone_offer(const protocol::TradeOffer& offer);

// The open trade with the player's queued trade steps applied, as it will
// stand once the server takes them; none while no trade is open.
std::optional<protocol::TradeOffer> offer_rows(const SessionState& state);

// How one item of the other side's trade offer changed.
struct OfferChange {
  enum class Tag : std::uint8_t { Changed = 0, TakenOut = 1, None = 2 };
  Tag tag = Tag::None;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;  // Changed: the previous count; TakenOut: the count that was there
};

// The session's record of the partner's changes as the offer lines read them.
std::vector<OfferChange> offer_changes(std::span<const TradeChange> changes);

// One line of the other side's offer and what changed in it.
struct OfferLine {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  OfferChange::Tag change = OfferChange::Tag::None;
  std::uint64_t change_count = 0;  // Changed: the previous count; TakenOut: the count that was there
  friend bool operator==(const OfferLine&, const OfferLine&) = default;
};

// Their offer in order, each line with the first change that names its
// item; then each item taken out as a line of its own at its old place.
std::vector<OfferLine> offer_lines(const protocol::TradeOffer& offer, std::span<const OfferChange> changes,
                                   std::span<const game::ItemStack> previous);

struct PricedPile {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint64_t price = 0;  // coins
  friend bool operator==(const PricedPile&, const PricedPile&) = default;
};

// What the buyer pays for each offered pile: its price's coins for every
// whole `per`; 0 where it has no price.
std::vector<PricedPile> sell_prices(const NpcTradePanel& offer);

// "{} pays {} each", or "{} pays {} for {}"; none when the buyer does not buy it.
std::optional<TooltipLine> sell_price_text(const game::NpcDef& buyer, const game::ItemDef& item);

// The offered piles less what cannot be sold in whole units of the price.
std::vector<game::ItemStack> sellable_piles(const NpcTradePanel& offer);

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
