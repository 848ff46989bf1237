/*
 * Connects the bank's layout to the session state for each pass of the panel: placing, pressing,
 * drawing, tooltips, wheel and keys. lay_out comes first, and the other steps take the block it
 * made and run their own hit test on it. Scroll position, search text and search focus live in the
 * state's bank panel, so they outlast the block.
 */
#include "client/screen/bank/bank_steps.hpp"

#include <algorithm>
#include <cmath>

#include "client/screen/bank/bank_clicks.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/draw_bank.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"
#include "client/widgets/text_entry_keys.hpp"
#include "client/widgets/wheel.hpp"

namespace dm::client {
namespace {

// One notch moves one row, as this equals BANK_PITCH.
constexpr float BANK_STEP = 54;

// The same bound that layout_bank applies: ten rows give 540 - 290 = 250, and content shorter than
// the grid gives 0.
float bank_scroll_limit(const BankLayout& block) { return std::max(0.0f, block.content_height - block.grid.h); }

void scroll_bank(BankPanel& bank, const BankLayout& block, const WheelFrame& f) {
  const float limit = bank_scroll_limit(block);
  // The layout clamps only its own copy, so a stored scroll left too large by shrunken content is
  // pulled back here. Otherwise the first notches upward would show no movement. NaN needs its own
  // case because std::min would return it.
  bank.scroll = std::isnan(bank.scroll) ? limit : std::min(bank.scroll, limit);
  if (f.turned && point_in_rect(block.grid, f.x, f.y) && !f.covered) {
    scroll_down_list(f, bank.wheel_remainder, bank.scroll, limit, BANK_STEP);
  }
}

}  // namespace

// Positive notches move down the list: from 100 with a limit of 250, three notches reach 262 and
// are held at 250.
void scroll_bank_by(BankPanel& bank, const BankLayout& block, float notches) {
  bank.scroll = std::clamp(bank.scroll + notches * BANK_STEP, 0.0f, bank_scroll_limit(block));
}

std::optional<BankLayout> BankSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  const std::optional<BankContents> contents = bank_tab_contents(state);
  if (!contents) return std::nullopt;
  // 300 and 235 are half of BANK_WIDTH and BANK_HEIGHT and must change with them.
  const shapes::Point p = place_panel(s, PanelKind::Bank, BANK_WIDTH, BANK_HEIGHT, centred(s.world, 300, 235));
  const PanelFrame frame = frame_at(s, p, BANK_WIDTH, BANK_HEIGHT, 44);
  const float scroll = contents->state != nullptr ? contents->state->scroll : 0.0f;
  return layout_bank(frame, *contents, state.loot_chest.size(), scroll);
}

ClickOutcome BankSteps::press(const PanelPressAt& at, const BankLayout& bank) {
  SessionState& state = at.state;
  using T = BankHit::Tag;
  const BankHit hit = hit_bank(bank, at.p.x, at.p.y);
  switch (hit.tag) {
    case T::Outside: return click_outcome::NotConsumed{};
    case T::TitleBar: return click_outcome::StartTitleDrag{PanelKind::Bank, bank.frame};
    case T::Search: {
      if (!state.bank_panel) return click_outcome::Done{};
      TextEntry& search = state.bank_panel->search;
      // The text's box is narrower than the field, 30 in from the left and 10 from the right, so
      // the caret is measured against the text and not the frame.
      const shapes::Rect box{bank.search.x + 30, bank.search.y, bank.search.w - 40, bank.search.h};
      search.caret = caret_index_at(box, TextStyle{{}, 14, false}, search.text, search.caret, at.p.x);
      state.bank_panel->search_focus = true;
      return click_outcome::Done{};
    }
    case T::Pile: {
      // The block holds only counts, so the item is looked up afresh, and the bounds are checked
      // in case the piles changed since the layout.
      const std::optional<BankContents> contents = bank_tab_contents(state);
      if (!contents || hit.index >= contents->blocks.size() || hit.position >= contents->blocks[hit.index].size())
        return click_outcome::Done{};
      return click_outcome::PressPile{PanelKind::Bank, contents->blocks[hit.index][hit.position].item};
    }
    // The new-tab button only takes drops; a press on it is consumed without effect.
    case T::NewTab: return click_outcome::Done{};
    case T::Close:
    case T::Tab:
    case T::Quantity:
    case T::DepositInventory:
    case T::DepositWorn:
    case T::Inside:
    case T::LootChest:
    case T::BankAll:
    case T::LootPile: break;
  }
  click_bank_panel(state, hit);
  return click_outcome::Done{};
}

void BankSteps::draw(const PanelDrawing& d, const BankLayout& bank) {
  // An open modal dialog over the bank keeps its piles from lighting up.
  draw_bank(bank, d.state, bank_drag_info(d.drag), d.behind_modal.x, d.behind_modal.y);
}

// True for any point on the panel, even where there are no lines to draw.
bool BankSteps::tooltip(const PanelTooltip& t, const BankLayout& bank) {
  if (hit_bank(bank, t.p.x, t.p.y).tag == BankHit::Tag::Outside) return false;
  bank_tooltip(bank, t.state, nullptr, t.p.x, t.p.y);
  return true;
}

void BankSteps::wheel(const PanelWheel& w, const BankLayout& bank) {
  if (w.state.bank_panel) scroll_bank(*w.state.bank_panel, bank, w.f);
}

// Letting go anywhere but on the search field ends its focus, and so does a missing block.
void BankSteps::let_go(SessionState& state, const BankLayout* bank, shapes::Point p) {
  if (!state.bank_panel) return;
  const bool on_search = bank && hit_bank(*bank, p.x, p.y).tag == BankHit::Tag::Search;
  if (!on_search) state.bank_panel->search_focus = false;
}

bool BankSteps::takes_keys(const SessionState& state) {
  return state.bank_panel && state.bank_panel->search_focus;
}

// Needs an open bank, since the panel is dereferenced unchecked; takes_keys is true only when
// there is one.
void BankSteps::typed_keys(const PanelKeys& k) {
  BankPanel& bank = *k.state.bank_panel;
  type_into_text_search(bank.search, bank.search_focus, bank.scroll, k.keys);
}

}  // namespace dm::client
