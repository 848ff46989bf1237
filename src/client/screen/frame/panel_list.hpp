#pragma once
// Every panel of the game screen, one row a kind in the kinds' order: its
// steps (which give its block of the layout) and what the frame adds to it;
// then the passes' orders, each one list, checked against the rows.
//
// A new panel, with its typed keys, menu entries, drop target, opening and
// pack steps, touches: its folder under screen/ (its steps declared and
// defined once, in its *_steps.hpp and .cpp: `drop` with `on_drop`,
// `pack_click`, `pack_menu` and, for piles its press drags, `release_pile`
// among them); its PanelKind
// (widgets/panel_frame.hpp); this file (the include, its row, its place in
// each order and in KeyOrder; the stacking order is also the pack's);
// session/session_state.hpp for the state the session keeps; for a menu
// entry of a new kind widgets/menu_option.hpp, menu/option_label.cpp and
// frame/act.cpp (their visits and the variant's pinned size do not build
// without it); for an opening on arrival its ArrivalKind,
// frame/order_targets.cpp and session/updates/link_answers.cpp (-Wswitch)
// and log/status_line.cpp (kept by hand); session/closers.cpp and
// log/bars.cpp (chat_line_drawn_focused), kept by hand; the README's
// Layout row; its tests and the two that pin the orders
// (frame/panel_table_test.cpp and frame/frame_steps_test.cpp under
// tests/client/screen/). docs/architecture.md's "Adding a panel" gives the
// check that points to each.
#include <array>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>

#include "client/screen/amount/amount_steps.hpp"
#include "client/screen/bank/bank_steps.hpp"
#include "client/screen/book/book_steps.hpp"
#include "client/screen/conversations/conversations_steps.hpp"
#include "client/screen/grave/grave_steps.hpp"
#include "client/screen/landlord/landlord_steps.hpp"
#include "client/screen/log/chat_line.hpp"
#include "client/screen/make/make_steps.hpp"
#include "client/screen/map/map_steps.hpp"
#include "client/screen/market/market_steps.hpp"
#include "client/screen/moderation/moderation_steps.hpp"
#include "client/screen/quests/dialogue_input.hpp"
#include "client/screen/quests/quest_complete_steps.hpp"
#include "client/screen/quests/quest_list.hpp"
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
  PanelExtras extras;
};

template <class Steps>
constexpr PanelEntry<Steps> panel(PanelKind kind, PanelExtras extras = {}) {
  return {kind, extras};
}

inline constexpr PanelResizing MAP_RESIZING{{360.0f, 260.0f}, &PanelPlaces::map_size};
inline constexpr PanelResizing CONVERSATIONS_RESIZING{{300.0f, 220.0f}, &PanelPlaces::conversations_size};

// Each row: the kind, its steps and the frame's extras.
inline constexpr std::tuple PANELS{
    panel<MakeDialogSteps>(PanelKind::MakeDialog),
    panel<SellWindowSteps>(PanelKind::SellWindow),
    panel<AmountPickerSteps>(PanelKind::AmountPicker, {.modal = true}),
    panel<MuteDialogSteps>(PanelKind::MuteDialog, {.modal = true}),
    panel<UnmuteDialogSteps>(PanelKind::UnmuteDialog, {.modal = true}),
    panel<TradeWindowSteps>(PanelKind::TradeWindow),
    panel<DuelWindowSteps>(PanelKind::DuelWindow),
    panel<BankSteps>(PanelKind::Bank),
    panel<MarketSteps>(PanelKind::Market),
    panel<GraveSteps>(PanelKind::Grave),
    panel<QuestCompleteSteps>(PanelKind::QuestComplete),
    panel<ConversationsSteps>(PanelKind::Conversations, {.resizing = CONVERSATIONS_RESIZING}),
    panel<TownBookSteps>(PanelKind::TownBook),
    panel<MapSteps>(PanelKind::Map, {.resizing = MAP_RESIZING}),
    panel<LandlordSheetSteps>(PanelKind::LandlordSheet),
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

// The passes' orders; panel_table.cpp checks each against the rows.

// Front first: the order in which a point finds the panel it is over.
inline constexpr std::array STACKING_KINDS{
    PanelKind::MuteDialog,    PanelKind::UnmuteDialog, PanelKind::AmountPicker,  PanelKind::TradeWindow,
    PanelKind::DuelWindow,    PanelKind::TownBook,     PanelKind::MakeDialog,    PanelKind::SellWindow,
    PanelKind::Bank,          PanelKind::Market,       PanelKind::Grave,         PanelKind::LandlordSheet,
    PanelKind::QuestComplete, PanelKind::Conversations, PanelKind::Map,
};

// The back one first: the order in which the panels are drawn.
inline constexpr std::array DRAWING_KINDS{
    PanelKind::Map,        PanelKind::Conversations, PanelKind::LandlordSheet, PanelKind::MakeDialog,
    PanelKind::SellWindow, PanelKind::TradeWindow,   PanelKind::DuelWindow,    PanelKind::Bank,
    PanelKind::Grave,      PanelKind::QuestComplete, PanelKind::TownBook,      PanelKind::Market,
    PanelKind::MuteDialog, PanelKind::AmountPicker,  PanelKind::UnmuteDialog,
};

// The panels with a tooltip step, in the order the pointer pass asks them:
// the first that reports the pointer on it decides.
inline constexpr std::array TOOLTIP_KINDS{
    PanelKind::AmountPicker, PanelKind::MuteDialog, PanelKind::UnmuteDialog, PanelKind::TradeWindow,
    PanelKind::DuelWindow,   PanelKind::MakeDialog, PanelKind::SellWindow,   PanelKind::Bank,
    PanelKind::Grave,        PanelKind::Market,     PanelKind::Map,
};

// The receivers of the frame's typed keys in the order they are asked: the
// first whose field has the keyboard takes every key. Each panel with a
// typed-keys step is one of them, beside the fields outside the panels (the
// dialogue, the quest list's search, the chat line). An amount prompt comes
// before the fields of the panel it serves.
using KeyOrder = std::tuple<DialogueKeys, MuteDialogSteps, UnmuteDialogSteps, AmountPickerSteps, TownBookSteps,
                            MarketSteps, BankSteps, QuestSearchKeys, MapSteps, ConversationsSteps, ChatLineKeys>;

}  // namespace dm::client
