/*
 * Checks how server events are read from raw bytes: which payloads decode, which are refused and
 * with what error, and where the decoded values end up. Most tests hand rows of name, bytes and
 * expected error to expect_events_decode, where std::nullopt stands for a successful read.
 * Payloads whose values matter go through decoded_event, which takes the event out of its message
 * so that a test can compare fields. The monster and quest builders supply the long definitions,
 * so a row spells out only the part it varies. One test also writes decoded item actions back as
 * client requests and compares the bytes.
 */
#include "protocol/messages/server_event.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "protocol/message_bytes.hpp"
#include "protocol/record_fixture.hpp"
#include "protocol/messages/server_message.hpp"

namespace dm::protocol {
namespace {

using testing::event;
using testing::Wire;

using testing::DecodeCase;

void expect_events_decode(const std::vector<DecodeCase>& cases) { testing::expect_decodes_as(cases, true); }

// The event of a message that must decode.
ServerEvent decoded_event(const Wire& bytes) {
  // Not const, since the event is moved out of it at the end.
  auto message = read_server_message(bytes.bytes());
  if (!message) {
    // A fatal assertion needs a function returning void, so the failure is recorded here and a
    // Number stands in as the result. A caller that then asks for another event type gets
    // std::bad_variant_access from std::get, which fails its test as well.
    ADD_FAILURE() << text(message.error());
    return ServerEvent{Number{}};
  }
  // The event sits behind a pointer-like member, so it is dereferenced and moved out before the
  // message goes out of scope. std::get throws if the bytes decoded to another kind of message.
  return std::move(*std::get<EventMessage>(*message).event);
}

// A monster definition; `class_a` and the first link's `behind` marker vary.
Wire monster(std::uint8_t class_a, std::uint8_t behind_marker = 0) {
  // Key, name and an empty third text come first, then 5, 01 and class_a. The reader accepts a
  // class of 2 and refuses 3. behind_marker is an option marker: 0 leaves the value out, and 2
  // yields BadOption. The record closes with a loot list of one entry, whose item is "bones".
  return Wire()
      .text("rat")
      .text("Rat")
      .text("")
      .u(5)
      .hex("01")
      .u(class_a)
      .hex("00 01 00 00 00 04")
      .u(10)
      .hex("00")
      .hex("01 01")
      .u(behind_marker)
      .hex("00 00 00")
      .hex("01")
      .text("bones")
      .hex("01 01 00");
}

// A quest definition whose rewards are given as bytes.
Wire quest(const Wire& rewards, const Wire& skills = Wire().hex("00")) {
  // The 04 right after the three texts is the difficulty and reads as Elite. `skills` and
  // `rewards` go in unchanged, so each must bring its own leading count; the default 00 is an
  // empty skill list. The single step starts after `skills`: the count of steps, a marker saying
  // that a person is named, the person, then one item with 02 as its count and 03 as the step
  // kind. The last three values are a list with one keep.
  return Wire()
      .text("lost_cat")
      .text("Lost cat")
      .text("widow")
      .hex("04 01 02 00")
      .hex("01")
      .text("Find the cat.")
      .then(skills)
      .hex("01 01")
      .text("widow")
      .hex("01")
      .text("fish")
      .hex("02 03 00 00")
      .text("Bring a fish.")
      .then(rewards)
      .hex("01")
      .text("widow")
      .text("cat_collar");
}

// The expected error tells which rule broke. DecodingRefused means a value outside its set or past
// the item registry, BadOption an option marker other than 0 or 1, BadBool a flag other than 0 or
// 1, and EndOfInput a payload that stops early. Index 29 is refused with no payload behind it, so
// the index itself is the cause.
TEST(ServerEvent, CatalogueAndSmallPayloads) {
  // The station row `05 00 01 09 01 05 03` reads as action 5, recipe 0, marker 1 with station 9,
  // marker 1 with count 5, and refusal 3. A count that is present must not be 0, while leaving it
  // out is allowed. Worn slots end at 7, so `06 08` is refused and `06 07` decodes. The long
  // sector row announces 5 bytes with 4 left, which gives EndOfInput. A level width of 0 is
  // accepted as it stands.
  expect_events_decode({
      {"index 28", event(28).hex("00 00"), std::nullopt},
      {"index 29", event(29), CodecError::DecodingRefused},
      {"level change", event(1).hex("00 01 02 40 40 01"), std::nullopt},
      {"level change flag 2", event(1).hex("00 01 02 40 40 02"), CodecError::BadBool},
      {"level of width 0", event(1).hex("00 01 02 00 40 00"), std::nullopt},
      {"sector bytes", event(2).hex("04 4b 56 52 53"), std::nullopt},
      {"sector bytes past the frame", event(2).hex("05 4b 56 52 53"), CodecError::EndOfInput},
      {"forget an unknown sector", event(3).hex("07 ff 07 01"), std::nullopt},
      {"deletion pending", event(4).hex("08").u(2026).hex("03 05"), std::nullopt},
      {"deletion pending without its day", event(4).hex("08").u(2026).hex("03"), CodecError::EndOfInput},
      {"banned for life", event(4).hex("0c 00").text("cheating"), std::nullopt},
      {"banned marker 2", event(4).hex("0c 02"), CodecError::BadOption},
      {"login refusal 13", event(4).hex("0d"), CodecError::DecodingRefused},
      {"place in line 0", event(5).hex("00"), std::nullopt},
      {"make recipe count 0", event(6).hex("05 00 00 01 00 03"), CodecError::DecodingRefused},
      {"make recipe count absent", event(6).hex("05 00 00 00 03"), std::nullopt},
      {"make recipe at a station, 5", event(6).hex("05 00 01 09 01 05 03"), std::nullopt},
      {"use item on, item past the registry", event(6).hex("02 07").item_past_registry().hex("03"),
       CodecError::DecodingRefused},
      {"use item on", event(6).hex("02 07").item("coins").hex("05").item("coins"), std::nullopt},
      {"client action 19", event(6).hex("13"), CodecError::DecodingRefused},
      {"refusal 51", event(6).hex("0b 33"), CodecError::DecodingRefused},
      {"item action 17", event(7).hex("11"), CodecError::DecodingRefused},
      {"take off from slot 8", event(7).hex("06 08").item("coins").hex("00 03"), CodecError::DecodingRefused},
      {"take off from slot 7", event(7).hex("06 07").item("coins").hex("00 03"), std::nullopt},
      {"no trade open", event(8).hex("00"), std::nullopt},
      {"trade marker 2", event(8).hex("02"), CodecError::BadOption},
      {"trade acceptance byte 2", event(8).hex("01 01 02").text("Bo").hex("00 00 02 00 07 05"), CodecError::BadBool},
      {"trade without its free slots", event(8).hex("01 01 02").text("Bo").hex("00 00 01 00 07"),
       CodecError::EndOfInput},
      {"empty pack", event(9).hex("00"), std::nullopt},
      {"pack slot marker 2", event(9).hex("01 02"), CodecError::BadOption},
      {"nothing worn", event(10).hex("00"), std::nullopt},
      {"empty bank", event(11).hex("00"), std::nullopt},
      {"market answer 7", event(12).hex("07"), CodecError::DecodingRefused},
      {"while away", event(12).hex("05 00 00"), std::nullopt},
      {"bank stack past the registry", event(11).hex("01 01").item_past_registry().hex("01"),
       CodecError::DecodingRefused},
  });
}

// Every item action echoed with its refusal, each step of the trade, bank,
// duel, pick and take choices on its own row. Values need their field's full
// width (u64s 2^63 + n, u32s 0xF0000000 + n, u16s 0xC000 + n, raw bytes with
// the top bit set), and the refusal after the action is read only when the
// action took exactly its own bytes.
TEST(ServerEvent, ItemActionRefusedEchoesEachItemAction) {
  namespace ia = item_action;
  using testing::fixture;
  using testing::item;
  // Sets the top bit of a u64, which makes its varint ten bytes long. HIGH | 1 is written as 81,
  // eight times 80, then 01: the first byte carries the 1 and the last supplies bit 63. A field
  // read into a narrower type could not hold it.
  constexpr std::uint64_t HIGH = std::uint64_t{1} << 63;
  // Needs five varint bytes: U32 | 0x0B is `8B 80 80 80 0F`, where 0F fills bits 28 to 31.
  constexpr std::uint32_t U32 = 0xF000'0000;
  // Needs three varint bytes: U16 | 0x2C is `AC 80 03`, since 3 << 14 is 0xC000.
  constexpr std::uint16_t U16 = 0xC000;
  const PlayerId PLAYER{U32 | 0x11, U32 | 0x22};  // 91 80 80 80 0F A2 80 80 80 0F
  // 2C selects the refusal, and `FF FF 03` is 127 + 127 * 128 + 3 * 16384 = 65,535. An action that
  // took a byte too many or too few would shift this tail and spoil the refusal.
  const std::string refusal = " 2C FF FF 03";  // too far to count, 65,535 paces
  struct Row {
    const char* name;
    // Starts at the action's own index. The check below puts a different front before it for
    // reading than for writing.
    std::string hex;
    ItemAction expected;
  };
  // `{logs}` and its like mark where an item's reference goes. The first byte of a row is the
  // action, and trade, bank, take, duel and pick rows follow it with the index of the step. Where
  // a destination slot is optional, marker 01 precedes the slot and 00 leaves it out, as the two
  // withdraw rows show. A sale has a number, then the count of its stacks, then number, item and
  // number for each; count 00 gives an empty list. Pick step 2 has no payload and reads as
  // Reserved.
  const Row rows[] = {
      {"drop", "00 81 80 80 80 80 80 80 80 80 01 {logs}", ia::DropItem{HIGH | 1, item("logs")}},
      {"move a slot", "01 82 80 80 80 80 80 80 80 80 01 83 80 80 80 80 80 80 80 80 01",
       ia::MoveSlot{HIGH | 2, HIGH | 3}},
      {"sell two stacks",
       "02 84 80 80 80 80 80 80 80 80 01 02 "
       "85 80 80 80 80 80 80 80 80 01 {logs} 86 80 80 80 80 80 80 80 80 01 "
       "87 80 80 80 80 80 80 80 80 01 {knife} 88 80 80 80 80 80 80 80 80 01",
       ia::Sell{HIGH | 4, {SoldStack{HIGH | 5, item("logs"), HIGH | 6}, SoldStack{HIGH | 7, item("knife"), HIGH | 8}}}},
      {"sell nothing", "02 89 80 80 80 80 80 80 80 80 01 00", ia::Sell{HIGH | 9, {}}},
      {"trade: offer", "03 00 {logs} 8A 80 80 80 80 80 80 80 80 01",
       ia::TradeStep{trade_step::Offer{item("logs"), HIGH | 10}}},
      {"trade: remove an offer", "03 01 {knife} 8B 80 80 80 80 80 80 80 80 01",
       ia::TradeStep{trade_step::RemoveOffer{item("knife"), HIGH | 11}}},
      {"trade: accept", "03 02 8B 80 80 80 0F", ia::TradeStep{trade_step::Accept{U32 | 0x0B}}},
      {"trade: close", "03 03", ia::TradeStep{trade_step::Close{}}},
      {"bank: deposit", "04 00 8C 80 80 80 80 80 80 80 80 01 {logs} "
       "8D 80 80 80 80 80 80 80 80 01 8E 80 80 80 80 80 80 80 80 01",
       ia::BankMove{bank_move::Deposit{HIGH | 12, item("logs"), HIGH | 13, HIGH | 14}}},
      {"bank: deposit the pack", "04 01 8F 80 80 80 80 80 80 80 80 01",
       ia::BankMove{bank_move::DepositPack{HIGH | 15}}},
      {"bank: withdraw into a slot", "04 02 {knife} 90 80 80 80 80 80 80 80 80 01 01 91 80 80 80 80 80 80 80 80 01",
       ia::BankMove{bank_move::Withdraw{item("knife"), HIGH | 16, HIGH | 17}}},
      {"bank: withdraw anywhere", "04 02 {logs} 92 80 80 80 80 80 80 80 80 01 00",
       ia::BankMove{bank_move::Withdraw{item("logs"), HIGH | 18, std::nullopt}}},
      {"bank: move in the bank", "04 03 {logs} 93 80 80 80 80 80 80 80 80 01 94 80 80 80 80 80 80 80 80 01",
       ia::BankMove{bank_move::MoveInBank{item("logs"), HIGH | 19, HIGH | 20}}},
      {"bank: deposit what is worn", "04 04 95 80 80 80 80 80 80 80 80 01",
       ia::BankMove{bank_move::DepositWorn{HIGH | 21}}},
      {"bank: wear from the bank", "04 05 {knife} 96 80 80 80 80 80 80 80 80 01",
       ia::BankMove{bank_move::WearFromBank{item("knife"), HIGH | 22}}},
      {"bank: deposit a worn item", "04 06 07 {bronze_arrows} 97 80 80 80 80 80 80 80 80 01",
       ia::BankMove{bank_move::DepositWornItem{7, item("bronze_arrows"), HIGH | 23}}},
      {"wear", "05 98 80 80 80 80 80 80 80 80 01 {bronze_sword}", ia::Wear{HIGH | 24, item("bronze_sword")}},
      {"take off into a slot", "06 03 {leather_body} 01 99 80 80 80 80 80 80 80 80 01",
       ia::RemoveWorn{3, item("leather_body"), HIGH | 25}},
      {"take off anywhere", "06 05 {knife} 00", ia::RemoveWorn{5, item("knife"), std::nullopt}},
      {"eat", "07 9A 80 80 80 80 80 80 80 80 01 {cooked_meat}", ia::Eat{HIGH | 26, item("cooked_meat")}},
      {"take one", "08 00 9B 80 80 80 80 80 80 80 80 01 {logs}",
       ia::Take{take_choice::TakeOne{HIGH | 27, item("logs")}}},
      {"take all", "08 01", ia::Take{take_choice::TakeAll{}}},
      {"answer a person", "09 9C 80 80 80 80 80 80 80 80 01 AC 80 03 BC",
       ia::AnswerDialogue{HIGH | 28, U16 | 0x2C, 0xBC}},
      {"a dialogue step", "0A 9D 80 80 80 80 80 80 80 80 01 AD 80 03 BD",
       ia::DialogueStep{HIGH | 29, U16 | 0x2D, 0xBD}},
      {"duel: challenge", "0B 00 91 80 80 80 0F A2 80 80 80 0F", ia::DuelStep{duel_step::Challenge{PLAYER}}},
      {"duel: at risk", "0B 01 01", ia::DuelStep{duel_step::AtRisk{true}}},
      {"duel: accept", "0B 02 9E 80 80 80 0F", ia::DuelStep{duel_step::Accept{U32 | 0x1E}}},
      {"duel: close", "0B 03", ia::DuelStep{duel_step::Close{}}},
      {"pick a whole pile", "0C 00 {logs} FF FF FF FF FF FF FF FF FF 01",
       ia::PickStep{pick_step::Pile{item("logs"), UINT64_MAX}}},
      {"pick everything", "0C 01", ia::PickStep{pick_step::Everything{}}},
      {"pick step 2", "0C 02", ia::PickStep{pick_step::Reserved{}}},
      {"break", "0D 9F 80 80 80 80 80 80 80 80 01 {knife}", ia::Break{HIGH | 31, item("knife")}},
      {"take a commission", "0E A0 80 80 80 80 80 80 80 80 01 C0", ia::TakeCommission{HIGH | 32, 0xC0}},
      {"return a commission", "0F A1 80 80 80 80 80 80 80 80 01", ia::ReturnCommission{HIGH | 33}},
      {"tear up", "10 A2 80 80 80 80 80 80 80 80 01 {parchment}", ia::TearUp{HIGH | 34, item("parchment")}},
  };
  // A failed ASSERT returns from this void lambda alone, so one broken row does not keep the later
  // ones from running. The trace adds the row's name to its failures.
  const auto check = [&](const Row& row) {
    SCOPED_TRACE(row.name);
    // 00 is the message variant for an event and 07 the index of the refused item action.
    const auto message = read_server_message(fixture("00 07 " + row.hex + refusal));
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // message that decoded.
    ASSERT_TRUE(message.has_value()) << text(message.error());
    const ServerEvent& event = *std::get<EventMessage>(*message).event;
    // get_if gives null when the event is of another type; the assertion after it ends the row
    // before the pointer is used.
    const auto* refused = std::get_if<ItemActionRefused>(&event);
    ASSERT_NE(refused, nullptr);
    // Compared before the values so that a wrong action type shows up as two differing numbers;
    // the full comparison below reports only that it was false.
    EXPECT_EQ(refused->action.index(), row.expected.index());
    EXPECT_TRUE(refused->action == row.expected);
    EXPECT_EQ(refused->refusal, game::Refusal::too_far_to_count(65'535));
    // Sent back as a request, the action is the same bytes.
    Bytes again;
    // The decoded action goes to the client writer unchanged, so the server event's reader and the
    // client request's writer must agree on its layout.
    ASSERT_TRUE(write_client_message(client_message::DoItem{refused->action}, again).has_value());
    // In a request the action follows 04 instead of `00 07`, and there is no refusal after it.
    EXPECT_EQ(testing::hex_of(again), testing::hex_of(fixture("04 " + row.hex)));
  };
  for (const Row& row : rows) check(row);
}

// testing::welcome takes the x and y of the position, the number of pack entries, and then, if
// given, the bytes of the monster list and of the quest list.
TEST(ServerEvent, WelcomeRecord) {
  // Each definition list starts with its count, so 01 is followed by one monster or quest. Reward
  // kind 1 is a skill with an amount, here 300 for mining, and kind 2 is refused. The difficulty
  // row spells the record out by hand so that it can stop right at the 5.
  expect_events_decode({
      {"no monsters, no quests", testing::welcome(5, 5, 2), std::nullopt},
      {"class_a 2", testing::welcome(5, 5, 0, Wire().hex("01").then(monster(2))), std::nullopt},
      {"class_a 3", testing::welcome(5, 5, 0, Wire().hex("01").then(monster(3))), CodecError::DecodingRefused},
      {"link behind marker 2", testing::welcome(5, 5, 0, Wire().hex("01").then(monster(0, 2))),
       CodecError::BadOption},
      {"skill reward", testing::welcome(5, 5, 0, Wire().hex("00"), Wire().hex("01").then(quest(Wire().hex("01 01").text("mining").u(300)))),
       std::nullopt},
      {"reward kind 2", testing::welcome(5, 5, 0, Wire().hex("00"), Wire().hex("01").then(quest(Wire().hex("01 02")))),
       CodecError::DecodingRefused},
      {"difficulty 5", event(0).hex("01 01").then(testing::view_snapshot(0, 0, 0, 0)).hex("00 00 00 10 10 00 00 00 00 01")
                           .text("q").text("Q").text("n").hex("05"),
       CodecError::DecodingRefused},
  });

  // A class of 3 fails before the bytes after it are looked at: the message
  // ends right after it.
  const auto cut = event(0)
                       .hex("01 01")
                       .then(testing::view_snapshot(0, 0, 0, 0))
                       .hex("00 00 00 10 10 00 00 00 01")
                       .text("rat")
                       .text("Rat")
                       .text("")
                       .hex("05 01 03");
  // The row with class 3 in the table has the rest of the monster behind it, so it cannot show
  // when the check happens. Here a reader that went on to the next field would run out of bytes
  // and report EndOfInput instead.
  const auto refused = read_server_message(cut.bytes());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), CodecError::DecodingRefused);
}

TEST(ServerEvent, WelcomeFieldsAndRepeatedSkillKeys) {
  // Three pairs: mining 10, fishing 5 and mining 20 (0a, 05 and 14). The repeated key is accepted
  // and the later level wins, so the map compared below has two entries.
  const auto skills = Wire().hex("03").text("mining").hex("0a").text("fishing").hex("05").text("mining").hex("14");
  // x is 7 and y is 9, so swapped coordinates would show in the position check; the 3 comes back
  // as the pack's size.
  const auto ev = decoded_event(testing::welcome(
      7, 9, 3, Wire().hex("01").then(monster(1)),
      Wire().hex("01").then(quest(Wire().hex("01 00").text("coins").u(50), skills))));
  // The event variant holds Welcome inside a Box, hence the extra dereference. The reference
  // points into `ev`, which has to outlive the checks.
  const auto& welcome = *std::get<Box<Welcome>>(ev);
  EXPECT_EQ(welcome.player, (game::PlayerId{1, 1}));
  EXPECT_EQ(welcome.view.position, (game::Tile{7, 9, 0}));
  EXPECT_EQ(welcome.level, (game::MapLevel{0, 0, 0, 16, 16}));
  EXPECT_EQ(welcome.pack.size(), 3u);
  // Sizes are asserted before the first element is used, because indexing an empty vector is
  // undefined behaviour.
  ASSERT_EQ(welcome.monsters.size(), 1u);
  EXPECT_EQ(welcome.monsters[0].key, "rat");
  ASSERT_EQ(welcome.monsters[0].loot.size(), 1u);
  EXPECT_EQ(welcome.monsters[0].loot[0].item, "bones");
  ASSERT_EQ(welcome.quests.size(), 1u);
  const auto& q = welcome.quests[0];
  // Comes from the quest builder's 04. The previous test shows that 5 is already refused.
  EXPECT_EQ(q.difficulty, QuestDifficulty::Elite);
  EXPECT_EQ(q.region, QuestRegion::Foothills);
  // std::map sorts by key, so fishing comes first whatever order the wire had.
  EXPECT_EQ(q.skills_needed, (std::map<std::string, std::uint8_t>{{"fishing", 5}, {"mining", 20}}));
  ASSERT_EQ(q.steps.size(), 1u);
  // Present because the builder wrote marker 01 before the name.
  EXPECT_EQ(q.steps[0].npc, std::optional<std::string>("widow"));
  EXPECT_EQ(q.steps[0].items_a, (std::vector<KeyCount>{{"fish", 2}}));
  EXPECT_EQ(q.steps[0].step_kind, 3);
  // The reward bytes `01 00` mean one reward of kind 0, an item key followed by its count of 50.
  EXPECT_EQ(q.rewards, (std::vector<QuestReward>{ItemReward{"coins", 50}}));
  EXPECT_EQ(q.keeps, (std::vector<QuestKeep>{{"widow", "cat_collar"}}));
}

TEST(ServerEvent, SocialAndModeration) {
  // The speaker's generation is refused as BadVarint once it takes six bytes, whereas a name made
  // of a space and punctuation decodes. In the row for the third duel flag, the stage and the
  // first two flags are 0, so reading gets as far as the 2 before it stops. A mute or ban without
  // an end is written with marker 00 and needs no date behind it.
  expect_events_decode({
      {"chat scope 2", event(14).hex("02 01 01").text("a").text("b"), CodecError::DecodingRefused},
      {"speaker generation of six bytes", event(14).hex("00 01 80 80 80 80 80 01"), CodecError::BadVarint},
      {"a name kept as sent", event(14).hex("01 01 01").text(" ~!\"").text("hi"), std::nullopt},
      {"kicked", event(16).text("bye"), std::nullopt},
      {"friend notice 7", event(20).hex("07"), CodecError::DecodingRefused},
      {"presence 3", event(20).hex("01").text("ann").hex("03"), CodecError::DecodingRefused},
      {"empty friend list", event(20).hex("00 00"), std::nullopt},
      {"friend refused 5", event(20).hex("02").text("ann").hex("05"), CodecError::DecodingRefused},
      {"whisper partner index 1", event(20).hex("05 01").text("ann"), CodecError::DecodingRefused},
      {"whisper", event(20).hex("05 00").text("ann").text("me").text("hi"), std::nullopt},
      {"whisper failed 2", event(20).hex("06 00").text("ann").hex("02"), CodecError::DecodingRefused},
      {"moderator byte 2", event(21).hex("00 02"), CodecError::BadBool},
      {"mute refusal 6", event(21).hex("06 06"), CodecError::DecodingRefused},
      {"mute result 2", event(21).hex("05 02"), CodecError::DecodingRefused},
      {"muted for life", event(21).hex("05 00").text("ann").hex("00"), std::nullopt},
      {"board", event(21).hex("01 01").text("ann").hex("01").text("bo").hex("01 18").text("spam"), std::nullopt},
      {"ban", event(22).text("cheating"), std::nullopt},
      {"duel marker 2", event(23).hex("02"), CodecError::BadOption},
      {"third duel flag 2", event(23).hex("01 01 01").text("bo").hex("00 00 00 02 00"), CodecError::BadBool},
      {"duel stage 3", event(23).hex("01 01 01").text("bo").hex("03"), CodecError::DecodingRefused},
      {"duel with stakes", event(23).hex("01 01 01").text("bo").hex("02 01 00 00 01 09 0a 64 01 03 04 01 00 00"),
       std::nullopt},
  });

  // News kind 2, then two option markers of 0, then the reason. Both options must come out empty
  // with the text in the third field.
  const auto muted = decoded_event(event(21).hex("02 00 00").text("spam"));
  EXPECT_EQ(std::get<ModerationNotice>(muted).news,
            (ModerationNews{YouAreMuted{std::nullopt, std::nullopt, "spam"}}));
}

// The person dialogue rows differ by one closing 00: five are needed, and with four the last field
// finds no input. Line status 2 is followed by two more numbers, here 03 and 04, and status 3 is
// refused.
TEST(ServerEvent, QuestsDialoguesAndTownBook) {
  // Some keys carry one more byte, and paired rows pin down which. Dialogue key 4 takes the 00
  // that key 3 leaves to the next field, so `04 00` runs out of input while `03 00` decodes. Step
  // key 2 takes the text's length byte 01 as its own; the letter t, 0x74, is then read as a length
  // of 116, far past the end. Quest number 65535 is `ff ff 03`, whereas a third byte of 04 makes
  // 81,919, too large for a u16.
  expect_events_decode({
      {"quest state 3", event(19).hex("01 00 03"), CodecError::DecodingRefused},
      {"at step 255", event(19).hex("01 00 01 ff 00 00 00 00"), std::nullopt},
      {"quest 65535", event(19).hex("01 ff ff 03 00 00 00 00 00"), std::nullopt},
      {"quest number third byte 4", event(19).hex("01 ff ff 04 00"), CodecError::BadVarint},
      {"dialogue key 4 with its byte", event(25).hex("01 00 01 04 07 00"), std::nullopt},
      {"dialogue key 4 takes a byte", event(25).hex("01 00 01 04 00"), CodecError::EndOfInput},
      {"dialogue key 3", event(25).hex("01 00 01 03 00"), std::nullopt},
      {"dialogue key 13", event(25).hex("01 00 01 0d"), CodecError::DecodingRefused},
      {"step key 1", event(25).hex("01 03 01 01 02").text("t"), std::nullopt},
      {"step key 2 takes a byte", event(25).hex("01 03 01 02").text("t"), CodecError::EndOfInput},
      {"step key 3", event(25).hex("01 03 01 03").text("t"), std::nullopt},
      {"step key 4", event(25).hex("01 03 01 04"), CodecError::DecodingRefused},
      {"answer goal 2, no text", event(25).hex("01 00 01 00 01 00 01").text("ok").hex("00 02 00 00"), std::nullopt},
      {"answer goal 4", event(25).hex("01 00 01 00 01 00 01").text("ok").hex("00 04"), CodecError::DecodingRefused},
      {"person dialogue, four of five", event(25).hex("01 02").text("Ada").hex("00").text("").text("").hex("00 00 00 00"),
       CodecError::EndOfInput},
      {"person dialogue", event(25).hex("01 02").text("Ada").hex("00").text("").text("").hex("00 00 00 00 00"),
       std::nullopt},
      {"record 4", event(25).hex("01 04"), CodecError::DecodingRefused},
      {"book news 10", event(26).hex("0a"), CodecError::DecodingRefused},
      {"book refusal 5", event(26).hex("08 05"), CodecError::DecodingRefused},
      {"vote index 2", event(26).hex("03 01").text("").hex("00 00 01 01 01 02"), CodecError::DecodingRefused},
      {"vote marker 2", event(26).hex("03 01").text("").hex("00 00 01 01 02"), CodecError::BadOption},
      {"page with a vote", event(26).hex("03 01").text("x").hex("01").text("y").hex("01 01 01 01 01"), std::nullopt},
      {"line status 2 names a player", event(26).hex("05 01").text("x").hex("00 02 03 04"), std::nullopt},
      {"line status 3", event(26).hex("05 01").text("x").hex("00 03"), CodecError::DecodingRefused},
      {"new suggestions", event(26).hex("09"), std::nullopt},
  });
}

// Event 27 carries sketch news of kinds 0 to 2, and event 28 carries commission news of kinds 0
// and 1, so the first rows use 3 and 2 as the lowest refused kinds.
TEST(ServerEvent, SketchesAndCommission) {
  // One sketch with `marks` and `byte_flags` as given.
  const auto sketch = [](const Wire& byte_flags, const Wire& marks) {
    // `00 01 02` is the sector key, and the closing 00 is the marker of an absent last pair. Both
    // arguments must bring their own count: `01 07 02` is one entry with value 7 and flag 2.
    return Wire().hex("00 01 02 03 01 01 10").then(byte_flags).hex("01 05 00").then(marks).hex("00 00");
  };
  // Mark kind 3 takes two values and kind 1 takes none. With `01 05 03 01` the second value comes
  // from the first of the two closing zeros, which leaves one byte for two fields, hence
  // EndOfInput. Two hex digits make a byte, so 30 letters give 15 bytes and the head stops one
  // short of the 16 in the full summary.
  expect_events_decode({
      {"sketch news 3", event(27).hex("03"), CodecError::DecodingRefused},
      {"commission news 2", event(28).hex("02"), CodecError::DecodingRefused},
      {"summary ends inside head", event(27).hex("00 01 00 00 00").hex(std::string(30, 'a')), CodecError::EndOfInput},
      {"summary", event(27).hex("00 01 00 00 00").hex(std::string(32, 'a')).hex("05").hex(std::string(64, '1')).hex("01 07 ff ff 03"),
       std::nullopt},
      {"mark kind 3", event(27).hex("01 01").then(sketch(Wire().hex("00"), Wire().hex("01 05 03 01 02"))), std::nullopt},
      {"mark kind 3 takes two values", event(27).hex("01 01").then(sketch(Wire().hex("00"), Wire().hex("01 05 03 01"))),
       CodecError::EndOfInput},
      {"mark kind 1", event(27).hex("01 01").then(sketch(Wire().hex("00"), Wire().hex("01 05 01"))), std::nullopt},
      {"mark kind 5", event(27).hex("01 01").then(sketch(Wire().hex("00"), Wire().hex("01 05 05"))),
       CodecError::DecodingRefused},
      {"byte flag 2", event(27).hex("01 01").then(sketch(Wire().hex("01 07 02"), Wire().hex("00"))), CodecError::BadBool},
      {"byte flag 1", event(27).hex("01 01").then(sketch(Wire().hex("01 07 01"), Wire().hex("00"))), std::nullopt},
      {"last pair present", event(27).hex("01 01 00 01 02 03 00 00 00 00 00 00 01 08 09"), std::nullopt},
      {"last pair cut", event(27).hex("01 01 00 01 02 03 00 00 00 00 00 00 01 08"), CodecError::EndOfInput},
      {"last pair marker 2", event(27).hex("01 01 00 01 02 03 00 00 00 00 00 00 02"), CodecError::BadOption},
      {"entry kind 3", event(27).hex("02 01 01 03 05 06"), std::nullopt},
      {"entry kind 4", event(27).hex("02 01 01 04 05 06"), CodecError::DecodingRefused},
      {"fresh sheet", event(28).hex("01 00 00 00 00"), std::nullopt},
      {"requested count third byte 4", event(28).hex("00 01 01 02 03 04 05 00 01").item("coins").hex("ff ff 04"),
       CodecError::BadVarint},
      {"requested item past the registry", event(28).hex("00 01 01 02 03 04 05 00 01").item_past_registry().hex("01"),
       CodecError::DecodingRefused},
      {"named place", event(28).hex("00 01 01 02 03 04 05 01 06 07 08").text("the mill").hex("00"), std::nullopt},
  });

  // A last pair's marker 0 ends the sketch: what follows is not read.
  const auto ev = decoded_event(event(27).hex("01 01 00 01 02 03 00 00 00 00 00 00 00 ff"));
  // Each std::get also checks the type: an event or news of another kind throws and fails the
  // test.
  const auto& sketches = std::get<Sketches>(std::get<SketchUpdate>(ev).news).sketches;
  ASSERT_EQ(sketches.size(), 1u);
  // The three parts of the key differ, so exchanged parts would show.
  EXPECT_EQ(sketches[0].sector, (game::SectorKey{0, 1, 2}));
  EXPECT_FALSE(sketches[0].last_pair.has_value());
}

TEST(ServerEvent, WorldAndItemEvents) {
  // A ground item's flag of 2 gives DecodingRefused, unlike the flags that give BadBool. The row
  // with count 5 has bytes for one item only and ends in EndOfInput. In a u64 varint the tenth
  // byte has room for bit 63 alone: nine ff and 01 give 2^64 - 1, while 02 would need bit 64 and
  // is a BadVarint. A world update needs its event list even after a complete view.
  expect_events_decode({
      {"no grave", event(17).hex("00"), std::nullopt},
      {"grave marker 2", event(17).hex("02"), CodecError::BadOption},
      {"emptied grave", event(17).hex("01 07 00 0a"), std::nullopt},
      {"ground flag 2", event(18).hex("01 01 00 00 00").item("coins").hex("01 02"), CodecError::DecodingRefused},
      {"ground level of four bytes", event(18).hex("01 01 00 00 ff ff ff 01"), CodecError::BadVarint},
      {"more ground items than bytes", event(18).hex("05 01 00 00 00").item("coins").hex("01 01"),
       CodecError::EndOfInput},
      {"empty loot chest", event(24).hex("00"), std::nullopt},
      {"largest number", event(15).hex("ff ff ff ff ff ff ff ff ff 01"), std::nullopt},
      {"number past u64", event(15).hex("ff ff ff ff ff ff ff ff ff 02"), CodecError::BadVarint},
      {"world update", event(13).then(testing::view_snapshot(5, 1, 2, 0)).hex("01 11"), std::nullopt},
      {"world update without its events", event(13).then(testing::view_snapshot(5, 1, 2, 0)), CodecError::EndOfInput},
  });

  // The table shows only that these bytes decode; here all 64 bits must also arrive in the value.
  const auto number = decoded_event(event(15).hex("ff ff ff ff ff ff ff ff ff 01"));
  EXPECT_EQ(std::get<Number>(number).value, ~std::uint64_t{0});
}

}  // namespace
}  // namespace dm::protocol
