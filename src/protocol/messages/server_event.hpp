#pragma once
// The catalogue of game events and answers the server sends one at a time:
// 29 variants, in wire order.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/refusals.hpp"
#include "game/state/inventory.hpp"
#include "game/state/map.hpp"
#include "protocol/messages/box.hpp"
#include "protocol/messages/client_message.hpp"
#include "protocol/messages/game_records.hpp"
#include "protocol/messages/login_refusal.hpp"
#include "protocol/messages/market_answer.hpp"
#include "protocol/messages/quest_events.hpp"
#include "protocol/messages/sketch_events.hpp"
#include "protocol/messages/social_events.hpp"
#include "protocol/messages/welcome.hpp"
#include "protocol/messages/world_item_events.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

struct TradeOffer {
  game::PlayerId counterpart;
  std::string name;
  std::vector<game::ItemStack> your_offer;
  std::vector<game::ItemStack> their_offer;
  bool you_accepted = false;
  bool they_accepted = false;
  std::uint32_t trade_number = 0;
  std::uint8_t their_free_slots = 0;
};

struct LevelChange {
  game::MapLevel level;
  bool level_flag = false;
  bool operator==(const LevelChange&) const = default;
};
// A sector in the sector format, not looked into here.
struct SectorData {
  std::vector<std::uint8_t> bytes;
  bool operator==(const SectorData&) const = default;
};
struct ForgetSector {
  game::SectorKey sector;
  bool operator==(const ForgetSector&) const = default;
};
struct LoginRefused {
  LoginRefusal refusal;
  bool operator==(const LoginRefused&) const = default;
};
struct PlaceInLine {
  std::uint32_t place = 0;
  bool operator==(const PlaceInLine&) const = default;
};
struct ActionRefused {
  ClientAction action;
  game::Refusal refusal;
  bool operator==(const ActionRefused&) const = default;
};
struct ItemActionRefused {
  ItemAction action;
  game::Refusal refusal;
  bool operator==(const ItemActionRefused&) const = default;
};
struct TradeWindow {
  std::optional<TradeOffer> offer;  // absent: no trade open
};
struct PackSlots {
  ItemSlots slots;
};
struct WornItems {
  game::Equipment worn;
  bool operator==(const WornItems&) const = default;
};
struct BankTabs {
  std::vector<std::vector<game::ItemStack>> tabs;
};
struct Chat {
  ChatLine line;
  bool operator==(const Chat&) const = default;
};
// Carried through and not used.
struct Number {
  std::uint64_t value = 0;
  bool operator==(const Number&) const = default;
};
struct Kicked {
  std::string reason;
  bool operator==(const Kicked&) const = default;
};
struct Grave {
  std::optional<GraveContents> contents;  // absent: no grave open
};
struct GroundItems {
  std::vector<GroundItem> items;
  bool operator==(const GroundItems&) const = default;
};
struct Quests {
  std::vector<QuestEntry> entries;
  bool operator==(const Quests&) const = default;
};
struct Friends {
  FriendNotice notice;
  bool operator==(const Friends&) const = default;
};
struct ModerationNotice {
  ModerationNews news;
  bool operator==(const ModerationNotice&) const = default;
};
struct Ban {
  std::string reason;
  bool operator==(const Ban&) const = default;
};
struct Duel {
  std::optional<DuelState> state;  // absent: no duel being arranged
};
struct LootChest {
  std::vector<game::ItemStack> items;
};
struct Dialogues {
  std::vector<DialogueRecord> records;
  bool operator==(const Dialogues&) const = default;
};
struct TownBook {
  BookNews news;
  bool operator==(const TownBook&) const = default;
};
struct SketchUpdate {
  SketchNews news;
  bool operator==(const SketchUpdate&) const = default;
};
struct CommissionUpdate {
  CommissionNews news;
  bool operator==(const CommissionUpdate&) const = default;
};

// The variant's position is its wire index; the welcome and the world
// update are large and kept behind their own allocation.
using ServerEventValue =
    std::variant<Box<Welcome>, LevelChange, SectorData, ForgetSector, LoginRefused, PlaceInLine, ActionRefused,
                 ItemActionRefused, TradeWindow, PackSlots, WornItems, BankTabs, MarketAnswer, Box<WorldUpdate>,
                 Chat, Number, Kicked, Grave, GroundItems, Quests, Friends, ModerationNotice, Ban, Duel, LootChest,
                 Dialogues, TownBook, SketchUpdate, CommissionUpdate>;

// One event. It is read as the variant it derives from (std::get_if,
// std::visit, index()); copying, moving and destroying its 29 kinds is
// compiled once, in server_event.cpp, not in every file that passes an
// event on.
struct ServerEvent : ServerEventValue {
  using ServerEventValue::ServerEventValue;
  ServerEvent(const ServerEvent& other);
  ServerEvent(ServerEvent&& other) noexcept;
  ServerEvent& operator=(const ServerEvent& other);
  ServerEvent& operator=(ServerEvent&& other) noexcept;
  ~ServerEvent();
};

inline constexpr std::uint32_t SERVER_EVENT_KINDS = 29;
static_assert(std::variant_size_v<ServerEventValue> == SERVER_EVENT_KINDS);

[[nodiscard]] Decoded<ServerEvent> read_server_event(Reader& in);

// The refused requests echoed back, in the client's own wire form.
[[nodiscard]] Decoded<ClientAction> read_client_action(Reader& in);
[[nodiscard]] Decoded<ItemAction> read_item_action(Reader& in);

}  // namespace dm::protocol
