#pragma once
// The game screen's geometry of one pass: a block for every panel and dialog
// open over the world, each headed by its PanelFrame. The input passes and
// the drawing read the same blocks, so a click lands on what was drawn.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/screen/amount/amount_layout.hpp"
#include "client/screen/make/make_layout.hpp"
#include "client/screen/market/market_layout.hpp"
#include "client/screen/moderation/moderation_layout.hpp"
#include "client/screen/bank/bank_layout.hpp"
#include "client/screen/book/book_layout.hpp"
#include "client/screen/grave/grave.hpp"
#include "client/screen/landlord/landlord_layout.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/screen/quests/quest_complete.hpp"
#include "client/screen/conversations/conversations_layout.hpp"
#include "client/screen/trade/windows_layout.hpp"
#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// One block a panel kind; a block is present exactly while its panel is open.
struct ScreenLayout {
  std::optional<MakeLayout> make;
  std::optional<SellLayout> sell;
  std::optional<AmountPickerLayout> amount_picker;
  std::optional<MuteDialogLayout> mute;
  std::optional<UnmuteDialogLayout> unmute;
  std::optional<TradeLayout> trade;
  std::optional<DuelLayout> duel;
  std::optional<BankLayout> bank;
  std::optional<MarketLayout> market;
  std::optional<GraveLayout> grave;
  std::optional<QuestCompleteLayout> quest_complete;
  std::optional<ConversationsLayout> conversations;
  std::optional<TownBookLayout> town_book;
  std::optional<MapLayout> map;
  std::optional<LandlordSheetLayout> landlord_sheet;
};

// The frame of the kind's block; none while that panel is closed.
const PanelFrame* panel_frame(const ScreenLayout& layout, PanelKind kind);

// The open panels, front first, held in place: every pass of a frame asks
// for them, and a kind is open at most once.
class OpenPanels {
 public:
  void push_back(const OpenPanel& panel) { panels_[count_++] = panel; }
  const OpenPanel* begin() const { return panels_.data(); }
  const OpenPanel* end() const { return panels_.data() + count_; }
  const OpenPanel* data() const { return panels_.data(); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const OpenPanel& operator[](std::size_t i) const { return panels_[i]; }
  const OpenPanel& front() const { return panels_[0]; }
  const OpenPanel& back() const { return panels_[count_ - 1]; }

 private:
  std::array<OpenPanel, PANEL_KIND_COUNT> panels_{};
  std::size_t count_ = 0;
};
OpenPanels open_panel_frames(const ScreenLayout& layout);

}  // namespace dm::client
