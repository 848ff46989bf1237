/*
 * Pins the printed form of the game's content tables and the 64-bit FNV-1a hash taken over it.
 * Some tests read the shipped text line by line or search it for sample pieces; others try the
 * hash and text-escaping functions on known inputs. The last copies the shipped tables, changes
 * one at a time, prints the result and expects another hash. Since the text spells out names,
 * numbers and order, an edit to shipped content can require new expected lines here.
 */
#include "game/content/content_hash.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::game {
namespace {

// Splits at line feeds and drops them. A last line without one gets a marker, so an exact
// comparison of the final line also proves that the text ends in a line feed. An empty text gives
// no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line feed>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Asking twice guards against state carried from one call to the next. The value is only reported,
// not compared with a fixed number, so a content change does not fail this test.
TEST(ContentHash, IsTheFnv1aOfTheTextAndStable) {
  const std::uint64_t hash = content_hash();
  EXPECT_EQ(hash, fnv1a_64(content_text()));
  EXPECT_EQ(hash, content_hash());
  // Width 18 covers 0x and 16 digits, so leading zeros of the hash are kept.
  const std::string shown = fmt::format("{:#018x}", hash);
  testing::Test::RecordProperty("content_hash", shown);
  std::cout << "content_hash " << shown << " (" << hash << ")\n";
}

// The empty text mixes in no byte, so its hash is FNV-1a's starting value; the other two also pin
// the order of steps, xor before multiply.
TEST(ContentHash, Fnv1aKnownValues) {
  const std::pair<std::string_view, std::uint64_t> cases[] = {
      {"", 0xcbf29ce484222325ULL},
      {"a", 0xaf63dc4c8601ec8cULL},
      {"foobar", 0x85944171f73967e8ULL},
  };
  for (const auto& [text, hash] : cases) EXPECT_EQ(fnv1a_64(text), hash) << text;
}

TEST(ContentText, HasTheTwentySevenLinesInOrder) {
  const std::vector<std::string> lines = lines_of(content_text());
  // The checks below index up to 26, so a wrong count must stop the test.
  ASSERT_EQ(lines.size(), 27u);
  for (std::size_t i = 0; i < 14; ++i)
    EXPECT_TRUE(lines[i].starts_with(fmt::format("SkillDef {{ key: \"{}\", ", skill_table()[i]->key))) << i;
  EXPECT_EQ(lines[1],
            "SkillDef { key: \"melee\", name: \"Melee\", items: [], nodes: [], nodes_label: \"\", "
            "gear_label: \"Weapons\", tools: [], recipes: [], unlocks: None }");
  EXPECT_TRUE(lines[14].starts_with("[ItemDef { key: \"coins\", name: \"Coins\", max_stack: 9223372036854775807, "));
  EXPECT_TRUE(lines[15].starts_with("[ItemDef { key: \"bones\", "));
  EXPECT_TRUE(lines[16].starts_with("[ItemDef { key: \"first_pint\", "));
  // Doubled braces are fmt's way to write one. The examine text is inserted unescaped, so this
  // holds only while it has no quote, backslash or control character.
  EXPECT_EQ(lines[17], fmt::format("[ItemDef {{ key: \"gallery_key\", name: \"Gallery key\", max_stack: 1, "
                                   "examine: \"{}\", equip: None, food: None, bound: true }}]",
                                   items::gallery_key.examine));
  EXPECT_TRUE(lines[18].starts_with("[NpcDef { key: \"toolsmith\", name: \"Toolsmith\", verb: \"Talk-to\", glyph: 'B', "
                                    "gives: [ItemDef { key: \"bronze_axe\", "));
  EXPECT_TRUE(lines[19].starts_with("[OutfitDef { key: \"forge_apron\", name: \"Forge apron\", body: Rows([\"X\"]) }, "));
  EXPECT_TRUE(lines[20].starts_with("[StationDef { key: \"furnace\", name: \"Furnace\", glyph: 'F', verb: \"Smelt\", "));
  EXPECT_TRUE(lines[21].starts_with("[DecorDef { key: \"town_square\", "));
  EXPECT_NE(lines[21].find("shape: Disc(22)"), std::string::npos);
  EXPECT_TRUE(lines[22].starts_with("[WallDef { key: \"stone_wall\", name: \"Wall\", "));
  // A referenced definition is written out in full where it is used, so a change to the gallery
  // key alters this line as well as its own.
  EXPECT_TRUE(lines[23].ends_with("down: \"Climb down\", up: \"Climb up\", lock: Some(Lock { key: ItemDef { key: "
                                  "\"gallery_key\", name: \"Gallery key\", max_stack: 1, examine: \"" +
                                  std::string(items::gallery_key.examine) +
                                  "\", equip: None, food: None, bound: true }, thought: \"I do wonder what could be "
                                  "down there.\" }) }]"));
  EXPECT_EQ(lines[24], "([100, 150, 200, 250, 300], 4, 10, [1, 3, 7, 30, 90], 300, 100, 90, 200, 50, 8)");
  EXPECT_TRUE(lines[25].starts_with("([0, 25, 55, 90, 130, "));
  EXPECT_TRUE(lines[25].ends_with(", 333622201, 344928570], 1000000000)"));
  EXPECT_EQ(lines[26], "40");
}

TEST(ContentText, PrintsValuesInTheirCanonicalForms) {
  const std::string text = content_text();
  // Each piece may match anywhere in the text, so this shows that a form occurs, not where. Long
  // lists are sampled by a start or an end.
  const std::string_view pieces[] = {
      "requires: [Requirement { skill: Melee, level: 1 }]",
      "success: Chance { at_required: 40, at_max: 100, full_at: 200 }",
      "food: Some(Food { heals: 3 })",
      "against: [20, 30, -5]",
      "with: [0, -10, -10]",
      "shape: Disc(22)",
      "glyph: 'T'",
      "failure: None",
      "failure: Some(Failure { outputs: [ItemStack { item: ItemDef { key: \"burnt_meat\"",
      "tool: None, least_tool: None",
      "station: None",
      "scenery_of: Some(NodeDef { key: \"larch\"",
      "unlocks: Some(Unlocks { label: \"Hitpoints\", noun: \"hitpoints\", counts: [11, 12, 13, ",
      "263, 264, 265] })",
      "unlocks: Some(Unlocks { label: \"Orders\", noun: \"open orders\", counts: [5, 5, 5, 5, 5, 6, 7, ",
      "services: [Bank]",
      "closed: []",
      "body: Rows([\"XXX\", \"XXX\", \"XXX\"])",
      "shape: Rows([\".XX.\", \"XXXX\", \"XXXX\", \".XX.\"])",
  };
  for (std::string_view piece : pieces) EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

TEST(ContentText, EscapesTextsThatNeedIt) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"a\tb\rc\nd", "\"a\\tb\\rc\\nd\""},
      {std::string_view("nul\0x", 5), "\"nul\\0x\""},
      {"\x01\x1f\x7f", "\"\\u{1}\\u{1f}\\u{7f}\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"", "\"\""},
  };
  for (const auto& [text, printed] : cases) {
    std::string out;
    print_text(out, text);
    EXPECT_EQ(out, printed);
  }
}

// Each mutation reorders or swaps within one table; the set of rows is the same.
TEST(ContentHash, ChangesWhenAnyTableIsReordered) {
  const ContentTables shipped = shipped_content_tables();
  const std::uint64_t base = fnv1a_64(print_content_text(shipped));
  // Ties the explicit print to content_hash, so the inequalities below are measured against the
  // hash in use.
  ASSERT_EQ(base, content_hash());

  // Owned copies the mutated tables point into.
  std::vector<const SkillDef*> skills(shipped.skills.begin(), shipped.skills.end());
  std::vector<const ItemDef*> materials(shipped.material_items.begin(), shipped.material_items.end());
  std::vector<const ItemDef*> quests(shipped.quest_items.begin(), shipped.quest_items.end());
  std::vector<const NpcDef*> npcs(shipped.npcs.begin(), shipped.npcs.end());
  std::vector<const OutfitDef*> outfits(shipped.outfits.begin(), shipped.outfits.end());
  std::vector<const StationDef*> stations(shipped.stations.begin(), shipped.stations.end());
  std::vector<const DecorDef*> decor(shipped.decor.begin(), shipped.decor.end());
  std::vector<const WallDef*> walls(shipped.walls.begin(), shipped.walls.end());
  std::vector<const PassageDef*> passages(shipped.passages.begin(), shipped.passages.end());
  std::vector<std::uint32_t> xp(shipped.xp_thresholds.begin(), shipped.xp_thresholds.end());

  // A skill whose item list has two rows swapped.
  std::vector<const ItemDef*> archery_items(skill_def(Skill::Archery).items.begin(),
                                            skill_def(Skill::Archery).items.end());
  std::swap(archery_items[3], archery_items[4]);
  // Works on a copy, so the shipped definition stays untouched and only the order of two items
  // differs.
  SkillDef archery = skill_def(Skill::Archery);
  archery.items = archery_items;
  // An item whose name and examine texts trade places.
  ItemDef wool = items::wool;
  // The same two texts are still printed, each under the other's field, so the hash has to depend
  // on which field holds a text.
  std::swap(wool.name, wool.examine);

  struct Mutation {
    std::string_view what;
    // Changes the local copy of a table and points the given tables at it, leaving the other
    // tables as shipped.
    std::function<void(ContentTables&)> apply;
  };
  // Two swapped entries must differ in print, or the hash would rightly stay the same. Slot 5 must
  // be archery's, or the skill items case would replace another skill and pass for the wrong
  // reason.
  const Mutation mutations[] = {
      {"skills", [&](ContentTables& t) { std::swap(skills[5], skills[6]); t.skills = skills; }},
      {"skill items", [&](ContentTables& t) { skills[5] = &archery; t.skills = skills; }},
      {"materials", [&](ContentTables& t) { std::swap(materials[0], materials[1]); t.material_items = materials; }},
      {"quests", [&](ContentTables& t) { std::swap(quests[7], quests[8]); t.quest_items = quests; }},
      {"npcs", [&](ContentTables& t) { std::swap(npcs[19], npcs[20]); t.npcs = npcs; }},
      {"outfits", [&](ContentTables& t) { std::swap(outfits[0], outfits[2]); t.outfits = outfits; }},
      {"stations", [&](ContentTables& t) { std::swap(stations[2], stations[3]); t.stations = stations; }},
      {"decor", [&](ContentTables& t) { std::swap(decor[9], decor[10]); t.decor = decor; }},
      {"walls", [&](ContentTables& t) { std::swap(walls[1], walls[3]); t.walls = walls; }},
      {"passages", [&](ContentTables& t) { std::swap(passages[0], passages[1]); t.passages = passages; }},
      {"xp", [&](ContentTables& t) { std::swap(xp[100], xp[101]); t.xp_thresholds = xp; }},
      {"fields", [&](ContentTables& t) {
         // Finds the shipped wool by address. The cast gives both values one pointer type, which
         // std::replace needs to deduce its template argument.
         std::replace(materials.begin(), materials.end(), &items::wool, static_cast<const ItemDef*>(&wool));
         t.material_items = materials;
       }},
  };
  // Two cases edit skills and two edit materials. Without the reset, the fields case would still
  // carry the earlier swap of materials[0] and materials[1] and pass even if field contents did
  // not count.
  for (const Mutation& m : mutations) {
    ContentTables tables = shipped;
    // Start each from the shipped order.
    skills.assign(shipped.skills.begin(), shipped.skills.end());
    materials.assign(shipped.material_items.begin(), shipped.material_items.end());
    quests.assign(shipped.quest_items.begin(), shipped.quest_items.end());
    npcs.assign(shipped.npcs.begin(), shipped.npcs.end());
    outfits.assign(shipped.outfits.begin(), shipped.outfits.end());
    stations.assign(shipped.stations.begin(), shipped.stations.end());
    decor.assign(shipped.decor.begin(), shipped.decor.end());
    walls.assign(shipped.walls.begin(), shipped.walls.end());
    passages.assign(shipped.passages.begin(), shipped.passages.end());
    xp.assign(shipped.xp_thresholds.begin(), shipped.xp_thresholds.end());
    m.apply(tables);
    EXPECT_NE(fnv1a_64(print_content_text(tables)), base) << m.what;
  }
}

}  // namespace
}  // namespace dm::game
