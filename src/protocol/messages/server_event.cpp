/*
 * Turns one message from the server into a ServerEvent. read_server_event reads a tag, then either
 * fills the payload itself or passes the result of a payload reader through as_event. Refusals
 * carry back the action that was refused, which is why the player's own actions are decoded here
 * too, through read_client_action, read_item_action and the smaller step and move readers. The
 * first failed read ends the whole decode with its error. Tags are positions in the variants and
 * static_asserts pin them, so a variant, its asserts and its switch must change together.
 */
#include "protocol/messages/server_event.hpp"

#include "base/variant_index.hpp"
#include "protocol/messages/server_records.hpp"
#include "protocol/messages/view_record.hpp"

namespace dm::protocol {

namespace {

// Both offers have the same type, and so do both accepted flags. Swapping two of these lines would
// still compile but would show each side the other's half of the trade.
Decoded<TradeOffer> read_trade_offer(Reader& in) {
  TradeOffer offer;
  DM_TRY(offer.counterpart, read_player_id(in));
  DM_TRY(offer.name, in.read_text());
  DM_TRY(offer.your_offer, read_item_stacks(in));
  DM_TRY(offer.their_offer, read_item_stacks(in));
  DM_TRY(offer.you_accepted, in.read_bool());
  DM_TRY(offer.they_accepted, in.read_bool());
  DM_TRY(offer.trade_number, in.read_u32());
  DM_TRY(offer.their_free_slots, in.read_u8());
  return offer;
}

// Upper limit handed to read_list for the stacks of one Sell action.
constexpr std::size_t SOLD_STACKS_CAP = 43'690;

// A worn slot travels as one byte naming an equipment part.
Decoded<std::uint8_t> read_equipment_slot(Reader& in) {
  DM_TRY(const auto slot, in.read_u8());
  // The bound is exclusive: EQUIP_PART_COUNT itself is refused and one less is the highest slot
  // let through. Code that gets a decoded action can rely on its equipment slot being in range.
  if (slot >= game::EQUIP_PART_COUNT) return std::unexpected(CodecError::DecodingRefused);
  return slot;
}

// The slot comes before the item it is expected to hold, the same order as in the pack-slot
// actions.
Decoded<SoldStack> read_sold_stack(Reader& in) {
  SoldStack sold{};
  DM_TRY(sold.slot, in.read_u64());
  DM_TRY(sold.item, read_item_ref(in));
  DM_TRY(sold.count, in.read_u64());
  return sold;
}

// Each wire tag read below is the place of the alternative it builds.
static_assert(base::alternative_index<TradeStep, trade_step::Offer> == 0);
static_assert(base::alternative_index<TradeStep, trade_step::RemoveOffer> == 1);
static_assert(base::alternative_index<TradeStep, trade_step::Accept> == 2);
static_assert(base::alternative_index<TradeStep, trade_step::Close> == 3);

// Offer and RemoveOffer have the same payload, so tags 0 and 1 share one case and the tag is
// looked at again only once both fields are read. Accept carries a number of its own, and Close
// carries nothing.
Decoded<TradeStep> read_trade_step(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<TradeStep>));
  switch (kind) {
    case 0:
    case 1: {
      DM_TRY(const auto item, read_item_ref(in));
      DM_TRY(const auto count, in.read_u64());
      // std::in_place builds the TradeStep inside the result from the alternative given. The other
      // variant readers here return their values the same way.
      if (kind == 0) return Decoded<TradeStep>(std::in_place, trade_step::Offer{item, count});
      return Decoded<TradeStep>(std::in_place, trade_step::RemoveOffer{item, count});
    }
    case 2: {
      DM_TRY(const auto number, in.read_u32());
      return Decoded<TradeStep>(std::in_place, trade_step::Accept{number});
    }
    default:
      return Decoded<TradeStep>(std::in_place, trade_step::Close{});
  }
}

// The order of the moves is the wire format. Several of them have nearly the same fields, so a
// wrong tag could decode without an error into the wrong move.
static_assert(base::alternative_index<BankMove, bank_move::Deposit> == 0);
static_assert(base::alternative_index<BankMove, bank_move::DepositPack> == 1);
static_assert(base::alternative_index<BankMove, bank_move::Withdraw> == 2);
static_assert(base::alternative_index<BankMove, bank_move::MoveInBank> == 3);
static_assert(base::alternative_index<BankMove, bank_move::DepositWorn> == 4);
static_assert(base::alternative_index<BankMove, bank_move::WearFromBank> == 5);
static_assert(base::alternative_index<BankMove, bank_move::DepositWornItem> == 6);

// Fields are read in the order of each move, and that order is not uniform: Deposit starts with a
// pack slot, Withdraw with the item. DepositPack and DepositWorn name only a tab.
Decoded<BankMove> read_bank_move(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<BankMove>));
  switch (kind) {
    case 0: {
      bank_move::Deposit move{};
      DM_TRY(move.slot, in.read_u64());
      DM_TRY(move.item, read_item_ref(in));
      DM_TRY(move.count, in.read_u64());
      DM_TRY(move.tab, in.read_u64());
      return Decoded<BankMove>(std::in_place, move);
    }
    case 1: {
      DM_TRY(const auto tab, in.read_u64());
      return Decoded<BankMove>(std::in_place, bank_move::DepositPack{tab});
    }
    case 2: {
      bank_move::Withdraw move{};
      DM_TRY(move.item, read_item_ref(in));
      DM_TRY(move.count, in.read_u64());
      // Optional on the wire, so a withdrawal without a chosen slot stays distinct from one aimed
      // at slot 0.
      DM_TRY(move.target_slot, read_optional_u64(in));
      return Decoded<BankMove>(std::in_place, move);
    }
    case 3: {
      bank_move::MoveInBank move{};
      DM_TRY(move.item, read_item_ref(in));
      DM_TRY(move.tab, in.read_u64());
      // The position follows the tab, and both are plain 64-bit numbers. Neither is checked
      // against a real bank here.
      DM_TRY(move.position, in.read_u64());
      return Decoded<BankMove>(std::in_place, move);
    }
    case 4: {
      DM_TRY(const auto tab, in.read_u64());
      return Decoded<BankMove>(std::in_place, bank_move::DepositWorn{tab});
    }
    case 5: {
      bank_move::WearFromBank move{};
      DM_TRY(move.item, read_item_ref(in));
      DM_TRY(move.tab, in.read_u64());
      return Decoded<BankMove>(std::in_place, move);
    }
    // Tag 6. Its slot is an equipment part, read as one byte and range-checked, unlike the 64-bit
    // pack slot in Deposit.
    default: {
      bank_move::DepositWornItem move{};
      DM_TRY(move.equipment_slot, read_equipment_slot(in));
      DM_TRY(move.item, read_item_ref(in));
      DM_TRY(move.tab, in.read_u64());
      return Decoded<BankMove>(std::in_place, move);
    }
  }
}

static_assert(base::alternative_index<TakeChoice, take_choice::TakeOne> == 0);
static_assert(base::alternative_index<TakeChoice, take_choice::TakeAll> == 1);

// TakeAll has no payload and returns at once, so what remains is tag 0. A third alternative would
// need its own test, or it would be read as TakeOne.
Decoded<TakeChoice> read_take_choice(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<TakeChoice>));
  if (kind == 1) return Decoded<TakeChoice>(std::in_place, take_choice::TakeAll{});
  // The entry number comes with the item expected there, so the two can be compared by whoever
  // uses the choice.
  take_choice::TakeOne one{};
  DM_TRY(one.entry, in.read_u64());
  DM_TRY(one.item, read_item_ref(in));
  return Decoded<TakeChoice>(std::in_place, one);
}

static_assert(base::alternative_index<DuelStep, duel_step::Challenge> == 0);
static_assert(base::alternative_index<DuelStep, duel_step::AtRisk> == 1);
static_assert(base::alternative_index<DuelStep, duel_step::Accept> == 2);
static_assert(base::alternative_index<DuelStep, duel_step::Close> == 3);

// Each step has at most one field: Challenge a player, AtRisk a flag, Accept a number. Close ends
// at its tag.
Decoded<DuelStep> read_duel_step(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<DuelStep>));
  switch (kind) {
    case 0: {
      DM_TRY(const auto player, read_player_id(in));
      return Decoded<DuelStep>(std::in_place, duel_step::Challenge{player});
    }
    case 1: {
      DM_TRY(const auto value, in.read_bool());
      return Decoded<DuelStep>(std::in_place, duel_step::AtRisk{value});
    }
    case 2: {
      DM_TRY(const auto number, in.read_u32());
      return Decoded<DuelStep>(std::in_place, duel_step::Accept{number});
    }
    default:
      return Decoded<DuelStep>(std::in_place, duel_step::Close{});
  }
}

static_assert(base::alternative_index<PickStep, pick_step::Pile> == 0);
static_assert(base::alternative_index<PickStep, pick_step::Everything> == 1);
static_assert(base::alternative_index<PickStep, pick_step::Reserved> == 2);

// Tags 1 and 2 are complete by themselves and return before any payload is read. Only tag 0, a
// pile, goes on to an item and a count.
Decoded<PickStep> read_pick_step(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<PickStep>));
  if (kind == 1) return Decoded<PickStep>(std::in_place, pick_step::Everything{});
  if (kind == 2) return Decoded<PickStep>(std::in_place, pick_step::Reserved{});
  pick_step::Pile pile{};
  DM_TRY(pile.item, read_item_ref(in));
  DM_TRY(pile.count, in.read_u64());
  return Decoded<PickStep>(std::in_place, pile);
}

// The pack-slot actions that name a slot and the item expected in it.
template <class Action>
Decoded<ItemAction> read_slot_and_item(Reader& in) {
  // DropItem, Wear, Eat, Break and TearUp are read through here. Action must be an alternative of
  // ItemAction with members named slot and item, and those two must be its whole payload, as
  // nothing further is read.
  Action action{};
  DM_TRY(action.slot, in.read_u64());
  DM_TRY(action.item, read_item_ref(in));
  return Decoded<ItemAction>(std::in_place, action);
}

// Wraps a payload reader's value as the event it is the payload of.
template <class Event, class Value>
Decoded<ServerEvent> as_event(Decoded<Value> value) {
  // The payload has already been read when this runs, as it is the argument. An error is passed on
  // unchanged; a value is moved into the event, so Event must be constructible from that single
  // value in braces.
  if (!value) return std::unexpected(value.error());
  return ServerEvent{Event{std::move(*value)}};
}

}  // namespace

// Many of these actions hold nothing but an id, so two swapped tags would still decode without
// complaint, for example a Gather as a TalkTo. These checks catch that when the variant is
// reordered.
static_assert(base::alternative_index<ClientAction, client_action::WalkTo> == 0);
static_assert(base::alternative_index<ClientAction, client_action::Gather> == 1);
static_assert(base::alternative_index<ClientAction, client_action::UseItemOn> == 2);
static_assert(base::alternative_index<ClientAction, client_action::TalkTo> == 3);
static_assert(base::alternative_index<ClientAction, client_action::TakeGround> == 4);
static_assert(base::alternative_index<ClientAction, client_action::MakeRecipe> == 5);
static_assert(base::alternative_index<ClientAction, client_action::UseStation> == 6);
static_assert(base::alternative_index<ClientAction, client_action::TradeNpc> == 7);
static_assert(base::alternative_index<ClientAction, client_action::BankAt> == 8);
static_assert(base::alternative_index<ClientAction, client_action::MarketAt> == 9);
static_assert(base::alternative_index<ClientAction, client_action::TradeWith> == 10);
static_assert(base::alternative_index<ClientAction, client_action::Stop> == 11);
static_assert(base::alternative_index<ClientAction, client_action::SetRunning> == 12);
static_assert(base::alternative_index<ClientAction, client_action::AttackMonster> == 13);
static_assert(base::alternative_index<ClientAction, client_action::OpenGrave> == 14);
static_assert(base::alternative_index<ClientAction, client_action::Pass> == 15);
static_assert(base::alternative_index<ClientAction, client_action::Follow> == 16);
static_assert(base::alternative_index<ClientAction, client_action::AttackPlayer> == 17);
static_assert(base::alternative_index<ClientAction, client_action::Survey> == 18);

// Most actions carry a single id, player or tile, and the three lambdas below read those. The
// cases written out in full are the ones with several fields, a flag or a narrower number.
Decoded<ClientAction> read_client_action(Reader& in) {
  namespace ca = client_action;
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<ClientAction>));
  // The std::type_identity argument carries only a type: it lets the compiler deduce Action from
  // an ordinary call. The value itself is empty and unused.
  const auto with_id = [&in]<class Action>(std::type_identity<Action>) -> Decoded<ClientAction> {
    DM_TRY(const auto id, in.read_u64());
    return Decoded<ClientAction>(std::in_place, Action{id});
  };
  // Used for the three actions aimed at another player: TradeWith, Follow and AttackPlayer.
  const auto with_player = [&in]<class Action>(std::type_identity<Action>) -> Decoded<ClientAction> {
    DM_TRY(const auto player, read_player_id(in));
    return Decoded<ClientAction>(std::in_place, Action{player});
  };
  // Used for WalkTo and Survey, the first and the last tag.
  const auto with_tile = [&in]<class Action>(std::type_identity<Action>) -> Decoded<ClientAction> {
    DM_TRY(const auto tile, read_tile(in));
    return Decoded<ClientAction>(std::in_place, Action{tile});
  };
  switch (kind) {
    case 0: return with_tile(std::type_identity<ca::WalkTo>{});
    case 1: return with_id(std::type_identity<ca::Gather>{});
    case 2: {
      ca::UseItemOn action{};
      // The target is read before the item used on it.
      DM_TRY(action.target, in.read_u64());
      DM_TRY(action.item, read_item_ref(in));
      return Decoded<ClientAction>(std::in_place, action);
    }
    case 3: return with_id(std::type_identity<ca::TalkTo>{});
    case 4: return with_id(std::type_identity<ca::TakeGround>{});
    case 5: {
      ca::MakeRecipe action{};
      DM_TRY(action.recipe, read_recipe_ref(in));
      DM_TRY(action.station, read_optional_u64(in));
      // Three outcomes: an absent count passes and stays empty, 1 or more passes, and a present 0
      // fails the whole decode.
      DM_TRY(action.count, read_optional_u32(in));
      // A count of nothing is never asked for.
      if (action.count && *action.count == 0) return std::unexpected(CodecError::DecodingRefused);
      return Decoded<ClientAction>(std::in_place, action);
    }
    case 6: return with_id(std::type_identity<ca::UseStation>{});
    case 7: return with_id(std::type_identity<ca::TradeNpc>{});
    case 8: return with_id(std::type_identity<ca::BankAt>{});
    case 9: return with_id(std::type_identity<ca::MarketAt>{});
    case 10: return with_player(std::type_identity<ca::TradeWith>{});
    case 11: return Decoded<ClientAction>(std::in_place, ca::Stop{});
    case 12: {
      DM_TRY(const auto running, in.read_bool());
      return Decoded<ClientAction>(std::in_place, ca::SetRunning{running});
    }
    case 13: {
      // Creatures are numbered in 32 bits, so with_id, which reads 64, can't be used for this
      // action.
      DM_TRY(const auto creature, in.read_u32());
      return Decoded<ClientAction>(std::in_place, ca::AttackMonster{creature});
    }
    case 14: return with_id(std::type_identity<ca::OpenGrave>{});
    case 15: return with_id(std::type_identity<ca::Pass>{});
    case 16: return with_player(std::type_identity<ca::Follow>{});
    case 17: return with_player(std::type_identity<ca::AttackPlayer>{});
    // Tag 18, the last one. A new action placed after Survey needs a case of its own, since the
    // default would otherwise take its tag as well.
    default: return with_tile(std::type_identity<ca::Survey>{});
  }
}

// Pins the 17 item actions to their tags. The five that go through read_slot_and_item look alike
// on the wire, so only the tag separates dropping an item from eating it.
static_assert(base::alternative_index<ItemAction, item_action::DropItem> == 0);
static_assert(base::alternative_index<ItemAction, item_action::MoveSlot> == 1);
static_assert(base::alternative_index<ItemAction, item_action::Sell> == 2);
static_assert(base::alternative_index<ItemAction, item_action::TradeStep> == 3);
static_assert(base::alternative_index<ItemAction, item_action::BankMove> == 4);
static_assert(base::alternative_index<ItemAction, item_action::Wear> == 5);
static_assert(base::alternative_index<ItemAction, item_action::RemoveWorn> == 6);
static_assert(base::alternative_index<ItemAction, item_action::Eat> == 7);
static_assert(base::alternative_index<ItemAction, item_action::Take> == 8);
static_assert(base::alternative_index<ItemAction, item_action::AnswerDialogue> == 9);
static_assert(base::alternative_index<ItemAction, item_action::DialogueStep> == 10);
static_assert(base::alternative_index<ItemAction, item_action::DuelStep> == 11);
static_assert(base::alternative_index<ItemAction, item_action::PickStep> == 12);
static_assert(base::alternative_index<ItemAction, item_action::Break> == 13);
static_assert(base::alternative_index<ItemAction, item_action::TakeCommission> == 14);
static_assert(base::alternative_index<ItemAction, item_action::ReturnCommission> == 15);
static_assert(base::alternative_index<ItemAction, item_action::TearUp> == 16);

// Five cases read just a slot and an item. Others nest a second tag: a trade step, bank move, take
// choice, duel step or pick step is read by its own reader and then wrapped.
Decoded<ItemAction> read_item_action(Reader& in) {
  namespace ia = item_action;
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<ItemAction>));
  switch (kind) {
    case 0: return read_slot_and_item<ia::DropItem>(in);
    case 1: {
      ia::MoveSlot action{};
      DM_TRY(action.from, in.read_u64());
      DM_TRY(action.to, in.read_u64());
      return Decoded<ItemAction>(std::in_place, action);
    }
    case 2: {
      ia::Sell action{};
      DM_TRY(action.person, in.read_u64());
      // The list makes this action costly to copy, so it is moved into the result below.
      DM_TRY(action.stacks, in.read_list<SoldStack>(SOLD_STACKS_CAP, read_sold_stack));
      return Decoded<ItemAction>(std::in_place, std::move(action));
    }
    case 3: {
      DM_TRY(auto step, read_trade_step(in));
      // Two types share this name: the variant returned by read_trade_step, and the wrapper in
      // item_action that makes it an item action. The same holds for BankMove, DuelStep and
      // PickStep.
      return Decoded<ItemAction>(std::in_place, ia::TradeStep{step});
    }
    case 4: {
      DM_TRY(auto move, read_bank_move(in));
      return Decoded<ItemAction>(std::in_place, ia::BankMove{move});
    }
    case 5: return read_slot_and_item<ia::Wear>(in);
    case 6: {
      ia::RemoveWorn action{};
      // Goes through the checked reader, so a slot out of range fails the decode before the item
      // is read.
      DM_TRY(action.equipment_slot, read_equipment_slot(in));
      DM_TRY(action.item, read_item_ref(in));
      // Empty when no slot was named for the item to go to.
      DM_TRY(action.target_slot, read_optional_u64(in));
      return Decoded<ItemAction>(std::in_place, action);
    }
    case 7: return read_slot_and_item<ia::Eat>(in);
    case 8: {
      DM_TRY(auto choice, read_take_choice(in));
      return Decoded<ItemAction>(std::in_place, ia::Take{choice});
    }
    // Both dialogue actions carry a person, a quest and one byte. The fields are read once, and
    // the tag then decides whether the byte belongs to an answer or to a step.
    case 9:
    case 10: {
      DM_TRY(const auto person, in.read_u64());
      DM_TRY(const auto quest, in.read_u16());
      DM_TRY(const auto byte, in.read_u8());
      if (kind == 9) return Decoded<ItemAction>(std::in_place, ia::AnswerDialogue{person, quest, byte});
      return Decoded<ItemAction>(std::in_place, ia::DialogueStep{person, quest, byte});
    }
    case 11: {
      DM_TRY(auto step, read_duel_step(in));
      return Decoded<ItemAction>(std::in_place, ia::DuelStep{step});
    }
    case 12: {
      DM_TRY(auto step, read_pick_step(in));
      return Decoded<ItemAction>(std::in_place, ia::PickStep{step});
    }
    case 13: return read_slot_and_item<ia::Break>(in);
    case 14: {
      ia::TakeCommission action{};
      DM_TRY(action.person, in.read_u64());
      // The choice is passed on as read, with no range check at this point.
      DM_TRY(action.choice, in.read_u8());
      return Decoded<ItemAction>(std::in_place, action);
    }
    case 15: {
      DM_TRY(const auto value, in.read_u64());
      return Decoded<ItemAction>(std::in_place, ia::ReturnCommission{value});
    }
    default: return read_slot_and_item<ia::TearUp>(in);
  }
}

// Defaulted here rather than in the class, so the code that copies, moves and destroys the variant
// is generated in this file alone. The noexcept moves let a std::vector of events move them when
// it grows instead of copying them.
ServerEvent::ServerEvent(const ServerEvent& other) = default;
ServerEvent::ServerEvent(ServerEvent&& other) noexcept = default;
ServerEvent& ServerEvent::operator=(const ServerEvent& other) = default;
ServerEvent& ServerEvent::operator=(ServerEvent&& other) noexcept = default;
ServerEvent::~ServerEvent() = default;

// Pins all 29 kinds of event to their tags. Several share a payload type, such as the texts of
// Kicked and Ban, so a shifted tag could otherwise pass as a different event.
static_assert(base::alternative_index<ServerEventValue, Box<Welcome>> == 0);
static_assert(base::alternative_index<ServerEventValue, LevelChange> == 1);
static_assert(base::alternative_index<ServerEventValue, SectorData> == 2);
static_assert(base::alternative_index<ServerEventValue, ForgetSector> == 3);
static_assert(base::alternative_index<ServerEventValue, LoginRefused> == 4);
static_assert(base::alternative_index<ServerEventValue, PlaceInLine> == 5);
static_assert(base::alternative_index<ServerEventValue, ActionRefused> == 6);
static_assert(base::alternative_index<ServerEventValue, ItemActionRefused> == 7);
static_assert(base::alternative_index<ServerEventValue, TradeWindow> == 8);
static_assert(base::alternative_index<ServerEventValue, PackSlots> == 9);
static_assert(base::alternative_index<ServerEventValue, WornItems> == 10);
static_assert(base::alternative_index<ServerEventValue, BankTabs> == 11);
static_assert(base::alternative_index<ServerEventValue, MarketAnswer> == 12);
static_assert(base::alternative_index<ServerEventValue, Box<WorldUpdate>> == 13);
static_assert(base::alternative_index<ServerEventValue, Chat> == 14);
static_assert(base::alternative_index<ServerEventValue, Number> == 15);
static_assert(base::alternative_index<ServerEventValue, Kicked> == 16);
static_assert(base::alternative_index<ServerEventValue, Grave> == 17);
static_assert(base::alternative_index<ServerEventValue, GroundItems> == 18);
static_assert(base::alternative_index<ServerEventValue, Quests> == 19);
static_assert(base::alternative_index<ServerEventValue, Friends> == 20);
static_assert(base::alternative_index<ServerEventValue, ModerationNotice> == 21);
static_assert(base::alternative_index<ServerEventValue, Ban> == 22);
static_assert(base::alternative_index<ServerEventValue, Duel> == 23);
static_assert(base::alternative_index<ServerEventValue, LootChest> == 24);
static_assert(base::alternative_index<ServerEventValue, Dialogues> == 25);
static_assert(base::alternative_index<ServerEventValue, TownBook> == 26);
static_assert(base::alternative_index<ServerEventValue, SketchUpdate> == 27);
static_assert(base::alternative_index<ServerEventValue, CommissionUpdate> == 28);

Decoded<ServerEvent> read_server_event(Reader& in) {
  // The limit comes from a named constant, not from the variant's size as in the readers above.
  // The switch covers tags 0 to 27, and the default takes 28.
  DM_TRY(const auto kind, in.read_variant(SERVER_EVENT_KINDS));
  switch (kind) {
    case 0: {
      DM_TRY(auto welcome, read_welcome(in));
      // Welcome and WorldUpdate are the two alternatives kept in a Box, so the decoded value is
      // moved into one before the event is built.
      return ServerEvent{Box<Welcome>(std::move(welcome))};
    }
    case 1: {
      LevelChange change;
      DM_TRY(change.level, read_map_level(in));
      DM_TRY(change.level_flag, in.read_bool());
      return ServerEvent{change};
    }
    case 2:
      // The sector arrives as a byte string and is stored that way; its contents are not decoded
      // at this point.
      return as_event<SectorData>(read_byte_string(in));
    case 3:
      return as_event<ForgetSector>(read_sector_key(in));
    case 4:
      return as_event<LoginRefused>(read_login_refusal(in));
    case 5:
      return as_event<PlaceInLine>(in.read_u32());
    // The refused action comes first, in full, and the reason after it. The action has no length
    // of its own in front, so the refusal can be found only by decoding the action correctly.
    case 6: {
      DM_TRY(auto action, read_client_action(in));
      DM_TRY(auto refusal, read_refusal(in));
      return ServerEvent{ActionRefused{std::move(action), refusal}};
    }
    case 7: {
      DM_TRY(auto action, read_item_action(in));
      DM_TRY(auto refusal, read_refusal(in));
      return ServerEvent{ItemActionRefused{std::move(action), refusal}};
    }
    case 8:
      // An absent offer is a valid message and gives a TradeWindow holding an empty optional, not
      // an error.
      return as_event<TradeWindow>(in.read_optional<TradeOffer>(read_trade_offer));
    case 9:
      return as_event<PackSlots>(read_item_slots(in));
    case 10:
      return as_event<WornItems>(read_worn_equipment(in));
    case 11:
      return as_event<BankTabs>(read_checked_list(in));
    case 12: {
      DM_TRY(auto answer, read_market_answer(in));
      // MarketAnswer is a variant and at the same time an alternative of this one, so it goes in
      // directly, with no wrapper struct and no as_event.
      return ServerEvent{std::move(answer)};
    }
    case 13: {
      DM_TRY(auto update, read_world_update(in));
      return ServerEvent{Box<WorldUpdate>(std::move(update))};
    }
    case 14:
      return as_event<Chat>(read_chat_line(in));
    case 15:
      // A plain 64-bit value. PlaceInLine above is read in 32 bits, so the two readers are not
      // interchangeable.
      return as_event<Number>(in.read_u64());
    case 16:
      return as_event<Kicked>(in.read_text());
    case 17:
      return as_event<Grave>(read_grave(in));
    case 18:
      return as_event<GroundItems>(read_ground_items(in));
    case 19:
      return as_event<Quests>(read_quest_entries(in));
    case 20:
      return as_event<Friends>(read_friend_notice(in));
    case 21:
      return as_event<ModerationNotice>(read_moderation_news(in));
    case 22:
      return as_event<Ban>(in.read_text());
    case 23:
      return as_event<Duel>(read_duel(in));
    case 24:
      // Shares its reader with the two sides of a trade offer, so a change to the stack format
      // affects both.
      return as_event<LootChest>(read_item_stacks(in));
    case 25:
      return as_event<Dialogues>(read_dialogue_records(in));
    case 26:
      return as_event<TownBook>(read_book_news(in));
    case 27:
      return as_event<SketchUpdate>(read_sketch_news(in));
    // Tag 28. A new kind of event needs a case above this, as the default builds a
    // CommissionUpdate from whatever tag reaches it.
    default:
      return as_event<CommissionUpdate>(read_commission_news(in));
  }
}

}  // namespace dm::protocol
