/*
 * Paints the window of a trade with another player and decides which notice and which form of the
 * accept button it shows. Two views of the trade are in play: offer_rows supplies the piles and
 * acceptance marks that are drawn, while the server's own offer supplies the name and the flags
 * they are compared with. Where the two disagree, shown_trade_notice works the notice out from the
 * drawn flags instead of repeating the server's. The trade window's state adds the change marks
 * and the countdown that holds the accept button back; without it there are no marks and no delay.
 */
#include <algorithm>
#include <array>
#include <variant>

#include <fmt/format.h>

#include "client/art/text.hpp"
#include "client/screen/trade/windows.hpp"
#include "client/widgets/text_box.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/item_cell.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

namespace {

using palette::bytes;

constexpr shapes::Colour TRADE_ACCENT = bytes(212, 140, 255);
constexpr shapes::Colour TRADE_GREEN = bytes(134, 197, 106);
// The countdown value at which the bar under the waiting button is full.
constexpr float ACCEPT_DELAY = 1.2f;

// Looks at the steps already sent as well as those still to be sent, so the accept button stays
// held back from the moment a step is queued until it has left both lists.
bool trade_step_pending(const ItemActions& queues) {
  const auto is_step = [](const protocol::ItemAction& a) {
    return std::holds_alternative<protocol::item_action::TradeStep>(a);
  };
  return std::ranges::any_of(queues.sent, is_step) || std::ranges::any_of(queues.to_send, is_step);
}

}  // namespace

// Silent gives no notice, and neither would a value outside the listed cases; the caller then
// leaves the line blank.
std::optional<TradeNotice> trade_notice(TradeWindowState notice, std::string_view partner) {
  using enum TradeWindowState;
  switch (notice) {
    case PartnerOutOfRoom:
      return TradeNotice{fmt::format("{} doesn't have enough inventory space.", partner), palette::STOP};
    case OutOfRoom: return TradeNotice{"You don't have enough inventory space.", palette::STOP};
    case PartnerAccepted: return TradeNotice{fmt::format("{} has accepted.", partner), TRADE_GREEN};
    case PartnerChanged: return TradeNotice{fmt::format("{}'s offer changed.", partner), palette::STOP};
    case WaitingForPartner: return TradeNotice{fmt::format("Waiting for {}\u2026", partner), palette::PALE_TEXT};
    case Silent: break;
  }
  return std::nullopt;
}

// The server's notice stands while the drawn flags match the server's, or when both sides show as
// accepted. Otherwise it would describe another state than the one drawn, so one is derived. If
// the player shows as accepted, the server does not have that yet and the partner has not
// accepted, the result is WaitingForPartner even if the server's notice is still PartnerChanged.
TradeWindowState shown_trade_notice(bool you, bool they, bool server_you, bool server_they,
                                    TradeWindowState server_notice) {
  if ((you == server_you && they == server_they) || (you && they)) return server_notice;
  if (you) return TradeWindowState::WaitingForPartner;
  if (they) return TradeWindowState::PartnerAccepted;
  return TradeWindowState::Silent;
}

// Only a count of exactly 1 takes the singular, so 0 reads "0 free inventory slots".
std::string free_slots_text(std::string_view partner, std::uint64_t free) {
  return fmt::format("{} has {} free inventory {}.", partner, free, free == 1 ? "slot" : "slots");
}

// A delay of 0.6 gives 0.5, half the bar; anything above 1.2 stays at 1 and a negative delay at 0.
float accept_delay_fill(float delay) { return std::clamp(delay / ACCEPT_DELAY, 0.0f, 1.0f); }

void draw_accepted_badge(const shapes::Rect& b, bool with_tick) {
  shapes::fill_rounded_rect(b, 9, palette::FIELD_RIM);
  shapes::fill_rounded_rect({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 8, palette::PANEL_BODY);
  if (!with_tick) {
    draw_text_in_box(text_box(b.x, b.y + b.h / 2 + 5, b.w, 15, true), "Accepted", {TRADE_GREEN, 15, true}, TextAlign::Centre);
    return;
  }
  // Tick and word are centred as one group, with the word starting 16 after the tick's left edge.
  // Capping the word at the width less 36 leaves at least 10 on each side: in a box 228 wide the
  // word gets at most 192, and px is then (228 - 192 - 16) / 2 = 10 from the edge.
  const float tw = std::min(text_width("Accepted", 15, true), b.w - 36);
  const float px = b.x + (b.w - tw - 16) / 2, py = b.y + b.h / 2 - 5;
  const std::array<shapes::Point, 3> tick{{{px, py + 4}, {px + 3.5f, py + 7.5f}, {px + 10, py}}};
  shapes::stroke_polyline(tick, 2.4f, TRADE_GREEN);
  draw_text_in_box(text_box(px + 16, py + 10, tw, 15, true), "Accepted", {TRADE_GREEN, 15, true}, TextAlign::Left);
}

void draw_waiting_accept(const shapes::Rect& b, float delay) {
  shapes::fill_rounded_rect(b, 9, palette::RIM_DARK);
  shapes::fill_rounded_rect({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 8, palette::FACE);
  draw_text_in_box(text_box(b.x + 10, b.y + b.h / 2 + 3, b.w - 20, 15, true), "Accept", {palette::DIM_TEXT, 15, true},
                   TextAlign::Centre);
  const shapes::Rect track{b.x + 14, b.y + b.h - 9, b.w - 28, 4};
  shapes::fill_rounded_rect(track, 2, palette::PANEL_BODY);
  const float fill = accept_delay_fill(delay);
  if (fill > 0) shapes::fill_rounded_rect({track.x, track.y, track.w * fill, track.h}, 2, palette::STOP);
}

void draw_trade_window(const TradeLayout& layout, const SessionState& state, shapes::Point pointer) {
  // The server's offer is checked on its own because it is dereferenced below, separately from the
  // result of offer_rows.
  if (!state.current_trade_offer) return;
  const std::optional<protocol::TradeOffer> rows = offer_rows(state);
  if (!rows) return;
  const protocol::TradeOffer& server = *state.current_trade_offer;
  const shapes::Rect& r = layout.frame.rect;
  const float y = r.y;

  const float limit = draw_panel_frame(layout.frame, TRADE_ACCENT, true, y + 44, pointer.x, pointer.y);
  // Every line that holds the name is narrower than the window.
  const std::string_view name = text_that_can_show(server.name, r.w, 11);
  const shapes::Rect& own = layout.grids.own;
  const shapes::Rect& other = layout.grids.other;
  const float lead_end = draw_text_in_box(text_box(own.x, y + 28, text_width("Trading with", 13, false), 13, false),
                                          "Trading with", {palette::PALE_TEXT, 13, false}, TextAlign::Left);
  draw_text_in_box(text_box(lead_end + 6, y + 28, limit - (lead_end + 6), 16, true), name,
                   {palette::OTHER_PLAYER_NAME, 16, true}, TextAlign::Left);

  const TradeHit hit = hit_trade_window(layout, pointer.x, pointer.y);
  std::vector<OfferCell> mine;
  for (const game::ItemStack& s : rows->your_offer) mine.push_back({s.item, s.count, OfferCellMark::Plain});
  std::vector<OfferCell> theirs;
  static const std::vector<OfferChange> no_changes;
  const std::vector<OfferChange> changes =
      state.trade_window ? offer_changes(state.trade_window->changes) : no_changes;
  const std::vector<game::ItemStack> previous = state.trade_window ? state.trade_window->previous
                                                                   : std::vector<game::ItemStack>{};
  // The same three inputs go to offer_lines in TradeWindowSteps::lay_out and
  // TradeWindowSteps::menu. They have to stay the same, or the cell under the pointer would stand
  // for a different line than the one drawn there. A change that is neither None nor Changed is
  // drawn dimmed.
  for (const OfferLine& l : offer_lines(*rows, changes, previous)) {
    const OfferCellMark mark = l.change == OfferChange::Tag::None      ? OfferCellMark::Plain
                               : l.change == OfferChange::Tag::Changed ? OfferCellMark::Changed
                                                                       : OfferCellMark::ChangedDimmed;
    theirs.push_back({l.item, l.count, mark});
  }
  // The hit's tag is passed on as a plain number, so reordering TradeHit::Tag would change what
  // draw_offer_grid receives.
  const auto hover = static_cast<std::uint64_t>(hit.tag);
  draw_offer_grid(layout.grids, 0, "Your offer", mine, hover, hit.index);
  draw_offer_grid(layout.grids, 1, fmt::format("{}'s offer", name), theirs, hover, hit.index);
  draw_accept_state(text_box(own.x + 2, own.y + own.h + 22, own.w - 2, 13, false), "You accepted", rows->you_accepted);
  draw_accept_state(text_box(other.x + 2, other.y + other.h + 22, other.w - 2, 13, false),
                    fmt::format("{} accepted", name), rows->they_accepted);

  const shapes::Rect& footer = layout.footer;
  shapes::fill_rect(footer.x + 8, footer.y, footer.w - 16, 1, palette::RULE);
  const TradeWindowState server_notice = state.trade_window ? state.trade_window->state : TradeWindowState::Silent;
  const TradeWindowState notice = shown_trade_notice(rows->you_accepted, rows->they_accepted, server.you_accepted,
                                                 server.they_accepted, server_notice);
  const float text_w = footer.x + footer.w - 8 - layout.accept.x;
  if (const std::optional<TradeNotice> n = trade_notice(notice, name))
    draw_text_in_box(text_box(layout.accept.x, footer.y + 24, text_w, 14, true), n->text, {n->colour, 14, true},
                     TextAlign::Left);
  draw_text_in_box(text_box(layout.accept.x, footer.y + 44, text_w, 12, false),
                   free_slots_text(name, rows->their_free_slots), {palette::DIM_TEXT, 12, false}, TextAlign::Left);

  const float delay = state.trade_window ? state.trade_window->change_countdown : 0.0f;
  if (rows->you_accepted) {
    draw_accepted_badge(layout.accept, true);
  } else {
    // Accept is live only in play with a world present, with no trade step queued or sent, and
    // with the countdown finished. The server's flag is tested too, since this branch is also
    // reached when the drawn flag is off while the server still has the player as accepted.
    const bool live = std::holds_alternative<session_phase::Playing>(state.phase) && state.world &&
                      !trade_step_pending(state.item_actions) && !server.you_accepted && delay <= 0;
    if (live) draw_button(layout.accept, "Accept", true, pointer.x, pointer.y, 16);
    else draw_waiting_accept(layout.accept, delay);
  }
  draw_labelled_box(layout.decline, "Decline", LabelMark::None, true, pointer.x, pointer.y);
}

}  // namespace dm::client
