/*
 * Feeds a frame's typed keys, in order, to the search field or to the focused field of the order
 * form, and reports how the typing ended. The form wins when both have focus. A submit or cancel
 * key ends the loop, and the keys after it are dropped.
 */
#include "client/screen/market/market_typing.hpp"

#include <string>

#include "client/input/frame_input.hpp"
#include "client/widgets/prefilled_field.hpp"
#include "client/widgets/text_entry_keys.hpp"

namespace dm::client {

MarketTyping type_into_two_fields(MarketSession& market, std::span<const std::uint32_t> keys) {
  const bool form_focused = market.form.has_value() && market.form->focus != FormFocus::Neither;
  if (!form_focused) {
    if (!market.search_focus) return MarketTyping::KeysOut;
    const std::string before = market.search.text;
    MarketTyping outcome = MarketTyping::KeysOut;
    for (const std::uint32_t key : keys) {
      if (key == KEY_SWITCH) continue;
      if (key == KEY_SUBMIT) {
        market.search_focus = false;
        outcome = MarketTyping::SearchSubmitted;
        break;
      }
      if (key == KEY_CANCEL) {
        clear_text_entry(market.search);
        market.search_focus = false;
        outcome = MarketTyping::SearchCancelled;
        break;
      }
      edit_text_entry(market.search, key);
    }
    // Compared after the whole run, so keys that leave the text as it was keep the scroll
    // position.
    if (market.search.text != before) market.scroll = 0.0f;
    return outcome;
  }
  MarketForm& form = *market.form;
  for (const std::uint32_t key : keys) {
    if (key == KEY_SWITCH) {
      form.focus = form.focus == FormFocus::Quantity ? FormFocus::Price : FormFocus::Quantity;
    } else if (key == KEY_SUBMIT) {
      // The form keeps its focus here; sending the order is left to the caller.
      return MarketTyping::SubmitForm;
    } else if (key == KEY_CANCEL) {
      form.focus = FormFocus::Neither;
      return MarketTyping::FormLeft;
    } else {
      type_into_prefilled(form.focus == FormFocus::Quantity ? form.quantity : form.price, key);
      // Values below 0x110000 are Unicode characters. Those and the two deleting keys clear the
      // placed mark, while other keys, such as caret moves, leave it.
      if (key < 0x110000 || key == KEY_BACKSPACE || key == KEY_DELETE) form.placed = false;
    }
  }
  return MarketTyping::KeysOut;
}

}  // namespace dm::client
