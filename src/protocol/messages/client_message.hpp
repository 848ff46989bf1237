#pragma once
// Everything the client says to the game server on the session stream.
//
// Items and recipes are references to compiled-in definitions and travel as
// their registry positions. A LogIn carries the password: its encoding is
// written without reallocating, and write_client_frame wipes the password and
// every intermediate copy once the frame is made. No message has a printer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/content/defs.hpp"
#include "game/engine/orders.hpp"
#include "game/sale.hpp"
#include "game/state/bank.hpp"
#include "game/state/map.hpp"
#include "game/world_event.hpp"
#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"

namespace dm::protocol {

inline constexpr std::uint32_t PROTOCOL_VERSION = 53;

using ItemRef = const game::ItemDef*;
using RecipeRef = const game::RecipeDef*;
using game::PlayerId;
using game::Tile;

// The walk the client planned toward an action's target, as the game rules plan it.
using game::WalkPath;

namespace client_action {
struct WalkTo { Tile tile; bool operator==(const WalkTo&) const = default; };
struct Gather { std::uint64_t node; bool operator==(const Gather&) const = default; };
struct UseItemOn { std::uint64_t target; ItemRef item; bool operator==(const UseItemOn&) const = default; };
struct TalkTo { std::uint64_t person; bool operator==(const TalkTo&) const = default; };
struct TakeGround { std::uint64_t ground_item; bool operator==(const TakeGround&) const = default; };
struct MakeRecipe {
  RecipeRef recipe;
  std::optional<std::uint64_t> station;
  std::optional<std::uint32_t> count;  // 1, 5 or 10; absent makes as many as possible
  bool operator==(const MakeRecipe&) const = default;
};
struct UseStation { std::uint64_t station; bool operator==(const UseStation&) const = default; };
struct TradeNpc { std::uint64_t person; bool operator==(const TradeNpc&) const = default; };
struct BankAt { std::uint64_t person; bool operator==(const BankAt&) const = default; };
struct MarketAt { std::uint64_t person; bool operator==(const MarketAt&) const = default; };
struct TradeWith { PlayerId player; bool operator==(const TradeWith&) const = default; };
struct Stop { bool operator==(const Stop&) const = default; };
struct SetRunning { bool running; bool operator==(const SetRunning&) const = default; };
struct AttackMonster { std::uint32_t creature; bool operator==(const AttackMonster&) const = default; };
struct OpenGrave { std::uint64_t grave; bool operator==(const OpenGrave&) const = default; };
struct Pass { std::uint64_t passage; bool operator==(const Pass&) const = default; };
struct Follow { PlayerId player; bool operator==(const Follow&) const = default; };
struct AttackPlayer { PlayerId player; bool operator==(const AttackPlayer&) const = default; };
struct Survey { Tile tile; bool operator==(const Survey&) const = default; };
}  // namespace client_action

using ClientAction =
    std::variant<client_action::WalkTo, client_action::Gather, client_action::UseItemOn, client_action::TalkTo,
                 client_action::TakeGround, client_action::MakeRecipe, client_action::UseStation,
                 client_action::TradeNpc, client_action::BankAt, client_action::MarketAt, client_action::TradeWith,
                 client_action::Stop, client_action::SetRunning, client_action::AttackMonster,
                 client_action::OpenGrave, client_action::Pass, client_action::Follow, client_action::AttackPlayer,
                 client_action::Survey>;

using game::SoldStack;

namespace trade_step {
struct Offer { ItemRef item; std::uint64_t count; bool operator==(const Offer&) const = default; };
struct RemoveOffer { ItemRef item; std::uint64_t count; bool operator==(const RemoveOffer&) const = default; };
// Sends the open offer's trade number back unchanged.
struct Accept { std::uint32_t trade_number; bool operator==(const Accept&) const = default; };
struct Close { bool operator==(const Close&) const = default; };
}  // namespace trade_step
using TradeStep = std::variant<trade_step::Offer, trade_step::RemoveOffer, trade_step::Accept, trade_step::Close>;

// Bank moves travel exactly as the bank rules take them.
namespace bank_move = game::bank_move;
using game::BankMove;

namespace take_choice {
struct TakeOne { std::uint64_t entry; ItemRef item; bool operator==(const TakeOne&) const = default; };
struct TakeAll { bool operator==(const TakeAll&) const = default; };
}  // namespace take_choice
using TakeChoice = std::variant<take_choice::TakeOne, take_choice::TakeAll>;

namespace duel_step {
struct Challenge { PlayerId player; bool operator==(const Challenge&) const = default; };
// The new value of one of the player's marks in the open duel.
struct AtRisk { bool value; bool operator==(const AtRisk&) const = default; };
// A number taken from the open duel when the player agrees.
struct Accept { std::uint32_t revision; bool operator==(const Accept&) const = default; };
struct Close { bool operator==(const Close&) const = default; };
}  // namespace duel_step
using DuelStep = std::variant<duel_step::Challenge, duel_step::AtRisk, duel_step::Accept, duel_step::Close>;

namespace pick_step {
// The largest u64 count stands for all.
struct Pile { ItemRef item; std::uint64_t count; bool operator==(const Pile&) const = default; };
// Every pile in the loot chest at once.
struct Everything { bool operator==(const Everything&) const = default; };
// A third form the server knows and this client never sends.
struct Reserved { bool operator==(const Reserved&) const = default; };
}  // namespace pick_step
using PickStep = std::variant<pick_step::Pile, pick_step::Everything, pick_step::Reserved>;

namespace item_action {
struct DropItem { std::uint64_t slot; ItemRef item; bool operator==(const DropItem&) const = default; };
struct MoveSlot { std::uint64_t from; std::uint64_t to; bool operator==(const MoveSlot&) const = default; };
struct Sell {
  std::uint64_t person;
  std::vector<SoldStack> stacks;
  bool operator==(const Sell&) const = default;
};
struct TradeStep { protocol::TradeStep step; bool operator==(const TradeStep&) const = default; };
struct BankMove { protocol::BankMove move; bool operator==(const BankMove&) const = default; };
struct Wear { std::uint64_t slot; ItemRef item; bool operator==(const Wear&) const = default; };
struct RemoveWorn {
  std::uint8_t equipment_slot;  // 0..7
  ItemRef item;
  std::optional<std::uint64_t> target_slot;
  bool operator==(const RemoveWorn&) const = default;
};
struct Eat { std::uint64_t slot; ItemRef item; bool operator==(const Eat&) const = default; };
struct Take { TakeChoice choice; bool operator==(const Take&) const = default; };
struct AnswerDialogue {
  std::uint64_t person;
  std::uint16_t quest;
  std::uint8_t answer;
  bool operator==(const AnswerDialogue&) const = default;
};
struct DialogueStep {
  std::uint64_t person;
  std::uint16_t quest;
  std::uint8_t step;
  bool operator==(const DialogueStep&) const = default;
};
struct DuelStep { protocol::DuelStep step; bool operator==(const DuelStep&) const = default; };
struct PickStep { protocol::PickStep step; bool operator==(const PickStep&) const = default; };
struct Break { std::uint64_t slot; ItemRef item; bool operator==(const Break&) const = default; };
struct TakeCommission {
  std::uint64_t person;
  std::uint8_t choice;
  bool operator==(const TakeCommission&) const = default;
};
struct ReturnCommission { std::uint64_t value; bool operator==(const ReturnCommission&) const = default; };
struct TearUp { std::uint64_t slot; ItemRef item; bool operator==(const TearUp&) const = default; };
}  // namespace item_action

using ItemAction =
    std::variant<item_action::DropItem, item_action::MoveSlot, item_action::Sell, item_action::TradeStep,
                 item_action::BankMove, item_action::Wear, item_action::RemoveWorn, item_action::Eat,
                 item_action::Take, item_action::AnswerDialogue, item_action::DialogueStep, item_action::DuelStep,
                 item_action::PickStep, item_action::Break, item_action::TakeCommission,
                 item_action::ReturnCommission, item_action::TearUp>;

enum class OrderSide : std::uint8_t { Sell = 0, Buy = 1 };

namespace market_request {
struct ShowItem { std::optional<ItemRef> item; bool operator==(const ShowItem&) const = default; };
// The browse tiles in view, at most 35.
struct WatchItems { std::vector<ItemRef> items; bool operator==(const WatchItems&) const = default; };
struct ShowOrders { std::optional<std::uint64_t> value; bool operator==(const ShowOrders&) const = default; };
struct PlaceOrder {
  OrderSide side;
  ItemRef item;
  std::uint64_t quantity;
  std::uint64_t price_each;
  std::optional<std::uint32_t> duration_days;  // absent: no duration
  bool operator==(const PlaceOrder&) const = default;
};
struct Reprice { std::uint64_t order; std::uint64_t new_price; bool operator==(const Reprice&) const = default; };
struct Cancel { std::uint64_t order; bool operator==(const Cancel&) const = default; };
}  // namespace market_request
using MarketRequest = std::variant<market_request::ShowItem, market_request::WatchItems, market_request::ShowOrders,
                                   market_request::PlaceOrder, market_request::Reprice, market_request::Cancel>;

namespace social_request {
struct AddFriend { std::string name; bool operator==(const AddFriend&) const = default; };
struct RemoveFriend { std::string name; bool operator==(const RemoveFriend&) const = default; };
// The recipient travels as a one-variant enumeration holding the name.
struct Whisper { std::string recipient; std::string text; bool operator==(const Whisper&) const = default; };
}  // namespace social_request
using SocialRequest = std::variant<social_request::AddFriend, social_request::RemoveFriend, social_request::Whisper>;

namespace mute_order {
struct Mute {
  std::string player;
  std::optional<std::uint32_t> hours;
  std::string reason;
  bool operator==(const Mute&) const = default;
};
struct Unmute { std::string player; std::string text; bool operator==(const Unmute&) const = default; };
}  // namespace mute_order
using MuteOrder = std::variant<mute_order::Mute, mute_order::Unmute>;

namespace book_action {
struct AskBook { bool operator==(const AskBook&) const = default; };
struct CloseBook { bool operator==(const CloseBook&) const = default; };
struct Suggest { std::string text; std::uint8_t sign; bool operator==(const Suggest&) const = default; };
struct Change {
  std::uint32_t suggestion;
  std::string text;
  std::uint8_t sign;
  bool operator==(const Change&) const = default;
};
struct Delete { std::uint32_t suggestion; bool operator==(const Delete&) const = default; };
// An absent vote withdraws it.
struct Vote {
  std::uint32_t suggestion;
  std::optional<std::uint8_t> vote;
  bool operator==(const Vote&) const = default;
};
}  // namespace book_action
using BookAction = std::variant<book_action::AskBook, book_action::CloseBook, book_action::Suggest, book_action::Change,
                                book_action::Delete, book_action::Vote>;

namespace round_order {
struct RoundsOn { bool operator==(const RoundsOn&) const = default; };
struct RoundsOff { bool operator==(const RoundsOff&) const = default; };
struct Mark {
  std::uint16_t x;
  std::uint16_t y;
  std::uint16_t level;
  std::uint8_t value;
  bool operator==(const Mark&) const = default;
};
struct Marks { std::vector<Mark> marks; bool operator==(const Marks&) const = default; };
// A search of the map by name; the answer comes back with the same id.
struct Search { std::uint16_t id; std::string text; bool operator==(const Search&) const = default; };
}  // namespace round_order
using RoundOrder = std::variant<round_order::RoundsOn, round_order::RoundsOff, round_order::Marks, round_order::Search>;

// A text that holds a secret (the password). Every buffer it gives up is
// zeroed first: when it is destroyed, assigned over or wiped, and when it is
// moved from, since a moved-from short text keeps its characters in its own
// inline buffer. So it may be handed on by value, into a thread or a
// coroutine, without leaving a copy behind at any step.
class SecretText {
 public:
  SecretText() = default;
  SecretText(std::string_view text) : text_(text) {}
  SecretText(const char* text) : text_(text) {}
  // Takes the text's own buffer, so that no copy is made (a short text's
  // inline bytes are copied and wiped where they were).
  explicit SecretText(std::string&& text) noexcept;
  SecretText(const SecretText& other) = default;
  SecretText(SecretText&& other) noexcept;
  SecretText& operator=(const SecretText& other);
  SecretText& operator=(SecretText&& other) noexcept;
  ~SecretText();

  [[nodiscard]] std::string_view view() const { return text_; }
  [[nodiscard]] bool empty() const { return text_.empty(); }
  // Zeroes the whole buffer and empties the text.
  void wipe();

  friend bool operator==(const SecretText&, const SecretText&) = default;

 private:
  std::string text_;
};

namespace client_message {
struct Hello {
  std::uint32_t version = PROTOCOL_VERSION;
  std::uint64_t fingerprint = 0;  // the content hash
  bool operator==(const Hello&) const = default;
};
struct LogIn {
  std::string user_name;
  SecretText password;  // wiped by write_client_frame
  bool operator==(const LogIn&) const = default;
};
struct Act {
  ClientAction action;
  std::optional<WalkPath> walk;
  bool operator==(const Act&) const = default;
};
struct Say {
  std::uint8_t scope;
  std::string text;  // checked with check_short_text
  bool operator==(const Say&) const = default;
};
struct DoItem { ItemAction action; bool operator==(const DoItem&) const = default; };
struct Market { MarketRequest request; bool operator==(const Market&) const = default; };
struct NumberRequest { std::uint64_t value; bool operator==(const NumberRequest&) const = default; };
struct Social { SocialRequest request; bool operator==(const Social&) const = default; };
struct TextRequest { std::string text; bool operator==(const TextRequest&) const = default; };
struct Moderation { MuteOrder order; bool operator==(const Moderation&) const = default; };
struct AskQuest { std::uint16_t quest; bool operator==(const AskQuest&) const = default; };
struct BookEdit { BookAction action; bool operator==(const BookEdit&) const = default; };
struct RoundSwitch { RoundOrder order; bool operator==(const RoundSwitch&) const = default; };
struct AskSheet { bool operator==(const AskSheet&) const = default; };
}  // namespace client_message

using ClientMessage =
    std::variant<client_message::Hello, client_message::LogIn, client_message::Act, client_message::Say,
                 client_message::DoItem, client_message::Market, client_message::NumberRequest,
                 client_message::Social, client_message::TextRequest, client_message::Moderation,
                 client_message::AskQuest, client_message::BookEdit, client_message::RoundSwitch,
                 client_message::AskSheet>;

// Appends the message's encoding. Fails with EncodingRefused, leaving `out`
// as it was, when an item or recipe is in no registry.
[[nodiscard]] Encoded write_client_message(const ClientMessage& message, Bytes& out);

// Appends one raw byte (a variant index), then a PlayerId's two u32 varints.
void write_kind_and_pair(Bytes& out, std::uint8_t kind, PlayerId player);

// Encodes and frames a message for sending. The encoding error becomes the
// malformed-message frame error, an encoding over 65,536 bytes `Oversized`.
// For a LogIn the intermediate encoding and the message's password are
// wiped here; the caller wipes the returned frame with wipe_bytes once sent.
[[nodiscard]] std::expected<Bytes, FrameError> write_client_frame(ClientMessage& message);

// True for the message that carries a secret (LogIn).
[[nodiscard]] bool holds_secret(const ClientMessage& message);

// Zeroes a byte list's whole storage (a way the compiler cannot drop) and empties it.
void wipe_bytes(Bytes& bytes);
// Zeroes a text's storage and empties it.
void wipe_text(std::string& text);

}  // namespace dm::protocol
