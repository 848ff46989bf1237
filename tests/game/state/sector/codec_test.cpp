/*
 * Tests the byte format of a sector in both directions. Sectors are put together by hand from a
 * header, a palette of named entries and tagged sections, then given to read_sector, which must
 * return either the expected sector or one exact error. Other tests build a Sector, pass it to
 * write_sector and compare the bytes, or read them back. The two halves depend on each other,
 * because the reader accepts a sector only in the form the writer gives it.
 */
#include "game/state/sector/codec.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>

#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "sector_bytes.hpp"

namespace dm::game {
namespace {

using namespace testing_sectors;
using K = SectorErrorKind;

// An Entry is a category number and a key. Sections refer to entries by their position in the
// palette, not by this category.
const Entry GRASS{0, "grass"};
// Tag 1 holds pairs of palette index and run length: entry 0 for all 64 * 64 = 4096 tiles. The
// index is fixed, so a case that uses this section has to put GRASS first in its palette.
const Section GRASS_RUNS{1, V({0, 4096})};

Bytes zeros(std::size_t n) { return Bytes(n, 0); }

// The byte is given just for kinds that report one, such as a version, category, section tag or
// level. Since errors are compared whole, a byte the reader sets without need would fail the case.
SectorError err(K kind, std::uint8_t byte = 0) { return SectorError{kind, byte, {}}; }
// The name is the offending key as the reader reports it, with ill-formed UTF-8 already replaced.
SectorError key_err(std::string name) { return SectorError{K::UnknownKey, 0, std::move(name)}; }

struct BadCase {
  const char* what;
  Bytes bytes;
  SectorError error;
};

// Each case breaks a rule, and some break two, to pin down which is checked first. A body past the
// end is reported before its unknown tag 5, and tag 13 before its level byte 1. A cut UTF-8 key
// wins over the unknown category 9. Reordering checks in the reader can therefore fail cases here
// even if the same sectors are still refused.
TEST(ReadSector, FirstBrokenRuleDecidesTheError) {
  // Categories as used in this table: 0 ground, 1 node, 2 station, 3 npc, 4 zone, 5 decor, 6 wall,
  // 7 passage, 8 look. A key counts only within its category, so "anvil" is unknown as a node.
  const Entry tree{1, "tree"};
  // One key in two categories: the npc and its look are separate palette entries. This look covers
  // 3 x 3 tiles, so a person wearing it has a rotation number after the look, and at x 62 it would
  // reach x 64, one past the sector.
  const Entry gardien_npc{3, "gardien"}, gardien_look{8, "gardien"};
  // Together these make a person of one tile, written as tile gap, npc and look, with no rotation.
  const Entry banker{3, "banker"}, tunic{8, "wine_tunic"};
  // Zones must not be listed in the order market, bank, although their palette indexes 0 and 1
  // rise, so the order that counts is not that of the indexes.
  const Entry wall{6, "stone_wall"}, market{4, "market"}, bank{4, "bank"};
  // One piece of each sort: the bench stands, the rug lies on the floor, and the fountain covers
  // several tiles. At x 61 the fountain no longer fits, so it is more than three tiles wide.
  const Entry bench{5, "bench"}, rug{5, "rug"}, fountain{5, "fountain"};
  // The archery bench is two tiles wide and one deep. Unturned it fails at x 63; turned once it
  // fails at y 63, which is tile 63 * 64.
  const Entry ladder{7, "ladder"}, bow_bench{2, "archery_bench"}, anvil{2, "anvil"};
  // Lists start with a count, and things on tiles are placed by the gap from the one before: {2,
  // 5, 1, 0, 1} is two nodes of entry 1, both on tile 5. A count over the limit is refused before
  // its items are read, so those cases give no items. After tile 4000 a gap of 0xffffffff would
  // wrap in 32 bits to 3999, a valid tile, so the sum has to saturate. A passage adds rotation,
  // flag and a target in world tiles: tile 65 of sector (2, 1) is (129, 65), hence "onto itself".
  const BadCase cases[] = {
      // Header.
      {"three bytes", {'K', 'V', 'R'}, err(K::EndsEarly)},
      {"the magic alone", {'K', 'V', 'R', 'S'}, err(K::EndsEarly)},
      {"four other bytes", {'K', 'V', 'R', 'T'}, err(K::NotASector)},
      {"other magic with more", {'S', 'R', 'V', 'K', 5, 0, 0, 0, 0, 0, 0}, err(K::NotASector)},
      {"version 4", {'K', 'V', 'R', 'S', 4}, err(K::UnknownVersion, 4)},
      {"the version alone", {'K', 'V', 'R', 'S', 5}, err(K::EndsEarly)},
      {"an overlong level", {'K', 'V', 'R', 'S', 5, 0x80, 0x00, 0, 0, 0, 0, 0}, err(K::NumberTooLong)},
      {"level 65,536", {'K', 'V', 'R', 'S', 5, 0x80, 0x80, 0x04, 0, 0, 0, 0, 0}, err(K::NumberTooLong)},
      {"a fifth varint byte past 15", {'K', 'V', 'R', 'S', 5, 0xff, 0xff, 0xff, 0xff, 0x10}, err(K::NumberTooLong)},
      {"a level cut inside", {'K', 'V', 'R', 'S', 5, 0x80}, err(K::EndsEarly)},
      {"a short place", {'K', 'V', 'R', 'S', 5, 0, 0, 0, 0}, err(K::EndsEarly)},
      {"sector x 1024", sector_bytes({}, {}, {0, 1024, 0}), err(K::PastTheEdge)},
      {"sector y 1024", sector_bytes({}, {}, {0, 0, 1024}), err(K::PastTheEdge)},
      // Palette.
      {"a palette count past the bytes", cat({header(), V({3}), zeros(8)}), err(K::EndsEarly)},
      {"a name cut short", cat({header(), V({1}), {0, 5, 'g', 'r', 'a'}}), err(K::EndsEarly)},
      {"category 9", sector_bytes({{9, "grass"}}, {}), err(K::UnknownCategory, 9)},
      {"an empty name", cat({header(), V({1}), {0, 0, 0}}), key_err("")},
      {"ill-formed UTF-8", sector_bytes({{0, "gr\xffss"}}, {}), key_err("gr\xef\xbf\xbdss")},
      {"a cut UTF-8 sequence", sector_bytes({{9, "ab\xe2\x82"}}, {}), key_err("ab\xef\xbf\xbd")},
      {"a surrogate in a zone name", sector_bytes({{4, "a\xed\xa0\x80"}}, {}),
       key_err("a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd")},
      {"a name of 65 bytes", sector_bytes({{4, std::string(65, 'a')}}, {}), key_err(std::string(65, 'a'))},
      {"a capital in a zone name", sector_bytes({{4, "Market"}}, {}), key_err("Market")},
      {"sample_giant is no npc", sector_bytes({{3, "sample_giant"}}, {}), key_err("sample_giant")},
      {"a station key as a node", sector_bytes({{1, "anvil"}}, {}), key_err("anvil")},
      {"keys are case-sensitive", sector_bytes({{2, "Anvil"}}, {}), key_err("Anvil")},
      {"an unknown ground", sector_bytes({{0, "lava"}}, {}), key_err("lava")},
      {"an unused entry", sector_bytes({GRASS}, {}), err(K::UnusedEntry)},
      // Section frames.
      {"one byte of a section", cat({sector_bytes({}, {}), {3}}), err(K::EndsEarly)},
      {"a body past the end", cat({sector_bytes({}, {}), {3, 0, 5, 1}}), err(K::EndsEarly)},
      {"a body of tag 5 past the end", cat({sector_bytes({}, {}), {5, 0, 5, 1}}), err(K::EndsEarly)},
      {"a body at level 1 past the end", cat({sector_bytes({}, {}), {3, 1, 5, 1}}), err(K::EndsEarly)},
      {"tag 5", sector_bytes({}, {{5, {}}}), err(K::UnknownSection, 5)},
      {"tag 0", sector_bytes({}, {{0, {}}}), err(K::UnknownSection, 0)},
      {"tag 13 at level 1", sector_bytes({}, {{13, {}, 1}}), err(K::UnknownSection, 13)},
      {"level byte 1", sector_bytes({}, {{3, V({0}), 1}}), err(K::UnknownLevel, 1)},
      {"runs then raw ground", sector_bytes({GRASS}, {GRASS_RUNS, {2, zeros(4096)}}), err(K::SectionTwice, 2)},
      {"nodes twice", sector_bytes({}, {{3, V({0})}, {3, V({0})}}), err(K::SectionTwice, 3)},
      // Ground.
      {"runs of 4,095 tiles", sector_bytes({GRASS}, {{1, V({0, 4095})}}), err(K::GroundNotASector)},
      {"runs then one more byte", sector_bytes({GRASS}, {{1, V({0, 4096, 0})}}), err(K::BytesPastEnd)},
      {"a run of 0", sector_bytes({GRASS}, {{1, V({0, 0, 0, 4096})}}), err(K::GroundNotASector)},
      {"a run past the last tile", sector_bytes({GRASS}, {{1, V({0, 4000, 0, 97})}}), err(K::GroundNotASector)},
      {"a run length cut", sector_bytes({GRASS}, {{1, V({0})}}), err(K::EndsEarly)},
      {"a run past the palette", sector_bytes({GRASS}, {{1, V({1, 4096})}}), err(K::WrongCategory)},
      {"a run of a node entry", sector_bytes({GRASS, tree}, {{1, V({1, 4096})}}), err(K::WrongCategory)},
      {"raw ground of 4,095 bytes", sector_bytes({GRASS}, {{2, zeros(4095)}}), err(K::GroundNotASector)},
      // Nodes.
      {"4,097 nodes", sector_bytes({GRASS, tree}, {GRASS_RUNS, {3, V({4097})}}), err(K::PastLastTile)},
      {"a node past the last tile", sector_bytes({GRASS, tree}, {GRASS_RUNS, {3, V({1, 4096, 1})}}),
       err(K::PastLastTile)},
      {"two nodes on one tile", sector_bytes({GRASS, tree}, {GRASS_RUNS, {3, V({2, 5, 1, 0, 1})}}),
       err(K::TwoOnOneTile)},
      {"a huge delta saturates", sector_bytes({GRASS, tree}, {GRASS_RUNS, {3, V({2, 4000, 1, 0xffffffff, 1})}}),
       err(K::PastLastTile)},
      {"a land node on a bridge", sector_bytes({{0, "bridge"}, tree}, {{1, V({0, 4096})}, {3, V({1, 0, 1})}}),
       err(K::OffItsGround)},
      {"a water node on grass", sector_bytes({GRASS, {1, "shrimp_shoal"}}, {GRASS_RUNS, {3, V({1, 0, 1})}}),
       err(K::OffItsGround)},
      {"ground after its nodes", sector_bytes({tree, GRASS}, {{3, V({1, 0, 0})}, {1, V({1, 4096})}}),
       err(K::OffItsGround)},
      // People.
      {"4,097 people", sector_bytes({GRASS}, {GRASS_RUNS, {4, V({4097})}}), err(K::PastLastTile)},
      {"a rotation of 4", sector_bytes({GRASS, gardien_npc, gardien_look}, {GRASS_RUNS, {4, V({1, 0, 1, 2, 4})}}),
       err(K::RotationPastThree)},
      {"a rotation byte missing", sector_bytes({GRASS, gardien_npc, gardien_look}, {GRASS_RUNS, {4, V({1, 0, 1, 2})}}),
       err(K::EndsEarly)},
      {"a 3 x 3 body at x 62", sector_bytes({GRASS, gardien_npc, gardien_look}, {GRASS_RUNS, {4, V({1, 62, 1, 2, 0})}}),
       err(K::ShapePastSector)},
      {"a 3 x 2 body at y 63", sector_bytes({GRASS, banker, {8, "dormeur_judge"}}, {GRASS_RUNS, {4, V({1, 63 * 64, 1, 2, 0})}}),
       err(K::ShapePastSector)},
      {"a person on a node", sector_bytes({GRASS, tree, banker, tunic}, {GRASS_RUNS, {3, V({1, 5, 1})}, {4, V({1, 5, 2, 3})}}),
       err(K::TwoOnOneTile)},
      {"a large body over a node",
       sector_bytes({GRASS, tree, gardien_npc, gardien_look}, {GRASS_RUNS, {3, V({1, 66, 1})}, {4, V({1, 0, 2, 3, 0})}}),
       err(K::TwoOnOneTile)},
      {"a look of the npc category", sector_bytes({GRASS, banker}, {GRASS_RUNS, {4, V({1, 0, 1, 1})}}),
       err(K::WrongCategory)},
      // Walls.
      {"2,049 walls", sector_bytes({wall}, {{6, V({2049})}}), err(K::TooManyPieces)},
      {"sides 1 then 0 on one tile", sector_bytes({wall}, {{6, V({2, 7, 1, 0, 0})}}), err(K::PastLastTile)},
      {"sides 0 then 0 on one tile", sector_bytes({wall}, {{6, V({2, 7, 0, 0, 0})}}), err(K::PastLastTile)},
      {"a wall past the last tile", sector_bytes({wall}, {{6, V({1, 4096, 0})}}), err(K::PastLastTile)},
      {"a wall of a zone entry", sector_bytes({market}, {{6, V({1, 0, 0})}}), err(K::WrongCategory)},
      // Zones.
      {"65 zones", sector_bytes({market}, {{8, V({65})}}), err(K::BadZones)},
      {"one zone twice", sector_bytes({market}, {{8, V({2, 0, 1, 0, 1, 0, 1, 5, 1})}}), err(K::BadZones)},
      {"zones out of order", sector_bytes({market, bank}, {{8, V({2, 0, 1, 0, 1, 1, 1, 5, 1})}}), err(K::BadZones)},
      {"runs that touch", sector_bytes({market}, {{8, V({1, 0, 2, 0, 2, 2, 3})}}), err(K::BadZoneMask)},
      {"runs that overlap", sector_bytes({market}, {{8, V({1, 0, 2, 5, 3, 6, 3})}}), err(K::BadZoneMask)},
      {"no runs", sector_bytes({market}, {{8, V({1, 0, 0})}}), err(K::BadZoneMask)},
      {"2,049 runs", sector_bytes({market}, {{8, V({1, 0, 2049})}}), err(K::BadZoneMask)},
      {"a run of length 0", sector_bytes({market}, {{8, V({1, 0, 1, 5, 0})}}), err(K::BadZoneMask)},
      {"a run past the last tile", sector_bytes({market}, {{8, V({1, 0, 1, 4095, 2})}}), err(K::BadZoneMask)},
      {"a start past the sector", sector_bytes({market}, {{8, V({1, 0, 1, 4097, 1})}}), err(K::BadZoneMask)},
      {"a huge run length", sector_bytes({market}, {{8, V({1, 0, 1, 1, 0xffffffff})}}), err(K::BadZoneMask)},
      // Decor.
      {"1,025 pieces", sector_bytes({GRASS, bench}, {GRASS_RUNS, {9, V({1025})}}), err(K::TooManyPieces)},
      {"a piece past the last tile", sector_bytes({GRASS, bench}, {GRASS_RUNS, {9, V({1, 4096, 1, 0})}}),
       err(K::PastLastTile)},
      {"a piece turned 4 times", sector_bytes({GRASS, bench}, {GRASS_RUNS, {9, V({1, 0, 1, 4})}}),
       err(K::RotationPastThree)},
      {"standing then floor on one tile", sector_bytes({GRASS, bench, rug}, {GRASS_RUNS, {9, V({2, 0, 1, 0, 0, 2, 0})}}),
       err(K::PastLastTile)},
      {"two standing on one tile", sector_bytes({GRASS, bench}, {GRASS_RUNS, {9, V({2, 0, 1, 0, 0, 1, 0})}}),
       err(K::PastLastTile)},
      {"a fountain at x 61", sector_bytes({GRASS, fountain}, {GRASS_RUNS, {9, V({1, 61, 1, 0})}}),
       err(K::ShapePastSector)},
      {"a bench on water", sector_bytes({bench}, {{9, V({1, 0, 0, 0})}}), err(K::OffItsGround)},
      {"a bench on bushes", sector_bytes({{0, "bushes"}, bench}, {{1, V({0, 4096})}, {9, V({1, 0, 1, 0})}}),
       err(K::OffItsGround)},
      {"a bench inside a fountain", sector_bytes({GRASS, fountain, bench}, {GRASS_RUNS, {9, V({2, 0, 1, 0, 1, 2, 0})}}),
       err(K::TwoOnOneTile)},
      {"a bench on a node", sector_bytes({GRASS, tree, bench}, {GRASS_RUNS, {3, V({1, 1, 1})}, {9, V({1, 1, 2, 0})}}),
       err(K::TwoOnOneTile)},
      // Passages.
      {"257 passages", sector_bytes({GRASS, ladder}, {GRASS_RUNS, {10, V({257})}}), err(K::TooManyPieces)},
      {"a flag of 2", sector_bytes({GRASS, ladder}, {GRASS_RUNS, {10, V({1, 0, 1, 0, 2, 5, 5, 0})}}),
       err(K::BadPassage)},
      {"a passage onto itself", sector_bytes({GRASS, ladder}, {GRASS_RUNS, {10, V({1, 65, 1, 0, 0, 129, 65, 3})}},
                                             {3, 2, 1}),
       err(K::BadPassage)},
      {"a passage on water", sector_bytes({ladder}, {{10, V({1, 0, 0, 0, 0, 5, 5, 0})}}), err(K::BadPassage)},
      {"a destination x of 65,536", sector_bytes({GRASS, ladder}, {GRASS_RUNS, {10, V({1, 0, 1, 0, 0, 65536, 5, 0})}}),
       err(K::NumberTooLong)},
      {"a destination level of 65,536",
       sector_bytes({GRASS, ladder}, {GRASS_RUNS, {10, V({1, 0, 1, 0, 0, 5, 5, 65536})}}), err(K::NumberTooLong)},
      {"two passages on one tile",
       sector_bytes({GRASS, ladder}, {GRASS_RUNS, {10, V({2, 0, 1, 0, 0, 5, 5, 0, 0, 1, 0, 0, 6, 5, 0})}}),
       err(K::TwoOnOneTile)},
      {"a passage on a node", sector_bytes({GRASS, tree, ladder}, {GRASS_RUNS, {3, V({1, 0, 1})}, {10, V({1, 0, 2, 0, 0, 5, 5, 0})}}),
       err(K::TwoOnOneTile)},
      {"a passage turned 4 times", sector_bytes({GRASS, ladder}, {GRASS_RUNS, {10, V({1, 0, 1, 4, 0, 5, 5, 0})}}),
       err(K::RotationPastThree)},
      // Stations.
      {"4,097 stations", sector_bytes({anvil}, {{11, V({4097})}}), err(K::PastLastTile)},
      {"a 2-wide station at x 63", sector_bytes({bow_bench}, {{11, V({1, 63, 0, 0})}}), err(K::ShapePastSector)},
      {"a turned station at y 63", sector_bytes({bow_bench}, {{11, V({1, 63 * 64, 0, 1})}}), err(K::ShapePastSector)},
      {"a station on a node", sector_bytes({GRASS, tree, anvil}, {GRASS_RUNS, {3, V({1, 9, 1})}, {11, V({1, 9, 2, 0})}}),
       err(K::TwoOnOneTile)},
      {"a station turned 4 times", sector_bytes({anvil}, {{11, V({1, 0, 0, 4})}}), err(K::RotationPastThree)},
      {"two stations on one tile", sector_bytes({anvil}, {{11, V({2, 3, 0, 0, 0, 0, 0})}}), err(K::TwoOnOneTile)},
      // Roamers.
      {"roamers before people", sector_bytes({GRASS, banker, tunic}, {GRASS_RUNS, {12, V({1, 5})}, {4, V({1, 5, 1, 2})}}),
       err(K::PastLastTile)},
      {"a roamer where nobody stands",
       sector_bytes({GRASS, banker, tunic}, {GRASS_RUNS, {4, V({1, 5, 1, 2})}, {12, V({1, 6})}}), err(K::PastLastTile)},
      {"one roamer twice",
       sector_bytes({GRASS, banker, tunic}, {GRASS_RUNS, {4, V({2, 5, 1, 2, 1, 1, 2})}, {12, V({2, 5, 0})}}),
       err(K::PastLastTile)},
      {"a roaming large body",
       sector_bytes({GRASS, gardien_npc, gardien_look}, {GRASS_RUNS, {4, V({1, 0, 1, 2, 0})}, {12, V({1, 0})}}),
       err(K::ShapePastSector)},
  };
  for (const BadCase& c : cases) {
    // Names the case in a failure message, since all of them share the checks below.
    SCOPED_TRACE(c.what);
    auto sector = read_sector(c.bytes);
    // A sector that is accepted ends the test here, because error() may only be read when there is
    // no value.
    ASSERT_FALSE(sector.has_value());
    // Compares kind, byte and name together. The text is there to make a mismatch readable.
    EXPECT_EQ(sector.error(), c.error) << text(sector.error());
  }
}

// The opposite of BadCase: the bytes must be read, and check then looks at the part of the sector
// the case is about.
struct GoodCase {
  const char* what;
  Bytes bytes;
  std::function<void(const Sector&)> check;
};

// These cases sit just inside the limits that the table of errors tests from the other side, so a
// rule made too strict fails here. The bytes also have to be in the writer's own form, or the
// reader would refuse them for that alone.
TEST(ReadSector, AcceptsWhatTheRulesAllow) {
  const Entry tree{1, "tree"}, bench{5, "bench"}, rug{5, "rug"}, banner{5, "banner"}, fountain{5, "fountain"};
  // The judge's look covers 3 x 2 tiles. Turned once it is 2 wide, so it fits at x 62, where a
  // body 3 wide would not.
  const Entry banker{3, "banker"}, tunic{8, "wine_tunic"}, giant{8, "sample_giant"}, judge{8, "dormeur_judge"};
  const Entry wall{6, "stone_wall"}, market{4, "market"};
  // Tiles may be shared in some ways: floor, standing and hung decor can lie on one tile, a hung
  // piece may be over a node, and a node may stand in the corner a fountain leaves free. Standing
  // pieces and nodes otherwise exclude each other.
  const GoodCase cases[] = {
      {"an empty palette and no sections", sector_bytes({}, {}, {7, 3, 4}),
       [](const Sector& s) {
         EXPECT_EQ(s.place, (SectorKey{7, 3, 4}));
         // Without a ground section the whole sector is water. That is why the boat case needs no
         // ground, while a bench without ground is refused.
         EXPECT_TRUE(std::all_of(s.ground.begin(), s.ground.end(), [](GroundKind g) { return g == GroundKind::Water; }));
         EXPECT_TRUE(s.nodes.empty() && s.people.empty() && s.walls.empty() && s.zones.empty() && s.decor.empty() &&
                     s.passages.empty() && s.stations.empty());
       }},
      {"level 65,535", cat({{'K', 'V', 'R', 'S', 5, 0xff, 0xff, 0x03}, zeros(5)}),
       [](const Sector& s) { EXPECT_EQ(s.place.level, 65535); }},
      {"walls with sides 0 then 1 on one tile", sector_bytes({wall}, {{6, V({2, 7, 0, 0, 1})}}, {0, 1, 2}),
       [](const Sector& s) {
         ASSERT_EQ(s.walls.size(), 2u);
         // Tiles in a Sector are world tiles: sector (1, 2) starts at (64, 128), and tile 7 of its
         // first row is x 71. The second wall has a gap of 0, so it shares that tile and differs
         // by side.
         EXPECT_EQ(s.walls[1].tile, (Tile{71, 128, 0}));
         EXPECT_EQ(s.walls[0].side, 0);
         EXPECT_EQ(s.walls[1].side, 1);
       }},
      {"runs with a gap", sector_bytes({market}, {{8, V({1, 0, 2, 0, 2, 3, 3})}}),
       [](const Sector& s) {
         ASSERT_EQ(s.zones.size(), 1u);
         EXPECT_EQ(s.zones[0].name, "market");
         // Runs of a zone give absolute starts, not gaps: (0, 2) and (3, 3) cover 0, 1 and 3, 4,
         // 5. Tile 2 has to be left out, as runs that touch must be written as one.
         EXPECT_EQ(s.zones[0].tiles, (std::vector<std::uint16_t>{0, 1, 3, 4, 5}));
       }},
      {"floor decor on a bridge", sector_bytes({{0, "bridge"}, rug}, {{1, V({0, 4096})}, {9, V({1, 0, 1, 0})}}),
       [](const Sector& s) { EXPECT_EQ(s.decor.size(), 1u); }},
      {"floor, standing and hung on one tile", sector_bytes({GRASS, rug, bench, banner}, {GRASS_RUNS, {9, V({3, 0, 1, 0, 0, 2, 0, 0, 3, 0})}}),
       [](const Sector& s) { EXPECT_EQ(s.decor.size(), 3u); }},
      {"a boat on water", sector_bytes({{5, "rowboat"}}, {{9, V({1, 0, 0, 0})}}),
       [](const Sector& s) { EXPECT_EQ(s.decor[0].decor->key, "rowboat"); }},
      {"a hung piece over a node", sector_bytes({GRASS, tree, banner}, {GRASS_RUNS, {3, V({1, 4, 1})}, {9, V({1, 4, 2, 0})}}),
       [](const Sector& s) { EXPECT_EQ(s.decor.size(), 1u); }},
      {"a node in a fountain's empty corner",
       sector_bytes({GRASS, tree, fountain}, {GRASS_RUNS, {3, V({1, 0, 1})}, {9, V({1, 0, 2, 0})}}),
       [](const Sector& s) { EXPECT_EQ(s.nodes.size(), 1u); }},
      {"a one-cell person has no rotation byte", sector_bytes({GRASS, banker, tunic}, {GRASS_RUNS, {4, V({1, 5, 1, 2})}}),
       [](const Sector& s) {
         ASSERT_EQ(s.people.size(), 1u);
         // Nothing in the bytes gives a rotation for a look of one tile, so it reads as 0.
         EXPECT_EQ(s.people[0].rotation, 0);
         EXPECT_FALSE(s.people[0].roams);
       }},
      {"a giant carries its rotation", sector_bytes({GRASS, banker, giant}, {GRASS_RUNS, {4, V({1, 61, 1, 2, 3})}}),
       [](const Sector& s) {
         ASSERT_EQ(s.people.size(), 1u);
         // Compares addresses: the look must be the shared definition itself, not an equal copy.
         EXPECT_EQ(s.people[0].look, &sample_giant_outfit());
         EXPECT_EQ(s.people[0].rotation, 3);
       }},
      {"a 3 x 2 body turned at x 62", sector_bytes({GRASS, banker, judge}, {GRASS_RUNS, {4, V({1, 62, 1, 2, 1})}}),
       [](const Sector& s) { EXPECT_EQ(s.people.size(), 1u); }},
      {"a roamer", sector_bytes({GRASS, banker, tunic}, {GRASS_RUNS, {4, V({2, 5, 1, 2, 1, 1, 2})}, {12, V({1, 6})}}),
       [](const Sector& s) {
         ASSERT_EQ(s.people.size(), 2u);
         EXPECT_FALSE(s.people[0].roams);
         // The people stand on tiles 5 and 5 + 1 = 6. The roamer section names tile 6, which marks
         // the second person and leaves the first alone.
         EXPECT_TRUE(s.people[1].roams);
       }},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto sector = read_sector(c.bytes);
    // Stops the test before the sector is dereferenced, and prints why the reader refused it.
    ASSERT_TRUE(sector.has_value()) << text(sector.error());
    c.check(*sector);
  }
}

// Each sector here has a clear meaning but is not what write_sector would give for it, so it is
// refused as NotCanonical. The split run, for example, adds up correctly, 2000 + 2096 = 4096, but
// one run says the same. This leaves one byte form for a sector, so equal sectors have equal
// bytes.
TEST(ReadSector, TheRoundTripRefusesOtherForms) {
  const Entry tree{1, "tree"};
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"an empty section", sector_bytes({}, {{3, V({0})}})},
      {"all-water ground written out", sector_bytes({{0, "water"}}, {{1, V({0, 4096})}})},
      {"raw ground where runs are shorter", sector_bytes({GRASS}, {{2, zeros(4096)}})},
      {"a run split in two", sector_bytes({GRASS}, {{1, V({0, 2000, 0, 2096})}})},
      {"the palette out of first use", sector_bytes({tree, GRASS}, {{1, V({1, 4096})}, {3, V({1, 0, 0})}})},
      {"an entry given twice", sector_bytes({GRASS, GRASS}, {{1, V({0, 10, 1, 4086})}})},
      {"sections out of order", sector_bytes({GRASS, tree, {2, "anvil"}}, {GRASS_RUNS, {11, V({1, 9, 2, 0})}, {3, V({1, 0, 1})}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sector = read_sector(c.bytes);
    ASSERT_FALSE(sector.has_value());
    EXPECT_EQ(sector.error(), err(K::NotCanonical));
  }
  // What the writer writes, the round trip takes.
  const Bytes canonical = sector_bytes({GRASS, tree, {2, "anvil"}}, {GRASS_RUNS, {3, V({1, 0, 1})}, {11, V({1, 9, 2, 0})}});
  EXPECT_TRUE(read_sector(canonical).has_value());
}

TEST(WriteSector, CanonicalForms) {
  {
    SCOPED_TRACE("all water and nothing else");
    Sector s;
    s.place = {5, 2, 3};
    // After the magic and version 5 come the level as a varint, x and y as two bytes each with the
    // low byte first, and a palette count of 0. Water gets neither a section nor a palette entry.
    EXPECT_EQ(write_sector(s), (Bytes{'K', 'V', 'R', 'S', 5, 5, 2, 0, 3, 0, 0}));
  }
  {
    SCOPED_TRACE("all grass is one run");
    Sector s;
    s.ground.fill(GroundKind::Grass);
    // Written as bytes to pin the varint: 0x00 is palette entry 0, and 0x80 0x20 is 0x20 << 7 =
    // 4096.
    EXPECT_EQ(write_sector(s), sector_bytes({GRASS}, {{1, {0x00, 0x80, 0x20}}}));
  }
  {
    SCOPED_TRACE("a checkerboard is raw");
    Sector s;
    Bytes raw(4096);
    for (std::size_t i = 0; i < 4096; ++i) {
      // Colours alternate along a row, and the last tile of a row matches the first of the next.
      // That gives 4096 - 63 = 4033 runs of two bytes, 8066 in all, so the 4096 bytes of raw
      // ground are shorter.
      const bool sand = (i % 64 + i / 64) % 2 == 1;
      s.ground[i] = sand ? GroundKind::Sand : GroundKind::Grass;
      // Raw ground holds palette indexes. Tile 0 is grass, so grass is entry 0 and sand entry 1.
      raw[i] = sand ? 1 : 0;
    }
    EXPECT_EQ(write_sector(s), sector_bytes({GRASS, {0, "sand"}}, {{2, raw}}));
  }
  {
    SCOPED_TRACE("level 300");
    Sector s;
    s.place.level = 300;
    const Bytes bytes = write_sector(s);
    // 300 is 2 * 128 + 44: the low seven bits 44 with the continuation bit give 0xac, then 2.
    EXPECT_EQ(bytes[5], 0xac);
    EXPECT_EQ(bytes[6], 0x02);
  }
}

TEST(WriteSector, PaletteFollowsFirstUseAndListsAreSorted) {
  // The table holds pointers, so the first star gives the pointer and the second the definition.
  // The key has to be in the table for this to be valid, and the same goes for the looks below.
  const NpcDef& banker = **std::find_if(npc_defs().begin(), npc_defs().end(), [](auto* n) { return n->key == "banker"; });
  const auto look = [](std::string_view key) {
    return *std::find_if(outfit_defs().begin(), outfit_defs().end(), [key](auto* o) { return o->key == key; });
  };
  Sector s;
  s.ground.fill(GroundKind::Grass);
  // Given out of order: the writer sorts them by tile.
  s.people.push_back({{9, 0, 0}, &banker, look("rose_tunic"), 0, true});
  s.people.push_back({{3, 0, 0}, &banker, look("wine_tunic"), 0, false});
  // Neither zone has a tile in the sector, whose last tile is 4095. The writer must drop both, and
  // their names must not reach the palette either.
  s.zones.push_back({"empty", {}});
  s.zones.push_back({"past", {4096, 5000}});
  const Bytes bytes = write_sector(s);
  // Sorted by tile, the wine tunic on tile 3 comes before the rose tunic on tile 9, so it gets the
  // lower index. The people read as gap 3, npc 1, look 2, then gap 6, npc 1, look 3. The roamer is
  // named by its tile, 9.
  const Bytes expected = sector_bytes(
      {GRASS, {3, "banker"}, {8, "wine_tunic"}, {8, "rose_tunic"}},
      {GRASS_RUNS, {4, V({2, 3, 1, 2, 6, 1, 3})}, {12, V({1, 9})}});
  EXPECT_EQ(bytes, expected);
  auto back = read_sector(bytes);
  ASSERT_TRUE(back.has_value()) << text(back.error());
  ASSERT_EQ(back->people.size(), 2u);
  EXPECT_EQ(back->people[0].tile, (Tile{3, 0, 0}));
  EXPECT_TRUE(back->people[1].roams);
  EXPECT_TRUE(back->zones.empty());
}

// A zone's tiles may be unsorted, repeated or past the sector. The writer has to bring them to
// sorted, separate runs, which is the form the reader demands.
TEST(WriteSector, ZoneTilesInAnyOrderWriteAsTheRunsOfTheirMask) {
  std::vector<std::uint16_t> long_run(20);
  // Fills tiles 100 to 119; the 130 added after them leaves a gap, so the result is two runs: 100
  // for 20 tiles and 130 for one.
  std::iota(long_run.begin(), long_run.end(), std::uint16_t{100});
  long_run.push_back(130);
  struct ZoneCase {
    const char* what;
    std::vector<std::uint16_t> tiles;
    std::vector<std::uint64_t> runs;  // start, length, ...
  };
  // Tiles 60 to 70 lie on both sides of 64 and must still come out as one run of 11. In the case
  // past the sector, 4096 is dropped while 4095 stays as a run of its own.
  const ZoneCase cases[] = {
      {"a long rising run then one tile", long_run, {100, 20, 130, 1}},
      {"rising, then a fall", {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 2}, {2, 1, 5, 10, 20, 1}},
      {"a tile given twice", {3, 3, 4}, {3, 2}},
      {"out of order and past the sector", {4095, 4096, 0, 1}, {0, 2, 4095, 1}},
      {"across a word of the mask", {70, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69}, {60, 11}},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sector s;
    s.zones.push_back({"market", c.tiles});
    // One zone, palette entry 0, and the number of runs, which is half the numbers because each
    // run is a start and a length.
    Bytes body = V({1, 0, c.runs.size() / 2});
    for (std::uint64_t v : c.runs) put_varint(body, v);
    EXPECT_EQ(write_sector(s), sector_bytes({{4, "market"}}, {{8, body}}));
  }
}

// Checks both directions: reading what was written gives an equal sector, and writing that again
// gives the same bytes. The second check would catch a writer whose output depends on something
// the comparison of sectors does not see.
TEST(WriteSector, GeneratedSectorsComeBackWhole) {
  const Density dense{12, 10, 4, 10, 8, 8, 2, 3};
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // Odd seeds use the default density and even seeds the dense one. The seed in the trace is
    // enough to build a failing sector again.
    const Sector s = make_sector(seed, seed % 2 ? Density{} : dense);
    const Bytes bytes = write_sector(s);
    auto back = read_sector(bytes);
    ASSERT_TRUE(back.has_value()) << text(back.error());
    EXPECT_TRUE(*back == s);
    EXPECT_EQ(write_sector(*back), bytes);
  }
}

// Rows stand in the order of the enum, and the loop checks that each row's kind equals its index.
// A new kind therefore needs its row at the same position, and one added in the middle shifts the
// rows after it.
TEST(SectorError, Texts) {
  const struct {
    SectorError error;
    const char* text;
  } cases[] = {
      {err(K::EndsEarly), "the bytes end too early"},
      {err(K::NotASector), "not a sector of the world"},
      {err(K::UnknownVersion, 4), "unknown version 4"},
      {err(K::PastTheEdge), "a sector past the edge of the world"},
      {err(K::NumberTooLong), "a number written too long"},
      {err(K::UnknownCategory, 200), "unknown category 200"},
      {key_err("Market"), "unknown key Market"},
      {err(K::WrongCategory), "a palette entry of the wrong category"},
      {err(K::UnusedEntry), "an unused palette entry"},
      {err(K::GroundNotASector), "runs of ground that are not a sector"},
      {err(K::UnknownSection, 13), "unknown section 13"},
      {err(K::UnknownLevel, 1), "unknown level 1"},
      {err(K::SectionTwice, 7), "section 7 given twice"},
      {err(K::PastLastTile), "a thing past the last tile"},
      {err(K::TwoOnOneTile), "two things on one tile"},
      {err(K::OffItsGround), "something stands off its ground"},
      {err(K::BytesPastEnd), "bytes past the end"},
      {err(K::NameRefused), "a name the files refuse"},
      {err(K::LevelsMalformed), "levels out of order, twice, or malformed"},
      {err(K::BadPassage), "a passage off its ground or onto itself"},
      {err(K::BadZoneMask), "a zone's mask that is not runs of the sector"},
      {err(K::BadZones), "zones out of order, twice, or too many"},
      {err(K::ShapePastSector), "a shape past the sector"},
      {err(K::RotationPastThree), "a rotation past three quarters"},
      {err(K::TooManyPieces), "more decor or walls than a sector holds"},
      {err(K::NotCanonical), "not written the way the game writes it"},
  };
  // Stops the build when a kind is added without a row here, or a row without a kind.
  static_assert(std::size(cases) == SECTOR_ERROR_KINDS);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(cases[i].error.kind), i);
    EXPECT_EQ(text(cases[i].error), cases[i].text);
    // The fmt formatter has to give the same words as text(), including the byte or key where the
    // error has one.
    EXPECT_EQ(fmt::format("{}", cases[i].error), cases[i].text);
  }
}

}  // namespace
}  // namespace dm::game
