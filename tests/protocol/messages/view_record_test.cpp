/*
 * Checks the readers of view deltas, view snapshots, packed trails and worn equipment against hex
 * fixtures, mostly in tables that name the expected outcome. DeltaHex and SnapshotHex build a
 * whole record from default zero fields, so a row replaces just the field it is about and the rest
 * stays in place. The tables go to check_cases with both the reader and the writer, and further
 * checks look at decoded values where a successful read alone would not prove enough.
 */
#include "protocol/messages/view_record.hpp"

#include <gtest/gtest.h>

#include <string>

#include "protocol/record_fixture.hpp"

namespace dm::protocol {
namespace {

using namespace testing;

// The fields of a delta in wire order, each an empty list unless given.
struct DeltaHex {
  // A replacement text must hold the whole field, including its list count or option marker.
  std::string ticks = "00";
  std::string own = "00";
  std::string players = "00";
  std::string marks = "00";
  std::string monsters = "00";  // the option marker and what follows it
  std::string labels = "00";
  std::string blows = "00";
  std::string walkers = "00";
  std::string events = "00";
  // Joins the fields in wire order, with spaces so that neighbouring hex bytes stay apart. The
  // defaults give nine zero bytes, one for each field.
  std::string text() const {
    return ticks + " " + own + " " + players + " " + marks + " " + monsters + " " + labels + " " + blows + " " +
           walkers + " " + events;
  }
};

// The fields of a snapshot in wire order, each empty or zero unless given.
struct SnapshotHex {
  // Six bytes, because the position takes three of them.
  std::string head = "00 00 00 00 00 00";  // tick, name, position, flag
  std::string xp = "00";
  std::string path = "00";
  std::string focus = "00";
  std::string numbers = "00 00 00 00";
  std::string players = "00";
  std::string marks = "00";
  std::string monsters = "00";
  std::string walkers = "00";
  std::string labels = "00";
  // Walkers come before labels here, whereas a delta has labels, blows and then walkers. The
  // defaults make 18 zero bytes, and the row without labels has 17.
  std::string text() const {
    return head + " " + xp + " " + path + " " + focus + " " + numbers + " " + players + " " + marks + " " +
           monsters + " " + walkers + " " + labels;
  }
};



TEST(ViewRecord, DeltaFixturesDecodeOrFailWithTheFirstBrokenRule) {
  // For `01 02 01 02 01 0D 05` the fields are one own change, kind 2 for xp, one edit, kind 2 for
  // insert, one entry, skill 13 and 5 xp; skill 14 is refused. The xp change 09 is zigzag for -5.
  // The trillion is `80 80 80 80 80 20`, or 32 << 35 = 2^40, and must end in END. Labels have no
  // change edit, so 03 is refused there without a payload.
  const std::vector<Case> cases = {
      {"nine zero bytes", DeltaHex{}.text(), DECODES},
      {"monsters present but empty", DeltaHex{.monsters = "01 00"}.text(), DECODES},
      {"a monsters marker of 2", DeltaHex{.monsters = "02"}.text(), fails(BAD_OPTION)},
      {"one tick and a move east", "01 01 00 02 00 00 00 00 00 00 00 00", DECODES},
      {"an own change past the last", DeltaHex{.own = "01 0B"}.text(), fails(REFUSED)},
      {"a flag byte of 2", DeltaHex{.own = "01 01 02"}.text(), fails(BAD_BOOL)},
      {"a name that is not UTF-8", DeltaHex{.own = "01 08 01 FF"}.text(), fails(CodecError::BadUtf8)},
      {"xp of the last skill inserted", DeltaHex{.own = "01 02 01 02 01 0D 05"}.text(), DECODES},
      {"xp of a skill past the last", DeltaHex{.own = "01 02 01 02 01 0E 05"}.text(), fails(REFUSED)},
      {"an xp change of -5", DeltaHex{.own = "01 02 01 03 09"}.text(), DECODES},
      {"an xp edit past the last kind", DeltaHex{.own = "01 02 01 04"}.text(), fails(REFUSED)},
      {"a path of three steps", DeltaHex{.own = "01 03 01 03 00 02 07"}.text(), DECODES},
      {"a path step of 8", DeltaHex{.own = "01 03 01 03 00 08 07"}.text(), fails(REFUSED)},
      {"a walked path", DeltaHex{.own = "01 03 00 02 01 04"}.text(), DECODES},
      {"a path of offsets", DeltaHex{.own = "01 03 02 02 02 00 04 01"}.text(), DECODES},
      {"a path change past the last", DeltaHex{.own = "01 03 03"}.text(), fails(REFUSED)},
      {"a focus on a player", DeltaHex{.own = "01 04 01 06 03 04"}.text(), DECODES},
      {"a focus on a tile", DeltaHex{.own = "01 04 01 00 0A 0B 01"}.text(), DECODES},
      {"a focus on a keyed thing", DeltaHex{.own = "01 04 01 03 80 02"}.text(), DECODES},
      {"no focus", DeltaHex{.own = "01 04 00"}.text(), DECODES},
      {"a focus marker of 2", DeltaHex{.own = "01 04 02"}.text(), fails(BAD_OPTION)},
      {"a focus kind past the last", DeltaHex{.own = "01 04 01 07"}.text(), fails(REFUSED)},
      {"a move to a tile", DeltaHex{.own = "01 0A 05 06 02"}.text(), DECODES},
      {"a list edit past the last kind", DeltaHex{.players = "01 04"}.text(), fails(REFUSED)},
      {"a new player at work wearing a sword",
       DeltaHex{.players = "01 02 01 01 02 03 41 6E 6E 02 00 01 03 07 09 01 [cook_beef] 01 {bronze_sword} 01 2A 01"}
           .text(),
       DECODES},
      {"a player's work kind past the last", DeltaHex{.players = "01 02 01 01 02 00 00 00 01 08"}.text(),
       fails(REFUSED)},
      {"a player's extra marker of 2", DeltaHex{.players = "01 02 01 01 02 00 00 00 00 00 02"}.text(),
       fails(BAD_OPTION)},
      {"a player change of every field", DeltaHex{.players = "01 03 08 01 00 00 00 01 05 01"}.text(), DECODES},
      {"a player change past the last", DeltaHex{.players = "01 03 09"}.text(), fails(REFUSED)},
      {"a timed mark", DeltaHex{.marks = "02 02 01 07 00 00 01 13 03 00"}.text(), DECODES},
      {"a mark's tick marker of 2", DeltaHex{.marks = "01 03 02"}.text(), fails(BAD_OPTION)},
      {"a new monster", DeltaHex{.monsters = "01 01 02 01 05 09 02 00 00 12 83"}.text(), DECODES},
      {"a monster change repacking its trail", DeltaHex{.monsters = "01 01 03 04 02 00 08 03 01 07"}.text(),
       DECODES},
      {"a monster value marker of 2", DeltaHex{.monsters = "01 01 03 04 02 00 08 03 02"}.text(),
       fails(BAD_OPTION)},
      {"a monster change past the last", DeltaHex{.monsters = "01 01 03 05"}.text(), fails(REFUSED)},
      {"a labelled mark", DeltaHex{.labels = "01 02 01 09 01 01 02 68 69"}.text(), DECODES},
      {"a label change, whatever follows", DeltaHex{.labels = "01 03"}.text(), fails(REFUSED)},
      {"a blow", DeltaHex{.blows = "01 04 00 01 80 01"}.text(), DECODES},
      {"a new walker", DeltaHex{.walkers = "01 02 01 05 00 00 03 01"}.text(), DECODES},
      {"a walker flag byte of 2", DeltaHex{.walkers = "01 03 02 02"}.text(), fails(BAD_BOOL)},
      {"a walker change past the last", DeltaHex{.walkers = "01 03 04"}.text(), fails(REFUSED)},
      {"a delta without its events", "00 00 00 00 00 00 00 00", fails(END)},
      {"a trillion own changes announced in a few bytes", "00 80 80 80 80 80 20 01 00 00", fails(END)},
      {"a trillion new players announced in a few bytes", DeltaHex{.players = "01 02 80 80 80 80 80 20 00"}.text(),
       fails(END)},
  };
  // The writer is handed over with the reader, so a change to the delta's layout has to be made in
  // both.
  check_cases(cases, read_view_record, write_view_record);
}

TEST(ViewRecord, AMoveEastAndOneTick) {
  // One tick, then one own change of kind 00 with offset `02 00`, then a zero for each of the
  // other seven fields.
  const Bytes bytes = fixture("01 01 00 02 00 00 00 00 00 00 00 00");
  Reader in(bytes);
  auto delta = read_view_record(in);
  ASSERT_TRUE(delta.has_value());
  EXPECT_EQ(delta->ticks, 1u);
  ASSERT_EQ(delta->own.size(), 1u);
  // Offsets are zigzag, so 02 is 1 step in x and 00 is 0 in y.
  EXPECT_EQ(std::get<own_change::Move>(delta->own[0]).offset, (Offset{1, 0}));
  // Marker 00 gives no list at all, which must stay distinct from the present but empty list
  // below.
  EXPECT_FALSE(delta->monsters.has_value());
  EXPECT_TRUE(delta->players.empty() && delta->events.empty() && delta->blows.empty());

  // Marker 01 says that the list is there, and the 00 after it is its length.
  const Bytes present = fixture(DeltaHex{.monsters = "01 00"}.text());
  Reader in2(present);
  auto empty = read_view_record(in2);
  ASSERT_TRUE(empty.has_value());
  ASSERT_TRUE(empty->monsters.has_value());
  EXPECT_TRUE(empty->monsters->empty());
}

TEST(PackedTrail, NibblesGiveFacingAndSteps) {
  // The last three fields count only for rows that decode; refused rows fill them with
  // placeholders.
  struct TrailCase {
    const char* name;
    const char* hex;
    Outcome outcome;
    game::Direction facing;
    std::uint8_t count;
    std::array<game::Direction, 8> steps;
  };
  // Direction 8 stands for no step, and the places beyond a trail's count hold it too.
  constexpr std::array<game::Direction, 8> none = {8, 8, 8, 8, 8, 8, 8, 8};
  // The header is count * 8 + facing: 0x12 is 18, so two places facing 2, and the largest is 8 * 8
  // + 7 = 71. Each later byte holds two places, low nibble first, so 83 is step 3 and then no
  // step. An odd count leaves a high nibble over, which must be 0.
  static const TrailCase cases[] = {
      {"east, then south-east and no step", "12 83", DECODES, 2, 2, {3, 8, 8, 8, 8, 8, 8, 8}},
      {"eight steps", "40 10 32 54 76", DECODES, 0, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"facing 7 and eight steps", "47 88 88 88 88", DECODES, 7, 8, none},
      {"no steps", "05", DECODES, 5, 0, none},
      {"one step and a clear spare nibble", "08 06", DECODES, 0, 1, {6, 8, 8, 8, 8, 8, 8, 8}},
      {"a header past 71", "48", fails(REFUSED), 0, 0, none},
      {"a spare nibble that is not 0", "08 15", fails(REFUSED), 0, 0, none},
      {"a step nibble of 9", "08 09", fails(REFUSED), 0, 0, none},
      {"a high step nibble of 15", "10 F1", fails(REFUSED), 0, 0, none},
      {"bytes that end early", "40 10 32", fails(END), 0, 0, none},
  };
  for (const TrailCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = fixture(c.hex);
    Reader in(bytes);
    auto trail = read_packed_trail(in);
    // Refused rows stop after the error check, since there is no trail to compare or write.
    if (!c.outcome.ok) {
      ASSERT_FALSE(trail.has_value());
      EXPECT_EQ(trail.error(), c.outcome.error);
      continue;
    }
    ASSERT_TRUE(trail.has_value());
    // The count includes places without a step: `47 88 88 88 88` has eight places and no direction
    // in them.
    EXPECT_EQ(trail->facing, c.facing);
    EXPECT_EQ(trail->trail.count, c.count);
    EXPECT_EQ(trail->trail.steps, c.steps);
    // Writing must give back the very same bytes.
    Bytes again;
    write_packed_trail(again, *trail);
    EXPECT_EQ(hex_of(again), hex_of(bytes));
  }
}

TEST(WornEquipment, EachItemIsCheckedAsItIsRead) {
  // The first byte is a mask of slots, and one item follows for each set bit: 01 for the weapon,
  // 02 for the shield, 80 for arrows. An item must suit its slot, and a two-handed bow rules out a
  // shield. Arrows also carry a count from 1 to 2^63 - 1; eight FF and 7F make 63 set bits, and
  // one more is refused.
  const std::vector<Case> cases = {
      {"nothing worn", "00", DECODES},
      {"the mask byte missing", "", fails(END)},
      {"a sword and a shield", "03 {bronze_sword} {bronze_kiteshield}", DECODES},
      {"a two-handed bow and a shield", "03 {shortbow} {bronze_kiteshield}", fails(REFUSED)},
      {"a two-handed bow alone", "01 {shortbow}", DECODES},
      {"a sword in the shield slot", "02 {bronze_sword}", fails(REFUSED)},
      {"something not to wear", "01 {logs}", fails(REFUSED)},
      {"arrows", "80 {bronze_arrows} 2A", DECODES},
      {"no arrows at all", "80 {bronze_arrows} 00", fails(REFUSED)},
      {"the largest count of arrows", "80 {bronze_arrows} FF FF FF FF FF FF FF FF 7F", DECODES},
      {"one arrow past the largest count", "80 {bronze_arrows} 80 80 80 80 80 80 80 80 80 01", fails(REFUSED)},
      {"an item past the registry", "01 <items>", fails(REFUSED)},
  };
  check_cases(cases, read_worn_equipment, write_worn_equipment);
}

TEST(ViewSnapshot, FixturesDecodeOrFailWithTheFirstBrokenRule) {
  // A snapshot writes its trail as a count and then an option for each place: 00 for no step, or
  // 01 and a direction. These bytes hold eight places, with 2, 4 and 6 in the second, fourth and
  // seventh.
  const std::string trail8 = "08 00 01 02 00 01 04 00 00 01 06 00";
  // Eight trail places are the limit, so a count of 09 is refused even though its bytes are there.
  // No step is expressed by the marker, so a written direction of 8 is refused, and so is a facing
  // of 8.
  const std::vector<Case> cases = {
      {"an empty view", SnapshotHex{}.text(), DECODES},
      {"a named player with work, worn and extra",
       SnapshotHex{.players = "01 01 02 03 41 6E 6E 01 05 06 00 01 03 07 09 00 00 01 FF"}.text(), DECODES},
      {"a monster with eight trail places", SnapshotHex{.monsters = "01 07 02 03 04 00 05 02 " + trail8}.text(),
       DECODES},
      {"a monster with nine trail places",
       SnapshotHex{.monsters = "01 07 02 03 04 00 05 02 09 00 00 00 00 00 00 00 00 00"}.text(), fails(REFUSED)},
      {"a trail direction of 8", SnapshotHex{.monsters = "01 07 02 03 04 00 05 02 01 01 08"}.text(),
       fails(REFUSED)},
      {"a trail marker of 2", SnapshotHex{.monsters = "01 07 02 03 04 00 05 02 01 02"}.text(), fails(BAD_OPTION)},
      {"a monster facing 8", SnapshotHex{.monsters = "01 07 02 03 04 00 05 08 00"}.text(), fails(REFUSED)},
      {"a walker facing 7", SnapshotHex{.walkers = "01 09 01 02 00 07 01"}.text(), DECODES},
      {"a walker facing 8", SnapshotHex{.walkers = "01 09 01 02 00 08 01"}.text(), fails(REFUSED)},
      {"a mark at an absolute tick", SnapshotHex{.marks = "01 04 01 02 00 01 80 02"}.text(), DECODES},
      {"a path and xp", SnapshotHex{.xp = "01 03 64", .path = "02 01 01 00 02 01 00"}.text(), DECODES},
      {"a label", SnapshotHex{.labels = "01 05 01 01 00 02 6F 6B"}.text(), DECODES},
      {"a trillion path tiles announced in a few bytes", SnapshotHex{.path = "80 80 80 80 80 20 00 00"}.text(),
       fails(END)},
      {"a view without its labels", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", fails(END)},
  };
  check_cases(cases, read_view_snapshot, write_view_snapshot);

  // The monster with eight places is decoded again to see its values.
  const Bytes bytes = fixture(SnapshotHex{.monsters = "01 07 02 03 04 00 05 02 " + trail8}.text());
  Reader in(bytes);
  auto view = read_view_snapshot(in);
  ASSERT_TRUE(view.has_value());
  ASSERT_EQ(view->monsters.size(), 1u);
  const ViewMonster& m = view->monsters[0];
  // `03 04 00` in the monster's bytes, as x, y and level.
  EXPECT_EQ(m.place, (game::Tile{3, 4, 0}));
  EXPECT_EQ(m.facing, 2);
  EXPECT_EQ(m.trail.count, 8);
  // Places with marker 00 become 8, the same value that packed trails use for no step.
  EXPECT_EQ(m.trail.steps, (std::array<game::Direction, 8>{8, 2, 8, 4, 8, 8, 6, 8}));
}

}  // namespace
}  // namespace dm::protocol
