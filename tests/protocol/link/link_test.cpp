/*
 * Feeds raw message bytes through the receiving end of the link and checks the copies it keeps of
 * the view, pack, bank, ground, market and own orders. read_server_message decodes the bytes,
 * apply_to_link works a delta out against the copies into a whole event, and remember_event stores
 * what that event carries. A delta is judged against what earlier messages stored, so the blocks
 * of the scripted session depend on their order. The failure table gives each case fresh copies
 * and expects the refusal at the apply step.
 */
#include "protocol/link/link.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "protocol/message_bytes.hpp"
#include "protocol/record_fixture.hpp"
#include "protocol/wire/frame.hpp"

namespace dm::protocol {
namespace {

TEST(LinkFailure, EachKindHasItsLine) {
  using Kind = LinkFailure::Kind;
  // DeltaBeforeCopy builds its sentence around the name it carries, so "ground" appears twice in
  // the line. EditRefused, BankRefused and ViewRefused hand back the text they were given.
  const std::pair<LinkFailure, std::string_view> cases[] = {
      {{Kind::DeltaBeforeCopy, "ground"}, "a delta of the ground before the ground itself"},
      {{Kind::OrdersBeforeCopy, {}}, "a delta of my orders before my orders"},
      {{Kind::SlotPastPack, {}}, "a slot past the end of the pack"},
      {{Kind::PieceWithinPieces, {}}, "a piece within pieces"},
      {{Kind::EditRefused, "an edit past the end of its list"}, "an edit past the end of its list"},
      {{Kind::BankRefused, "a bank tab past the last"}, "a bank tab past the last"},
      {{Kind::ViewRefused, "a tile past the coordinates"}, "a tile past the coordinates"},
  };
  for (const auto& [failure, want] : cases) EXPECT_EQ(text(failure), want);
}

using testing::event;
using testing::Wire;

// The session thread's road for one message: decode, check against the
// copies, then store what the event carries.
struct Link {
  LinkCopies copies;

  // Decode failures and refused deltas both come back as plain text. Either returns before
  // remember_event, so a failed message never reaches the storing step.
  std::expected<ServerEvent, std::string> feed(const std::vector<std::uint8_t>& bytes) {
    auto message = read_server_message(bytes);
    if (!message) return std::unexpected(std::string(text(message.error())));
    auto event = apply_to_link(copies, std::move(*message));
    if (!event) return std::unexpected(text(event.error()));
    // Has to run before the move below, which may leave the event without its contents.
    remember_event(copies, *event);
    return std::move(*event);
  }

  ServerEvent must_feed(const std::vector<std::uint8_t>& bytes) {
    auto event = feed(bytes);
    if (!event) {
      ADD_FAILURE() << event.error();
      // ADD_FAILURE does not stop the test, so some event must be returned. A caller that asks
      // std::get for another alternative then gets std::bad_variant_access.
      return ServerEvent{Number{}};
    }
    return std::move(*event);
  }
};

using testing::item;

game::ItemStack stack(std::string_view key, std::uint64_t count) { return game::ItemStack{item(key), count}; }

using Tabs = std::vector<std::vector<game::ItemStack>>;

// Order matters, and items are compared by pointer, so equal stacks must name the same item
// object.
bool same_stacks(const std::vector<game::ItemStack>& a, const std::vector<game::ItemStack>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].item != b[i].item || a[i].count != b[i].count) return false;
  return true;
}

bool same_tabs(const Tabs& a, const Tabs& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same_stacks(a[i], b[i])) return false;
  return true;
}

// A space follows every slot, the last one included, which is why the expected strings end in a
// space.
std::string slots_text(const ItemSlots& slots) {
  std::string out;
  for (const auto& slot : slots) {
    out += slot ? std::string(slot->item->key) + "x" + std::to_string(slot->count) : std::string("-");
    out += " ";
  }
  return out;
}

TEST(Link, ScriptedSessionKeepsEveryCopyInStep) {
  Link link;

  // The welcome sets the view and the pack; the ground starts empty.
  {
    const auto ev = link.must_feed(testing::welcome(10, 10, 3));
    ASSERT_TRUE(std::holds_alternative<Box<Welcome>>(ev));
    ASSERT_TRUE(link.copies.view && link.copies.pack && link.copies.ground);
    EXPECT_EQ(link.copies.view->position, (game::Tile{10, 10, 0}));
    EXPECT_EQ(slots_text(*link.copies.pack), "- - - ");
    EXPECT_TRUE(link.copies.ground->empty());
    // A welcome leaves these three unset, not empty, so a delta of any of them is refused until a
    // snapshot arrives.
    EXPECT_FALSE(link.copies.bank || link.copies.book || link.copies.my_orders);
  }

  // Pack deltas come back as whole pack snapshots.
  {
    // After the message number 02 comes the count of changes. A change is a slot number, then 01
    // with an item and amount, or 00 to empty the slot. Here slot 1 takes 25 coins and slot 2
    // takes 3 logs.
    const auto ev = link.must_feed(Wire().hex("02 02 01 01").item("coins").u(25).hex("02 01").item("logs").u(3));
    EXPECT_EQ(slots_text(std::get<PackSlots>(ev).slots), "- coinsx25 logsx3 ");
    link.must_feed(Wire().hex("02 02 00 01").item("coins").u(5).hex("01 00"));
    EXPECT_EQ(slots_text(*link.copies.pack), "coinsx5 - logsx3 ");
  }

  // Bank snapshot, then deltas: per tab edits, tabs follow the delta's count.
  {
    link.must_feed(event(11).hex("02 01").item("coins").u(100).hex("00"));
    // An edit begins with its kind: 00 keep, 01 drop, 02 insert, 03 change. Of the three tabs, the
    // first keeps one stack and inserts 3 logs, the second has no edits, and the third inserts 10
    // feathers.
    const auto ev = link.must_feed(Wire()
                                       .hex("03 03")
                                       .hex("02 00 01 02 01")
                                       .item("logs")
                                       .u(3)
                                       .hex("00")
                                       .hex("01 02 01")
                                       .item("feather")
                                       .u(10));
    // The third tab is new: it starts empty and the insert fills it.
    EXPECT_TRUE(same_tabs(std::get<BankTabs>(ev).tabs,
                          Tabs{{stack("coins", 100), stack("logs", 3)}, {}, {stack("feather", 10)}}));
    // One list leaves one tab. Its edit brings the coins to 0x32, which is 50, and the logs are
    // carried over because no edit reached them.
    link.must_feed(Wire().hex("03 01 01 03 32"));
    EXPECT_TRUE(same_tabs(*link.copies.bank, Tabs{{stack("coins", 50), stack("logs", 3)}}));
  }

  // Ground items: offsets count from the player's tile, tiles stand as sent.
  {
    // The byte after an item's id tells how its tile is given. 00 means signed offsets, where 01
    // is -1 and 04 is +2, so (10, 10) gives (9, 12). 01 means a full tile, here (3, 4, 0).
    const auto ev = link.must_feed(Wire()
                                       .hex("08 01 02 02")
                                       .hex("01 00 01 04")
                                       .item("coins")
                                       .hex("07 00")
                                       .hex("02 01 03 04 00")
                                       .item("logs")
                                       .hex("01 01"));
    EXPECT_EQ(std::get<GroundItems>(ev).items,
              (std::vector<GroundItem>{{1, {9, 12, 0}, item("coins"), 7, 0}, {2, {3, 4, 0}, item("logs"), 1, 1}}));
    // Drops the coins, then changes the next entry's item and amount; its id, tile and last field
    // stay.
    link.must_feed(Wire().hex("08 02 01 01 03").item("feather").u(2));
    EXPECT_EQ(*link.copies.ground, (std::vector<GroundItem>{{2, {3, 4, 0}, item("feather"), 2, 1}}));
  }

  // The market book, then a delta: inserted days count from the last day.
  {
    link.must_feed(event(12)
                       .hex("01")
                       .item("logs")
                       .hex("02 05 0a 06 03")
                       .hex("01 04 01")
                       .hex("01")
                       .u(20000)
                       .hex("01 05 05 05")
                       .hex("0d 01"));
    // The sell side keeps 1 line at the front and 0 at the back and adds {7, 2}, which loses {6,
    // 3}; the buy side keeps its line from the back. The inserted day's byte 02 is a signed +1, so
    // 20000 leads to 20001. 01 0c then sets 12 for sale, and 00 leaves the wanted total at 1.
    const auto ev = link.must_feed(Wire().hex("06 01 00 01 07 02 00 01 00 02 00 01 02 01 02 02 03 04 05 01 0c 00"));
    const auto& book = std::get<MarketBook>(std::get<MarketAnswer>(ev));
    EXPECT_EQ(book.item, item("logs"));
    EXPECT_EQ(book.sell_lines, (std::vector<BookLine>{{5, 10}, {7, 2}}));
    EXPECT_EQ(book.buy_lines, (std::vector<BookLine>{{4, 1}}));
    EXPECT_EQ(book.history, (std::vector<PriceDay>{{20000, 1, 5, 5, 5}, {20001, 2, 3, 4, 5}}));
    EXPECT_EQ(book.for_sale, 12u);
    EXPECT_EQ(book.wanted, 1u);
    EXPECT_EQ(*link.copies.book, book);
  }

  // Quotes: a snapshot counts its days from its base; a change moves the base.
  {
    // Kind 00 is a snapshot with base 19000; the day byte 06 is a signed +3, giving 19003.
    const auto ev = link.must_feed(Wire().hex("05 01 00").item("logs").hex("01 05 00").u(19000).hex("01 06 01 02 03 04"));
    const auto& quotes = std::get<market_answer::Quotes>(std::get<MarketAnswer>(ev)).quotes;
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0].history, (std::vector<PriceDay>{{19003, 1, 2, 3, 4}}));
    // Kind 01 is a change. The base rises by 2 to 19002 first, so the inserted day's +1 also gives
    // 19003. The kept day is stored as a full day number and does not move with the base.
    link.must_feed(Wire().hex("05 01 01").item("logs").hex("00 02 02 00 01 02 01 02 00 00 00 00"));
    const auto& kept = link.copies.quotes.at("logs");
    EXPECT_EQ(kept.base, 19002u);
    EXPECT_EQ(kept.sell_price, std::optional<std::uint64_t>(5));
    EXPECT_EQ(kept.history, (std::vector<PriceDay>{{19003, 1, 2, 3, 4}, {19003, 0, 0, 0, 0}}));
  }

  // Own orders, then a change of two of an order's fields.
  {
    link.must_feed(event(12).hex("02 01 09 01").item("logs").hex("04 0a 0a").u(1000).hex("00 00"));
    // The change names fields by number, counted from the first one after the item: field 2
    // becomes 7 and field 0 becomes 5, so 4, 10, 10 turns into 5, 10, 7.
    const auto ev = link.must_feed(Wire().hex("07 01 03 02 02 07 00 05"));
    const auto& orders = std::get<market_answer::MyOrders>(std::get<MarketAnswer>(ev)).orders;
    EXPECT_EQ(orders, (std::vector<MyOrder>{{9, OrderSide::Buy, item("logs"), 5, 10, 7, 1000, 0, 0}}));
    EXPECT_EQ(*link.copies.my_orders, orders);
  }

  // A view step becomes a world update; the ground then counts from the new tile.
  {
    // Three ticks, one own move by 02 00, which is a signed (+1, 0), and one event. The player
    // goes from (10, 10) to (11, 10).
    const auto ev = link.must_feed(Wire().hex("01 03 01 00 02 00 00 00 00 00 00 00 01 11"));
    const auto& update = *std::get<Box<WorldUpdate>>(ev);
    EXPECT_EQ(update.view.tick, 103u);
    EXPECT_EQ(update.view.position, (game::Tile{11, 10, 0}));
    EXPECT_EQ(update.events.size(), 1u);
    EXPECT_EQ(link.copies.view->position, (game::Tile{11, 10, 0}));
    const auto ground = link.must_feed(Wire().hex("08 01 02 01 05 00 00 00").item("coins").hex("01 00"));
    // Inserted ahead of the entries the edits did not reach.
    EXPECT_EQ(std::get<GroundItems>(ground).items.front().tile, (game::Tile{11, 10, 0}));
  }

  // A message split in pieces is joined, then read and applied as one.
  {
    const std::vector<std::uint8_t> whole = Wire().hex("02 01 02 01").item("feather").u(1);
    PendingPieces pending;
    const std::size_t half = whole.size() / 2;
    // The flag says more pieces follow, so success carries no message yet: the outer value is set
    // and the inner one is empty.
    auto first = join_message_piece(pending, std::span(whole).first(half), true);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(first->has_value());
    auto joined = join_message_piece(pending, std::span(whole).subspan(half), false);
    ASSERT_TRUE(joined.has_value() && joined->has_value());
    link.must_feed(**joined);
    EXPECT_EQ(slots_text(*link.copies.pack), "coinsx5 - featherx1 ");
  }

  // The server's own world update replaces the view whole.
  link.must_feed(event(13).then(testing::view_snapshot(500, 2, 3, 0)).hex("00"));
  EXPECT_EQ(link.copies.view->tick, 500u);

  // A new welcome resets the copies.
  link.must_feed(testing::welcome(1, 1, 1));
  // A copy left from the earlier session would let a delta apply to data the new session never
  // sent.
  EXPECT_FALSE(link.copies.bank || link.copies.book || link.copies.my_orders);
  EXPECT_TRUE(link.copies.ground && link.copies.ground->empty());
  EXPECT_TRUE(link.copies.quotes.empty());
}

struct FailureCase {
  const char* name;
  std::vector<std::vector<std::uint8_t>> before;
  std::vector<std::uint8_t> message;
  std::string text;
};

TEST(Link, EachBrokenRuleEndsWithItsText) {
  // With the player at x 0 and three slots, an offset of -1 and slot number 3 are each the first
  // value out of range.
  const std::vector<std::uint8_t> welcome = testing::welcome(0, 5, 3);
  const std::vector<std::uint8_t> bank = event(11).hex("01 01").item("coins").u(1);
  // There is one sell line, so keeping 1 at the front and 1 at the back asks for too many. In the
  // overflow case nine ff bytes and 01 spell 2^64 - 1; adding 1 would wrap to 0 and seem to fit.
  const std::vector<std::uint8_t> book = event(12).hex("01").item("logs").hex("01 05 01 00 00 00 00");
  const std::vector<std::uint8_t> orders = event(12).hex("02 00");
  const std::vector<std::uint8_t> quote = Wire().hex("05 01 00").item("logs").hex("00 00 00 00");
  // Event 18 brings a ground without a view, which a welcome cannot do as it sets both. The quote
  // change that follows a snapshot in its own message fails because the lookup uses the stored
  // copies, and that snapshot is not stored yet.
  const std::vector<FailureCase> cases = {
      {"pack before any pack", {}, Wire().hex("02 01 00 00"), "a delta of the pack before the pack itself"},
      {"slot past the pack", {welcome}, Wire().hex("02 01 03 00"), "a slot past the end of the pack"},
      {"bank before any bank", {welcome}, Wire().hex("03 00"), "a delta of the bank before the bank itself"},
      {"bank keep past its tab", {welcome, bank}, Wire().hex("03 01 01 00 02"), "an edit past the end of its list"},
      {"bank change past its tab", {welcome, bank}, Wire().hex("03 01 02 00 01 03 02"),
       "a change past the end of its list"},
      {"ground before any ground", {}, Wire().hex("08 00"), "a delta of the ground before the ground itself"},
      {"ground without a view", {event(18).hex("00")}, Wire().hex("08 00"), "a delta of the view before the view itself"},
      {"ground left of x 0", {welcome}, Wire().hex("08 01 02 01 05 00 01 00").item("coins").hex("01 00"),
       "a tile past the coordinates"},
      {"ground drop past its list", {welcome}, Wire().hex("08 01 01 01"), "an edit past the end of its list"},
      {"view before any view", {}, Wire().hex("01 00 00 00 00 00 00 00 00 00"), "a delta of the view before the view itself"},
      {"view step left of x 0", {welcome}, Wire().hex("01 00 01 00 01 00 00 00 00 00 00 00 00"),
       "a tile past the coordinates"},
      {"book before any book", {welcome}, Wire().hex("06 00 00 00 00 00 00 00 00 00"),
       "a delta of the book before the book itself"},
      {"book lines past the book", {welcome, book}, Wire().hex("06 01 01 00 00 00 00 00 00 00"),
       "book lines past the end of the book"},
      {"book front overflowing", {welcome, book}, Wire().hex("06 ff ff ff ff ff ff ff ff ff 01 01 00 00 00 00 00 00 00"),
       "book lines past the end of the book"},
      {"orders before any orders", {welcome}, Wire().hex("07 00"), "a delta of my orders before my orders"},
      {"order change past the list", {welcome, orders}, Wire().hex("07 01 03 00"), "a change past the end of its list"},
      {"quote change without a quote", {welcome}, Wire().hex("05 01 01").item("logs").hex("00 00 00"),
       "a delta of the quote before the quote itself"},
      {"quote change after a snapshot in the same message", {welcome},
       Wire().hex("05 02 00").item("logs").hex("00 00 00 00 01").item("logs").hex("00 00 00"),
       "a delta of the quote before the quote itself"},
      {"quote history keep past its list", {welcome, quote}, Wire().hex("05 01 01").item("logs").hex("00 00 01 00 01"),
       "an edit past the end of its list"},
      {"a piece reaching the copies", {}, Wire().hex("04 00 00"), "a piece within pieces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Link link;
    for (const auto& before : c.before) link.must_feed(before);
    const auto message = read_server_message(c.message);
    // The message itself must decode, which pins the failure on apply_to_link.
    ASSERT_TRUE(message.has_value()) << text(message.error());
    const auto event = apply_to_link(link.copies, std::move(*message));
    ASSERT_FALSE(event.has_value());
    EXPECT_EQ(text(event.error()), c.text);
  }
}

TEST(Link, EdgesOfTheCopies) {
  Link link;
  link.must_feed(testing::welcome(1, 5, 3));

  // The last slot of the pack can change.
  EXPECT_EQ(slots_text(std::get<PackSlots>(link.must_feed(Wire().hex("02 01 02 01").item("coins").u(1))).slots),
            "- - coinsx1 ");

  // One tile right of x 0 is allowed: an offset of -1 from x 1 lands on x 0.
  const auto ground = link.must_feed(Wire().hex("08 01 02 01 05 00 01 00").item("coins").hex("01 00"));
  EXPECT_EQ(std::get<GroundItems>(ground).items.at(0).tile, (game::Tile{0, 5, 0}));

  // A bank delta with fewer lists drops the tabs past them.
  link.must_feed(event(11).hex("03 01").item("coins").hex("01 01").item("logs").hex("01 00"));
  const auto two = link.must_feed(Wire().hex("03 02 00 00"));
  EXPECT_EQ(std::get<BankTabs>(two).tabs.size(), 2u);

  // An empty book history counts inserted days from day 0.
  link.must_feed(event(12).hex("01").item("logs").hex("00 00 00 00 00"));
  // The day byte 0a is a signed +5, and with no last day to count from it gives day 5.
  const auto book = link.must_feed(Wire().hex("06 00 00 00 00 00 00 01 02 01 0a 01 01 01 01 00 00"));
  EXPECT_EQ(std::get<MarketBook>(std::get<MarketAnswer>(book)).history,
            (std::vector<PriceDay>{{5, 1, 1, 1, 1}}));
}

TEST(Link, EventsPassThroughAndOnlyRememberingStores) {
  LinkCopies copies;
  auto message = read_server_message(testing::welcome(4, 4, 2).bytes());
  ASSERT_TRUE(message.has_value());
  // Applying a welcome only returns it as an event. Without the remember_event call below, the
  // next delta would find no copy to work on.
  const auto passed = apply_to_link(copies, std::move(*message));
  ASSERT_TRUE(passed.has_value());
  EXPECT_TRUE(std::holds_alternative<Box<Welcome>>(*passed));
  EXPECT_FALSE(copies.view || copies.pack || copies.ground);

  remember_event(copies, *passed);
  EXPECT_TRUE(copies.view && copies.pack && copies.ground);

  // An event that carries no copy stores nothing, even one naming items.
  auto loot = read_server_message(event(24).hex("01").item("coins").u(9).bytes());
  ASSERT_TRUE(loot.has_value());
  const auto chest = apply_to_link(copies, std::move(*loot));
  ASSERT_TRUE(chest.has_value());
  remember_event(copies, *chest);
  EXPECT_EQ(slots_text(*copies.pack), "- - ");
}

}  // namespace
}  // namespace dm::protocol
