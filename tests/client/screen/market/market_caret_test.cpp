/*
 * Checks where a click in the market puts the focus and the text caret. Each case sets up a market
 * session with a search text and an order form, clicks once on a tagged field and compares focus,
 * carets and fill marks afterwards. The page, the tag and the focus before the click together
 * decide what happens.
 */
#include "client/screen/market/market_caret.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

namespace dm::client {
namespace {

constexpr float LEFT = -1000;  // left of every field: the caret goes to the start
constexpr float RIGHT = 5000;  // right of every field: to the end

MarketForm form_with(FormFocus focus, bool quantity_filled) {
  MarketForm form;
  // Both carets start inside their texts, so a jump to either end can be told from no move at all.
  form.quantity = MarketTextField{"12k", 2, quantity_filled};
  form.price = MarketTextField{"450", 1, 0};
  form.focus = focus;
  return form;
}

MarketLayout market_layout(MarketPage page) {
  PanelFrame frame;
  // The frame runs from 100 to 1,060 across, so LEFT and RIGHT lie well outside it.
  frame.rect = {100, 50, 960, 620};
  return MarketLayout{frame, MarketPageLayout{std::move(page), {}, 0}};
}

TEST(PlaceMarketCaret, EachFieldOnItsOwnPageAndAFilledNumberFirstOnlyFocused) {
  struct Case {
    const char* name;
    MarketPage page;
    MarketHitTag hit;
    FormFocus focus;               // the form's focus before the click
    bool quantity_filled;          // the quantity still holds the program's number
    float x;
    // After the click:
    bool search_focus;
    // Counted in characters, so the end of the search text is 4, though it takes five bytes.
    std::uint64_t search_caret;
    FormFocus form_focus;
    // Of this field and the price, the caret and the fill mark are compared, not the text.
    MarketTextField quantity;
    MarketTextField price;
  };
  using enum FormFocus;
  // Clicking the filled quantity while the price has focus moves the focus and leaves the caret at
  // 2; clicking it once focused puts the caret at 0 and ends the fill. The price is not filled, so
  // a single click moves both its focus and its caret, from 1 to 3. A tag whose field is not on
  // the page changes nothing.
  const Case cases[] = {
      {"the search field on the browse page", market_page::Browse{}, MarketHitTag::Search, Quantity, 1, RIGHT, 1, 4,
       Neither, {"12k", 2, 1}, {"450", 1, 0}},
      {"no search field off the browse page", market_page::Item{}, MarketHitTag::Search, Quantity, 1, RIGHT, 1, 1,
       Quantity, {"12k", 2, 1}, {"450", 1, 0}},
      {"a first click into a filled number only focuses it", market_page::Item{}, MarketHitTag::QuantityField, Price,
       1, LEFT, 0, 1, Quantity, {"12k", 2, 1}, {"450", 1, 0}},
      {"a second click places the caret and ends the fill", market_page::Item{}, MarketHitTag::QuantityField,
       Quantity, 1, LEFT, 0, 1, Quantity, {"12k", 0, 0}, {"450", 1, 0}},
      {"a number of the player's takes the caret at once", market_page::Item{}, MarketHitTag::PriceField, Quantity, 1,
       RIGHT, 0, 1, Price, {"12k", 2, 1}, {"450", 3, 0}},
      {"no number fields off the item page", market_page::Orders{}, MarketHitTag::PriceField, Quantity, 1, RIGHT, 1, 1,
       Quantity, {"12k", 2, 1}, {"450", 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState state = new_session_state();
    state.market_panel.session.emplace();
    MarketSession& market = *state.market_panel.session;
    market.search.text = "oak\u00e9";  // four characters, five bytes
    market.search.caret = 1;
    market.search_focus = true;
    market.form = form_with(c.focus, c.quantity_filled);
    place_market_caret(state, market_layout(c.page), MarketHit{c.hit}, c.x);
    EXPECT_EQ(market.search_focus, c.search_focus);
    EXPECT_EQ(market.search.caret, c.search_caret);
    EXPECT_EQ(market.form->focus, c.form_focus);
    EXPECT_EQ(market.form->quantity.caret, c.quantity.caret);
    EXPECT_EQ(market.form->quantity.filled, c.quantity.filled);
    EXPECT_EQ(market.form->price.caret, c.price.caret);
    EXPECT_EQ(market.form->price.filled, c.price.filled);
  }
}

TEST(PlaceMarketCaret, NothingWhileTheMarketIsClosed) {
  SessionState state = new_session_state();
  place_market_caret(state, market_layout(market_page::Browse{}), MarketHit{MarketHitTag::Search}, RIGHT);
  // The click must not open a session of its own.
  EXPECT_FALSE(state.market_panel.session);
}

}  // namespace
}  // namespace dm::client
