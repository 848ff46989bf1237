/*
 * Checks the words and colours that menu options and chat log lines turn into. Labels are looked
 * up in a session's world, so the tests first add the passage, player or station an option refers
 * to, and an id that was not added shows the fallback name. A label is then split into coloured
 * text pieces for drawing, while a log line about a player gives menu rows that already hold their
 * labels.
 */
#include "client/screen/menu/option_label.hpp"

#include <gtest/gtest.h>

#include "client/screen/menu/menu_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_menu;
namespace mo = menu_option;
namespace et = examine_target;
using C = ColourClass;

// An empty name stands for an option without a target, such as Walk here; its colour is then not
// compared.
struct Shown {
  std::string_view verb;
  std::optional<std::string> name;
  ColourClass colour = C::Plain;
};

TEST(OptionLabel, ReadsEachOptionWithItsVerbNameAndColour) {
  SessionState s = playing();
  // Passage 40 leads from level 0 to level 1, so its label takes the ladder's own verb for going
  // up. Passage 41 is never added and falls back to Climb and Passage.
  s.world->passages.push_back(PassageEntry{40, &game::passages::ladder, Tile{3, 3, 0}, Tile{3, 3, 1}, 0, 1});
  testing_motion::add_player(s, BOB, {4, 4, 0}, "Bob");
  const game::ItemDef* helm = &game::items::iron_full_helm;
  const struct {
    MenuOption option;
    Shown want;
  } cases[] = {
      {mo::Pass{40}, {game::passages::ladder.up, "Ladder", C::Resource}},
      {mo::Pass{41}, {"Climb", "Passage", C::Resource}},
      {mo::TalkTo{9}, {"Talk-to", "Someone", C::Person}},
      {mo::Follow{BOB}, {"Follow", "Bob", C::Player}},
      {mo::TradeWith{PlayerId{9, 9}}, {"Trade with", "Someone", C::Player}},
      {mo::Wear{&game::items::shortbow, 0}, {"Wield", std::string(game::items::shortbow.name), C::Item}},
      {mo::Wear{&game::items::knife, 0}, {"Wear", "Knife", C::Item}},
      {mo::WearFromBank{helm}, {"Wear", std::string(helm->name), C::Item}},
      {mo::Withdraw{&game::items::knife, 20}, {"Withdraw", "Knife", C::Item}},
      {mo::Withdraw{&game::items::knife, ALL_OF_IT}, {"Withdraw-All", "Knife", C::Item}},
      {mo::DepositN{&game::items::knife, 0, 10}, {"Deposit-10", "Knife", C::Item}},
      {mo::Offer{&game::items::knife, 0, 3}, {"Offer All", "Knife", C::Item}},
      {mo::AttackMonster{77}, {"Attack", "Monster", C::Person}},
      {mo::Examine{et::Coins{12}}, {"Examine", "Coins", C::Item}},
      {mo::OpenGrave{1}, {"Open", "Grave", C::Resource}},
      {mo::WalkHere{Tile{1, 1, 0}}, {"Walk here", std::nullopt, C::Plain}},
      {mo::Cancel{}, {"Cancel", std::nullopt, C::Plain}},
  };
  for (const auto& c : cases) {
    const OptionLabel label = option_label(*s.world, c.option);
    EXPECT_EQ(label.verb, c.want.verb) << c.option.index();
    EXPECT_EQ(label.name, c.want.name) << c.option.index();
    if (c.want.name) {
      EXPECT_EQ(label.name_class, c.want.colour) << c.option.index();
    }
    // The same option always reads the same.
    EXPECT_EQ(option_label(*s.world, c.option), label);
  }
}

TEST(TargetLabel, ColoursAMonsterByItsLevelAboveThePlayers) {
  // The player's level is 3 in each case. Levels 3 and 1 are not above it and read as even, 7 is 4
  // above, and 8, at 5 above, is the first to count as far above.
  const struct {
    std::uint8_t level;
    ColourClass colour;
  } cases[] = {{3, C::MonsterEven}, {1, C::MonsterEven}, {7, C::MonsterAbove}, {8, C::MonsterFarAbove}};
  for (const auto& c : cases) {
    const OptionLabel label = target_label(3, "Examine", et::Monster{0, "Rat", c.level});
    EXPECT_EQ(label.name_class, c.colour) << int{c.level};
    EXPECT_EQ(label.name, "Rat (level-" + std::to_string(c.level) + ")");
  }
}

TEST(MenuEntryPieces, JoinsTheVerbTheUsedItemAndItsTarget) {
  SessionState s = playing();
  testing_motion::add_station(*s.world, game::stations::furnace, {6, 6, 0});
  // The id is read back from the added station, because the label finds the target's name through
  // it.
  const MenuOption use = mo::UseOn{mo::UseTarget::Station, s.world->stations[0].id, nullptr, &game::items::knife, 2};
  const OptionLabel label = option_label(*s.world, use);
  EXPECT_EQ(menu_entry_pieces(label),
            (std::vector<TextPiece>{{"Use", C::Plain}, {" ", C::Plain}, {"Knife", C::Item}, {" \u2192 ", C::Plain},
                                    {game::stations::furnace.name, C::Place}}));
  // Without a name there is neither a space nor an arrow, just the verb.
  EXPECT_EQ(menu_entry_pieces(option_label(*s.world, mo::Cancel{})), (std::vector<TextPiece>{{"Cancel", C::Plain}}));
}

TEST(PlayerMenuRows, OfferWhatALogLineAboutAPlayerAllows) {
  const std::vector<Friend> friends{{FriendState::Online, *player_name("Ann")}};
  // The line has no speaker, only the id of the player who asked. No world is passed to look that
  // id up in, so the row names Someone.
  LogLine trade{"Someone wishes to trade with you.", std::nullopt, LogLineKind::TradeRequest,
                protocol::ChatScope::Local, std::nullopt, BOB};
  auto rows = player_menu_rows(trade, friends, "Me");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].option, MenuOption{mo::TradeWith{BOB}});
  EXPECT_EQ(rows[0].label.verb, "Accept trade with");
  EXPECT_EQ(rows[0].label.name, "Someone");
  EXPECT_EQ(rows[1].option, MenuOption{mo::Cancel{}});

  // The speaker is given both in the text and in its own field.
  const auto chat = [](std::string who) {
    return LogLine{who + ": hi", who, LogLineKind::Chat, protocol::ChatScope::Local, std::nullopt, {}};
  };
  // Ann is on the friends list and gets Message; Cid is not and gets Add friend.
  rows = player_menu_rows(chat("Ann"), friends, "Me");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label.verb, "Message");
  rows = player_menu_rows(chat("Cid"), friends, "Me");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label.verb, "Add friend");
  EXPECT_TRUE(player_menu_rows(chat("ME"), friends, "Me").empty());      // one's own line
  EXPECT_TRUE(player_menu_rows(chat("a b"), friends, "Me").empty());     // not a player's name
  EXPECT_TRUE(player_menu_rows(LogLine{"Welcome", std::nullopt, LogLineKind::Information}, friends, "Me").empty());
}

}  // namespace
}  // namespace dm::client
