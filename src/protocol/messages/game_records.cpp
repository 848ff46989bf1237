/*
 * Converts world events, and the stacks, refusals, fighters and trade or duel stages inside them,
 * between game types and wire bytes. Reading a list runs read_world_event per entry: its tag
 * selects a branch, the branch takes the fields in order from one shared Reader, and a decoding
 * error is handed up to the caller. Writing goes the other way, with the variant's position as the
 * tag and EventWriter appending the fields. The bytes carry no field names, so a reader and its
 * writer must be changed together. Items, recipes and tools travel as registry positions, so both
 * ends must hold the same definitions in the same order.
 */
#include "protocol/messages/game_records.hpp"

#include <utility>

#include "base/variant_index.hpp"
#include "game/content/registry.hpp"
#include "protocol/messages/server_records.hpp"

// The refusal kinds that carry nothing after their tag, read and written
// alike; named one by one so that a new kind must be placed.
#define DM_REFUSALS_WITHOUT_FIELDS \
  case K::NoAmmunition: case K::WrongTool: case K::InventoryFull: case K::Depleted: case K::UnknownPlayer: \
  case K::UnknownResource: case K::UnknownNpc: case K::UnknownStation: case K::UnknownPassage: \
  case K::NotMadeHere: case K::NothingInSlot: case K::CannotChangeHands: case K::NotThereAnymore: \
  case K::GroundFull: case K::Gone: case K::DoesNotTrade: case K::NotWanted: case K::TooFarAway: \
  case K::NoLongerHere: case K::Busy: case K::NotWhileTrading: case K::NotTrading: case K::DoesNotDoThat: \
  case K::NotInBank: case K::NotWearable: case K::NotEdible: case K::StillEating: case K::NotYourGrave: \
  case K::UnknownQuest: case K::QuestNotOpen: case K::WrongAmmunition: case K::NotDuringDuel: \
  case K::NotDuellingThem: case K::Locked: case K::NotInFight: case K::NotBreakable: case K::SaltMissed: \
  case K::SaltSettling: case K::NothingToBear: case K::NoMap: case K::NoCommission: \
  case K::CommissionUnfinished: case K::OnlyTornUp: case K::OnlySheetTornUp:

namespace dm::protocol {
namespace {

namespace we = game::world_event;

// Builds alternative `index` of a variant whose alternatives all hold one
// PlayerId as their only field.
template <class V, std::size_t I = 0>
V player_stage_at(std::size_t index, game::PlayerId who) {
  if constexpr (I + 1 < std::variant_size_v<V>) {
    if (index != I) return player_stage_at<V, I + 1>(index, who);
  }
  // Chosen by position and not by type, because the alternatives look alike: each is one PlayerId
  // in braces. An alternative given a second field would need a reader of its own.
  return V{std::in_place_index<I>, std::variant_alternative_t<I, V>{who}};
}

// The bound is the variant's own size, which gives player_stage_at the in-range index it needs. A
// stage added to TradeStage is picked up here by itself as long as it holds a single player.
Decoded<game::TradeStage> read_trade_stage(Reader& in) {
  DM_TRY(const std::uint32_t index, in.read_variant(std::variant_size_v<game::TradeStage>));
  DM_TRY(const game::PlayerId who, read_player_id(in));
  return player_stage_at<game::TradeStage>(index, who);
}

// Spelled out case by case, unlike the trade stages, because the stages carry different fields.
// The case numbers are the stages' positions in DuelStage, and the assertions below hold them to
// that.
Decoded<game::DuelStage> read_duel_stage(Reader& in) {
  namespace ds = game::duel_stage;
  DM_TRY(const std::uint32_t index, in.read_variant(std::variant_size_v<game::DuelStage>));
  switch (index) {
    case 0: { DM_TRY(auto p, read_player_id(in)); return ds::Requested{p}; }
    case 1: { DM_TRY(auto p, read_player_id(in)); return ds::Sent{p}; }
    case 2: { DM_TRY(auto p, read_player_id(in)); return ds::Opened{p}; }
    case 3: {
      // The start of the fight comes before the risk flag, the order EventWriter writes them in.
      // Started names no player, so none is read.
      DM_TRY(const std::uint64_t at, in.read_u64());
      DM_TRY(const bool risk, in.read_bool());
      return ds::Started{at, risk};
    }
    case 4: {
      DM_TRY(auto p, read_player_id(in));
      DM_TRY(const bool risk, in.read_bool());
      return ds::Won{p, risk};
    }
    case 5: {
      DM_TRY(auto p, read_player_id(in));
      DM_TRY(const bool risk, in.read_bool());
      return ds::Lost{p, risk};
    }
    // Tag 6, the one value below the variant's size that has no case. Being the default, it also
    // gives the function a return on each path. A further stage would need its own case, or its
    // tag would be read as Ended.
    default: {
      // A second tag follows the stage's own: 6 then 2 is Ended with the DuelEnd of value 2. The
      // bound of 4 keeps the cast within 0..3 and must move when DuelEnd grows.
      DM_TRY(const std::uint32_t end, in.read_variant(4));
      return ds::Ended{static_cast<game::DuelEnd>(end)};
    }
  }
}

// The writer takes the tag from the variant's index() while the reader uses literal case numbers.
// Reordering DuelStage would change one and not the other, so these lines stop the build first.
static_assert(base::alternative_index<game::DuelStage, game::duel_stage::Requested> == 0);
static_assert(base::alternative_index<game::DuelStage, game::duel_stage::Sent> == 1);
static_assert(base::alternative_index<game::DuelStage, game::duel_stage::Opened> == 2);
static_assert(base::alternative_index<game::DuelStage, game::duel_stage::Started> == 3);
static_assert(base::alternative_index<game::DuelStage, game::duel_stage::Won> == 4);
static_assert(base::alternative_index<game::DuelStage, game::duel_stage::Lost> == 5);
static_assert(base::alternative_index<game::DuelStage, game::duel_stage::Ended> == 6);

// Item first, then count: the layout that EventWriter::stack and the filled slots of
// write_item_slots produce.
Decoded<game::ItemStack> read_stack(Reader& in) {
  DM_TRY(const game::ItemDef* item, read_item_ref(in));
  DM_TRY(const std::uint64_t count, in.read_u64());
  return game::ItemStack{item, count};
}

// A marker says whether an item follows, and an absent one comes back as a null pointer. Null is
// therefore a successful result here, distinct from a decoding error, and the caller must allow
// for it.
Decoded<const game::ItemDef*> read_optional_item(Reader& in) {
  DM_TRY(const bool present, in.read_option_marker());
  if (!present) return static_cast<const game::ItemDef*>(nullptr);
  return read_item_ref(in);
}

// Null is a legal value here, though write_item_ref refuses it, so the marker is written and null
// returns before that call. If the item turns out to be unregistered, the marker is already in
// `out`.
Encoded write_optional_item(Bytes& out, const game::ItemDef* item) {
  write_bool(out, item != nullptr);
  if (item == nullptr) return {};
  return write_item_ref(out, item);
}


}  // namespace

// The index is checked against SKILL_COUNT before the cast, so a number that names no skill never
// becomes a Skill.
Decoded<game::Skill> read_skill_index(Reader& in) {
  DM_TRY(const std::uint16_t index, in.read_index_below(game::SKILL_COUNT));
  return static_cast<game::Skill>(index);
}

// The wire holds the recipe's position in the registry, and the result points at the registry's
// own definition, so the caller does not own it. The bound comes from the current registry size
// and guards the subscript below.
Decoded<const game::RecipeDef*> read_recipe_ref(Reader& in) {
  const auto& registry = game::recipe_registry();
  DM_TRY(const std::uint16_t index, in.read_index_below(registry.defs.size()));
  return registry.defs[index];
}

// Null means that no recipe was sent, as opposed to a failed read. It pairs with
// write_optional_recipe, which writes the same marker.
Decoded<const game::RecipeDef*> read_optional_recipe(Reader& in) {
  DM_TRY(const bool present, in.read_option_marker());
  if (!present) return static_cast<const game::RecipeDef*>(nullptr);
  return read_recipe_ref(in);
}

Decoded<const game::ToolKind*> read_tool_ref(Reader& in) {
  const auto& registry = game::tool_kind_registry();
  DM_TRY(const std::uint16_t index, in.read_index_below(registry.defs.size()));
  return registry.defs[index];
}

// Index first, then generation, both into the same id. Swapping the two would still compile and
// decode, but would name a different player.
Decoded<game::PlayerId> read_player_id(Reader& in) {
  game::PlayerId id;
  DM_TRY(id.index, in.read_u32());
  DM_TRY(id.generation, in.read_u32());
  return id;
}

// Tag 0 is a player with two numbers, tag 1 a monster with one. The writer sends fighter.index(),
// so PlayerId must stay the first alternative of Fighter and the monster number the second.
Decoded<game::Fighter> read_fighter(Reader& in) {
  DM_TRY(const std::uint32_t index, in.read_variant(2));
  if (index == 0) {
    DM_TRY(const game::PlayerId id, read_player_id(in));
    return game::Fighter{id};
  }
  DM_TRY(const std::uint32_t monster, in.read_u32());
  return game::Fighter{monster};
}

// Each slot has its own presence marker, so an empty slot still takes an entry and the later ones
// keep their positions. ITEM_SLOTS_CAP is the limit handed to read_list.
Decoded<ItemSlots> read_item_slots(Reader& in) {
  return in.read_list<std::optional<game::ItemStack>>(ITEM_SLOTS_CAP, [](Reader& r) {
    return r.read_optional<game::ItemStack>(read_stack);
  });
}

// Refusal is one flat record shared by the kinds. Just the fields that belong to the kind read are
// filled in; the rest keep the values the record started with, so look at `kind` before using any
// of them.
Decoded<game::Refusal> read_refusal(Reader& in) {
  using K = game::RefusalKind;
  // The kind's numeric value is the tag, so the order of RefusalKind is part of the wire format.
  // The bound must match the number of kinds for the cast to name a real one.
  DM_TRY(const std::uint32_t index, in.read_variant(game::REFUSAL_KIND_COUNT));
  game::Refusal r{static_cast<K>(index)};
  switch (r.kind) {
    case K::NeedsLevel: {
      DM_TRY(r.skill, read_skill_index(in));
      DM_TRY(r.level_needed, in.read_u8());
      DM_TRY(r.level_current, in.read_u8());
      break;
    }
    case K::NeedsItems: {
      DM_TRY(r.item, read_item_ref(in));
      DM_TRY(r.count, in.read_u64());
      break;
    }
    case K::NeedsTool: {
      DM_TRY(r.tool, read_tool_ref(in));
      break;
    }
    // Begins with the item, then has the same three fields as NeedsLevel. The item must be read
    // first, since write_refusal puts it there.
    case K::WearNeedsLevel: {
      DM_TRY(r.item, read_item_ref(in));
      DM_TRY(r.skill, read_skill_index(in));
      DM_TRY(r.level_needed, in.read_u8());
      DM_TRY(r.level_current, in.read_u8());
      break;
    }
    case K::NeedsItem: {
      DM_TRY(r.item, read_item_ref(in));
      break;
    }
    case K::TooFarToCount: {
      DM_TRY(r.paces, in.read_u16());
      break;
    }
    case K::NeedsCartography: {
      DM_TRY(r.level_needed, in.read_u8());
      break;
    }
    // The macro supplies case labels and no statement, so the break beneath it belongs to the
    // whole group. These kinds are complete once the tag has been read.
    DM_REFUSALS_WITHOUT_FIELDS
      break;
  }
  return r;
}

// Reads the tag, then the fields of that one event. Each case must take exactly what the matching
// EventWriter overload appends: a field left unread would be taken for the start of the next event
// in a list.
Decoded<game::WorldEvent> read_world_event(Reader& in) {
  DM_TRY(const std::uint32_t index, in.read_variant(std::variant_size_v<game::WorldEvent>));
  switch (index) {
    // Lost and gained items share the stack layout, so read_stack does the decoding and the two
    // parts are copied into the event.
    case 0: { DM_TRY(auto s, read_stack(in)); return we::ItemsLost{s.item, s.count}; }
    case 1: { DM_TRY(auto s, read_stack(in)); return we::ItemsGained{s.item, s.count}; }
    case 2: {
      DM_TRY(auto skill, read_skill_index(in));
      DM_TRY(auto amount, in.read_u32());
      return we::XpGained{skill, amount};
    }
    case 3: {
      DM_TRY(auto skill, read_skill_index(in));
      DM_TRY(auto level, in.read_u8());
      return we::LevelUp{skill, level};
    }
    case 4: { DM_TRY(auto recipe, read_recipe_ref(in)); return we::MakeFailed{recipe}; }
    case 5: { DM_TRY(auto id, in.read_u64()); return we::ResourceDepleted{id}; }
    case 6: { DM_TRY(auto id, in.read_u64()); return we::ResourceRespawned{id}; }
    case 7: {
      DM_TRY(auto id, in.read_u64());
      // Limits the answer to 0..4 before it is cast to NpcAnswer. A new answer needs this number
      // raised, or clients would refuse the whole event.
      DM_TRY(auto answer, in.read_variant(5));
      return we::NpcAnswers{id, static_cast<game::NpcAnswer>(answer)};
    }
    case 8: {
      DM_TRY(auto id, in.read_u64());
      DM_TRY(auto player, read_player_id(in));
      return we::TalkToNpc{id, player};
    }
    case 9: { DM_TRY(auto id, in.read_u64()); return we::StationReached{id}; }
    case 10: { DM_TRY(auto id, in.read_u64()); return we::ReadyToTrade{id}; }
    case 11: { DM_TRY(auto id, in.read_u64()); return we::AtBank{id}; }
    case 12: { DM_TRY(auto id, in.read_u64()); return we::AtMarket{id}; }
    // The stage brings a tag of its own, so the event is 13, the stage's position, then the
    // player's index and generation.
    case 13: { DM_TRY(auto stage, read_trade_stage(in)); return we::TradeNews{stage}; }
    case 14: {
      DM_TRY(auto striker, read_fighter(in));
      DM_TRY(auto struck, read_fighter(in));
      DM_TRY(auto damage, in.read_u32());
      return we::Hit{striker, struck, damage};
    }
    case 15: {
      DM_TRY(auto shooter, read_fighter(in));
      DM_TRY(auto target, read_fighter(in));
      // The item is null when the shot was sent without ammunition, so users of the event must
      // test it.
      DM_TRY(auto item, read_optional_item(in));
      return we::Shot{shooter, target, item};
    }
    case 16: { DM_TRY(auto id, in.read_u32()); return we::MonsterFell{id}; }
    case 17: return we::YouDied{};
    case 18: { DM_TRY(auto p, read_player_id(in)); return we::PlayerFell{p}; }
    case 19: {
      DM_TRY(auto item, read_item_ref(in));
      DM_TRY(auto value, in.read_u32());
      return we::Ate{item, value};
    }
    case 20: { DM_TRY(auto id, in.read_u64()); return we::AtGrave{id}; }
    case 21: { DM_TRY(auto id, in.read_u64()); return we::Climbed{id}; }
    case 22: {
      DM_TRY(auto id, in.read_u64());
      DM_TRY(auto quest, in.read_u16());
      DM_TRY(auto step, in.read_u8());
      // Ten kinds of talk, 0..9, are accepted. The step before it is read with read_u8 and not as
      // a tag, matching write_u8 on the writing side.
      DM_TRY(auto talk, in.read_variant(10));
      return we::NpcTalksOfQuest{id, quest, step, static_cast<game::QuestTalk>(talk)};
    }
    case 23: { DM_TRY(auto id, in.read_u64()); return we::NpcTellsOfWorld{id}; }
    case 24: { DM_TRY(auto quest, in.read_u16()); return we::QuestStarted{quest}; }
    case 25: {
      DM_TRY(auto quest, in.read_u16());
      DM_TRY(auto step, in.read_u8());
      return we::QuestStep{quest, step};
    }
    case 26: { DM_TRY(auto quest, in.read_u16()); return we::QuestDone{quest}; }
    // A complete refusal is nested here: its kind, then whatever fields that kind carries. A
    // change to the refusal layout therefore changes this event too.
    case 27: { DM_TRY(auto refusal, read_refusal(in)); return we::Stopped{refusal}; }
    case 28: { DM_TRY(auto stage, read_duel_stage(in)); return we::DuelNews{stage}; }
    case 29: { DM_TRY(auto p, read_player_id(in)); return we::Yielded{p}; }
    case 30: { DM_TRY(auto item, read_item_ref(in)); return we::Broke{item}; }
    case 31: { DM_TRY(auto tile, read_tile(in)); return we::BearingTaken{tile}; }
    case 32: { DM_TRY(auto paces, in.read_u16()); return we::PacesCounted{paces}; }
    case 33: return we::PacesLost{};
    case 34: return we::LandSketched{};
    case 35: {
      DM_TRY(auto id, in.read_u64());
      // Stored as a plain byte and not an enumeration, yet read as a tag with three values. The
      // writer sends the byte unchecked, so whoever builds the event must keep it to 0..2.
      DM_TRY(auto kind, in.read_variant(3));
      return we::CommissionTalk{id, static_cast<std::uint8_t>(kind)};
    }
    case 36: return we::CommissionGiven{};
    case 37: {
      // Both numbers are bytes, so the compiler would not notice them swapped. Done comes first,
      // as in the writer.
      DM_TRY(auto done, in.read_u8());
      DM_TRY(auto total, in.read_u8());
      return we::SheetSketched{done, total};
    }
    case 38: { DM_TRY(auto value, in.read_u32()); return we::SheetCopied{value}; }
    case 39: return we::CommissionTornUp{};
    // Tag 40. Any event appended to WorldEvent needs a case of its own: the bound above grows with
    // the variant, and tag 41 would otherwise arrive here and be read as a player's level-up.
    default: { DM_TRY(auto p, read_player_id(in)); return we::PlayerLevelledUp{p}; }
  }
}

// Each tag read above is its event's place in WorldEvent, the tag it is written with.
static_assert(base::alternative_index<game::WorldEvent, we::ItemsLost> == 0);
static_assert(base::alternative_index<game::WorldEvent, we::ItemsGained> == 1);
static_assert(base::alternative_index<game::WorldEvent, we::XpGained> == 2);
static_assert(base::alternative_index<game::WorldEvent, we::LevelUp> == 3);
static_assert(base::alternative_index<game::WorldEvent, we::MakeFailed> == 4);
static_assert(base::alternative_index<game::WorldEvent, we::ResourceDepleted> == 5);
static_assert(base::alternative_index<game::WorldEvent, we::ResourceRespawned> == 6);
static_assert(base::alternative_index<game::WorldEvent, we::NpcAnswers> == 7);
static_assert(base::alternative_index<game::WorldEvent, we::TalkToNpc> == 8);
static_assert(base::alternative_index<game::WorldEvent, we::StationReached> == 9);
static_assert(base::alternative_index<game::WorldEvent, we::ReadyToTrade> == 10);
static_assert(base::alternative_index<game::WorldEvent, we::AtBank> == 11);
static_assert(base::alternative_index<game::WorldEvent, we::AtMarket> == 12);
static_assert(base::alternative_index<game::WorldEvent, we::TradeNews> == 13);
static_assert(base::alternative_index<game::WorldEvent, we::Hit> == 14);
static_assert(base::alternative_index<game::WorldEvent, we::Shot> == 15);
static_assert(base::alternative_index<game::WorldEvent, we::MonsterFell> == 16);
static_assert(base::alternative_index<game::WorldEvent, we::YouDied> == 17);
static_assert(base::alternative_index<game::WorldEvent, we::PlayerFell> == 18);
static_assert(base::alternative_index<game::WorldEvent, we::Ate> == 19);
static_assert(base::alternative_index<game::WorldEvent, we::AtGrave> == 20);
static_assert(base::alternative_index<game::WorldEvent, we::Climbed> == 21);
static_assert(base::alternative_index<game::WorldEvent, we::NpcTalksOfQuest> == 22);
static_assert(base::alternative_index<game::WorldEvent, we::NpcTellsOfWorld> == 23);
static_assert(base::alternative_index<game::WorldEvent, we::QuestStarted> == 24);
static_assert(base::alternative_index<game::WorldEvent, we::QuestStep> == 25);
static_assert(base::alternative_index<game::WorldEvent, we::QuestDone> == 26);
static_assert(base::alternative_index<game::WorldEvent, we::Stopped> == 27);
static_assert(base::alternative_index<game::WorldEvent, we::DuelNews> == 28);
static_assert(base::alternative_index<game::WorldEvent, we::Yielded> == 29);
static_assert(base::alternative_index<game::WorldEvent, we::Broke> == 30);
static_assert(base::alternative_index<game::WorldEvent, we::BearingTaken> == 31);
static_assert(base::alternative_index<game::WorldEvent, we::PacesCounted> == 32);
static_assert(base::alternative_index<game::WorldEvent, we::PacesLost> == 33);
static_assert(base::alternative_index<game::WorldEvent, we::LandSketched> == 34);
static_assert(base::alternative_index<game::WorldEvent, we::CommissionTalk> == 35);
static_assert(base::alternative_index<game::WorldEvent, we::CommissionGiven> == 36);
static_assert(base::alternative_index<game::WorldEvent, we::SheetSketched> == 37);
static_assert(base::alternative_index<game::WorldEvent, we::SheetCopied> == 38);
static_assert(base::alternative_index<game::WorldEvent, we::CommissionTornUp> == 39);
// Pins the tag that the default branch serves, which no case label spells out.
static_assert(base::alternative_index<game::WorldEvent, we::PlayerLevelledUp> == 40);

// The count is limited by WORLD_EVENT_LIST_CAP, and each entry starts with its own tag, so events
// of different lengths can follow one another without separators.
Decoded<std::vector<game::WorldEvent>> read_world_events(Reader& in) {
  return in.read_list<game::WorldEvent>(WORLD_EVENT_LIST_CAP, read_world_event);
}

// ---- writers ----

Encoded write_item_ref(Bytes& out, const game::ItemDef* item) {
  // Both refusals come before the first write, so a null or unregistered item adds nothing to
  // `out`. The null test must stay ahead of the lookup, which dereferences the pointer.
  if (item == nullptr) return std::unexpected(CodecError::EncodingRefused);
  const auto index = game::item_index_of(*item);
  if (!index) return std::unexpected(CodecError::EncodingRefused);
  write_varint(out, *index);
  return {};
}

// Works as write_item_ref does, against the recipe registry: a definition that is not registered
// has no position to send and is refused.
Encoded write_recipe_ref(Bytes& out, const game::RecipeDef* recipe) {
  if (recipe == nullptr) return std::unexpected(CodecError::EncodingRefused);
  const auto index = game::recipe_index_of(*recipe);
  if (!index) return std::unexpected(CodecError::EncodingRefused);
  write_varint(out, *index);
  return {};
}

// The marker goes out before the recipe is looked up. On a refusal `out` already ends in that
// marker, so a caller that keeps the buffer must cut it back.
Encoded write_optional_recipe(Bytes& out, const game::RecipeDef* recipe) {
  write_bool(out, recipe != nullptr);
  if (recipe == nullptr) return {};
  return write_recipe_ref(out, recipe);
}

// A tool has no optional form here, so null is an error and not an absence. Nothing is appended
// when it is refused.
Encoded write_tool_ref(Bytes& out, const game::ToolKind* tool) {
  if (tool == nullptr) return std::unexpected(CodecError::EncodingRefused);
  const auto index = game::tool_kind_index_of(*tool);
  if (!index) return std::unexpected(CodecError::EncodingRefused);
  write_varint(out, *index);
  return {};
}

// Sends the skill's numeric value, the same number read_skill_index casts back, so reordering
// Skill changes the wire format.
void write_skill_index(Bytes& out, game::Skill skill) { write_varint(out, static_cast<std::uint8_t>(skill)); }

// The two parts are signed and go through write_i32, not the plain varint used for counts and
// identifiers. The order is dx, then dy.
void write_offset(Bytes& out, Offset offset) {
  write_i32(out, offset.dx);
  write_i32(out, offset.dy);
}

void write_player_id(Bytes& out, game::PlayerId id) {
  write_varint(out, id.index);
  write_varint(out, id.generation);
}

// The variant's position is the tag, so monster 7 is written as 1 then 7, and a player as 0
// followed by index and generation.
void write_fighter(Bytes& out, const game::Fighter& fighter) {
  write_varint(out, fighter.index());
  if (const auto* p = std::get_if<game::PlayerId>(&fighter)) {
    write_player_id(out, *p);
  } else {
    write_varint(out, std::get<std::uint32_t>(fighter));
  }
}

// Example: five of the item at registry position 2, followed by an empty slot, is written as count
// 2, true, 2, 5, false.
Encoded write_item_slots(Bytes& out, const ItemSlots& slots) {
  write_count(out, slots.size());
  for (const auto& slot : slots) {
    write_bool(out, slot.has_value());
    // The false marker is the whole encoding of an empty slot. Dropping the entry altogether would
    // shift the slots after it and contradict the count already written.
    if (!slot) continue;
    // An unregistered item ends the writing midway, with the count and earlier slots already in
    // `out`.
    DM_TRY_VOID(write_item_ref(out, slot->item));
    write_varint(out, slot->count);
  }
  return {};
}

// Mirrors read_refusal kind by kind. Fields that the kind does not use are never sent, so whatever
// they hold is lost on the way.
Encoded write_refusal(Bytes& out, const game::Refusal& r) {
  using K = game::RefusalKind;
  write_varint(out, static_cast<std::uint8_t>(r.kind));
  switch (r.kind) {
    case K::NeedsLevel:
      write_skill_index(out, r.skill);
      write_u8(out, r.level_needed);
      write_u8(out, r.level_current);
      return {};
    case K::NeedsItems:
      DM_TRY_VOID(write_item_ref(out, r.item));
      write_varint(out, r.count);
      return {};
    case K::NeedsTool:
      return write_tool_ref(out, r.tool);
    case K::WearNeedsLevel:
      DM_TRY_VOID(write_item_ref(out, r.item));
      write_skill_index(out, r.skill);
      write_u8(out, r.level_needed);
      write_u8(out, r.level_current);
      return {};
    case K::NeedsItem:
      return write_item_ref(out, r.item);
    case K::TooFarToCount:
      write_varint(out, r.paces);
      return {};
    case K::NeedsCartography:
      write_u8(out, r.level_needed);
      return {};
    // Labels alone again: for these kinds the tag written above is the complete encoding, and
    // control falls out to the final return.
    DM_REFUSALS_WITHOUT_FIELDS
      break;
  }
  return {};
}

namespace {

// The visitor that writes an event's fields, with its tag already written by write_world_event. It
// holds a reference to the caller's byte list, which must outlive it. std::visit needs a callable
// overload for each alternative, so a new event does not compile until its fields are given a
// layout here.
struct EventWriter {
  Bytes& out;

  Encoded operator()(const we::ItemsLost& e) { return stack(e.item, e.count); }
  Encoded operator()(const we::ItemsGained& e) { return stack(e.item, e.count); }
  Encoded operator()(const we::XpGained& e) { write_skill_index(out, e.skill); write_varint(out, e.amount); return {}; }
  Encoded operator()(const we::LevelUp& e) { write_skill_index(out, e.skill); write_u8(out, e.level); return {}; }
  Encoded operator()(const we::MakeFailed& e) { return write_recipe_ref(out, e.recipe); }
  // The event has one number and goes through id(), which widens it to 64 bits. A varint depends
  // on the value and not on the type's width, so narrower fields such as quest or paces can share
  // the helper.
  Encoded operator()(const we::ResourceDepleted& e) { return id(e.node); }
  Encoded operator()(const we::ResourceRespawned& e) { return id(e.node); }
  Encoded operator()(const we::NpcAnswers& e) {
    write_varint(out, e.person);
    write_varint(out, static_cast<std::uint8_t>(e.answer));
    return {};
  }
  Encoded operator()(const we::TalkToNpc& e) { write_varint(out, e.person); write_player_id(out, e.player); return {}; }
  Encoded operator()(const we::StationReached& e) { return id(e.station); }
  Encoded operator()(const we::ReadyToTrade& e) { return id(e.person); }
  Encoded operator()(const we::AtBank& e) { return id(e.person); }
  Encoded operator()(const we::AtMarket& e) { return id(e.person); }
  // Writes the stage's position, then its single player. The stages name that field differently
  // (by, to, with, who), so the stage_player overloads pick it out; the reader has no need of the
  // names.
  Encoded operator()(const we::TradeNews& e) {
    write_varint(out, e.stage.index());
    std::visit([&](const auto& s) { write_player_id(out, stage_player(s)); }, e.stage);
    return {};
  }
  Encoded operator()(const we::Hit& e) {
    write_fighter(out, e.striker);
    write_fighter(out, e.struck);
    write_varint(out, e.damage);
    return {};
  }
  Encoded operator()(const we::Shot& e) {
    write_fighter(out, e.shooter);
    write_fighter(out, e.target);
    // Ammunition may be null and is then written as a false marker. The item in Ate or Broke has
    // no such marker, and null there is refused.
    return write_optional_item(out, e.ammunition);
  }
  Encoded operator()(const we::MonsterFell& e) { return id(e.monster); }
  Encoded operator()(const we::YouDied&) { return {}; }
  Encoded operator()(const we::PlayerFell& e) { write_player_id(out, e.player); return {}; }
  Encoded operator()(const we::Ate& e) {
    DM_TRY_VOID(write_item_ref(out, e.item));
    write_varint(out, e.value);
    return {};
  }
  Encoded operator()(const we::AtGrave& e) { return id(e.grave); }
  Encoded operator()(const we::Climbed& e) { return id(e.passage); }
  // The quest is a varint and the step a raw byte; the reader takes them with read_u16 and
  // read_u8, so neither call can be exchanged for the other alone.
  Encoded operator()(const we::NpcTalksOfQuest& e) {
    write_varint(out, e.person);
    write_varint(out, e.quest);
    write_u8(out, e.step);
    write_varint(out, static_cast<std::uint8_t>(e.talk));
    return {};
  }
  Encoded operator()(const we::NpcTellsOfWorld& e) { return id(e.person); }
  Encoded operator()(const we::QuestStarted& e) { return id(e.quest); }
  Encoded operator()(const we::QuestStep& e) { write_varint(out, e.quest); write_u8(out, e.step); return {}; }
  Encoded operator()(const we::QuestDone& e) { return id(e.quest); }
  Encoded operator()(const we::Stopped& e) { return write_refusal(out, e.refusal); }
  // At most one of the tests below matches, since a variant holds one alternative. Unlike a visit,
  // this chain compiles without a line for a new stage, which would then send its tag and no
  // fields.
  Encoded operator()(const we::DuelNews& e) {
    namespace ds = game::duel_stage;
    write_varint(out, e.stage.index());
    if (const auto* s = std::get_if<ds::Requested>(&e.stage)) write_player_id(out, s->by);
    if (const auto* s = std::get_if<ds::Sent>(&e.stage)) write_player_id(out, s->to);
    if (const auto* s = std::get_if<ds::Opened>(&e.stage)) write_player_id(out, s->with);
    if (const auto* s = std::get_if<ds::Started>(&e.stage)) { write_varint(out, s->fight_at); write_bool(out, s->at_risk); }
    if (const auto* s = std::get_if<ds::Won>(&e.stage)) { write_player_id(out, s->over); write_bool(out, s->at_risk); }
    if (const auto* s = std::get_if<ds::Lost>(&e.stage)) { write_player_id(out, s->to); write_bool(out, s->at_risk); }
    if (const auto* s = std::get_if<ds::Ended>(&e.stage)) write_varint(out, static_cast<std::uint8_t>(s->end));
    return {};
  }
  Encoded operator()(const we::Yielded& e) { write_player_id(out, e.player); return {}; }
  Encoded operator()(const we::Broke& e) { return write_item_ref(out, e.item); }
  Encoded operator()(const we::BearingTaken& e) { write_tile_pos(out, e.tile); return {}; }
  Encoded operator()(const we::PacesCounted& e) { return id(e.paces); }
  Encoded operator()(const we::PacesLost&) { return {}; }
  Encoded operator()(const we::LandSketched&) { return {}; }
  Encoded operator()(const we::CommissionTalk& e) { write_varint(out, e.person); write_varint(out, e.kind); return {}; }
  Encoded operator()(const we::CommissionGiven&) { return {}; }
  Encoded operator()(const we::SheetSketched& e) { write_u8(out, e.done); write_u8(out, e.total); return {}; }
  Encoded operator()(const we::SheetCopied& e) { return id(e.value); }
  Encoded operator()(const we::CommissionTornUp&) { return {}; }
  Encoded operator()(const we::PlayerLevelledUp& e) { write_player_id(out, e.player); return {}; }

 private:
  // Counterpart of read_stack. The item is tried first, so an unregistered one stops before the
  // count is written.
  Encoded stack(const game::ItemDef* item, std::uint64_t count) {
    DM_TRY_VOID(write_item_ref(out, item));
    write_varint(out, count);
    return {};
  }
  Encoded id(std::uint64_t value) {
    write_varint(out, value);
    return {};
  }
  // One overload for each trade stage, chosen by the visit in the TradeNews writer. A new stage
  // needs one as well, or that visit will not compile.
  static game::PlayerId stage_player(const game::trade_stage::Requested& s) { return s.by; }
  static game::PlayerId stage_player(const game::trade_stage::Sent& s) { return s.to; }
  static game::PlayerId stage_player(const game::trade_stage::Opened& s) { return s.with; }
  static game::PlayerId stage_player(const game::trade_stage::Done& s) { return s.with; }
  static game::PlayerId stage_player(const game::trade_stage::Declined& s) { return s.by; }
  static game::PlayerId stage_player(const game::trade_stage::PartnerLeft& s) { return s.who; }
  static game::PlayerId stage_player(const game::trade_stage::NoRoom& s) { return s.who; }
};

}  // namespace

// The tag must come first, because it tells the reader which fields follow: ResourceDepleted for
// node 9 is 5 then 9. If a field is refused, the tag and any earlier fields stay in `out`.
Encoded write_world_event(Bytes& out, const game::WorldEvent& event) {
  write_varint(out, event.index());
  return std::visit(EventWriter{out}, event);
}

// The count is written before the events, so an empty list is just a zero count. The first refused
// event stops the loop; by then `out` holds a count larger than the events behind it, and the
// bytes added must not be sent.
Encoded write_world_events(Bytes& out, const std::vector<game::WorldEvent>& events) {
  write_count(out, events.size());
  for (const auto& event : events) DM_TRY_VOID(write_world_event(out, event));
  return {};
}

}  // namespace dm::protocol

#undef DM_REFUSALS_WITHOUT_FIELDS
