#include "client/screen/frame/screen_layout.hpp"

namespace dm::client {
namespace {

template <class Block>
const PanelFrame* frame_of(const std::optional<Block>& block) {
  return block ? &block->frame : nullptr;
}

}  // namespace

const PanelFrame* panel_frame(const ScreenLayout& layout, PanelKind kind) {
  switch (kind) {
    case PanelKind::MakeDialog: return frame_of(layout.make);
    case PanelKind::SellWindow: return frame_of(layout.sell);
    case PanelKind::AmountPicker: return frame_of(layout.amount_picker);
    case PanelKind::MuteDialog: return frame_of(layout.mute);
    case PanelKind::UnmuteDialog: return frame_of(layout.unmute);
    case PanelKind::TradeWindow: return frame_of(layout.trade);
    case PanelKind::DuelWindow: return frame_of(layout.duel);
    case PanelKind::Bank: return frame_of(layout.bank);
    case PanelKind::Market: return frame_of(layout.market);
    case PanelKind::Grave: return frame_of(layout.grave);
    case PanelKind::QuestComplete: return frame_of(layout.quest_complete);
    case PanelKind::Conversations: return frame_of(layout.conversations);
    case PanelKind::TownBook: return frame_of(layout.town_book);
    case PanelKind::Map: return frame_of(layout.map);
    case PanelKind::LandlordSheet: return frame_of(layout.landlord_sheet);
  }
  return nullptr;
}

std::vector<OpenPanel> open_panel_frames(const ScreenLayout& layout) {
  std::vector<OpenPanel> open;
  for (const PanelKind kind : STACKING_ORDER)
    if (const PanelFrame* frame = panel_frame(layout, kind)) open.push_back({kind, *frame});
  return open;
}

}  // namespace dm::client
