/*
 * Feeds key sequences to the market's search field and order form and checks the returned outcome
 * together with text, focus and scroll. One session runs through the whole test, so each step
 * starts from what the one before left behind.
 */
#include "client/screen/market/market_typing.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/input/frame_input.hpp"
#include "client/screen/typing_fixture.hpp"

namespace dm::client {
namespace {

using testing_typing::keys;
using testing_typing::playing;

TEST(TypeIntoTwoFields, SearchAndForm) {
  MarketSession market;
  market.search_focus = true;
  market.scroll = 300;
  EXPECT_EQ(type_into_two_fields(market, keys({"ore", KEY_SWITCH})), MarketTyping::KeysOut);
  EXPECT_EQ(market.search.text, "ore");
  EXPECT_EQ(market.scroll, 0);
  market.scroll = 300;
  // Submitting ends the input: "zz" comes after it and is not added, so the text stays "ore".
  EXPECT_EQ(type_into_two_fields(market, keys({KEY_SUBMIT, "zz"})), MarketTyping::SearchSubmitted);
  EXPECT_FALSE(market.search_focus);
  EXPECT_EQ(market.scroll, 300);  // unchanged text keeps the list where it was
  market.search_focus = true;
  EXPECT_EQ(type_into_two_fields(market, keys({KEY_CANCEL})), MarketTyping::SearchCancelled);
  EXPECT_EQ(market.search.text, "");
  EXPECT_EQ(market.scroll, 0);

  market.form.emplace();
  MarketForm& form = *market.form;
  form.quantity = {"10", 2, 1};
  form.focus = FormFocus::Quantity;
  form.placed = true;
  // The first key replaces the "10", the switch moves to the price, and the "9" after the submit
  // is dropped.
  EXPECT_EQ(type_into_two_fields(market, keys({"3", KEY_SWITCH, "7", KEY_SUBMIT, "9"})), MarketTyping::SubmitForm);
  EXPECT_EQ(form.quantity.text, "3");
  EXPECT_EQ(form.price.text, "7");
  EXPECT_EQ(form.focus, FormFocus::Price);
  // Typing into the form clears the mark of an order already placed.
  EXPECT_FALSE(form.placed);
  EXPECT_EQ(type_into_two_fields(market, keys({KEY_CANCEL, "9"})), MarketTyping::FormLeft);
  EXPECT_EQ(form.focus, FormFocus::Neither);
  EXPECT_EQ(form.price.text, "7");
}

}  // namespace
}  // namespace dm::client
