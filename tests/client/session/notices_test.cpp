/*
 * Pins the chat lines that refused orders, world events and market trades turn into. Most tests
 * are tables: a case goes into an empty log and the whole log is compared, so an extra line fails
 * just as a wrong one does. Names are looked up by id in the mirror or among the remembered
 * players, and the line falls back to words such as "them" or "Someone" when the id is unknown.
 * Quest events also need the quest book, and a locked passage can open a dialog in place of a
 * line.
 */
#include "client/session/notices.hpp"

#include <gtest/gtest.h>

#include "client/session/quest_book.hpp"
#include "session_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_small_world;
using game::Refusal;
using game::RefusalKind;
using protocol::ClientAction;
namespace act = protocol::client_action;
namespace ev = game::world_event;

// The tables use 99 for an id that no node, person, station or ground item has, so the ids chosen
// here must stay clear of it.
constexpr std::uint64_t TREE = 40;
constexpr std::uint64_t KNIFE = 50;
// The mirror has no name for this id, so lines about it show the fallback words unless a
// remembered player supplies a name.
constexpr PlayerId STRANGER{9, 9};

// The small world with a tree standing, a knife lying and Bob named.
WorldMirror named_mirror() {
  WorldMirror mirror = small_mirror();
  const Tile tree{6, 6, 0};
  mirror.nodes_by_tile.insert_or_assign(tree, &game::nodes::tree);
  // The tree is entered twice, by tile above and here as a state with its id. Gather and UseItemOn
  // carry just the id, so without this entry they would speak of "Resource" and not of "Tree".
  mirror.node_states.push_back(NodeState{{}, &game::nodes::tree, TREE, pack_xy(tree), tree.level});
  mirror.ground_items.push_back(GroundItem{Tile{7, 7, 0}, 0, &game::items::knife, KNIFE, 1});
  for (HeaderPlayer& p : mirror.header.players)
    if (p.id == BOB) p.name = "Bob";
  return mirror;
}

// The wording depends on the order and the refusal together. Some refusals make a sentence of
// their own, such as the two about ammunition. The others follow an opening that the order
// chooses, as in "Can't take Knife: it's gone".
TEST(ReportOrderFailure, EveryOrderHasItsLine) {
  const WorldMirror mirror = named_mirror();
  const game::RecipeDef& recipe = game::recipes::fletch_bone_arrows;
  struct Case {
    ClientAction action;
    Refusal refusal;
    std::string line;
  };
  // An unknown id still gives a line, with a word that depends on the order: "Resource" for
  // Gather, "that" for TakeGround, "That player" for TradeWith but "them" for Follow. BankAt names
  // the person for DoesNotDoThat and speaks of the bank for Busy, where MarketAt names the person
  // with the same refusal. TradeWith has sentences of its own for TooFarAway, NoLongerHere and
  // Busy, and uses the common "Can't ..." form for Gone.
  const std::vector<Case> cases = {
      {act::WalkTo{{1, 1, 0}}, RefusalKind::Gone, "Can't do that: it's gone"},
      {act::Stop{}, RefusalKind::Busy, "Can't do that: busy right now"},
      {act::SetRunning{true}, RefusalKind::Busy, "Can't do that: busy right now"},
      {act::Gather{TREE}, RefusalKind::Depleted, "Can't gather Tree: resource is depleted"},
      {act::Gather{99}, RefusalKind::Depleted, "Can't gather Resource: resource is depleted"},
      {act::UseItemOn{TREE, &game::items::knife}, RefusalKind::Gone, "Can't gather Tree: it's gone"},
      {act::UseItemOn{99, &game::items::knife}, RefusalKind::Gone, "Can't gather Resource: it's gone"},
      {act::TalkTo{TOOLSMITH}, RefusalKind::Busy, "Can't talk to Toolsmith: busy right now"},
      {act::TalkTo{99}, RefusalKind::Busy, "Can't talk to them: busy right now"},
      {act::TakeGround{KNIFE}, RefusalKind::Gone, "Can't take Knife: it's gone"},
      {act::TakeGround{99}, RefusalKind::Gone, "Can't take that: it's gone"},
      {act::MakeRecipe{&recipe, std::nullopt, std::nullopt}, RefusalKind::Busy,
       fmt::format("Can't make {}: busy right now", recipe.action.outputs[0].item->name)},
      {act::UseStation{FURNACE}, RefusalKind::TooFarAway, "Can't reach Furnace: too far away"},
      {act::UseStation{99}, RefusalKind::TooFarAway, "Can't reach that: too far away"},
      {act::TradeNpc{TOOLSMITH}, RefusalKind::Busy, "Can't trade with Toolsmith: busy right now"},
      {act::TradeNpc{99}, RefusalKind::Busy, "Can't trade with them: busy right now"},
      {act::BankAt{TOOLSMITH}, RefusalKind::DoesNotDoThat, "Toolsmith doesn't do that."},
      {act::BankAt{99}, RefusalKind::DoesNotDoThat, "them doesn't do that."},
      {act::BankAt{BANKER}, RefusalKind::Busy, "Can't use the bank: busy right now"},
      {act::MarketAt{BANKER}, RefusalKind::Busy, "Can't use the market of Banker: busy right now"},
      {act::MarketAt{99}, RefusalKind::Busy, "Can't use the market of them: busy right now"},
      {act::TradeWith{BOB}, RefusalKind::TooFarAway, "Bob is too far away."},
      {act::TradeWith{BOB}, RefusalKind::NoLongerHere, "That player is no longer here."},
      {act::TradeWith{BOB}, RefusalKind::Busy, "Bob is busy right now."},
      {act::TradeWith{STRANGER}, RefusalKind::Busy, "That player is busy right now."},
      {act::TradeWith{BOB}, RefusalKind::Gone, "Can't trade with Bob: it's gone"},
      {act::TradeWith{STRANGER}, RefusalKind::Gone, "Can't trade with That player: it's gone"},
      {act::AttackMonster{3}, RefusalKind::NoAmmunition, "You have no ammunition equipped."},
      {act::AttackMonster{3}, RefusalKind::WrongAmmunition, "Your weapon can't shoot that ammunition."},
      {act::AttackMonster{3}, RefusalKind::TooFarAway, "Can't attack that: too far away"},
      {act::OpenGrave{5}, RefusalKind::NotYourGrave, fmt::format("Can't open the grave: {}", game::text(Refusal(RefusalKind::NotYourGrave)))},
      {act::Pass{LADDER}, RefusalKind::Locked, "Can't go there: it's locked"},
      {act::Follow{BOB}, RefusalKind::TooFarAway, "Can't follow Bob: too far away"},
      {act::Follow{STRANGER}, RefusalKind::TooFarAway, "Can't follow them: too far away"},
      {act::AttackPlayer{BOB}, RefusalKind::TooFarAway, "Can't attack them: too far away"},
      {act::Survey{{1, 1, 0}}, RefusalKind::TooFarAway, "Can't survey there: too far away"},
  };
  for (const Case& c : cases) {
    // A new log for every case, so that the comparison sees the line of this case alone. The
    // variant index in the message tells which order type failed.
    ChatLog log;
    report_order_failure(log, mirror, c.action, c.refusal);
    EXPECT_EQ(log_lines(log), std::vector<LogLine>{line(c.line, LogLineKind::Refusal)}) << "order " << c.action.index();
  }
}

// Pass with Locked opens a dialog only when the passage has a lock whose flag isn't set. The
// lock's thought is then the single page, nothing follows it, and the log stays empty.
TEST(NoticeOrderFailed, ALockedPassageShowsItsThoughtInsteadOfALine) {
  SessionState state = session_with_world();
  notice_order_failed(state, act::Pass{LOCKED_TRAPDOOR}, RefusalKind::Locked);
  EXPECT_TRUE(state.log.lines.empty());
  ASSERT_TRUE(state.open_dialog);
  const DialogueState& d = *state.open_dialog;
  EXPECT_EQ(d.mode, DialogueMode::ShowsPage);
  EXPECT_EQ(d.message, 1);
  EXPECT_EQ(d.quest_flag, false);
  EXPECT_EQ(d.follow_up.kind, FollowUpKind::Nothing);
  ASSERT_EQ(d.pages.size(), 1u);
  EXPECT_EQ(d.pages[0], game::one_line_page(game::passages::padlocked_trapdoor.lock->thought));
  // The thought is checked as stored and again as dialogue_page presents it, so a change to either
  // side of that conversion shows up here.
  EXPECT_EQ(dialogue_page(d), DialogueView(dialogue_view::Line{game::passages::padlocked_trapdoor.lock->thought, true}));

  // A passage without a lock, a lock whose flag is set, another refusal: a line.
  for (const auto& [passage, kind] : {std::pair{LADDER, RefusalKind::Locked}, std::pair{OPEN_TRAPDOOR, RefusalKind::Locked},
                                      std::pair{LOCKED_TRAPDOOR, RefusalKind::TooFarAway}}) {
    // Each variation gets its own session. The dialog opened in the first part would otherwise
    // still be there and the check below could not tell that none was added.
    SessionState other = session_with_world();
    notice_order_failed(other, act::Pass{passage}, kind);
    EXPECT_FALSE(other.open_dialog);
    EXPECT_EQ(other.log.lines.size(), 1u) << passage;
  }

  // Without a world the passage can't be looked up, so the refusal leaves neither a line nor a
  // dialog.
  SessionState no_world = new_session_state();
  notice_order_failed(no_world, act::Pass{LOCKED_TRAPDOOR}, RefusalKind::Locked);
  EXPECT_TRUE(no_world.log.lines.empty());
  EXPECT_FALSE(no_world.open_dialog);
}

// The sentence stands alone, without a "Can't attack" opening. The order table and the Stopped
// events expect the same text for NoAmmunition, so a new wording has to be changed in all three
// places.
TEST(RefusalSentence, CapitalFirstLetterAndAFullStop) {
  EXPECT_EQ(refusal_sentence(RefusalKind::NoAmmunition), "You have no ammunition equipped.");
  EXPECT_EQ(refusal_sentence(RefusalKind::WrongAmmunition), "Your weapon can't shoot that ammunition.");
}

TEST(ReportMarketTrades, OneLineEachWithThousandsAndCoins) {
  const game::ItemDef& knife = game::items::knife;
  using protocol::TradeKind;
  struct Case {
    protocol::TradeNotice result;
    std::string line;
  };
  // The numbers are quantity, coins and tax, and tax is mentioned only when it is above zero. An
  // expired order with coins gives back the coins, one without gives back the items. The verb
  // follows whatever comes back: 3 Knife with 1 coin gives "1 coin is", while 5 Knife with no
  // coins gives "They are".
  const std::vector<Case> cases = {
      {{TradeKind::Sold, &knife, 2, 40, 0}, "Market: sold 2 Knife for 40 coins."},
      {{TradeKind::Sold, &knife, 1'000, 1'234'567, 1'200}, "Market: sold 1,000 Knife for 1,234,567 coins (tax 1,200)."},
      {{TradeKind::Bought, &knife, 1, 1, 0}, "Market: bought 1 Knife for 1 coin."},
      {{TradeKind::Expired, &knife, 5, 0, 0}, "Market: your order for 5 Knife expired. They are back in the bank."},
      {{TradeKind::Expired, &knife, 1, 0, 0}, "Market: your order for 1 Knife expired. It is back in the bank."},
      {{TradeKind::Expired, &knife, 3, 1, 0}, "Market: your order for 3 Knife expired. 1 coin is back in the bank."},
      {{TradeKind::Expired, &knife, 3, 2'500, 0}, "Market: your order for 3 Knife expired. 2,500 coins are back in the bank."},
  };
  for (const Case& c : cases) {
    ChatLog log;
    // The span views the notice in place as a list of one. The case outlives the call, so no copy
    // is needed.
    report_market_trades(log, std::span(&c.result, 1));
    EXPECT_EQ(log_lines(log), std::vector<LogLine>{line(c.line, LogLineKind::MarketNews)});
  }
}

TEST(ReportWhileAway, AtMostOneLine) {
  struct Case {
    std::uint32_t filled, expired;
    std::optional<std::string> line;
  };
  // A count of zero drops its part of the line, and two zeros drop the line itself. The noun stays
  // with the first part that is left and follows its number: 2 and 4 give "2 market orders filled,
  // 4 expired", while 0 and 1 give "1 market order expired".
  const std::vector<Case> cases = {
      {0, 0, std::nullopt},
      {1, 1, "While you were away: 1 market order filled, 1 expired. See Transactions."},
      {3, 0, "While you were away: 3 market orders filled. See Transactions."},
      {0, 1, "While you were away: 1 market order expired. See Transactions."},
      {2, 4, "While you were away: 2 market orders filled, 4 expired. See Transactions."},
  };
  for (const Case& c : cases) {
    ChatLog log;
    report_while_away(log, c.filled, c.expired);
    // Left empty when no line is expected, so one comparison covers both outcomes.
    std::vector<LogLine> want;
    if (c.line) want.push_back(line(*c.line, LogLineKind::MarketNews));
    EXPECT_EQ(log_lines(log), want) << c.filled << "/" << c.expired;
  }
}

protocol::QuestDef quest_named(std::string name, std::uint32_t points) {
  protocol::QuestDef def;
  // The key has to be copied before the name is moved from, or it would take whatever the move
  // left behind.
  def.key = name;
  def.name = std::move(name);
  def.points = points;
  return def;
}

TEST(LogUpdateEvents, EveryEventKindItsLine) {
  const WorldMirror mirror = named_mirror();
  // Quest events carry a position in this list. 0, 1 and 2 are the three quests with 0, 1 and 3
  // points; 3 lies past the end and must write nothing.
  const QuestBook book = check_quest_defs({quest_named("Mind the Paces", 0), quest_named("The Lost Key", 1),
                                           quest_named("Salt Road", 3)},
                                          {});
  RememberedPlayers remembered;
  // A Stopped event carries a refusal but no player, so "Bob is too far away." can take its name
  // only from here.
  remembered.asked_to_trade = RememberedPlayer{BOB, "Bob"};
  using game::WorldEvent;
  namespace ts = game::trade_stage;
  namespace ds = game::duel_stage;
  using enum LogLineKind;
  // Kept in a variable because the expected line is made from the same event.
  const ev::LevelUp level_up{game::Skill::Melee, 5};
  struct Case {
    WorldEvent event;
    std::vector<LogLine> lines;
  };
  // Declined says "You" for the own id, the name for a known player and "The other player" for an
  // unknown one, where Requested says "Someone". A request also carries that name as the third
  // value of its line. QuestDone adds a points line only above zero, with "point" for 1 and
  // "points" for 3. An empty list marks an event that must stay silent, such as Opened among the
  // trade stages or Depleted among the Stopped refusals.
  const std::vector<Case> cases = {
      {level_up, {line(game::text(WorldEvent(level_up)), LevelReached)}},
      {ev::YouDied{}, {line("Oh dear, you are dead!", Refusal)}},
      {ev::PacesLost{}, {line("You have lost count of your paces.", Refusal)}},
      {ev::Ate{&game::items::knife, 0}, {line(game::text(WorldEvent(ev::Ate{&game::items::knife, 0})), Information)}},
      {ev::NpcAnswers{TOOLSMITH, game::NpcAnswer::Gift},
       {line(fmt::format("Toolsmith: {}", game::npcs::toolsmith.lines.gift), PersonSays)}},
      {ev::NpcAnswers{TOOLSMITH, game::NpcAnswer::AlreadyHave}, {}},
      {ev::NpcAnswers{99, game::NpcAnswer::Gift}, {}},
      {ev::TradeNews{ts::Requested{BOB}}, {line("Bob wishes to trade with you.", TradeRequest, "Bob")}},
      {ev::TradeNews{ts::Requested{STRANGER}}, {line("Someone wishes to trade with you.", TradeRequest, "Someone")}},
      {ev::TradeNews{ts::Sent{BOB}}, {line("Sending trade offer...", Description)}},
      {ev::TradeNews{ts::Opened{BOB}}, {}},
      {ev::TradeNews{ts::Declined{OWN}}, {line("You declined the trade.", Description)}},
      {ev::TradeNews{ts::Declined{BOB}}, {line("Bob declined the trade.", Description)}},
      {ev::TradeNews{ts::Declined{STRANGER}}, {line("The other player declined the trade.", Description)}},
      {ev::TradeNews{ts::PartnerLeft{STRANGER}}, {line("The other player left. The trade is cancelled.", Description)}},
      {ev::TradeNews{ts::NoRoom{BOB}}, {}},
      {ev::QuestStarted{1}, {line("Quest started: The Lost Key.", QuestNews)}},
      {ev::QuestStep{2, 0}, {line("Quest updated: Salt Road.", QuestNews)}},
      {ev::QuestStarted{3}, {}},
      {ev::QuestDone{0}, {line("Quest complete: Mind the Paces!", QuestNews)}},
      {ev::QuestDone{1},
       {line("Quest complete: The Lost Key!", QuestNews), line("You gain 1 Quest point.", QuestPoints)}},
      {ev::QuestDone{2},
       {line("Quest complete: Salt Road!", QuestNews), line("You gain 3 Quest points.", QuestPoints)}},
      {ev::QuestDone{3}, {}},
      {ev::Stopped{RefusalKind::Depleted}, {}},
      {ev::Stopped{RefusalKind::NoAmmunition}, {line("You have no ammunition equipped.", Refusal)}},
      {ev::Stopped{RefusalKind::Gone}, {line("Too late, it's gone.", Refusal)}},
      {ev::Stopped{RefusalKind::TooFarAway}, {line("Bob is too far away.", Refusal)}},
      {ev::Stopped{RefusalKind::NoLongerHere}, {line("That player is no longer here.", Refusal)}},
      {ev::Stopped{RefusalKind::Busy}, {line("Bob is busy right now.", Refusal)}},
      {ev::Stopped{RefusalKind::DoesNotDoThat}, {line("Stopped: doesn't do that", Refusal)}},
      {ev::DuelNews{ds::Requested{BOB}}, {line("Bob wishes to duel you.", DuelChallenge, "Bob")}},
      {ev::DuelNews{ds::Requested{STRANGER}}, {line("Someone wishes to duel you.", DuelChallenge, "Someone")}},
      {ev::DuelNews{ds::Sent{BOB}}, {line("Sending duel request...", Description)}},
      {ev::DuelNews{ds::Won{BOB, true}},
       {line("You won the duel! The loot is in your loot chest at the bank.", DuelResult)}},
      {ev::DuelNews{ds::Won{BOB, false}}, {line("You won the duel!", DuelResult)}},
      {ev::DuelNews{ds::Lost{BOB, false}}, {line("You lost the duel.", DuelResult)}},
      {ev::DuelNews{ds::Ended{}}, {}},
      {ev::XpGained{game::Skill::Melee, 10}, {}},
      {ev::MonsterFell{4}, {}},
  };
  for (const Case& c : cases) {
    ChatLog log;
    // The book goes in by pointer because it may be absent; the loop after this one passes
    // nullptr.
    log_update_events(log, mirror, std::span(&c.event, 1), remembered, &book);
    EXPECT_EQ(log_lines(log), c.lines) << "event kind " << c.event.index();
  }

  // Without a quest book no quest event writes anything.
  for (const WorldEvent& quest_event : {WorldEvent(ev::QuestStarted{1}), WorldEvent(ev::QuestStep{1, 0}), WorldEvent(ev::QuestDone{1})}) {
    ChatLog log;
    log_update_events(log, mirror, std::span(&quest_event, 1), remembered, nullptr);
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(LogUpdateEvents, QuestLinesComeFirst) {
  const WorldMirror mirror = named_mirror();
  const QuestBook book = check_quest_defs({quest_named("The Lost Key", 1)}, {});
  // The trade event stands first on purpose. The expected log has both quest lines ahead of it, so
  // lines don't simply keep the order of their events.
  const std::vector<game::WorldEvent> events = {ev::TradeNews{game::trade_stage::Sent{BOB}}, ev::QuestDone{0}};
  ChatLog log;
  log_update_events(log, mirror, events, {}, &book);
  EXPECT_EQ(log_lines(log), (std::vector<LogLine>{line("Quest complete: The Lost Key!", LogLineKind::QuestNews),
                                                  line("You gain 1 Quest point.", LogLineKind::QuestPoints),
                                                  line("Sending trade offer...", LogLineKind::Description)}));
}

TEST(PlayerNameById, TheMirrorFirstThenTheRememberedPlayersWithAName) {
  const std::vector<HeaderPlayer> PLAYERS = named_mirror().header.players;
  RememberedPlayers remembered;
  // Found only after the mirror turned out to have no name for STRANGER. The id {9, 8} asked for
  // below shares its first half with this one and still must not match.
  remembered.trade_offer = RememberedPlayer{STRANGER, "Zed"};
  remembered.asked_to_trade = RememberedPlayer{PlayerId{3, 3}, std::nullopt};
  EXPECT_EQ(player_name_by_id(remembered, PLAYERS, BOB), "Bob");
  EXPECT_EQ(player_name_by_id(remembered, PLAYERS, STRANGER), "Zed");
  // A remembered player counts only with both id fields and a name.
  EXPECT_EQ(player_name_by_id(remembered, PLAYERS, PlayerId{9, 8}), std::nullopt);
  // The id is remembered, but without a name. The answer is nullopt and not an empty name, so a
  // caller can tell that it needs words of its own.
  EXPECT_EQ(player_name_by_id(remembered, PLAYERS, PlayerId{3, 3}), std::nullopt);
}

}  // namespace
}  // namespace dm::client
