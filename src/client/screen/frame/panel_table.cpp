#include "client/screen/frame/panel_table.hpp"

#include <cstddef>

namespace dm::client {
namespace {

template <auto Block>
const PanelFrame* frame_of(const ScreenLayout& layout) {
  const auto& block = layout.*Block;
  return block ? &block->frame : nullptr;
}

constexpr PanelResizing MAP_RESIZING{{360.0f, 260.0f}, &PanelPlaces::map_size};
constexpr PanelResizing CONVERSATIONS_RESIZING{{300.0f, 220.0f}, &PanelPlaces::conversations_size};

constexpr std::array<PanelRow, PANEL_KIND_COUNT> PANEL_TABLE{{
    {.kind = PanelKind::MakeDialog, .lay_out = layout_step::make_dialog, .frame = frame_of<&ScreenLayout::make>,
     .press = press_step::make_dialog, .draw = draw_step::make_dialog, .tooltip = tooltip_step::make_dialog,
     .wheel = wheel_step::make_dialog},
    {.kind = PanelKind::SellWindow, .lay_out = layout_step::sell_window, .frame = frame_of<&ScreenLayout::sell>,
     .press = press_step::sell_window, .draw = draw_step::sell_window, .tooltip = tooltip_step::sell_window},
    {.kind = PanelKind::AmountPicker, .lay_out = layout_step::amount_picker,
     .frame = frame_of<&ScreenLayout::amount_picker>, .modal = true, .press = press_step::amount_picker,
     .draw = draw_step::amount_picker, .tooltip = tooltip_step::modal_dialog},
    {.kind = PanelKind::MuteDialog, .lay_out = layout_step::mute_dialog, .frame = frame_of<&ScreenLayout::mute>,
     .modal = true, .press = press_step::mute_dialog, .draw = draw_step::mute_dialog,
     .tooltip = tooltip_step::modal_dialog},
    {.kind = PanelKind::UnmuteDialog, .lay_out = layout_step::unmute_dialog, .frame = frame_of<&ScreenLayout::unmute>,
     .modal = true, .press = press_step::unmute_dialog, .draw = draw_step::unmute_dialog,
     .tooltip = tooltip_step::modal_dialog},
    {.kind = PanelKind::TradeWindow, .lay_out = layout_step::trade_window, .frame = frame_of<&ScreenLayout::trade>,
     .press = press_step::trade_window, .draw = draw_step::trade_window, .tooltip = tooltip_step::trade_window},
    {.kind = PanelKind::DuelWindow, .lay_out = layout_step::duel_window, .frame = frame_of<&ScreenLayout::duel>,
     .press = press_step::duel_window, .draw = draw_step::duel_window, .tooltip = tooltip_step::duel_window},
    {.kind = PanelKind::Bank, .lay_out = layout_step::bank, .frame = frame_of<&ScreenLayout::bank>,
     .press = press_step::bank, .draw = draw_step::bank, .tooltip = tooltip_step::bank, .wheel = wheel_step::bank,
     .let_go = let_go_step::bank},
    {.kind = PanelKind::Market, .lay_out = layout_step::market, .frame = frame_of<&ScreenLayout::market>,
     .press = press_step::market, .draw = draw_step::market, .tooltip = tooltip_step::market,
     .wheel = wheel_step::market, .let_go = let_go_step::market},
    {.kind = PanelKind::Grave, .lay_out = layout_step::grave, .frame = frame_of<&ScreenLayout::grave>,
     .press = press_step::grave, .draw = draw_step::grave, .tooltip = tooltip_step::grave},
    {.kind = PanelKind::QuestComplete, .lay_out = layout_step::quest_complete,
     .frame = frame_of<&ScreenLayout::quest_complete>, .press = press_step::quest_complete,
     .draw = draw_step::quest_complete},
    {.kind = PanelKind::Conversations, .lay_out = layout_step::conversations,
     .frame = frame_of<&ScreenLayout::conversations>, .press = press_step::conversations,
     .draw = draw_step::conversations, .wheel = wheel_step::conversations, .let_go = let_go_step::conversations,
     .resizing = CONVERSATIONS_RESIZING},
    {.kind = PanelKind::TownBook, .lay_out = layout_step::town_book, .frame = frame_of<&ScreenLayout::town_book>,
     .press = press_step::town_book, .draw = draw_step::town_book, .wheel = wheel_step::town_book},
    {.kind = PanelKind::Map, .lay_out = layout_step::map, .frame = frame_of<&ScreenLayout::map>,
     .press = press_step::map, .draw = draw_step::map, .tooltip = tooltip_step::map, .wheel = wheel_step::map,
     .let_go = let_go_step::map, .resizing = MAP_RESIZING},
    {.kind = PanelKind::LandlordSheet, .lay_out = layout_step::landlord_sheet,
     .frame = frame_of<&ScreenLayout::landlord_sheet>, .press = press_step::landlord_sheet,
     .draw = draw_step::landlord_sheet},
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

// The kinds run from 0 to the Landlord's sheet without gaps.
static_assert(PANEL_TABLE.size() == index_of(PanelKind::LandlordSheet) + 1, "one row for every panel kind");
static_assert(rows_in_kind_order(), "the panel table's rows follow the kinds");
static_assert(kinds_once(STACKING_ORDER, true), "the stacking order lists every kind once");
static_assert(kinds_once(DRAW_ORDER, true), "the drawing order lists every kind once");
static_assert(kinds_once(TOOLTIP_ORDER, false), "the tooltip order lists no kind twice");

}  // namespace

const PanelRow& panel_row(PanelKind kind) { return PANEL_TABLE[index_of(kind)]; }

std::span<const PanelRow> panel_rows() { return PANEL_TABLE; }

}  // namespace dm::client
