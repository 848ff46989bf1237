#pragma once
// The game screen's geometry of one pass: a block for every panel and dialog
// open over the world, each headed by its PanelFrame. The input passes and
// the drawing read the same blocks, so a click lands on what was drawn.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "client/screen/frame/panel_list.hpp"
#include "client/widgets/panel_frame.hpp"

namespace dm::client {

namespace screen_layout_detail {
template <class Entries, class Indices>
struct Blocks;
template <class Entries, std::size_t... I>
struct Blocks<Entries, std::index_sequence<I...>> {
  using type = std::tuple<std::optional<typename std::tuple_element_t<I, Entries>::PanelSteps::Block>...>;
};
using PanelEntries = std::remove_const_t<decltype(PANELS)>;
}  // namespace screen_layout_detail

// One block a panel kind, of the type its steps name; a block is present
// exactly while its panel is open.
struct ScreenLayout {
  using Blocks = typename screen_layout_detail::Blocks<screen_layout_detail::PanelEntries,
                                                       std::make_index_sequence<PANEL_COUNT>>::type;
  Blocks blocks;

  template <PanelKind K>
  std::optional<typename PanelStepsOf<K>::Block>& block() {
    return std::get<static_cast<std::size_t>(K)>(blocks);
  }
  template <PanelKind K>
  const std::optional<typename PanelStepsOf<K>::Block>& block() const {
    return std::get<static_cast<std::size_t>(K)>(blocks);
  }
  // The block of an open panel; none while it is closed.
  template <PanelKind K>
  const typename PanelStepsOf<K>::Block* open_block() const {
    const auto& b = block<K>();
    return b ? &*b : nullptr;
  }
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
