/*
 * Checks the wire form of world event lists and item slot lists against hand-written hex fixtures.
 * A fixture becomes bytes, a Reader runs over them, and the decoded list is compared with the
 * expected values; one test also writes the event back and compares the bytes. The event records
 * have no equality, so the templates ahead of the first test build one: field_count finds how many
 * fields a record has, and same_fields unpacks that many and recurses into them. A list opens with
 * its count, and an event is a kind index followed by that kind's payload.
 */
#include "protocol/messages/game_records.hpp"

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "protocol/record_fixture.hpp"

namespace dm::protocol {
namespace {

using namespace testing;

namespace we = game::world_event;

// The event records define no equality; this one compares them field by
// field, through their nested stages and fighters.
struct AnyField {
  // No body is needed, because field_count names the conversion only inside a requires expression,
  // which is checked by the compiler and not evaluated.
  template <class T>
  operator T() const;  // NOLINT: stands in for any field, never called
};

// Counts the fields of an aggregate by trying to brace-initialize it with one more AnyField each
// time. For Hit, one, two and three initializers compile and a fourth does not, so the recursion
// ends with three Fields collected. A nested record counts as one field, since AnyField converts
// to it directly.
template <class T, class... Fields>
constexpr std::size_t field_count() {
  if constexpr (requires { T{Fields{}..., AnyField{}}; }) {
    return field_count<T, Fields..., AnyField>();
  } else {
    return sizeof...(Fields);
  }
}

// Tells variants from other types, so that same_fields can visit them instead of trying to unpack
// them.
template <class T>
inline constexpr bool is_variant = false;
template <class... Ts>
inline constexpr bool is_variant<std::variant<Ts...>> = true;

// Picks the way to compare by the type, and the order of the branches matters. Variants come first
// because their own == would need == on each alternative, which the event records lack. Types with
// == come next and end the recursion; what is left is taken apart field by field.
template <class T>
bool same_fields(const T& a, const T& b) {
  if constexpr (is_variant<T>) {
    // Visiting both variants together calls the lambda with the pair of alternatives they hold.
    // Two values agree only if those have the same type and then the same fields. The type is
    // compared and not the index, so two stages with identical fields, such as Requested and Sent,
    // still differ.
    return std::visit(
        [](const auto& x, const auto& y) {
          if constexpr (std::is_same_v<decltype(x), decltype(y)>) {
            return same_fields(x, y);
          } else {
            return false;
          }
        },
        a, b);
  } else if constexpr (std::equality_comparable<T>) {
    return a == b;
  } else if constexpr (field_count<T>() == 0) {
    // A record without fields has nothing that could differ, so two of them are equal once their
    // types match.
    return true;
  } else if constexpr (field_count<T>() == 1) {
    // A structured binding must name exactly as many fields as the record has, which is why each
    // count has its own branch.
    const auto& [a1] = a;
    const auto& [b1] = b;
    return same_fields(a1, b1);
  } else if constexpr (field_count<T>() == 2) {
    const auto& [a1, a2] = a;
    const auto& [b1, b2] = b;
    return same_fields(a1, b1) && same_fields(a2, b2);
  } else if constexpr (field_count<T>() == 3) {
    const auto& [a1, a2, a3] = a;
    const auto& [b1, b2, b3] = b;
    return same_fields(a1, b1) && same_fields(a2, b2) && same_fields(a3, b3);
  } else {
    // A record with five or more fields stops the build here instead of being compared in part.
    // Supporting one takes another branch with that many names. The assertion depends on T, so it
    // is checked only for types that get this far.
    static_assert(field_count<T>() == 4);
    const auto& [a1, a2, a3, a4] = a;
    const auto& [b1, b2, b3, b4] = b;
    return same_fields(a1, b1) && same_fields(a2, b2) && same_fields(a3, b3) && same_fields(a4, b4);
  }
}

// These pin field_count itself on records of known size. A wrong count would choose the wrong
// branch of same_fields, and a false zero would make any two values of that record equal.
static_assert(field_count<we::YouDied>() == 0);
static_assert(field_count<we::Hit>() == 3);
static_assert(field_count<we::NpcTalksOfQuest>() == 4);
static_assert(field_count<game::duel_stage::Won>() == 2);

// Each row gives a name, the bytes and the outcome; the decoded values are left to the tests
// below. A name in braces stands for that item's index, one in square brackets for a recipe's, and
// one in angle brackets for the first index past that registry. Limits are tried from both sides:
// kind 28 decodes and 29 is refused; FF FF 03 is 127 + 127 * 128 + 3 * 16384 = 65535 and fits 16
// bits, while FF FF 04 is 81919 and is a bad varint.
TEST(WorldEvents, FixturesDecodeOrFailWithTheFirstBrokenRule) {
  static const Case cases[] = {
      {"no events", "00", DECODES},
      {"nothing at all", "", fails(END)},
      {"a list that ends early", "03 11 11", fails(END)},
      {"the last kind, a player levelled up", "01 28 05 07", DECODES},
      {"a kind past the last", "01 29", fails(REFUSED)},
      {"a kind index whose fifth byte is too large", "01 FF FF FF FF 10", fails(CodecError::BadVarint)},
      {"items gained", "01 01 {logs} 05", DECODES},
      {"items lost of an item past the registry", "01 00 <items> 01", fails(REFUSED)},
      {"xp in the last skill", "01 02 0D 80 01", DECODES},
      {"xp in a skill past the last", "01 02 0E 01", fails(REFUSED)},
      {"a failed recipe", "01 04 [cook_beef]", DECODES},
      {"a recipe past the registry", "01 04 <recipes>", fails(REFUSED)},
      {"a person's answer past the last", "01 07 09 05", fails(REFUSED)},
      {"a hit for nothing (a miss)", "01 0E 00 01 02 01 07 00", DECODES},
      {"a hit on a third kind of fighter", "01 0E 02 00", fails(REFUSED)},
      {"a shot without ammunition", "01 0F 01 03 00 04 05 00", DECODES},
      {"a shot spending arrows", "01 0F 01 03 00 04 05 01 {bronze_arrows}", DECODES},
      {"a shot whose ammunition marker is 2", "01 0F 01 03 01 04 02", fails(CodecError::BadOption)},
      {"quest talk past the last", "01 16 01 02 03 0A", fails(REFUSED)},
      {"a quest number is not checked", "01 18 FF FF 03", DECODES},
      {"a quest number wider than 16 bits", "01 18 FF FF 04", fails(CodecError::BadVarint)},
      {"trade declined", "01 0D 04 01 02", DECODES},
      {"a trade stage past the last", "01 0D 07 01 02", fails(REFUSED)},
      {"a duel started at risk", "01 1C 03 80 01 01", DECODES},
      {"a duel won with a risk byte of 2", "01 1C 04 01 02 02", fails(CodecError::BadBool)},
      {"a duel ended for a fifth reason", "01 1C 06 04", fails(REFUSED)},
      {"a bearing taken on a tile", "01 1F 0A 0B 01", DECODES},
      {"commission talk of a fourth kind", "01 23 01 03", fails(REFUSED)},
      {"stopped: the last refusal, no payload", "01 1B 32", DECODES},
      {"stopped: a refusal past the last", "01 1B 33", fails(REFUSED)},
      {"stopped: too far, 300 paces", "01 1B 2C AC 02", DECODES},
      {"stopped: too far, paces wider than 16 bits", "01 1B 2C FF FF 04", fails(CodecError::BadVarint)},
      {"stopped: needs level of a skill past the last", "01 1B 00 0E 05 03", fails(REFUSED)},
      {"stopped: needs level", "01 1B 00 08 05 03", DECODES},
      {"stopped: needs items", "01 1B 01 {logs} 03", DECODES},
      {"stopped: needs a tool past the registry", "01 1B 02 <tools>", fails(REFUSED)},
      {"stopped: a wear level", "01 1B 04 {bronze_sword} 01 0A 02", DECODES},
      {"stopped: cartography level byte", "01 1B 2D 1E", DECODES},
  };
  check_cases(cases, read_world_events, write_world_events);
}

TEST(WorldEvents, DecodedFieldsKeepTheirValues) {
  // Three events: 0F is a shot by monster 3 (tag 01) at player 4, 5 (tag 00), with marker 01 and
  // the arrows; 1B 2C is a stop with AC 02 = 44 + 2 * 128 = 300 paces; 00 is five logs lost.
  // Reading the second and third correctly depends on the ones before consuming exactly their own
  // bytes.
  const Bytes bytes = fixture("03 0F 01 03 00 04 05 01 {bronze_arrows} 1B 2C AC 02 00 {logs} 05");
  Reader in(bytes);
  auto events = read_world_events(in);
  // ASSERT leaves the test on failure, so the list below is not reached through an empty result,
  // nor indexed past its end.
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->size(), 3u);
  // std::get throws if the event decoded as another kind, which fails the test at this point.
  const auto& shot = std::get<game::world_event::Shot>((*events)[0]);
  // The type chooses the kind of fighter: a std::uint32_t is a monster and a PlayerId is a player.
  EXPECT_EQ(shot.shooter, game::Fighter{std::uint32_t{3}});
  EXPECT_EQ(shot.target, (game::Fighter{game::PlayerId{4, 5}}));
  EXPECT_EQ(shot.ammunition, item("bronze_arrows"));
  const auto& stopped = std::get<game::world_event::Stopped>((*events)[1]);
  EXPECT_EQ(stopped.refusal.kind, game::RefusalKind::TooFarToCount);
  EXPECT_EQ(stopped.refusal.paces, 300);
  const auto& lost = std::get<game::world_event::ItemsLost>((*events)[2]);
  EXPECT_EQ(lost.item, item("logs"));
  EXPECT_EQ(lost.count, 5u);
}

// Every kind, one row per alternative of its stages, with values that need
// their field's full width: u64s are 2^63 + n (ten bytes), u32s 0xF0000000 + n
// (five), u16s 0xC000 + n (three), and raw bytes have their top bit set, so a
// narrower read, a varint read of a raw byte or two fields read in each
// other's place gives another value or fails.
TEST(WorldEvents, EveryKindDecodesToItsFields) {
  // Nine varint bytes carry 63 bits, so bit 63 forces a tenth byte of 01. The small n goes into
  // the first byte: HIGH | 5 is 85, eight times 80, then 01.
  constexpr std::uint64_t HIGH = std::uint64_t{1} << 63;
  // Bits 28 to 31 land in the fifth byte, 0F, the largest value it may have in a u32.
  constexpr std::uint32_t U32 = 0xF000'0000;
  // Bits 14 and 15 land in a third byte of 03, so U16 | 0x18 is 98 80 03. The result of the | is
  // an int; bracing it into a 16-bit field compiles because it is a constant that fits.
  constexpr std::uint16_t U16 = 0xC000;
  const game::PlayerId PLAYER{U32 | 0x11, U32 | 0x22};  // 91 80 80 80 0F A2 80 80 80 0F
  // The row for a needed tool takes defs[2], so the registry must hold at least three entries
  // before the rows are built.
  ASSERT_GT(game::tool_kind_registry().defs.size(), 2u);
  struct Row {
    const char* name;
    // The event alone, from its kind index on. The list count of 01 is put in front when the row
    // is checked.
    std::string hex;
    game::WorldEvent expected;
  };
  // A new event kind or stage needs its own row here, as nothing checks that the table is
  // complete. The trade stages all carry the same PLAYER, so their stage byte is the one thing
  // that tells those rows apart.
  const Row rows[] = {
      {"items lost", "00 {logs} 80 80 80 80 80 80 80 80 80 01", we::ItemsLost{item("logs"), HIGH}},
      {"items gained", "01 {oak_logs} 81 80 80 80 80 80 80 80 80 01", we::ItemsGained{item("oak_logs"), HIGH | 1}},
      {"xp gained in the last skill", "02 0D 82 80 80 80 0F", we::XpGained{game::Skill::Trading, U32 | 2}},
      {"a level up", "03 07 83", we::LevelUp{game::Skill::Woodcutting, 0x83}},
      {"a failed recipe", "04 [cook_beef]", we::MakeFailed{recipe("cook_beef")}},
      {"a node used up", "05 85 80 80 80 80 80 80 80 80 01", we::ResourceDepleted{HIGH | 5}},
      {"a node back", "06 86 80 80 80 80 80 80 80 80 01", we::ResourceRespawned{HIGH | 6}},
      {"a person's last answer", "07 87 80 80 80 80 80 80 80 80 01 04",
       we::NpcAnswers{HIGH | 7, game::NpcAnswer::TakenBack}},
      {"a player talks to a person", "08 88 80 80 80 80 80 80 80 80 01 91 80 80 80 0F A2 80 80 80 0F",
       we::TalkToNpc{HIGH | 8, PLAYER}},
      {"a station reached", "09 89 80 80 80 80 80 80 80 80 01", we::StationReached{HIGH | 9}},
      {"ready to trade", "0A 8A 80 80 80 80 80 80 80 80 01", we::ReadyToTrade{HIGH | 10}},
      {"at the bank", "0B 8B 80 80 80 80 80 80 80 80 01", we::AtBank{HIGH | 11}},
      {"at the market", "0C 8C 80 80 80 80 80 80 80 80 01", we::AtMarket{HIGH | 12}},
      {"trade requested", "0D 00 91 80 80 80 0F A2 80 80 80 0F", we::TradeNews{game::trade_stage::Requested{PLAYER}}},
      {"trade sent", "0D 01 91 80 80 80 0F A2 80 80 80 0F", we::TradeNews{game::trade_stage::Sent{PLAYER}}},
      {"trade opened", "0D 02 91 80 80 80 0F A2 80 80 80 0F", we::TradeNews{game::trade_stage::Opened{PLAYER}}},
      {"trade done", "0D 03 91 80 80 80 0F A2 80 80 80 0F", we::TradeNews{game::trade_stage::Done{PLAYER}}},
      {"trade declined", "0D 04 91 80 80 80 0F A2 80 80 80 0F", we::TradeNews{game::trade_stage::Declined{PLAYER}}},
      {"trade partner left", "0D 05 91 80 80 80 0F A2 80 80 80 0F",
       we::TradeNews{game::trade_stage::PartnerLeft{PLAYER}}},
      {"trade without room", "0D 06 91 80 80 80 0F A2 80 80 80 0F", we::TradeNews{game::trade_stage::NoRoom{PLAYER}}},
      {"a player hits a monster", "0E 00 91 80 80 80 0F A2 80 80 80 0F 01 8E 80 80 80 0F 9E 80 80 80 0F",
       we::Hit{game::Fighter{PLAYER}, game::Fighter{U32 | 0x0E}, U32 | 0x1E}},
      {"a monster misses a player", "0E 01 8E 80 80 80 0F 00 91 80 80 80 0F A2 80 80 80 0F 00",
       we::Hit{game::Fighter{U32 | 0x0E}, game::Fighter{PLAYER}, 0}},
      {"a monster shoots arrows at a player",
       "0F 01 8F 80 80 80 0F 00 91 80 80 80 0F A2 80 80 80 0F 01 {bronze_arrows}",
       we::Shot{game::Fighter{U32 | 0x0F}, game::Fighter{PLAYER}, item("bronze_arrows")}},
      {"a player shoots a monster without ammunition", "0F 00 91 80 80 80 0F A2 80 80 80 0F 01 8F 80 80 80 0F 00",
       we::Shot{game::Fighter{PLAYER}, game::Fighter{U32 | 0x0F}, nullptr}},
      {"a monster fell", "10 90 80 80 80 0F", we::MonsterFell{U32 | 0x10}},
      {"you died", "11", we::YouDied{}},
      {"a player fell", "12 91 80 80 80 0F A2 80 80 80 0F", we::PlayerFell{PLAYER}},
      {"a meal", "13 {cooked_meat} 93 80 80 80 0F", we::Ate{item("cooked_meat"), U32 | 0x13}},
      {"at a grave", "14 94 80 80 80 80 80 80 80 80 01", we::AtGrave{HIGH | 0x14}},
      {"a passage climbed", "15 95 80 80 80 80 80 80 80 80 01", we::Climbed{HIGH | 0x15}},
      {"a person talks of a quest", "16 96 80 80 80 80 80 80 80 80 01 A6 80 03 B6 09",
       we::NpcTalksOfQuest{HIGH | 0x16, U16 | 0x26, 0xB6, game::QuestTalk::Carrying}},
      {"a person tells of the world", "17 97 80 80 80 80 80 80 80 80 01", we::NpcTellsOfWorld{HIGH | 0x17}},
      {"a quest started", "18 98 80 03", we::QuestStarted{U16 | 0x18}},
      {"a quest's step", "19 99 80 03 B9", we::QuestStep{U16 | 0x19, 0xB9}},
      {"a quest's end", "1A 9A 80 03", we::QuestDone{U16 | 0x1A}},
      {"stopped: needs level", "1B 00 0C 9B 8B",
       we::Stopped{game::Refusal::needs_level(game::Skill::Cartography, 0x9B, 0x8B)}},
      {"stopped: needs items", "1B 01 {logs} 9B 80 80 80 80 80 80 80 80 01",
       we::Stopped{game::Refusal::needs_items(*item("logs"), HIGH | 0x1B)}},
      {"stopped: needs a tool", "1B 02 02",
       we::Stopped{game::Refusal::needs_tool(*game::tool_kind_registry().defs[2])}},
      {"stopped: no ammunition", "1B 03", we::Stopped{game::RefusalKind::NoAmmunition}},
      {"stopped: a wear level", "1B 04 {bronze_sword} 01 AB BB",
       we::Stopped{game::Refusal::wear_needs_level(*item("bronze_sword"), game::Skill::Melee, 0xAB, 0xBB)}},
      {"stopped: needs an item", "1B 05 {knife}", we::Stopped{game::Refusal::needs_item(*item("knife"))}},
      {"stopped: too far to count", "1B 2C AC 80 03", we::Stopped{game::Refusal::too_far_to_count(U16 | 0x2C)}},
      {"stopped: needs cartography", "1B 2D CB", we::Stopped{game::Refusal::needs_cartography(0xCB)}},
      {"stopped: the last refusal", "1B 32", we::Stopped{game::RefusalKind::OnlySheetTornUp}},
      {"duel requested", "1C 00 91 80 80 80 0F A2 80 80 80 0F", we::DuelNews{game::duel_stage::Requested{PLAYER}}},
      {"duel sent", "1C 01 91 80 80 80 0F A2 80 80 80 0F", we::DuelNews{game::duel_stage::Sent{PLAYER}}},
      {"duel opened", "1C 02 91 80 80 80 0F A2 80 80 80 0F", we::DuelNews{game::duel_stage::Opened{PLAYER}}},
      {"duel started at risk", "1C 03 9C 80 80 80 80 80 80 80 80 01 01",
       we::DuelNews{game::duel_stage::Started{HIGH | 0x1C, true}}},
      {"duel won at risk", "1C 04 91 80 80 80 0F A2 80 80 80 0F 01", we::DuelNews{game::duel_stage::Won{PLAYER, true}}},
      {"duel lost at risk", "1C 05 91 80 80 80 0F A2 80 80 80 0F 01",
       we::DuelNews{game::duel_stage::Lost{PLAYER, true}}},
      {"duel ended by a fall", "1C 06 03", we::DuelNews{game::duel_stage::Ended{game::DuelEnd::Fell}}},
      {"a player yielded", "1D 91 80 80 80 0F A2 80 80 80 0F", we::Yielded{PLAYER}},
      {"an item broke", "1E {knife}", we::Broke{item("knife")}},
      {"a bearing taken", "1F 9F 80 03 AF 80 03 BF 80 03",
       we::BearingTaken{game::Tile{U16 | 0x1F, U16 | 0x2F, U16 | 0x3F}}},
      {"paces counted", "20 A0 80 03", we::PacesCounted{U16 | 0x20}},
      {"paces lost", "21", we::PacesLost{}},
      {"land sketched", "22", we::LandSketched{}},
      {"commission talk of the last kind", "23 A3 80 80 80 80 80 80 80 80 01 02", we::CommissionTalk{HIGH | 0x23, 2}},
      {"a commission given", "24", we::CommissionGiven{}},
      {"a sector sketched on the sheet", "25 A5 B5", we::SheetSketched{0xA5, 0xB5}},
      {"the sheet copied", "26 A6 80 80 80 0F", we::SheetCopied{U32 | 0x26}},
      {"the commission torn up", "27", we::CommissionTornUp{}},
      {"a player levelled up", "28 91 80 80 80 0F A2 80 80 80 0F", we::PlayerLevelledUp{PLAYER}},
  };
  // Each row on its own, so that one broken kind does not hide the next.
  const auto check = [](const Row& row) {
    SCOPED_TRACE(row.name);
    const Bytes bytes = fixture("01 " + row.hex);
    Reader in(bytes);
    auto events = read_world_events(in);
    // A failed ASSERT returns from the lambda and not from the test, so the loop goes on to the
    // next row.
    ASSERT_TRUE(events.has_value()) << text(events.error());
    // Bytes left over mean that a field was read too narrow or not at all, even if the values
    // happen to look right.
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(events->size(), 1u);
    const game::WorldEvent& event = events->front();
    Bytes again;
    ASSERT_TRUE(write_world_events(again, *events).has_value());
    // Writing back must give the same bytes. This alone would miss a reader and writer that share
    // a mistake, such as two swapped fields; the comparison with the expected event below catches
    // that.
    EXPECT_EQ(hex_of(again), hex_of(bytes));
    // same_fields would also fail on a different kind, but comparing the indices shows which kind
    // came out.
    EXPECT_EQ(event.index(), row.expected.index());
    EXPECT_TRUE(same_fields(event, row.expected)) << "decoded as: " << game::text(event);
  };
  for (const Row& row : rows) check(row);
}

TEST(WorldEvents, AnEmptyListReadsNoFurtherByte) {
  // 29 is past the last kind, so a reader that went on after the count of zero would be refused.
  // The position of 1 shows that the byte was left for whoever reads next.
  const Bytes bytes = fixture("00 29");
  Reader in(bytes);
  auto events = read_world_events(in);
  ASSERT_TRUE(events.has_value());
  EXPECT_TRUE(events->empty());
  EXPECT_EQ(in.position(), 1u);
}

// A slot list is a count, then for each slot a marker: 00 for empty, or 01 followed by an item and
// its amount. 80 AD E2 04 is 45 * 128 + 98 * 16384 + 4 * 2097152 = 10,000,000 slots, which must
// end as the end of input, since only two bytes follow.
TEST(ItemSlots, FixturesDecodeOrFail) {
  static const Case cases[] = {
      {"three slots, the middle one filled", "03 00 01 {logs} 05 00", DECODES},
      {"no slots", "00", DECODES},
      {"a marker of 2", "01 02", fails(CodecError::BadOption)},
      {"ten million slots announced in a few bytes", "80 AD E2 04 00 00", fails(CodecError::EndOfInput)},
      {"a slot of an item past the registry", "01 01 <items> 01", fails(CodecError::DecodingRefused)},
  };
  check_cases(cases, read_item_slots, write_item_slots);

  const Bytes bytes = fixture("03 00 01 {logs} 05 00");
  Reader in(bytes);
  auto slots = read_item_slots(in);
  ASSERT_TRUE(slots.has_value());
  ASSERT_EQ(slots->size(), 3u);
  // Empty slots keep their place in the list: the logs must come out at index 1, not moved up to
  // the front.
  EXPECT_FALSE((*slots)[0].has_value());
  ASSERT_TRUE((*slots)[1].has_value());
  EXPECT_EQ((*slots)[1]->item, item("logs"));
  EXPECT_EQ((*slots)[1]->count, 5u);
  EXPECT_FALSE((*slots)[2].has_value());
}

}  // namespace
}  // namespace dm::protocol
