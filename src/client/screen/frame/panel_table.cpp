#include "client/screen/frame/panel_table.hpp"

#include <array>
#include <cstddef>

#include "client/screen/amount/amount_steps.hpp"
#include "client/screen/bank/bank_steps.hpp"
#include "client/screen/book/book_steps.hpp"
#include "client/screen/conversations/conversations_steps.hpp"
#include "client/screen/grave/grave_steps.hpp"
#include "client/screen/landlord/landlord_steps.hpp"
#include "client/screen/make/make_steps.hpp"
#include "client/screen/map/map_steps.hpp"
#include "client/screen/market/market_steps.hpp"
#include "client/screen/moderation/moderation_steps.hpp"
#include "client/screen/quests/quest_complete_steps.hpp"
#include "client/screen/trade/trade_steps.hpp"

namespace dm::client {
namespace {

// ---- a panel's steps bound to its block of the layout ----

template <auto Block>
const PanelFrame* frame_of(const ScreenLayout& layout) {
  const auto& block = layout.*Block;
  return block ? &block->frame : nullptr;
}

template <auto Block, class Steps>
void lay_out_block(const PanelSpace& s, const SessionState& state, ScreenLayout& layout) {
  layout.*Block = Steps::lay_out(s, state);
}

// The passes run these only while the panel is open, so its block is there.
template <auto Block, class Steps>
ClickOutcome press_block(const PanelPressAt& at, const ScreenLayout& layout) {
  return Steps::press(at, *(layout.*Block));
}

template <auto Block, class Steps>
void draw_block(const PanelDrawing& d, const ScreenLayout& layout) {
  Steps::draw(d, *(layout.*Block));
}

template <auto Block, class Steps>
bool tooltip_block(const PanelTooltip& t, const ScreenLayout& layout) {
  return Steps::tooltip(t, *(layout.*Block));
}

template <auto Block, class Steps>
void wheel_block(const PanelWheel& w, const ScreenLayout& layout) {
  Steps::wheel(w, *(layout.*Block));
}

template <auto Block, class Steps>
void let_go_block(SessionState& state, const ScreenLayout& layout, shapes::Point p) {
  const auto& block = layout.*Block;
  Steps::let_go(state, block ? &*block : nullptr, p);
}

// What a row adds to its panel's steps: modality and the resizing.
struct RowExtras {
  bool modal = false;
  PanelResizing resizing{};
};

template <auto Block, class Steps>
constexpr PanelRow row_of(PanelKind kind, PanelOrderPlaces places, RowExtras extras = {}) {
  PanelRow row{.kind = kind,
               .places = places,
               .lay_out = lay_out_block<Block, Steps>,
               .frame = frame_of<Block>,
               .modal = extras.modal,
               .press = press_block<Block, Steps>,
               .draw = draw_block<Block, Steps>,
               .resizing = extras.resizing};
  if constexpr (requires { Steps::tooltip; }) row.tooltip = tooltip_block<Block, Steps>;
  if constexpr (requires { Steps::wheel; }) row.wheel = wheel_block<Block, Steps>;
  if constexpr (requires { Steps::let_go; }) row.let_go = let_go_block<Block, Steps>;
  return row;
}

constexpr PanelResizing MAP_RESIZING{{360.0f, 260.0f}, &PanelPlaces::map_size};
constexpr PanelResizing CONVERSATIONS_RESIZING{{300.0f, 220.0f}, &PanelPlaces::conversations_size};

using K = PanelKind;
using L = ScreenLayout;

// Each row: the kind, its places in the stacking, drawing and tooltip
// orders, its block and its steps.
constexpr std::array<PanelRow, PANEL_KIND_COUNT> PANEL_TABLE{{
    row_of<&L::make, MakeDialogSteps>(K::MakeDialog, {6, 3, 5}),
    row_of<&L::sell, SellWindowSteps>(K::SellWindow, {7, 4, 6}),
    row_of<&L::amount_picker, AmountPickerSteps>(K::AmountPicker, {2, 13, 0}, {.modal = true}),
    row_of<&L::mute, MuteDialogSteps>(K::MuteDialog, {0, 12, 1}, {.modal = true}),
    row_of<&L::unmute, UnmuteDialogSteps>(K::UnmuteDialog, {1, 14, 2}, {.modal = true}),
    row_of<&L::trade, TradeWindowSteps>(K::TradeWindow, {3, 5, 3}),
    row_of<&L::duel, DuelWindowSteps>(K::DuelWindow, {4, 6, 4}),
    row_of<&L::bank, BankSteps>(K::Bank, {8, 7, 7}),
    row_of<&L::market, MarketSteps>(K::Market, {9, 11, 9}),
    row_of<&L::grave, GraveSteps>(K::Grave, {10, 8, 8}),
    row_of<&L::quest_complete, QuestCompleteSteps>(K::QuestComplete, {12, 9}),
    row_of<&L::conversations, ConversationsSteps>(K::Conversations, {13, 1}, {.resizing = CONVERSATIONS_RESIZING}),
    row_of<&L::town_book, TownBookSteps>(K::TownBook, {5, 10}),
    row_of<&L::map, MapSteps>(K::Map, {14, 0, 10}, {.resizing = MAP_RESIZING}),
    row_of<&L::landlord_sheet, LandlordSheetSteps>(K::LandlordSheet, {11, 2}),
}};

constexpr std::size_t index_of(PanelKind kind) { return static_cast<std::size_t>(kind); }

// Row i is the row of kind i. (Whether every row has its steps is a test:
// a function's address is no constant to compare where only its
// declaration is seen.)
constexpr bool rows_in_kind_order() {
  for (std::size_t i = 0; i < PANEL_TABLE.size(); ++i)
    if (index_of(PANEL_TABLE[i].kind) != i) return false;
  return true;
}

constexpr std::size_t tooltip_count() {
  std::size_t n = 0;
  for (const PanelRow& row : PANEL_TABLE) n += row.places.tooltip ? 1 : 0;
  return n;
}

// The kinds by their places in one order; a place no row takes keeps the
// first kind, which the checks below refuse as a kind listed twice.
template <std::size_t N>
constexpr std::array<PanelKind, N> order_by(std::optional<std::uint8_t> (*place)(const PanelOrderPlaces&)) {
  std::array<PanelKind, N> order{};
  for (const PanelRow& row : PANEL_TABLE)
    if (const std::optional<std::uint8_t> at = place(row.places); at && *at < N) order[*at] = row.kind;
  return order;
}

constexpr std::optional<std::uint8_t> stacking_place(const PanelOrderPlaces& p) { return p.stacking; }
constexpr std::optional<std::uint8_t> drawing_place(const PanelOrderPlaces& p) { return p.drawing; }
constexpr std::optional<std::uint8_t> tooltip_place(const PanelOrderPlaces& p) { return p.tooltip; }

constexpr std::array<PanelKind, PANEL_KIND_COUNT> STACKING = order_by<PANEL_KIND_COUNT>(stacking_place);
constexpr std::array<PanelKind, PANEL_KIND_COUNT> DRAWING = order_by<PANEL_KIND_COUNT>(drawing_place);
constexpr std::array<PanelKind, tooltip_count()> TOOLTIPS = order_by<tooltip_count()>(tooltip_place);

// Each kind at most once; `all` asks for every kind.
template <std::size_t N>
constexpr bool kinds_once(const std::array<PanelKind, N>& order, bool all) {
  std::array<bool, PANEL_KIND_COUNT> seen{};
  for (const PanelKind kind : order) {
    if (index_of(kind) >= seen.size() || seen[index_of(kind)]) return false;
    seen[index_of(kind)] = true;
  }
  return !all || N == PANEL_KIND_COUNT;
}

// A tooltip place past the order's end would be lost.
constexpr bool tooltip_places_within() {
  for (const PanelRow& row : PANEL_TABLE)
    if (row.places.tooltip && *row.places.tooltip >= tooltip_count()) return false;
  return true;
}

static_assert(PANEL_TABLE.size() == PANEL_KIND_COUNT, "one row for every panel kind");
static_assert(rows_in_kind_order(), "the panel table's rows follow the kinds");
static_assert(kinds_once(STACKING, true), "the stacking order lists every kind once");
static_assert(kinds_once(DRAWING, true), "the drawing order lists every kind once");
static_assert(kinds_once(TOOLTIPS, false) && tooltip_places_within(), "the tooltip order lists no kind twice");

// The orders decide what the player sees and which panel a press reaches:
// the rows must give exactly these.
constexpr std::array<PanelKind, 15> KEPT_STACKING{
    K::MuteDialog, K::UnmuteDialog, K::AmountPicker,  K::TradeWindow,   K::DuelWindow,
    K::TownBook,   K::MakeDialog,   K::SellWindow,    K::Bank,          K::Market,
    K::Grave,      K::LandlordSheet, K::QuestComplete, K::Conversations, K::Map,
};
constexpr std::array<PanelKind, 15> KEPT_DRAWING{
    K::Map,   K::Conversations, K::LandlordSheet, K::MakeDialog, K::SellWindow,
    K::TradeWindow, K::DuelWindow, K::Bank,       K::Grave,      K::QuestComplete,
    K::TownBook, K::Market,     K::MuteDialog,    K::AmountPicker, K::UnmuteDialog,
};
constexpr std::array<PanelKind, 11> KEPT_TOOLTIPS{
    K::AmountPicker, K::MuteDialog, K::UnmuteDialog, K::TradeWindow, K::DuelWindow, K::MakeDialog,
    K::SellWindow,   K::Bank,       K::Grave,        K::Market,      K::Map,
};
static_assert(STACKING == KEPT_STACKING, "the stacking order is the one the screen has always had");
static_assert(DRAWING == KEPT_DRAWING, "the drawing order is the one the screen has always had");
static_assert(TOOLTIPS == KEPT_TOOLTIPS, "the tooltip order is the one the screen has always had");

}  // namespace

constinit const std::span<const PanelKind> STACKING_ORDER{STACKING};
constinit const std::span<const PanelKind> DRAW_ORDER{DRAWING};
constinit const std::span<const PanelKind> TOOLTIP_ORDER{TOOLTIPS};

const PanelRow& panel_row(PanelKind kind) { return PANEL_TABLE[index_of(kind)]; }

std::span<const PanelRow> panel_rows() { return PANEL_TABLE; }

}  // namespace dm::client
