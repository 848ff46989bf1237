/*
 * Carries out menu options and plain clicks on a session and checks where each effect lands. An
 * action may come back as a message for the caller to send, be queued in item_actions, or stay in
 * the session as an opened panel, a log line or a remembered player. An empty result therefore
 * does not mean that nothing happened, and the tests look at the session as well as at the
 * returned value.
 */
#include "client/screen/frame/act.hpp"

#include <utility>

#include <gtest/gtest.h>

#include "client/screen/menu/menu_fixture.hpp"
#include "client/screen/menu/option_label.hpp"

namespace dm::client {
namespace {

using namespace testing_menu;
namespace mo = menu_option;
namespace et = examine_target;

// Builds one option of each alternative of the variant, in index order. None is given arguments,
// so ids come out as 0 and pointers as null.
template <std::size_t... I>
std::vector<MenuOption> every_variant(std::index_sequence<I...>) {
  return {MenuOption{std::in_place_index<I>}...};
}

// The options whose target is a tile, a name or nothing at all: they
// cannot go stale.
bool names_no_thing(const MenuOption& o) {
  return std::holds_alternative<mo::WalkHere>(o) || std::holds_alternative<mo::Survey>(o) ||
         std::holds_alternative<mo::AddFriend>(o) || std::holds_alternative<mo::Message>(o) ||
         std::holds_alternative<mo::Examine>(o) || std::holds_alternative<mo::Cancel>(o);
}

// Runs every alternative with an empty target. Options that name no thing have only their label
// checked, as they have no target that could be gone.
TEST(ActOnOption, AStaleTargetChangesNothingAndEveryLabelReadsTheSame) {
  const auto options = every_variant(std::make_index_sequence<std::variant_size_v<MenuOption>>{});
  // A new alternative in MenuOption changes this count; whoever adds one has to decide whether it
  // belongs in names_no_thing.
  ASSERT_EQ(options.size(), 43u);
  for (const MenuOption& option : options) {
    SessionState s = playing();
    // Building a label must cope with a null item or an unknown id, and must give the same text
    // when asked twice.
    EXPECT_EQ(option_label(*s.world, option), option_label(*s.world, option)) << option.index();
    if (names_no_thing(option)) continue;
    // With a bank panel and a grave already open, options that concern them cannot be turned down
    // merely because nothing is open.
    s.bank_panel = BankPanel{};
    s.open_grave = 1;
    // Ids 0, empty slots and no items: nothing the mirror or the pack holds.
    EXPECT_FALSE(act_on_option(s, option)) << option.index();
    if (std::holds_alternative<mo::Challenge>(option) || std::holds_alternative<mo::TradeWith>(option)) {
      // A challenge or a trade with someone who left are the stale options
      // that say so.
      ASSERT_EQ(s.log.lines.size(), 1u);
      // The line is checked and then cleared, so that the check for an empty log below holds for
      // these two options as well.
      EXPECT_EQ(s.log.lines[0].text, "That player is too far away.");
      s.log.lines.clear();
    }
    EXPECT_TRUE(s.log.lines.empty()) << option.index();
    EXPECT_TRUE(s.item_actions.sent.empty()) << option.index();
    EXPECT_TRUE(s.item_actions.to_send.empty()) << option.index();
    EXPECT_FALSE(s.make_dialog) << option.index();
    EXPECT_FALSE(s.open_dialog) << option.index();
    EXPECT_EQ(s.amount_prompt.kind, AmountPromptKind::None) << option.index();
    EXPECT_FALSE(s.sheet_open) << option.index();
    EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::None) << option.index();
  }
}

TEST(ActOnOption, ExamineWritesTheDescriptionIntoTheLog) {
  SessionState s = playing();
  // Only grave 3 is listed, so examining grave 4 has no name to show and falls back to "someone".
  s.world->header.graves = {GraveMark{3, "Ann", {12, 12, 0}}};
  const struct {
    ExamineTarget target;
    std::string line;
  } cases[] = {
      {et::Item{&game::items::knife}, std::string(game::items::knife.examine)},
      {et::Coins{1}, "1 coin."},
      {et::Grave{3}, "Here lies Ann."},
      {et::Grave{4}, "Here lies someone."},
  };
  for (const auto& c : cases) {
    // A new log for each case keeps its one line at index 0.
    s.log = ChatLog{};
    EXPECT_FALSE(act_on_option(s, mo::Examine{c.target}));
    ASSERT_EQ(s.log.lines.size(), 1u);
    EXPECT_EQ(s.log.lines[0].text, c.line);
    EXPECT_EQ(s.log.lines[0].kind, LogLineKind::Description);
  }
}

TEST(ActOnClick, WalksToOpenGroundAndOpensTheBankWhenStandingByTheBanker) {
  SessionState s = playing();
  const auto walk = act_on_click(s, {14, 12, 0});
  ASSERT_TRUE(walk);
  const auto* act_message = std::get_if<protocol::client_message::Act>(&*walk);
  ASSERT_NE(act_message, nullptr);
  const protocol::ClientAction walked = protocol::client_action::WalkTo{{14, 12, 0}};
  EXPECT_EQ(act_message->action, walked);

  testing_motion::add_npc(s, game::npcs::banker, *game::npcs::banker.outfit, {11, 10, 0});
  // With bank tabs in the session, the click opens the panel locally and returns no message.
  s.bank = BankTabs{{}};
  EXPECT_FALSE(act_on_click(s, {11, 10, 0}));
  EXPECT_TRUE(s.bank_panel);
}

TEST(ActOnOption, RemembersWhomTheOrderWasFor) {
  SessionState s = playing();
  testing_motion::add_player(s, BOB, {12, 10, 0}, "Bob");
  const auto trade = act_on_option(s, mo::TradeWith{BOB});
  ASSERT_TRUE(trade);
  EXPECT_EQ(std::get<protocol::client_message::Act>(*trade).action,
            protocol::ClientAction{protocol::client_action::TradeWith{BOB}});
  EXPECT_EQ(s.trade_partner.player, BOB);
  EXPECT_EQ(s.trade_partner.name, "Bob");
  ASSERT_TRUE(act_on_option(s, mo::Follow{BOB}));
  EXPECT_EQ(s.followed_player, BOB);
  // Someone the mirror no longer lists is neither traded with nor followed.
  s.followed_player.reset();
  // The follow of Bob was reset first; otherwise his id would still be there and the check below
  // could not tell that this order stored nothing.
  EXPECT_FALSE(act_on_option(s, mo::Follow{game::PlayerId{9, 9}}));
  EXPECT_FALSE(s.followed_player);
}

TEST(ActOnOption, UsingAnItemOnAStationThatTakesNothingSaysSo) {
  SessionState s = playing();
  testing_motion::add_station(*s.world, game::stations::furnace, {12, 12, 0});
  s.world->pack = {game::ItemStack{&game::items::knife, 1}};
  s.selected_pack_slot = std::pair<std::uint64_t, const game::ItemDef*>{0, &game::items::knife};
  // The use fails, yet it still ends the selection of the knife in slot 0.
  EXPECT_FALSE(act_on_option(s, mo::UseOn{mo::UseTarget::Station, s.world->stations[0].id, nullptr, &game::items::knife, 0}));
  ASSERT_EQ(s.log.lines.size(), 1u);
  EXPECT_EQ(s.log.lines[0].text, "Nothing interesting happens.");
  EXPECT_FALSE(s.selected_pack_slot);
}

TEST(ChallengePlayer, WithinTenTilesOnTheSameLevelQueuesTheChallenge) {
  struct Case {
    const char* what;
    std::optional<Tile> tile;  // none: the player is not listed
    std::string line;          // empty: the challenge is queued
  };
  // Distance is the larger of the two offsets, not their sum: from (10, 10), the tile (0, 0) is 10
  // across and 10 down and still within reach, while (21, 10) is 11 away and refused.
  for (const Case& c : std::vector<Case>{
           {"10 tiles away", Tile{20, 10, 0}, ""},
           {"10 across and 10 down", Tile{0, 0, 0}, ""},
           {"11 tiles away", Tile{21, 10, 0}, "Bob is too far away."},
           {"on another level", Tile{10, 10, 1}, "Bob is too far away."},
           {"not listed", std::nullopt, "That player is too far away."},
       }) {
    SCOPED_TRACE(c.what);
    SessionState s = playing();
    s.world->header.own_tile = HERE;
    if (c.tile) testing_motion::add_player(s, BOB, *c.tile, "Bob");
    // The result is empty even on success, because a challenge goes out through item_actions and
    // not as a returned message.
    EXPECT_FALSE(act_on_option(s, mo::Challenge{BOB}));
    if (c.line.empty()) {
      EXPECT_TRUE(s.log.lines.empty());
      ASSERT_EQ(s.item_actions.to_send.size(), 1u);
      EXPECT_EQ(s.item_actions.to_send[0],
                protocol::ItemAction{protocol::item_action::DuelStep{protocol::duel_step::Challenge{BOB}}});
    } else {
      EXPECT_TRUE(s.item_actions.to_send.empty());
      ASSERT_EQ(s.log.lines.size(), 1u);
      EXPECT_EQ(s.log.lines[0].text, c.line);
      EXPECT_EQ(s.log.lines[0].kind, LogLineKind::Refusal);
    }
  }
}

TEST(ActOnOption, RemovingAFriendWaitsForTheFriendsTabToConfirm) {
  SessionState s = playing();
  const PlayerName ann = *player_name("Ann");
  EXPECT_FALSE(act_on_option(s, mo::RemoveFriend{ann}));
  // The option only notes whose removal is pending; no request is queued until the removal is
  // confirmed.
  EXPECT_EQ(s.pending_friend_removal, ann);
  EXPECT_TRUE(s.conversations.requests.empty());
}

}  // namespace
}  // namespace dm::client
