#pragma once
// Every panel of the game screen, one row a kind in the kinds' order: its
// steps (which give its block of the layout), its places in the stacking,
// drawing and tooltip orders, and what the frame adds to it. A new panel is
// its folder, its kind and one row here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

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
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

// A panel the player resizes by its corner grip: the least size, and where
// the chosen size is kept.
struct PanelResizing {
  PanelSize smallest{};
  std::optional<PanelSize> PanelPlaces::*size = nullptr;  // none for a panel of fixed size
};

// Where a panel stands in each pass's order, 0 first: the stacking order
// (front first, as a point finds the panels), the drawing order (the back
// one first) and the tooltip order (none for a panel with no tooltip).
struct PanelOrderPlaces {
  std::uint8_t stacking = 0;
  std::uint8_t drawing = 0;
  std::optional<std::uint8_t> tooltip;
};

// What the frame adds to a panel's steps: a modal dialog takes every press
// while it is open, wherever it lands, and keeps the pointer from the panels
// behind it; a resizable panel has its resizing.
struct PanelExtras {
  bool modal = false;
  PanelResizing resizing{};
};

template <class Steps>
struct PanelEntry {
  using PanelSteps = Steps;
  PanelKind kind;
  PanelOrderPlaces places;
  PanelExtras extras;
};

template <class Steps>
constexpr PanelEntry<Steps> panel(PanelKind kind, PanelOrderPlaces places, PanelExtras extras = {}) {
  return {kind, places, extras};
}

inline constexpr PanelResizing MAP_RESIZING{{360.0f, 260.0f}, &PanelPlaces::map_size};
inline constexpr PanelResizing CONVERSATIONS_RESIZING{{300.0f, 220.0f}, &PanelPlaces::conversations_size};

// Each row: the kind, its steps, its places in the stacking, drawing and
// tooltip orders, and the frame's extras.
inline constexpr std::tuple PANELS{
    panel<MakeDialogSteps>(PanelKind::MakeDialog, {6, 3, 5}),
    panel<SellWindowSteps>(PanelKind::SellWindow, {7, 4, 6}),
    panel<AmountPickerSteps>(PanelKind::AmountPicker, {2, 13, 0}, {.modal = true}),
    panel<MuteDialogSteps>(PanelKind::MuteDialog, {0, 12, 1}, {.modal = true}),
    panel<UnmuteDialogSteps>(PanelKind::UnmuteDialog, {1, 14, 2}, {.modal = true}),
    panel<TradeWindowSteps>(PanelKind::TradeWindow, {3, 5, 3}),
    panel<DuelWindowSteps>(PanelKind::DuelWindow, {4, 6, 4}),
    panel<BankSteps>(PanelKind::Bank, {8, 7, 7}),
    panel<MarketSteps>(PanelKind::Market, {9, 11, 9}),
    panel<GraveSteps>(PanelKind::Grave, {10, 8, 8}),
    panel<QuestCompleteSteps>(PanelKind::QuestComplete, {12, 9}),
    panel<ConversationsSteps>(PanelKind::Conversations, {13, 1},
                              {.resizing = CONVERSATIONS_RESIZING}),
    panel<TownBookSteps>(PanelKind::TownBook, {5, 10}),
    panel<MapSteps>(PanelKind::Map, {14, 0, 10}, {.resizing = MAP_RESIZING}),
    panel<LandlordSheetSteps>(PanelKind::LandlordSheet, {11, 2}),
};

inline constexpr std::size_t PANEL_COUNT = std::tuple_size_v<std::remove_const_t<decltype(PANELS)>>;

// Row i is the row of kind i, so a kind finds its block and its row by its number.
template <std::size_t... I>
constexpr bool panels_in_kind_order(std::index_sequence<I...>) {
  return ((static_cast<std::size_t>(std::get<I>(PANELS).kind) == I) && ...);
}
static_assert(PANEL_COUNT == PANEL_KIND_COUNT, "one row for every panel kind");
static_assert(panels_in_kind_order(std::make_index_sequence<PANEL_COUNT>{}), "the rows follow the kinds");

// The steps of the panel of kind K.
template <PanelKind K>
using PanelStepsOf = typename std::tuple_element_t<static_cast<std::size_t>(K),
                                                   std::remove_const_t<decltype(PANELS)>>::PanelSteps;

}  // namespace dm::client
