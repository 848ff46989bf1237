/*
 * Defines the closed set of event records a client can receive, as one variant whose active
 * alternative says what happened and whose fields say to whom or what. Trades and duels nest a
 * second variant inside their event, so a reader picks the event first and then the stage. Records
 * hold ids, numbers and unowned pointers to definitions, which keeps the whole variant copyable as
 * bytes. A reader of events asks event_is_logged with its quest count before it asks text for the
 * line.
 */
#pragma once
// The things that happen in the world, as the server tells them. Plain records:
// the wire readers fill them in, the log writes them out (refusals.hpp).
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

#include "base/siphash.hpp"
#include "game/content/defs.hpp"
#include "game/refusals.hpp"
#include "game/state/map.hpp"

namespace dm::game {

// Equality compares both numbers, so index 4 of generation 1 and index 4 of generation 2 are
// different players.
struct PlayerId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const PlayerId&, const PlayerId&) = default;
};

// Feeds the same two fields that equality compares, so equal ids hash alike. A field added to the
// comparison belongs here too.
inline void hash_append(base::SipHash13& h, const PlayerId& id) {
  h.write_int(id.index);
  h.write_int(id.generation);
}

// Who strikes or is struck: a player, or a monster by its id.
using Fighter = std::variant<PlayerId, std::uint32_t>;

inline void hash_append(base::SipHash13& h, const Fighter& f) {
  // The alternative's position goes in first, so that the two kinds of fighter start differently:
  // player {7, 2} writes 0, 7, 2 and monster 7 writes 1, 7. Swapping the variant's alternatives
  // would change the hashes.
  h.write_int(static_cast<std::uint32_t>(f.index()));
  if (const PlayerId* p = std::get_if<PlayerId>(&f)) hash_append(h, *p);
  else h.write_int(std::get<std::uint32_t>(f));
}

// Gift is 0, so a value-initialised NpcAnswers already reads as a gift; there is no value for an
// answer not yet filled in.
enum class NpcAnswer : std::uint8_t { Gift, AlreadyHave, NoRoom, Bought, TakenBack };

enum class QuestTalk : std::uint8_t {
  Story, AskedAgain, NoneYet, Some, NotOnYou, NoRoom, HandIn, Finished, Aside, Carrying
};

namespace trade_stage {
// The stages carry the same single field, so the type alone tells them apart. They have to stay
// separate structs for std::get and std::get_if by type to work on TradeStage.
struct Requested { PlayerId by; };
struct Sent { PlayerId to; };
struct Opened { PlayerId with; };
struct Done { PlayerId with; };
struct Declined { PlayerId by; };
struct PartnerLeft { PlayerId who; };
struct NoRoom { PlayerId who; };
}  // namespace trade_stage
using TradeStage =
    std::variant<trade_stage::Requested, trade_stage::Sent, trade_stage::Opened, trade_stage::Done,
                 trade_stage::Declined, trade_stage::PartnerLeft, trade_stage::NoRoom>;

// Travels only in duel_stage::Ended, which names no player; a win or a loss has its own stage with
// the opponent's id.
enum class DuelEnd : std::uint8_t { Declined, Idle, Left, Fell };

namespace duel_stage {
struct Requested { PlayerId by; };
struct Sent { PlayerId to; };
struct Opened { PlayerId with; };
struct Started { std::uint64_t fight_at = 0; bool at_risk = false; };
struct Won { PlayerId over; bool at_risk = false; };
struct Lost { PlayerId to; bool at_risk = false; };
struct Ended { DuelEnd end = DuelEnd::Declined; };
}  // namespace duel_stage
using DuelStage =
    std::variant<duel_stage::Requested, duel_stage::Sent, duel_stage::Opened, duel_stage::Started,
                 duel_stage::Won, duel_stage::Lost, duel_stage::Ended>;

// One record per event kind; the position in WorldEvent is the kind's number.
namespace world_event {
// The record neither copies nor frees the definition it points at, so the definitions must outlive
// every event that names them. The pointer is null until it is filled in.
struct ItemsLost { const ItemDef* item = nullptr; std::uint64_t count = 0; };
struct ItemsGained { const ItemDef* item = nullptr; std::uint64_t count = 0; };
struct XpGained { Skill skill{}; std::uint32_t amount = 0; };
struct LevelUp { Skill skill{}; std::uint8_t level = 0; };
struct MakeFailed { const RecipeDef* recipe = nullptr; };
struct ResourceDepleted { std::uint64_t node = 0; };
struct ResourceRespawned { std::uint64_t node = 0; };
struct NpcAnswers { std::uint64_t person = 0; NpcAnswer answer{}; };
struct TalkToNpc { std::uint64_t person = 0; PlayerId player; };
struct StationReached { std::uint64_t station = 0; };
struct ReadyToTrade { std::uint64_t person = 0; };
struct AtBank { std::uint64_t person = 0; };
struct AtMarket { std::uint64_t person = 0; };
struct TradeNews { TradeStage stage; };
// A variant starts as its first alternative, so an unfilled Fighter is the player {0, 0}, not an
// absent one.
struct Hit { Fighter striker; Fighter struck; std::uint32_t damage = 0; };
struct Shot { Fighter shooter; Fighter target; const ItemDef* ammunition = nullptr; };
// Monster ids are 32 bits wide, as in Fighter, while people, nodes, stations and graves use 64.
struct MonsterFell { std::uint32_t monster = 0; };
struct YouDied {};
struct PlayerFell { PlayerId player; };
struct Ate { const ItemDef* item = nullptr; std::uint32_t value = 0; };
struct AtGrave { std::uint64_t grave = 0; };
struct Climbed { std::uint64_t passage = 0; };
// The quest is a number, not a pointer, so it can lie past the list the client holds. Only
// event_is_logged is given the count to judge that by.
struct NpcTalksOfQuest {
  std::uint64_t person = 0;
  std::uint16_t quest = 0;
  std::uint8_t step = 0;
  QuestTalk talk{};
};
struct NpcTellsOfWorld { std::uint64_t person = 0; };
struct QuestStarted { std::uint16_t quest = 0; };
struct QuestStep { std::uint16_t quest = 0; std::uint8_t step = 0; };
struct QuestDone { std::uint16_t quest = 0; };
// The refusal is held by value, so it too must stay trivially copyable for the assertion below to
// hold.
struct Stopped { Refusal refusal; };
struct DuelNews { DuelStage stage; };
struct Yielded { PlayerId player; };
struct Broke { const ItemDef* item = nullptr; };
struct BearingTaken { Tile tile{}; };
struct PacesCounted { std::uint16_t paces = 0; };
struct PacesLost {};
struct LandSketched {};
struct CommissionTalk { std::uint64_t person = 0; std::uint8_t kind = 0; };
struct CommissionGiven {};
struct SheetSketched { std::uint8_t done = 0; std::uint8_t total = 0; };
struct SheetCopied { std::uint32_t value = 0; };
struct CommissionTornUp {};
// Says only who levelled up; unlike LevelUp it carries neither the skill nor the level.
struct PlayerLevelledUp { PlayerId player; };
}  // namespace world_event

using WorldEvent = std::variant<
    world_event::ItemsLost, world_event::ItemsGained, world_event::XpGained, world_event::LevelUp,
    world_event::MakeFailed, world_event::ResourceDepleted, world_event::ResourceRespawned,
    world_event::NpcAnswers, world_event::TalkToNpc, world_event::StationReached,
    world_event::ReadyToTrade, world_event::AtBank, world_event::AtMarket, world_event::TradeNews,
    world_event::Hit, world_event::Shot, world_event::MonsterFell, world_event::YouDied,
    world_event::PlayerFell, world_event::Ate, world_event::AtGrave, world_event::Climbed,
    world_event::NpcTalksOfQuest, world_event::NpcTellsOfWorld, world_event::QuestStarted,
    world_event::QuestStep, world_event::QuestDone, world_event::Stopped, world_event::DuelNews,
    world_event::Yielded, world_event::Broke, world_event::BearingTaken, world_event::PacesCounted,
    world_event::PacesLost, world_event::LandSketched, world_event::CommissionTalk,
    world_event::CommissionGiven, world_event::SheetSketched, world_event::SheetCopied,
    world_event::CommissionTornUp, world_event::PlayerLevelledUp>;
// Kinds run from 0 for ItemsLost to 40 for PlayerLevelledUp, and inserting a record renumbers all
// that follow it. The count catches an added or dropped record, but a swap of two leaves it at 41,
// so the order must be kept by hand.
static_assert(std::variant_size_v<WorldEvent> == 41);
// Copying a tick's events is a plain copy of bytes, so the records that hold
// them need no special members compiled out of line.
static_assert(std::is_trivially_copyable_v<WorldEvent>);

// Whether the event has a log line: a quest event naming a quest past the
// welcome's list of quests has none.
[[nodiscard]] bool event_is_logged(const WorldEvent& event, std::size_t quest_count);

// The event's log line.
[[nodiscard]] std::string text(const WorldEvent& event);

}  // namespace dm::game
