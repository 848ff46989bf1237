#include "game/refusals.hpp"

#include <array>
#include <iterator>

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "game/content/registry.hpp"
#include "game/world_event.hpp"

namespace dm::game {

namespace {

auto sink(std::string& out) { return std::back_inserter(out); }


// Texts of the kinds that carry no data; the others are written in full below.
constexpr std::string_view REFUSAL_TEXTS[] = {
    "", "", "", "you have no ammunition equipped", "", "", "that's not the right tool",
    "inventory is full", "resource is depleted", "unknown player", "unknown resource",
    "unknown NPC", "unknown station", "unknown passage", "can't be made here",
    "nothing in that slot", "that can't change hands", "it's not there anymore",
    "too many items on the ground", "it's gone", "doesn't trade", "not wanted here",
    "too far away", "no longer here", "busy right now", "not while trading", "not trading",
    "doesn't do that", "not in the bank", "not something to wear", "not something to eat",
    "still eating", "not your grave", "unknown quest", "that quest isn't open",
    "your weapon can't shoot that ammunition", "not during a duel", "you are not duelling them",
    "it's locked", "Not in a fight.", "not something to break",
    "The salt finds nowhere to land. Try again.", "The salt is still settling.",
    "There is nothing here to take a bearing on.", "", "", "You have no map to note it on.",
    "the Landlord has no commission for you now", "the commission isn't finished",
    "it can't be dropped, only torn up", "only the Landlord's sheet is torn up",
};

constexpr std::string_view MARKET_TEXTS[] = {
    "not for sale here", "not a valid quantity", "not a valid price", "not a valid duration",
    "that's too expensive", "", "that order is gone", "", "you don't have that many",
    "not enough coins", "too far away", "not while trading", "that's already its price",
    "nothing at that price anymore", "the market is closed", "not during a duel",
};

static_assert(std::size(REFUSAL_TEXTS) == REFUSAL_KIND_COUNT);
static_assert(std::size(MARKET_TEXTS) == MARKET_REFUSAL_KIND_COUNT);

std::string_view item_name(const ItemDef* item) { return item ? std::string_view(item->name) : ""; }

}  // namespace

Refusal Refusal::needs_level(Skill skill, std::uint8_t needed, std::uint8_t current) {
  Refusal r(RefusalKind::NeedsLevel);
  r.skill = skill;
  r.level_needed = needed;
  r.level_current = current;
  return r;
}
Refusal Refusal::needs_items(const ItemDef& item, std::uint64_t count) {
  Refusal r(RefusalKind::NeedsItems);
  r.item = &item;
  r.count = count;
  return r;
}
Refusal Refusal::needs_tool(const ToolKind& tool) {
  Refusal r(RefusalKind::NeedsTool);
  r.tool = &tool;
  return r;
}
Refusal Refusal::wear_needs_level(const ItemDef& item, Skill skill, std::uint8_t needed,
                                  std::uint8_t current) {
  Refusal r = needs_level(skill, needed, current);
  r.kind = RefusalKind::WearNeedsLevel;
  r.item = &item;
  return r;
}
Refusal Refusal::needs_item(const ItemDef& item) {
  Refusal r(RefusalKind::NeedsItem);
  r.item = &item;
  return r;
}
Refusal Refusal::too_far_to_count(std::uint16_t paces) {
  Refusal r(RefusalKind::TooFarToCount);
  r.paces = paces;
  return r;
}
Refusal Refusal::needs_cartography(std::uint8_t level) {
  Refusal r(RefusalKind::NeedsCartography);
  r.level_needed = level;
  return r;
}

MarketRefusal MarketRefusal::too_many_orders(std::uint32_t open_orders) {
  MarketRefusal r(MarketRefusalKind::TooManyOrders);
  r.open_orders = open_orders;
  return r;
}
MarketRefusal MarketRefusal::wait_before_again(std::uint64_t seconds) {
  MarketRefusal r(MarketRefusalKind::WaitBeforeAgain);
  r.seconds = seconds;
  return r;
}

std::string_view article_for(std::string_view name) {
  if (name.empty()) return "a";
  char c = name.front();
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return "an";
    default: return "a";
  }
}

namespace {

void describe_refusal(const Refusal& r, std::string& out) {
  switch (r.kind) {
    case RefusalKind::NeedsLevel:
      fmt::format_to(sink(out), "requires {} level {} (current: {})", skill_name(r.skill),
                     r.level_needed, r.level_current);
      return;
    case RefusalKind::NeedsItems:
      fmt::format_to(sink(out), "requires {} {}", r.count, item_name(r.item));
      return;
    case RefusalKind::NeedsTool: {
      std::string_view name = r.tool ? std::string_view(r.tool->name) : "";
      fmt::format_to(sink(out), "requires {} {}", article_for(name), name);
      return;
    }
    case RefusalKind::WearNeedsLevel:
      fmt::format_to(sink(out), "{} requires {} level {} (current: {})", item_name(r.item),
                     skill_name(r.skill), r.level_needed, r.level_current);
      return;
    case RefusalKind::NeedsItem:
      fmt::format_to(sink(out), "requires {} {}", article_for(item_name(r.item)),
                     item_name(r.item));
      return;
    case RefusalKind::TooFarToCount:
      fmt::format_to(sink(out), "Too far to count true: {} paces at most for you.", r.paces);
      return;
    case RefusalKind::NeedsCartography:
      fmt::format_to(sink(out), "You need Cartography level {} to survey this.", r.level_needed);
      return;
    case RefusalKind::NoAmmunition: case RefusalKind::WrongTool: case RefusalKind::InventoryFull:
    case RefusalKind::Depleted: case RefusalKind::UnknownPlayer: case RefusalKind::UnknownResource:
    case RefusalKind::UnknownNpc: case RefusalKind::UnknownStation: case RefusalKind::UnknownPassage:
    case RefusalKind::NotMadeHere: case RefusalKind::NothingInSlot: case RefusalKind::CannotChangeHands:
    case RefusalKind::NotThereAnymore: case RefusalKind::GroundFull: case RefusalKind::Gone:
    case RefusalKind::DoesNotTrade: case RefusalKind::NotWanted: case RefusalKind::TooFarAway:
    case RefusalKind::NoLongerHere: case RefusalKind::Busy: case RefusalKind::NotWhileTrading:
    case RefusalKind::NotTrading: case RefusalKind::DoesNotDoThat: case RefusalKind::NotInBank:
    case RefusalKind::NotWearable: case RefusalKind::NotEdible: case RefusalKind::StillEating:
    case RefusalKind::NotYourGrave: case RefusalKind::UnknownQuest: case RefusalKind::QuestNotOpen:
    case RefusalKind::WrongAmmunition: case RefusalKind::NotDuringDuel: case RefusalKind::NotDuellingThem:
    case RefusalKind::Locked: case RefusalKind::NotInFight: case RefusalKind::NotBreakable:
    case RefusalKind::SaltMissed: case RefusalKind::SaltSettling: case RefusalKind::NothingToBear:
    case RefusalKind::NoMap: case RefusalKind::NoCommission: case RefusalKind::CommissionUnfinished:
    case RefusalKind::OnlyTornUp: case RefusalKind::OnlySheetTornUp:
      break;
  }
  auto index = static_cast<std::size_t>(r.kind);
  if (index < std::size(REFUSAL_TEXTS)) out += REFUSAL_TEXTS[index];
}

void describe_market_refusal(const MarketRefusal& r, std::string& out) {
  switch (r.kind) {
    case MarketRefusalKind::TooManyOrders:
      fmt::format_to(sink(out), "you have {} orders already", r.open_orders);
      return;
    case MarketRefusalKind::WaitBeforeAgain:
      fmt::format_to(sink(out), "wait {}:{:02}", r.seconds / 60, r.seconds % 60);
      return;
    case MarketRefusalKind::NotForSale: case MarketRefusalKind::BadQuantity: case MarketRefusalKind::BadPrice:
    case MarketRefusalKind::BadDuration: case MarketRefusalKind::TooExpensive:
    case MarketRefusalKind::OrderGone: case MarketRefusalKind::NotEnoughItems:
    case MarketRefusalKind::NotEnoughCoins: case MarketRefusalKind::MarketTooFar:
    case MarketRefusalKind::MarketWhileTrading: case MarketRefusalKind::SamePrice:
    case MarketRefusalKind::PriceGone: case MarketRefusalKind::MarketClosed:
    case MarketRefusalKind::MarketDuringDuel:
      break;
  }
  auto index = static_cast<std::size_t>(r.kind);
  if (index < std::size(MARKET_TEXTS)) out += MARKET_TEXTS[index];
}

}  // namespace

std::string text(const Refusal& refusal) {
  std::string out;
  describe_refusal(refusal, out);
  return out;
}

std::string text(const MarketRefusal& refusal) {
  std::string out;
  describe_market_refusal(refusal, out);
  return out;
}

// ---- world events ----

namespace {

constexpr std::array<std::string_view, 5> NPC_ANSWER_NAMES = {"Gift", "AlreadyHave", "NoRoom",
                                                              "Bought", "TakenBack"};
constexpr std::array<std::string_view, 10> QUEST_TALK_NAMES = {
    "Story", "AskedAgain", "NoneYet", "Some", "NotOnYou",
    "NoRoom", "HandIn", "Finished", "Aside", "Carrying"};
constexpr std::array<std::string_view, 4> DUEL_END_NAMES = {"Declined", "Idle", "Left", "Fell"};
static_assert(NPC_ANSWER_NAMES.size() == static_cast<std::size_t>(NpcAnswer::TakenBack) + 1);
static_assert(QUEST_TALK_NAMES.size() == static_cast<std::size_t>(QuestTalk::Carrying) + 1);
static_assert(DUEL_END_NAMES.size() == static_cast<std::size_t>(DuelEnd::Fell) + 1);

template <std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, std::uint8_t value) {
  return value < N ? names[value] : std::string_view("?");
}

void write_player(std::string& out, PlayerId id) {
  fmt::format_to(sink(out), "PlayerId {{ index: {}, generation: {} }}", id.index, id.generation);
}

void write_named_player(std::string& out, std::string_view variant, std::string_view field,
                        PlayerId id) {
  fmt::format_to(sink(out), "{} {{ {}: ", variant, field);
  write_player(out, id);
  out += " }";
}

void write_trade_stage(std::string& out, const TradeStage& stage) {
  using namespace trade_stage;
  std::visit(
      base::overloaded{
        [&](const Requested& s) { write_named_player(out, "Requested", "by", s.by); },
        [&](const Sent& s) { write_named_player(out, "Sent", "to", s.to); },
        [&](const Opened& s) { write_named_player(out, "Opened", "with", s.with); },
        [&](const Done& s) { write_named_player(out, "Done", "with", s.with); },
        [&](const Declined& s) { write_named_player(out, "Declined", "by", s.by); },
        [&](const PartnerLeft& s) { write_named_player(out, "PartnerLeft", "who", s.who); },
        [&](const NoRoom& s) { write_named_player(out, "NoRoom", "who", s.who); },
      },
      stage);
}

void write_player_and_risk(std::string& out, std::string_view variant, std::string_view field,
                           PlayerId id, bool at_risk) {
  fmt::format_to(sink(out), "{} {{ {}: ", variant, field);
  write_player(out, id);
  fmt::format_to(sink(out), ", at_risk: {} }}", at_risk);
}

void write_duel_stage(std::string& out, const DuelStage& stage) {
  using namespace duel_stage;
  std::visit(
      base::overloaded{
        [&](const Requested& s) { write_named_player(out, "Requested", "by", s.by); },
        [&](const Sent& s) { write_named_player(out, "Sent", "to", s.to); },
        [&](const Opened& s) { write_named_player(out, "Opened", "with", s.with); },
        [&](const Started& s) {
          fmt::format_to(sink(out), "Started {{ fight_at: {}, at_risk: {} }}", s.fight_at,
                         s.at_risk);
        },
        [&](const Won& s) { write_player_and_risk(out, "Won", "over", s.over, s.at_risk); },
        [&](const Lost& s) { write_player_and_risk(out, "Lost", "to", s.to, s.at_risk); },
        [&](const Ended& s) {
          fmt::format_to(sink(out), "Ended({})",
                         name_in(DUEL_END_NAMES, static_cast<std::uint8_t>(s.end)));
        },
      },
      stage);
}

// Writes the event's log line after what `out` holds.
void describe_event(const WorldEvent& event, std::string& out) {
  using namespace world_event;
  std::visit(
      base::overloaded{
        [&](const ItemsLost& e) {
          fmt::format_to(sink(out), "-{} {}", e.count, item_name(e.item));
        },
        [&](const ItemsGained& e) {
          fmt::format_to(sink(out), "+{} {}", e.count, item_name(e.item));
        },
        [&](const XpGained& e) {
          fmt::format_to(sink(out), "+{} {} XP", e.amount, skill_name(e.skill));
        },
        [&](const LevelUp& e) {
          fmt::format_to(sink(out), "{} level {}!", skill_name(e.skill), e.level);
        },
        [&](const MakeFailed& e) {
          if (e.recipe && e.recipe->failure) out += e.recipe->failure->says;
        },
        [&](const ResourceDepleted&) {
          out += "resource depleted";
        },
        [&](const ResourceRespawned&) {
          out += "resource respawned";
        },
        [&](const NpcAnswers& e) {
          fmt::format_to(sink(out), "an NPC answers ({})",
                         name_in(NPC_ANSWER_NAMES, static_cast<std::uint8_t>(e.answer)));
        },
        [&](const TalkToNpc&) {
          out += "someone talks to an NPC";
        },
        [&](const StationReached&) {
          out += "reached a station";
        },
        [&](const ReadyToTrade&) {
          out += "ready to trade";
        },
        [&](const AtBank&) {
          out += "at the bank";
        },
        [&](const AtMarket&) {
          out += "at the market";
        },
        [&](const TradeNews& e) {
          out += "trade: ";
          write_trade_stage(out, e.stage);
        },
        [&](const Hit& e) {
          if (e.damage == 0) {
            out += "a blow missed";
          } else {
            fmt::format_to(sink(out), "a blow of {}", e.damage);
          }
        },
        [&](const Shot&) {
          out += "a shot";
        },
        [&](const MonsterFell&) {
          out += "a monster fell";
        },
        [&](const YouDied&) {
          out += "Oh dear, you are dead!";
        },
        [&](const PlayerFell&) {
          out += "someone fell";
        },
        [&](const Ate& e) {
          fmt::format_to(sink(out), "You eat the {}.", item_name(e.item));
        },
        [&](const AtGrave&) {
          out += "at the grave";
        },
        [&](const Climbed&) {
          out += "climbed";
        },
        [&](const NpcTalksOfQuest& e) {
          fmt::format_to(sink(out), "an NPC talks of a quest ({})",
                         name_in(QUEST_TALK_NAMES, static_cast<std::uint8_t>(e.talk)));
        },
        [&](const NpcTellsOfWorld&) {
          out += "an NPC tells of the world";
        },
        [&](const QuestStarted&) {
          out += "quest started";
        },
        [&](const QuestStep& e) {
          fmt::format_to(sink(out), "quest at step {}", e.step);
        },
        [&](const QuestDone&) {
          out += "quest done";
        },
        [&](const Stopped& e) {
          out += "stopped: ";
          describe_refusal(e.refusal, out);
        },
        [&](const DuelNews& e) {
          out += "duel: ";
          write_duel_stage(out, e.stage);
        },
        [&](const Yielded&) {
          out += "yielded";
        },
        [&](const Broke& e) {
          fmt::format_to(sink(out), "You break the {}.", item_name(e.item));
        },
        [&](const BearingTaken&) {
          out += "You take a bearing and start counting your paces.";
        },
        [&](const PacesCounted& e) {
          fmt::format_to(sink(out), "{} paces, counted true.", e.paces);
        },
        [&](const PacesLost&) {
          out += "You have lost count of your paces.";
        },
        [&](const LandSketched&) {
          out += "You sketch the land around from up here.";
        },
        [&](const CommissionTalk&) {
          out += "the Landlord speaks of a commission";
        },
        [&](const CommissionGiven&) {
          out += "The Landlord hands you a commission: read it to see where to go.";
        },
        [&](const SheetSketched& e) {
          fmt::format_to(sink(out), "You sketch it on the Landlord's sheet ({} of {}).", e.done,
                         e.total);
        },
        [&](const SheetCopied&) {
          out += "The Landlord copies your sheet into the book of the land.";
        },
        [&](const CommissionTornUp&) {
          out += "You tear up the Landlord's commission.";
        },
        [&](const PlayerLevelledUp&) {
          out += "someone levelled up";
        },
      },
      event);
}

}  // namespace

bool event_is_logged(const WorldEvent& event, std::size_t quest_count) {
  if (const auto* e = std::get_if<world_event::QuestStarted>(&event)) return e->quest < quest_count;
  if (const auto* e = std::get_if<world_event::QuestStep>(&event)) return e->quest < quest_count;
  if (const auto* e = std::get_if<world_event::QuestDone>(&event)) return e->quest < quest_count;
  return true;
}

std::string text(const WorldEvent& event) {
  std::string out;
  describe_event(event, out);
  return out;
}

}  // namespace dm::game
