/*
 * Checks how client messages are written as bytes and packed into frames. Fixed encodings pin
 * exact bytes, while seeded random messages are filled by `Gen`, written by `encode`, read back by
 * `read_client_message` and compared. Reading and filling both walk a value by its type:
 * optionals, lists and variants unfold into their contents, and records go through `record_fields`
 * to the `fields` overload that gives their order. Since the writer keeps its own order, a list
 * that disagrees with it shows up as a failed round trip. The last two tests cover messages the
 * writer refuses, the frame size limit and the wiping of passwords.
 */
#include "protocol/messages/client_message.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "game/content/registry.hpp"

// The client never reads its own messages, so the reading side here is test
// code: one field list per record drives both the decoder and the generator
// of random messages. Failures compare encoded bytes, never print messages.

namespace dm::protocol {
namespace {

using B = std::vector<std::uint8_t>;
using Status = std::expected<void, CodecError>;

// ---- the wire order of each record's fields ----

auto fields(WalkPath& w) { return std::tie(w.start, w.steps); }
// `std::tie` gives references, so the same list lets the reader and the generator assign straight
// into the record. The order is the wire order: player {5, 128} is 05 80 01, index first. A field
// added to a record must be added to its list, or the generator leaves it at its default.
auto fields(PlayerId& p) { return std::tie(p.index, p.generation); }
auto fields(client_action::WalkTo& a) { return std::tie(a.tile); }
auto fields(client_action::Gather& a) { return std::tie(a.node); }
auto fields(client_action::UseItemOn& a) { return std::tie(a.target, a.item); }
auto fields(client_action::TalkTo& a) { return std::tie(a.person); }
auto fields(client_action::TakeGround& a) { return std::tie(a.ground_item); }
// Station and count are both optional and carry a marker: recipe 100 with no station and count 5
// is 64, 00, 01 05.
auto fields(client_action::MakeRecipe& a) { return std::tie(a.recipe, a.station, a.count); }
auto fields(client_action::UseStation& a) { return std::tie(a.station); }
auto fields(client_action::TradeNpc& a) { return std::tie(a.person); }
auto fields(client_action::BankAt& a) { return std::tie(a.person); }
auto fields(client_action::MarketAt& a) { return std::tie(a.person); }
auto fields(client_action::TradeWith& a) { return std::tie(a.player); }
auto fields(client_action::SetRunning& a) { return std::tie(a.running); }
auto fields(client_action::AttackMonster& a) { return std::tie(a.creature); }
auto fields(client_action::OpenGrave& a) { return std::tie(a.grave); }
auto fields(client_action::Pass& a) { return std::tie(a.passage); }
auto fields(client_action::Follow& a) { return std::tie(a.player); }
auto fields(client_action::AttackPlayer& a) { return std::tie(a.player); }
auto fields(client_action::Survey& a) { return std::tie(a.tile); }
// Slot 3, item position 134, count 70 is 03, 86 01, 46; only the item needs two bytes, being above
// 127.
auto fields(SoldStack& s) { return std::tie(s.slot, s.item, s.count); }
auto fields(trade_step::Offer& s) { return std::tie(s.item, s.count); }
auto fields(trade_step::RemoveOffer& s) { return std::tie(s.item, s.count); }
auto fields(trade_step::Accept& s) { return std::tie(s.trade_number); }
auto fields(bank_move::Deposit& m) { return std::tie(m.slot, m.item, m.count, m.tab); }
auto fields(bank_move::DepositPack& m) { return std::tie(m.tab); }
auto fields(bank_move::Withdraw& m) { return std::tie(m.item, m.count, m.target_slot); }
auto fields(bank_move::MoveInBank& m) { return std::tie(m.item, m.tab, m.position); }
auto fields(bank_move::DepositWorn& m) { return std::tie(m.tab); }
auto fields(bank_move::WearFromBank& m) { return std::tie(m.item, m.tab); }
auto fields(bank_move::DepositWornItem& m) { return std::tie(m.equipment_slot, m.item, m.tab); }
auto fields(take_choice::TakeOne& t) { return std::tie(t.entry, t.item); }
auto fields(duel_step::Challenge& d) { return std::tie(d.player); }
auto fields(duel_step::AtRisk& d) { return std::tie(d.value); }
auto fields(duel_step::Accept& d) { return std::tie(d.revision); }
auto fields(pick_step::Pile& p) { return std::tie(p.item, p.count); }
auto fields(item_action::DropItem& a) { return std::tie(a.slot, a.item); }
auto fields(item_action::MoveSlot& a) { return std::tie(a.from, a.to); }
auto fields(item_action::Sell& a) { return std::tie(a.person, a.stacks); }
auto fields(item_action::TradeStep& a) { return std::tie(a.step); }
auto fields(item_action::BankMove& a) { return std::tie(a.move); }
auto fields(item_action::Wear& a) { return std::tie(a.slot, a.item); }
auto fields(item_action::RemoveWorn& a) { return std::tie(a.equipment_slot, a.item, a.target_slot); }
auto fields(item_action::Eat& a) { return std::tie(a.slot, a.item); }
auto fields(item_action::Take& a) { return std::tie(a.choice); }
auto fields(item_action::AnswerDialogue& a) { return std::tie(a.person, a.quest, a.answer); }
auto fields(item_action::DialogueStep& a) { return std::tie(a.person, a.quest, a.step); }
auto fields(item_action::DuelStep& a) { return std::tie(a.step); }
auto fields(item_action::PickStep& a) { return std::tie(a.step); }
auto fields(item_action::Break& a) { return std::tie(a.slot, a.item); }
auto fields(item_action::TakeCommission& a) { return std::tie(a.person, a.choice); }
auto fields(item_action::ReturnCommission& a) { return std::tie(a.value); }
auto fields(item_action::TearUp& a) { return std::tie(a.slot, a.item); }
auto fields(market_request::ShowItem& m) { return std::tie(m.item); }
auto fields(market_request::WatchItems& m) { return std::tie(m.items); }
auto fields(market_request::ShowOrders& m) { return std::tie(m.value); }
// The duration is a two-valued enumeration, read apart below.
auto fields(market_request::PlaceOrder& m) { return std::tie(m.side, m.item, m.quantity, m.price_each); }
auto fields(market_request::Reprice& m) { return std::tie(m.order, m.new_price); }
auto fields(market_request::Cancel& m) { return std::tie(m.order); }
auto fields(social_request::AddFriend& s) { return std::tie(s.name); }
auto fields(social_request::RemoveFriend& s) { return std::tie(s.name); }
// The recipient's enumeration index is read apart below.
auto fields(social_request::Whisper& s) { return std::tie(s.recipient, s.text); }
auto fields(mute_order::Mute& m) { return std::tie(m.player, m.hours, m.reason); }
auto fields(mute_order::Unmute& m) { return std::tie(m.player, m.text); }
auto fields(book_action::Suggest& b) { return std::tie(b.text, b.sign); }
auto fields(book_action::Change& b) { return std::tie(b.suggestion, b.text, b.sign); }
auto fields(book_action::Delete& b) { return std::tie(b.suggestion); }
// The vote is optional, and a withdrawn one is the bare marker: suggestion 4 without a vote is 04
// 00.
auto fields(book_action::Vote& b) { return std::tie(b.suggestion, b.vote); }
// Mark {200, 1, 2, 9} is C8 01, 01, 02, 09; in a `Marks` order the number of marks comes before
// the first one.
auto fields(round_order::Mark& m) { return std::tie(m.x, m.y, m.level, m.value); }
auto fields(round_order::Marks& r) { return std::tie(r.marks); }
auto fields(round_order::Search& r) { return std::tie(r.id, r.text); }
auto fields(client_message::Hello& m) { return std::tie(m.version, m.fingerprint); }
auto fields(client_message::LogIn& m) { return std::tie(m.user_name, m.password); }
// The walk comes after the whole action, so even an action without fields is followed by the
// walk's marker: `Stop` with no walk ends in 0B 00.
auto fields(client_message::Act& m) { return std::tie(m.action, m.walk); }
auto fields(client_message::Say& m) { return std::tie(m.scope, m.text); }
auto fields(client_message::DoItem& m) { return std::tie(m.action); }
auto fields(client_message::Market& m) { return std::tie(m.request); }
auto fields(client_message::NumberRequest& m) { return std::tie(m.value); }
auto fields(client_message::Social& m) { return std::tie(m.request); }
auto fields(client_message::TextRequest& m) { return std::tie(m.text); }
auto fields(client_message::Moderation& m) { return std::tie(m.order); }
auto fields(client_message::AskQuest& m) { return std::tie(m.quest); }
auto fields(client_message::BookEdit& m) { return std::tie(m.action); }
auto fields(client_message::RoundSwitch& m) { return std::tie(m.order); }
auto fields(Tile& t) { return std::tie(t.x, t.y, t.level); }

// Records without members have no `fields` overload, so they get an empty tuple and add nothing
// after their variant index. Overloads for new records must stand above this template: they live
// in an unnamed namespace, which argument-dependent lookup does not search, so the call finds only
// those already declared here.
template <class T>
auto record_fields(T& value) {
  if constexpr (std::is_empty_v<T>) {
    return std::tuple<>{};
  } else {
    return fields(value);
  }
}

// ---- reading ----

template <class T>
Status rd(Reader& in, T& value);

// Matches the exact type of a single value. A type not named here is taken for a record and handed
// to `rd`, so a new scalar or enumeration needs its own branch, here and in `Gen::fill`.
template <class T>
Status rd_value(Reader& in, T& value) {
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    DM_TRY(value, in.read_u8());
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    DM_TRY(value, in.read_u16());
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    DM_TRY(value, in.read_u32());
  } else if constexpr (std::is_same_v<T, std::uint64_t>) {
    DM_TRY(value, in.read_u64());
  } else if constexpr (std::is_same_v<T, bool>) {
    DM_TRY(value, in.read_bool());
  } else if constexpr (std::is_same_v<T, std::string>) {
    DM_TRY(value, in.read_text());
  } else if constexpr (std::is_same_v<T, SecretText>) {
    DM_TRY(const std::string text, in.read_text());
    value = SecretText(text);
  } else if constexpr (std::is_same_v<T, OrderSide>) {
    // The side travels as an index among two; in the known encodings Sell is 00 and Buy is 01.
    DM_TRY(const auto side, in.read_variant(2));
    value = static_cast<OrderSide>(side);
  } else if constexpr (std::is_same_v<T, ItemRef>) {
    // An item is sent as its registry position and turned back into the registered definition. The
    // registry's size is the exclusive bound, which keeps the lookup below within range.
    DM_TRY(const auto index, in.read_index_below(game::item_registry().defs.size()));
    value = game::item_by_index(index);
  } else if constexpr (std::is_same_v<T, RecipeRef>) {
    DM_TRY(const auto index, in.read_index_below(game::recipe_registry().defs.size()));
    value = game::recipe_by_index(index);
  } else {
    return rd(in, value);
  }
  return {};
}

// A marker, then the value only if the marker says so. The reset comes before the early return so
// that an absent value reads as empty whatever `value` held before.
template <class T>
Status rd_value(Reader& in, std::optional<T>& value) {
  DM_TRY(const bool present, in.read_option_marker());
  value.reset();
  if (!present) return {};
  T inner{};
  DM_TRY_VOID(rd_value(in, inner));
  value = std::move(inner);
  return {};
}

// The element reader is passed in, so lists of scalars, references and records share this path.
// 1024 is the limit given to `read_list`; the generator stays far below it with at most three
// elements.
template <class T>
Status rd_value(Reader& in, std::vector<T>& value) {
  DM_TRY(value, in.read_list<T>(1024, [](Reader& r) -> Decoded<T> {
    T element{};
    DM_TRY_VOID(rd_value(r, element));
    return element;
  }));
  return {};
}

// The index is the alternative's position in the variant's type list, so reordering that list
// changes what the bytes mean. The fold counts `i` up to `index`, emplaces that alternative and
// reads into it. The trailing `true` ends the fold even when the read fails, and `status` carries
// the error out.
template <class... Ts>
Status rd_value(Reader& in, std::variant<Ts...>& value) {
  DM_TRY(const auto index, in.read_variant(sizeof...(Ts)));
  Status status;
  std::size_t i = 0;
  (void)((i++ == index ? (status = rd_value(in, value.template emplace<Ts>()), true) : false) || ...);
  return status;
}

// Reads a record field by field, plus the two parts that no field list holds. It is declared
// before `rd_value` because the two call each other, and defined after the overloads for
// optionals, lists and variants so that its call can find them.
template <class T>
Status rd(Reader& in, T& value) {
  if constexpr (std::is_same_v<T, social_request::Whisper>) {
    // The recipient kind has a single possible value and comes before the name: it is the 00
    // between the whisper's index 02 and the name's length 03.
    DM_TRY(const auto recipient_kind, in.read_variant(1));
    (void)recipient_kind;
  }
  Status status;
  // The `&&` fold stops at the first field that fails, so later fields are not read from a wrong
  // position. With no fields `status` stays a success.
  std::apply([&](auto&... field) { (void)((status = rd_value(in, field), status.has_value()) && ...); },
             record_fields(value));
  if (!status) return status;
  if constexpr (std::is_same_v<T, market_request::PlaceOrder>) {
    // The duration closes the order: 00 for none, or 01 and the days, so seven days are 01 07.
    DM_TRY(const auto has_duration, in.read_variant(2));
    value.duration_days.reset();
    if (has_duration == 1) {
      DM_TRY(value.duration_days, in.read_u32());
    }
  }
  return {};
}

// `ClientMessage` is itself a variant, so the first index read picks the message kind, and the
// default value made here is replaced.
Decoded<ClientMessage> read_client_message(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  ClientMessage message;
  DM_TRY_VOID(rd_value(in, message));
  return message;
}

// ---- generating ----

struct Gen {
  std::mt19937_64 rng;
  int depth = 0;

  // Gives 0 to n - 1; `n` must not be zero.
  std::uint64_t pick(std::uint64_t n) { return rng() % n; }
  // The random shift of 0 to 63 spreads the magnitudes, so short and long varints both turn up: a
  // shift of 60 leaves a value below 16, which fits one byte. Width 64 skips the mask because
  // shifting a 64-bit one by 64 is undefined.
  std::uint64_t number(unsigned bits) {
    const std::uint64_t v = rng() >> pick(64);
    return bits == 64 ? v : v & ((std::uint64_t{1} << bits) - 1);
  }

  // Covers the same types as `rd_value`. Being members, the `fill` overloads see each other in any
  // order.
  template <class T>
  void fill(T& value) {
    if constexpr (std::is_same_v<T, std::uint8_t>) {
      value = static_cast<std::uint8_t>(number(8));
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
      value = static_cast<std::uint16_t>(number(16));
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
      value = static_cast<std::uint32_t>(number(32));
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
      value = number(64);
    } else if constexpr (std::is_same_v<T, bool>) {
      value = pick(2) == 1;
    } else if constexpr (std::is_same_v<T, std::string>) {
      // Pieces of one, two, three and four UTF-8 bytes. Whole pieces are joined, so the text stays
      // valid UTF-8; zero to five of them also give empty texts.
      static const std::vector<std::string> pieces = {"a", "Z", "_", " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
      value.clear();
      for (auto n = pick(6); n > 0; --n) value += pieces[pick(pieces.size())];
    } else if constexpr (std::is_same_v<T, SecretText>) {
      std::string text;
      fill(text);
      value = SecretText(text);
    } else if constexpr (std::is_same_v<T, OrderSide>) {
      value = static_cast<OrderSide>(pick(2));
    } else if constexpr (std::is_same_v<T, ItemRef>) {
      // Picks registered definitions only, since the writer refuses others and the round trip
      // expects success.
      const auto& defs = game::item_registry().defs;
      value = defs[pick(defs.size())];
    } else if constexpr (std::is_same_v<T, RecipeRef>) {
      const auto& defs = game::recipe_registry().defs;
      value = defs[pick(defs.size())];
    } else {
      std::apply([&](auto&... field) { (fill(field), ...); }, record_fields(value));
      // The duration is missing from the field list, so it is filled here, present about half the
      // time.
      if constexpr (std::is_same_v<T, market_request::PlaceOrder>) {
        value.duration_days.reset();
        if (pick(2)) value.duration_days = static_cast<std::uint32_t>(number(32));
      }
    }
  }
  template <class T>
  void fill(std::optional<T>& value) {
    value.reset();
    if (pick(2)) fill(value.emplace());
  }
  template <class T>
  void fill(std::vector<T>& value) {
    value.resize(pick(4));
    for (auto& element : value) fill(element);
  }
  template <class... Ts>
  void fill(std::variant<Ts...>& value) {
    // Each level chooses evenly among its own alternatives, so a kind with many nested actions
    // comes up no more often than a plain one.
    const std::size_t index = pick(sizeof...(Ts));
    std::size_t i = 0;
    (void)((i++ == index ? (fill(value.template emplace<Ts>()), true) : false) || ...);
  }
};

// A failed write is recorded without stopping the test, and the caller still gets whatever is in
// `out`.
B encode(const ClientMessage& message) {
  B out;
  const auto written = write_client_message(message, out);
  EXPECT_TRUE(written);
  return out;
}

// ---- the tests ----

const game::ItemDef* item_at(game::RegistryIndex i) { return game::item_by_index(i); }
const game::RecipeDef* recipe_at(game::RegistryIndex i) { return game::recipe_by_index(i); }

// Pins absolute bytes, which a round trip would miss if writer and reader shifted together.
// Numbers above 127 take more than one byte: 300 is 2 * 128 + 44, written AC 02.
TEST(ClientMessage, EncodingsOfKnownMessages) {
  using namespace client_message;
  // Social message 07, whisper 02, recipient kind 00, then each text behind its length.
  B whisper = {0x07, 0x02, 0x00, 0x03, 'B', 'o', 'b', 0x02, 'h', 'i'};
  struct Case {
    const char* name;
    ClientMessage message;
    B want;
  };
  // In the empty walk, 02 00 is act and walk-to, 01 02 00 the target tile, 01 the marker of a
  // present walk, AC 02 04 01 its start and the last 00 its step count. A walk without steps
  // therefore differs from no walk, which is a lone 00.
  const std::vector<Case> cases = {
      {"hello", Hello{53, 0}, {0x00, 0x35, 0x00}},
      {"stop, no walk", Act{client_action::Stop{}, std::nullopt}, {0x02, 0x0B, 0x00}},
      {"make 5 of recipe 100", Act{client_action::MakeRecipe{recipe_at(100), std::nullopt, 5}, std::nullopt},
       {0x02, 0x05, 0x64, 0x00, 0x01, 0x05, 0x00}},
      {"deposit pack into tab 2", DoItem{item_action::BankMove{bank_move::DepositPack{2}}}, {0x04, 0x04, 0x01, 0x02}},
      {"whisper", Social{social_request::Whisper{"Bob", "hi"}}, whisper},
      {"ask sheet", AskSheet{}, {0x0D}},
      {"empty walk keeps its start",
       Act{client_action::WalkTo{Tile{1, 2, 0}}, WalkPath{Tile{300, 4, 1}, {}}},
       {0x02, 0x00, 0x01, 0x02, 0x00, 0x01, 0xAC, 0x02, 0x04, 0x01, 0x00}},
      {"log in", LogIn{"ann", "pw"}, {0x01, 0x03, 'a', 'n', 'n', 0x02, 'p', 'w'}},
      {"sell one stack",
       DoItem{item_action::Sell{9, {SoldStack{3, item_at(134), 70}}}},
       {0x04, 0x02, 0x09, 0x01, 0x03, 0x86, 0x01, 0x46}},
      {"place order with days",
       Market{market_request::PlaceOrder{OrderSide::Buy, item_at(1), 2, 300, 7}},
       {0x05, 0x03, 0x01, 0x01, 0x02, 0xAC, 0x02, 0x01, 0x07}},
      {"place order, no duration",
       Market{market_request::PlaceOrder{OrderSide::Sell, item_at(1), 2, 3, std::nullopt}},
       {0x05, 0x03, 0x00, 0x01, 0x02, 0x03, 0x00}},
      {"follow", Act{client_action::Follow{PlayerId{5, 128}}, std::nullopt}, {0x02, 0x10, 0x05, 0x80, 0x01, 0x00}},
      {"vote withdrawn", BookEdit{book_action::Vote{4, std::nullopt}}, {0x0B, 0x05, 0x04, 0x00}},
      {"mute for a day", Moderation{mute_order::Mute{"x", 24, "r"}}, {0x09, 0x00, 0x01, 'x', 0x01, 0x18, 0x01, 'r'}},
      {"round marks", RoundSwitch{round_order::Marks{{{200, 1, 2, 9}}}}, {0x0C, 0x02, 0x01, 0xC8, 0x01, 0x01, 0x02, 0x09}},
  };
  for (const auto& c : cases) EXPECT_EQ(encode(c.message), c.want) << c.name;

  B pair;
  write_kind_and_pair(pair, 3, PlayerId{1, 300});
  EXPECT_EQ(pair, (B{0x03, 0x01, 0xAC, 0x02}));
}

TEST(ClientMessage, GeneratedMessagesRoundTrip) {
  // The seed is fixed and the draws use plain remainders, not library distributions, so a failing
  // message number comes back on the next run as long as the types and registries stay the same.
  Gen gen{std::mt19937_64(2026)};
  for (int i = 0; i < 3000; ++i) {
    ClientMessage message;
    gen.fill(message);
    const B bytes = encode(message);
    const auto back = read_client_message(bytes);
    // Must stop the test on failure, because the lines below dereference `back`.
    ASSERT_TRUE(back) << "message " << i << " kind " << message.index() << ": " << text(back.error());
    EXPECT_TRUE(*back == message) << "message " << i << " kind " << message.index();
    EXPECT_EQ(encode(*back), bytes) << "message " << i;
  }
}

// In the sale and the watch list a valid entry comes before the bad one, so the refusal has to
// cover parts that could already have been written. A null reference is refused like an
// unregistered one.
TEST(ClientMessage, UnregisteredReferencesRefuseTheWholeMessage) {
  static const game::ItemDef stray_item{};
  static const game::RecipeDef stray_recipe{};
  using namespace client_message;
  const std::vector<ClientMessage> refused = {
      DoItem{item_action::DropItem{1, &stray_item}},
      DoItem{item_action::Sell{9, {SoldStack{1, item_at(0), 1}, SoldStack{2, &stray_item, 1}}}},
      Act{client_action::MakeRecipe{&stray_recipe, 4, 1}, WalkPath{Tile{}, {1, 2}}},
      Market{market_request::WatchItems{{item_at(3), nullptr}}},
  };
  for (const auto& message : refused) {
    // The byte already in `out` must be all that remains after a refusal: the writer may neither
    // leave a partial message nor clear what the caller had.
    B out = {0xEE};
    EXPECT_EQ(write_client_message(message, out), std::unexpected(CodecError::EncodingRefused));
    EXPECT_EQ(out, B{0xEE}) << "kind " << message.index();
    // Framing takes a message it can change, and the listed ones are const.
    ClientMessage copy = message;
    const auto frame = write_client_frame(copy);
    ASSERT_FALSE(frame);
    EXPECT_EQ(text(frame.error()), "malformed message: The value could not be serialized");
  }
}

TEST(ClientMessage, FramesAreRefusedPastTheLimitAndLogInIsWiped) {
  using namespace client_message;
  // 2 bytes of header, then the text's count and bytes.
  ClientMessage fits = TextRequest{std::string(65'536 - 4, 'x')};
  // The text's 65,532 bytes, three for its length and one for the kind make exactly 65,536. The
  // limit counts this body alone, so the three-byte length in front brings an accepted frame to
  // 65,539.
  const auto frame = write_client_frame(fits);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->size(), 65'539u);
  // One more character makes the body 65,537, the size the error reports.
  ClientMessage too_long = TextRequest{std::string(65'536 - 3, 'x')};
  const auto refused = write_client_frame(too_long);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), (FrameError{FrameError::Kind::Oversized, 65'537}));

  ClientMessage log_in = LogIn{"ann", "secret-password"};
  EXPECT_TRUE(holds_secret(log_in));
  EXPECT_FALSE(holds_secret(fits));
  auto framed = write_client_frame(log_in);
  ASSERT_TRUE(framed);
  // 15 is the body length 21: one byte for the kind, four for the name with its length and sixteen
  // for the password with its length.
  EXPECT_EQ(*framed, (B{0x15, 0x01, 0x03, 'a', 'n', 'n', 0x0F, 's', 'e', 'c', 'r', 'e', 't', '-', 'p', 'a', 's', 's',
                        'w', 'o', 'r', 'd'}));
  // Framing empties the password in the caller's message, so the same log-in cannot be framed
  // again. The frame still holds the password's bytes and has to be wiped separately.
  EXPECT_TRUE(std::get<LogIn>(log_in).password.empty());
  wipe_bytes(*framed);
  EXPECT_TRUE(framed->empty());
}

}  // namespace
}  // namespace dm::protocol
