#include "protocol/messages/game_records.hpp"

#include <gtest/gtest.h>

#include "protocol/record_fixture.hpp"

namespace dm::protocol {
namespace {

using namespace testing;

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
  const Bytes bytes = fixture("03 0F 01 03 00 04 05 01 {bronze_arrows} 1B 2C AC 02 00 {logs} 05");
  Reader in(bytes);
  auto events = read_world_events(in);
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->size(), 3u);
  const auto& shot = std::get<game::world_event::Shot>((*events)[0]);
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

TEST(WorldEvents, AnEmptyListReadsNoFurtherByte) {
  const Bytes bytes = fixture("00 29");
  Reader in(bytes);
  auto events = read_world_events(in);
  ASSERT_TRUE(events.has_value());
  EXPECT_TRUE(events->empty());
  EXPECT_EQ(in.position(), 1u);
}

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
  EXPECT_FALSE((*slots)[0].has_value());
  ASSERT_TRUE((*slots)[1].has_value());
  EXPECT_EQ((*slots)[1]->item, item("logs"));
  EXPECT_EQ((*slots)[1]->count, 5u);
  EXPECT_FALSE((*slots)[2].has_value());
}

}  // namespace
}  // namespace dm::protocol
