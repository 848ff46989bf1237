/*
 * Pins the exact wording shown for refusals, market refusals and world events, plus the helper
 * that picks "a" or "an" and the choice of which events get a log line. The tables pair a value
 * with its full text, so a change of wording has to be made here too. The refusal and event tests
 * also mark the kinds they meet and fail on one without a row, so a new kind can't be added
 * silently.
 */
#include "game/refusals.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/content/catalog.hpp"
#include "game/world_event.hpp"

namespace dm::game {
namespace {

// The name starts with a capital vowel, which the article must treat like a small one: "requires
// an Urn".
const ItemDef upper_item{.key = "urn", .name = "Urn", .max_stack = 1, .examine = "", .equip = nullptr,
                         .food = std::nullopt, .bound = false};
const Failure burn_line{.outputs = {}, .says = "You burn the meat."};
// Copies burn_line, which has to be defined above it: these objects are initialised in the order
// they are written.
const RecipeDef burning{.key = "burning", .station = nullptr, .action = {}, .requires_ = {},
                        .failure = burn_line};
// Has no failure line, so a MakeFailed event for it must give empty text.
const RecipeDef sure{.key = "sure", .station = nullptr, .action = {}, .requires_ = {}, .failure = std::nullopt};

TEST(DescribeRefusal, EveryKind) {
  using K = RefusalKind;
  // A bare kind converts to a Refusal when the wording needs no numbers or names; the factories
  // carry the rest. "requires a Logs" shows that the article follows the spelling and not whether
  // the name is plural. The level texts take the needed level first and the current one second, so
  // (Woodcutting, 15, 9) reads as level 15 with current 9.
  const std::vector<std::pair<Refusal, std::string_view>> cases = {
      {Refusal::needs_level(Skill::Woodcutting, 15, 9), "requires Woodcutting level 15 (current: 9)"},
      {Refusal::needs_items(items::logs, 3), "requires 3 Logs"},
      {Refusal::needs_tool(tools::axe), "requires an axe"},
      {Refusal::needs_tool(tools::knife), "requires a knife"},
      {K::NoAmmunition, "you have no ammunition equipped"},
      {Refusal::wear_needs_level(items::iron_sword, Skill::Melee, 10, 1),
       "Iron sword requires Melee level 10 (current: 1)"},
      {Refusal::needs_item(upper_item), "requires an Urn"},
      {Refusal::needs_item(items::logs), "requires a Logs"},
      {K::WrongTool, "that's not the right tool"},
      {K::InventoryFull, "inventory is full"},
      {K::Depleted, "resource is depleted"},
      {K::UnknownPlayer, "unknown player"},
      {K::UnknownResource, "unknown resource"},
      {K::UnknownNpc, "unknown NPC"},
      {K::UnknownStation, "unknown station"},
      {K::UnknownPassage, "unknown passage"},
      {K::NotMadeHere, "can't be made here"},
      {K::NothingInSlot, "nothing in that slot"},
      {K::CannotChangeHands, "that can't change hands"},
      {K::NotThereAnymore, "it's not there anymore"},
      {K::GroundFull, "too many items on the ground"},
      {K::Gone, "it's gone"},
      {K::DoesNotTrade, "doesn't trade"},
      {K::NotWanted, "not wanted here"},
      {K::TooFarAway, "too far away"},
      {K::NoLongerHere, "no longer here"},
      {K::Busy, "busy right now"},
      {K::NotWhileTrading, "not while trading"},
      {K::NotTrading, "not trading"},
      {K::DoesNotDoThat, "doesn't do that"},
      {K::NotInBank, "not in the bank"},
      {K::NotWearable, "not something to wear"},
      {K::NotEdible, "not something to eat"},
      {K::StillEating, "still eating"},
      {K::NotYourGrave, "not your grave"},
      {K::UnknownQuest, "unknown quest"},
      {K::QuestNotOpen, "that quest isn't open"},
      {K::WrongAmmunition, "your weapon can't shoot that ammunition"},
      {K::NotDuringDuel, "not during a duel"},
      {K::NotDuellingThem, "you are not duelling them"},
      {K::Locked, "it's locked"},
      {K::NotInFight, "Not in a fight."},
      {K::NotBreakable, "not something to break"},
      {K::SaltMissed, "The salt finds nowhere to land. Try again."},
      {K::SaltSettling, "The salt is still settling."},
      {K::NothingToBear, "There is nothing here to take a bearing on."},
      {Refusal::too_far_to_count(300), "Too far to count true: 300 paces at most for you."},
      {Refusal::needs_cartography(15), "You need Cartography level 15 to survey this."},
      {K::NoMap, "You have no map to note it on."},
      {K::NoCommission, "the Landlord has no commission for you now"},
      {K::CommissionUnfinished, "the commission isn't finished"},
      {K::OnlyTornUp, "it can't be dropped, only torn up"},
      {K::OnlySheetTornUp, "only the Landlord's sheet is torn up"},
  };
  // One slot per kind, marked by the kind's number. This relies on the kinds being numbered from 0
  // without gaps up to REFUSAL_KIND_COUNT.
  std::vector<bool> seen(REFUSAL_KIND_COUNT, false);
  for (const auto& [refusal, want] : cases) {
    EXPECT_EQ(text(refusal), want);
    seen[static_cast<std::size_t>(refusal.kind)] = true;
  }
  // The number printed is the kind's value in the enum, which tells you which row is missing.
  for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_TRUE(seen[k]) << "no case for kind " << k;
}

TEST(DescribeMarketRefusal, EveryKind) {
  using K = MarketRefusalKind;
  // Waits are written as minutes and seconds, with the seconds padded to two digits and the
  // minutes not: 65 is 60 + 5, so 1:05, and 59 is 0:59. Coverage rests on the list alone here, so
  // a new market kind needs its row added by hand.
  const std::vector<std::pair<MarketRefusal, std::string_view>> cases = {
      {K::NotForSale, "not for sale here"},
      {K::BadQuantity, "not a valid quantity"},
      {K::BadPrice, "not a valid price"},
      {K::BadDuration, "not a valid duration"},
      {K::TooExpensive, "that's too expensive"},
      {MarketRefusal::too_many_orders(7), "you have 7 orders already"},
      {K::OrderGone, "that order is gone"},
      {MarketRefusal::wait_before_again(65), "wait 1:05"},
      {MarketRefusal::wait_before_again(600), "wait 10:00"},
      {MarketRefusal::wait_before_again(59), "wait 0:59"},
      {K::NotEnoughItems, "you don't have that many"},
      {K::NotEnoughCoins, "not enough coins"},
      {K::MarketTooFar, "too far away"},
      {K::MarketWhileTrading, "not while trading"},
      {K::SamePrice, "that's already its price"},
      {K::PriceGone, "nothing at that price anymore"},
      {K::MarketClosed, "the market is closed"},
      {K::MarketDuringDuel, "not during a duel"},
  };
  for (const auto& [refusal, want] : cases) EXPECT_EQ(text(refusal), want);
}

TEST(ArticleFor, VowelsEitherCase) {
  // A leading u takes "an" and a leading y takes "a". An empty name has no first letter to read
  // and falls back to "a".
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"axe", "an"}, {"knife", "a"}, {"Urn", "an"}, {"", "a"}, {"Egg", "an"}, {"yew", "a"}, {"oak", "an"},
  };
  for (const auto& [name, article] : cases) EXPECT_EQ(article_for(name), article) << name;
}

TEST(NotCheckedError, CopiesTheKey) {
  // Comparing whole errors also checks that the other members keep their defaults.
  EXPECT_EQ(not_checked_error("steps.npc"), (ContentError{ContentError::Kind::NotChecked, "steps.npc"}));
}

TEST(DescribeEvent, EveryKind) {
  namespace e = world_event;
  // Index and generation differ, so swapping them in the text would fail.
  const PlayerId p{3, 9};
  // Some rows choose wording by value: damage 0 reads as a miss, a recipe without a failure line
  // gives empty text, and Stopped puts "stopped: " before the text of the refusal it wraps. A Shot
  // with a null pointer must still read "a shot". Trade and duel news spell out the stage, with
  // field names where it has them. Quest number 65535 works because the text doesn't print it.
  const std::vector<std::pair<WorldEvent, std::string_view>> cases = {
      {e::ItemsLost{&items::logs, 2}, "-2 Logs"},
      {e::ItemsGained{&items::coins, 15}, "+15 Coins"},
      {e::XpGained{Skill::Fishing, 40}, "+40 Fishing XP"},
      {e::LevelUp{Skill::Cartography, 12}, "Cartography level 12!"},
      {e::MakeFailed{&burning}, "You burn the meat."},
      {e::MakeFailed{&sure}, ""},
      {e::ResourceDepleted{1}, "resource depleted"},
      {e::ResourceRespawned{1}, "resource respawned"},
      {e::NpcAnswers{1, NpcAnswer::TakenBack}, "an NPC answers (TakenBack)"},
      {e::TalkToNpc{1, p}, "someone talks to an NPC"},
      {e::StationReached{4}, "reached a station"},
      {e::ReadyToTrade{4}, "ready to trade"},
      {e::AtBank{4}, "at the bank"},
      {e::AtMarket{4}, "at the market"},
      {e::TradeNews{trade_stage::Requested{p}},
       "trade: Requested { by: PlayerId { index: 3, generation: 9 } }"},
      {e::TradeNews{trade_stage::PartnerLeft{p}},
       "trade: PartnerLeft { who: PlayerId { index: 3, generation: 9 } }"},
      {e::Hit{p, std::uint32_t{5}, 0}, "a blow missed"},
      {e::Hit{p, std::uint32_t{5}, 12}, "a blow of 12"},
      {e::Shot{p, std::uint32_t{5}, nullptr}, "a shot"},
      {e::MonsterFell{5}, "a monster fell"},
      {e::YouDied{}, "Oh dear, you are dead!"},
      {e::PlayerFell{p}, "someone fell"},
      {e::Ate{&items::shrimp, 1}, "You eat the Shrimp."},
      {e::AtGrave{2}, "at the grave"},
      {e::Climbed{2}, "climbed"},
      {e::NpcTalksOfQuest{1, 2, 0, QuestTalk::NotOnYou}, "an NPC talks of a quest (NotOnYou)"},
      {e::NpcTellsOfWorld{1}, "an NPC tells of the world"},
      {e::QuestStarted{65535}, "quest started"},
      {e::QuestStep{1, 3}, "quest at step 3"},
      {e::QuestDone{1}, "quest done"},
      {e::Stopped{RefusalKind::InventoryFull}, "stopped: inventory is full"},
      {e::DuelNews{duel_stage::Ended{DuelEnd::Idle}}, "duel: Ended(Idle)"},
      {e::DuelNews{duel_stage::Started{1234, true}}, "duel: Started { fight_at: 1234, at_risk: true }"},
      {e::DuelNews{duel_stage::Lost{p, false}},
       "duel: Lost { to: PlayerId { index: 3, generation: 9 }, at_risk: false }"},
      {e::Yielded{p}, "yielded"},
      {e::Broke{&items::bronze_compass}, "You break the Bronze compass."},
      {e::BearingTaken{{1, 2, 0}}, "You take a bearing and start counting your paces."},
      {e::PacesCounted{48}, "48 paces, counted true."},
      {e::PacesLost{}, "You have lost count of your paces."},
      {e::LandSketched{}, "You sketch the land around from up here."},
      {e::CommissionTalk{1, 2}, "the Landlord speaks of a commission"},
      {e::CommissionGiven{}, "The Landlord hands you a commission: read it to see where to go."},
      {e::SheetSketched{3, 8}, "You sketch it on the Landlord's sheet (3 of 8)."},
      {e::SheetCopied{1}, "The Landlord copies your sheet into the book of the land."},
      {e::CommissionTornUp{}, "You tear up the Landlord's commission."},
      {e::PlayerLevelledUp{p}, "someone levelled up"},
  };
  // Takes its size from the variant, so an event type added without a row here fails the last
  // loop.
  std::vector<bool> seen(std::variant_size_v<WorldEvent>, false);
  for (const auto& [event, want] : cases) {
    EXPECT_EQ(text(event), want) << "event " << event.index();
    seen[event.index()] = true;
  }
  for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_TRUE(seen[k]) << "no case for event " << k;
}

TEST(EventIsLogged, QuestNumbersPastTheListHaveNoLine) {
  namespace e = world_event;
  // The second argument is the length of the quest list, so with 3 quests the valid numbers are 0
  // to 2: 2 is logged, 3 and 65535 are not.
  EXPECT_TRUE(event_is_logged(e::QuestStarted{2}, 3));
  EXPECT_FALSE(event_is_logged(e::QuestStarted{3}, 3));
  EXPECT_FALSE(event_is_logged(e::QuestStep{65535, 1}, 3));
  // An empty list has no valid number, so even quest 0 gets no line.
  EXPECT_FALSE(event_is_logged(e::QuestDone{0}, 0));
  // The list length doesn't hold back these events: talk of a quest and dying are logged even with
  // an empty list.
  EXPECT_TRUE(event_is_logged(e::NpcTalksOfQuest{1, 9, 0, QuestTalk::Story}, 0));
  EXPECT_TRUE(event_is_logged(e::YouDied{}, 0));
}

}  // namespace
}  // namespace dm::game
