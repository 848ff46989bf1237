/*
 * Decides which part of the amount picker a point is on, and draws the picker from the session's
 * prompt and the rectangles it is given. Both sides place the step buttons with
 * picker_step_button, so they stay aligned. Drawing parses the text afresh and changes nothing in
 * the prompt: the preview and the confirm label show the amount held to the largest, as
 * apply_amount_prompt will use it. For a price prompt the order's verdict can replace the confirm
 * button with a refusal bar.
 */
#include "client/screen/amount/picker.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/text.hpp"
#include "client/session/market/price.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/widgets/market_rows.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "game/refusals.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

shapes::Rect picker_step_button(const shapes::Rect& rect, int k) {
  // Takes off two margins of 16 and four gaps of 5. A panel 300 wide gives buttons of 49.6, the
  // last ending at 284, which is 16 short of the edge.
  const float bw = (rect.w - 32 - 20) / 5;
  return {rect.x + 16 + static_cast<float>(k) * (bw + 5), rect.y + 120, bw, 26};
}

PickerHit hit_amount_picker(const PanelFrame& frame, const shapes::Rect& number_field, const shapes::Rect& confirm,
                            float x, float y) {
  using Kind = PickerHit::Kind;
  // The order settles overlaps: a point accepted by both the close button and the title bar closes
  // the picker instead of starting a drag.
  if (!over_panel(frame, x, y)) return {Kind::Outside};
  if (on_close_button(frame, x, y)) return {Kind::Close};
  if (on_title_bar(frame, x, y)) return {Kind::TitleBar};
  if (point_in_rect(confirm, x, y)) return {Kind::Confirm};
  if (point_in_rect(number_field, x, y)) return {Kind::NumberField};
  // The fifth button has no entry here, so k == 4 must return before the array is indexed.
  constexpr std::array<std::int8_t, 4> STEPS{-10, -1, 1, 10};
  for (int k = 0; k < 5; ++k) {
    if (!point_in_rect(picker_step_button(frame.rect, k), x, y)) continue;
    if (k == 4) return {Kind::Largest};
    return {Kind::Step, STEPS[static_cast<std::size_t>(k)]};
  }
  // Margins and the gaps between buttons end here, and the click handler does nothing for them.
  return {Kind::Inside};
}

namespace {

bool is_price_editor(const AmountPrompt& prompt) { return prompt.kind == AmountPromptKind::OrderPrice; }

// A prompt without an item yields an empty name, so callers can format it without a null check.
std::string_view item_name(const AmountPrompt& prompt) {
  return prompt.item != nullptr ? std::string_view(prompt.item->name) : std::string_view();
}

// A price reads as coins each, the item keyed "coins" as a plain coin sum, and other items as a
// count times their name.
std::string amount_meaning(const AmountPrompt& prompt, std::uint64_t amount) {
  if (is_price_editor(prompt)) return fmt::format("{} each", coins_text(amount));
  if (prompt.item != nullptr && prompt.item->key == "coins") return coins_text(amount);
  return fmt::format("{} \u00d7 {}", format_thousands(amount), item_name(prompt));
}

void draw_title(const PanelFrame& frame, const AmountPrompt& prompt) {
  const std::string title = is_price_editor(prompt)
                                ? fmt::format("New price for {}?", item_name(prompt))
                                : fmt::format("{} how many {}?", amount_prompt_verb(prompt.kind),
                                              plural_noun(item_name(prompt)));
  // The line's width does not depend on the size.
  const float room = picker_title_line(frame, 14).w;
  // Tries 14, 13 and then 12; a title still too wide at 12 is drawn at 12 anyway.
  std::uint16_t size = 14;
  while (size > 12 && text_width(title, size, true) > room) --size;
  draw_text_in_box(picker_title_line(frame, size), title, TextStyle{palette::LIGHT_TEXT, size, true}, TextAlign::Left);
}

void draw_picture(const shapes::Rect& box, const AmountPrompt& prompt) {
  // The rim is a filled rectangle with a body one unit smaller on each side laid over it, so this
  // order matters.
  shapes::fill_rounded_rect(box, 7, palette::FIELD_RIM);
  shapes::fill_rounded_rect({box.x + 1, box.y + 1, box.w - 2, box.h - 2}, 6, palette::PANEL_BODY);
  shapes::fill_rect(box.x + 7, box.y + 1, std::max(0.0f, box.w - 14), 2, palette::SHADOW_STRIP);
  // The stack drawn is the prompt's largest, not the typed amount, and at least 1 so that a
  // largest of 0 still draws as one item.
  if (prompt.item != nullptr)
    draw_item(*prompt.item, std::max<std::uint64_t>(prompt.largest, 1), box.x + box.w / 2, box.y + box.h / 2 + 1.5f,
              box.w);
}

// The caret is a byte offset; the text rules count characters.
std::uint64_t caret_characters(std::string_view text, std::uint64_t caret) {
  // A caret beyond the text counts as its end. One that falls inside a multi-byte character counts
  // that whole character.
  const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(caret, text.size()));
  std::uint64_t n = 0;
  for (std::size_t at = 0; at < end; ++n) next_code_point(text, at);
  return n;
}

void draw_field(const shapes::Rect& field, const AmountPrompt& prompt) {
  // Text that does not parse turns both the rim and the digits to the stop colour.
  const bool reads = parse_amount(prompt.text).has_value();
  if (reads) {
    shapes::fill_rounded_rect(field, 8, palette::with_alpha(palette::GOLD, 0.75f));
  } else {
    shapes::fill_rounded_rect(field, 8, palette::STOP);
  }
  shapes::fill_rounded_rect({field.x + 1.5f, field.y + 1.5f, field.w - 3, field.h - 3}, 6.5f, palette::PANEL_BODY);

  const TextStyle style{reads ? palette::LIGHT_TEXT : palette::STOP, 20, true};
  // The same box as in place_amount_caret; change both together or clicks will miss the drawn
  // characters.
  const shapes::Rect box = measure_text_line(field.x + 12, field.y + 27, std::max(0.0f, field.w - 24), 20, true);
  const std::uint64_t caret = caret_characters(prompt.text, prompt.caret);
  const auto [start, end] = caret_scroll_start(box, style, prompt.text, caret);
  // The start is capped at the text's size because substr throws when it begins past the end.
  const std::string_view shown = std::string_view(prompt.text).substr(std::min(start, prompt.text.size()));
  const float visible = std::min(text_width(shown, 20, true), box.w);
  // A prefilled number is highlighted in place of a caret, as the next edit treats it as a whole.
  // Otherwise, empty prefilled text included, the caret blinks on the frame clock: shown at time
  // 0.2 (2 * 0.2 truncates to 0) and hidden at 0.7 (truncates to 1).
  if (prompt.filled && visible > 0) {
    shapes::fill_rounded_rect({box.x - 3, field.y + 8, visible + 6, 24}, 4, palette::with_alpha(palette::GOLD, 0.3f));
  } else if (static_cast<std::int64_t>(std::trunc(2 * shapes::access_frame_clock().time)) % 2 == 0) {
    shapes::fill_rect(caret_x(box, style, prompt.text, caret, start, end) + 2, field.y + 9, 2, 22, palette::GOLD);
  }
  draw_text_in_box(box, shown, style, TextAlign::Left);
}

// Takes the confirm button's rectangle, so a refusal never changes the panel's layout.
void draw_refusal_bar(const shapes::Rect& r, const OrderVerdict& verdict) {
  shapes::fill_rounded_rect({r.x, r.y + 1, r.w, r.h}, 9, palette::FACE);
  shapes::fill_rounded_rect({r.x, r.y, r.w, r.h - 1}, 9, palette::GOLD_DISABLED);
  shapes::fill_rect(r.x + 10, r.y + 2, r.w - 20, 2, palette::WHITE_SHEEN);
  draw_text_in_box({r.x + 10, r.y, std::max(r.w - 20, 0.0f), r.h - 1}, verdict_text(verdict),
                   TextStyle{palette::PALE_TEXT, 16, true}, TextAlign::Centre);
}

}  // namespace

shapes::Rect picker_title_line(const PanelFrame& frame, std::uint16_t size) {
  // The title limit is an x position, so the left edge is subtracted to get a width.
  const float left = frame.rect.x + 16;
  return measure_text_line(left, frame.rect.y + 28, panel_title_limit(frame) - left, size, true);
}

std::string_view amount_prompt_verb(AmountPromptKind kind) {
  using enum AmountPromptKind;
  switch (kind) {
    case Offer: return "Offer";
    case RemoveFromOffer: return "Remove";
    case Deposit: return "Deposit";
    case OrderPrice: return "Set price";
    case TakeLoot: return "Take";
    // There is no default label, so a compiler that checks enum switches can point out a new kind.
    // These four share the verb below.
    case Withdraw: case WithdrawIntoSlot: case UnopenedWithdraw: case None: break;
  }
  return "Withdraw";
}

AmountPreview amount_preview(const AmountPrompt& prompt) {
  const std::optional<std::uint64_t> typed = parse_amount(prompt.text);
  if (!typed) return {"Type a number: 250, 25k, 1.5m", PreviewTone::NoAmount};
  // An amount equal to the largest is still plain. With a largest of 120, typing 500 shows what
  // 120 comes to, plus a hint that it was held.
  if (*typed <= prompt.largest) return {fmt::format("= {}", amount_meaning(prompt, *typed)), PreviewTone::Plain};
  const std::string_view hint = is_price_editor(prompt) ? "the most it can be" : "all you have";
  return {fmt::format("= {}, {}", amount_meaning(prompt, prompt.largest), hint), PreviewTone::HeldToLargest};
}

void draw_amount_picker(const PickerPlaces& places, const SessionState& state, float pointer_x, float pointer_y) {
  const AmountPrompt& prompt = state.amount_prompt;
  if (prompt.kind == AmountPromptKind::None) return;
  const bool editor = is_price_editor(prompt);
  // Only a price prompt has costs; for the other kinds this stays empty, and so no refusal can
  // appear.
  const std::optional<CostBreakdown> cost = editor ? order_cost_lines(state, current_bank_view(state)) : std::nullopt;
  const PanelFrame& frame = places.frame;
  const shapes::Rect& r = frame.rect;

  draw_panel_frame(frame, palette::GOLD, false, 0, pointer_x, pointer_y);
  draw_title(frame, prompt);
  draw_picture(places.picture, prompt);
  draw_field(places.number_field, prompt);

  const AmountPreview preview = amount_preview(prompt);
  const shapes::Colour& tone = preview.tone == PreviewTone::NoAmount        ? palette::STOP
                               : preview.tone == PreviewTone::HeldToLargest ? palette::GOLD
                                                                            : palette::PALE_TEXT;
  const float preview_x = places.number_field.x;
  draw_text_in_box(measure_text_line(preview_x, r.y + 108, std::max(0.0f, r.x + r.w - 16 - preview_x), 13, false),
                   preview.text, TextStyle{tone, 13, false}, TextAlign::Left);

  // Must keep the order of STEPS in hit_amount_picker, or a button would do something other than
  // its label says. The empty entry is the fifth button, for the largest amount.
  static constexpr std::array<std::optional<std::int64_t>, 5> STEPS{-10, -1, 1, 10, std::nullopt};
  for (int k = 0; k < 5; ++k)
    draw_outline_button(picker_step_button(r, k), signed_change_text(STEPS[static_cast<std::size_t>(k)]), false,
                        pointer_x, pointer_y, 14);

  // An unchanged price counts as refused here. The hit test knows nothing of verdicts and still
  // reports Confirm on the bar, so apply_amount_prompt decides what such a click does.
  const bool refused = cost && cost->verdict.tag != VERDICT_READY;
  if (editor && cost && places.cost_box) {
    // Lack of coins is the one refusal that recolours the coin row; the others show only in the
    // bar.
    const bool short_of_coins = cost->verdict.tag == static_cast<std::uint32_t>(game::MarketRefusalKind::NotEnoughCoins);
    draw_coin_row(*places.cost_box, *cost, short_of_coins ? palette::STOP : palette::GOLD);
  }
  if (refused) {
    draw_refusal_bar(places.confirm, cost->verdict);
    return;
  }
  // Without a readable amount the label is the bare verb and the button is passed false, matching
  // apply_amount_prompt, which then does nothing.
  const std::optional<std::uint64_t> typed = parse_amount(prompt.text);
  const std::string_view verb = amount_prompt_verb(prompt.kind);
  const std::string label =
      typed ? fmt::format("{} {}", verb, format_thousands(std::min(*typed, prompt.largest))) : std::string(verb);
  draw_button(places.confirm, label, typed.has_value(), pointer_x, pointer_y, 16);
}

}  // namespace dm::client
