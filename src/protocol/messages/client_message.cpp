/*
 * Encodes client messages to bytes and limits how long a login password stays in memory.
 * write_client_message walks a message through MessageWriter, whose variant() writes an index and
 * calls the write overload of the chosen alternative, which may call variant() again. A null or
 * unregistered item or recipe only sets a flag; the rest is still written, and
 * write_client_message then erases it all. write_client_frame builds on this, wiping the password
 * and payload of a login as it goes, with the wipe functions that SecretText also relies on.
 */
#include "protocol/messages/client_message.hpp"

#include <sodium.h>

#include "game/content/registry.hpp"

namespace dm::protocol {

namespace {

// Appends one message's fields; a reference outside its registry marks the
// whole write as refused.
class MessageWriter {
 public:
  explicit MessageWriter(Bytes& out) : out_(out) {}

  bool refused() const { return refused_; }

  // For a variant the byte is the alternative's place in its type list, so the order of that list
  // is part of the wire format; reordering it changes what the bytes mean.
  void kind(std::size_t index) { write_u8(out_, static_cast<std::uint8_t>(index)); }
  void u8(std::uint8_t v) { write_u8(out_, v); }
  void flag(bool v) { write_bool(out_, v); }
  void number(std::uint64_t v) { write_varint(out_, v); }
  void text(std::string_view v) { write_text(out_, v); }
  void tile(Tile t) { write_tile_pos(out_, t); }
  void player(PlayerId p) {
    write_varint(out_, p.index);
    write_varint(out_, p.generation);
  }

  void item(ItemRef def) {
    // A null reference takes the same path as an unregistered one, so def is never dereferenced
    // when null.
    const auto index = def ? game::item_index_of(*def) : std::nullopt;
    if (!index) {
      refused_ = true;  // "unregistered item": the detail is not kept
      return;
    }
    write_varint(out_, *index);
  }
  void recipe(RecipeRef def) {
    const auto index = def ? game::recipe_index_of(*def) : std::nullopt;
    if (!index) {
      refused_ = true;
      return;
    }
    write_varint(out_, *index);
  }

  // The presence flag comes first, so an absent value costs that flag alone and the reader knows
  // whether a value follows.
  template <class T, class F>
  void optional(const std::optional<T>& value, F&& write_value) {
    write_bool(out_, value.has_value());
    if (value) write_value(*value);
  }
  void optional_number(const std::optional<std::uint64_t>& v) {
    optional(v, [&](std::uint64_t x) { number(x); });
  }
  void optional_number(const std::optional<std::uint32_t>& v) {
    optional(v, [&](std::uint32_t x) { number(x); });
  }

  // ---- the catalogue, one overload per variant ----

  void write(const WalkPath& w) {
    // Fields go out in the order of these calls, without names or separators, so in every overload
    // that order is part of the format.
    tile(w.start);
    write_byte_list(out_, w.steps);
  }

  void write(const client_action::WalkTo& a) { tile(a.tile); }
  void write(const client_action::Gather& a) { number(a.node); }
  void write(const client_action::UseItemOn& a) {
    number(a.target);
    item(a.item);
  }
  void write(const client_action::TalkTo& a) { number(a.person); }
  void write(const client_action::TakeGround& a) { number(a.ground_item); }
  void write(const client_action::MakeRecipe& a) {
    recipe(a.recipe);
    optional_number(a.station);
    optional_number(a.count);
  }
  void write(const client_action::UseStation& a) { number(a.station); }
  void write(const client_action::TradeNpc& a) { number(a.person); }
  void write(const client_action::BankAt& a) { number(a.person); }
  void write(const client_action::MarketAt& a) { number(a.person); }
  void write(const client_action::TradeWith& a) { player(a.player); }
  // Without fields, the index already written by variant() is the whole action.
  void write(const client_action::Stop&) {}
  void write(const client_action::SetRunning& a) { flag(a.running); }
  void write(const client_action::AttackMonster& a) { number(a.creature); }
  void write(const client_action::OpenGrave& a) { number(a.grave); }
  void write(const client_action::Pass& a) { number(a.passage); }
  void write(const client_action::Follow& a) { player(a.player); }
  void write(const client_action::AttackPlayer& a) { player(a.player); }
  void write(const client_action::Survey& a) { tile(a.tile); }

  void write(const SoldStack& s) {
    number(s.slot);
    item(s.item);
    number(s.count);
  }

  void write(const trade_step::Offer& s) {
    item(s.item);
    number(s.count);
  }
  void write(const trade_step::RemoveOffer& s) {
    item(s.item);
    number(s.count);
  }
  void write(const trade_step::Accept& s) { number(s.trade_number); }
  void write(const trade_step::Close&) {}

  void write(const bank_move::Deposit& m) {
    number(m.slot);
    item(m.item);
    number(m.count);
    number(m.tab);
  }
  void write(const bank_move::DepositPack& m) { number(m.tab); }
  void write(const bank_move::Withdraw& m) {
    item(m.item);
    number(m.count);
    optional_number(m.target_slot);
  }
  void write(const bank_move::MoveInBank& m) {
    item(m.item);
    number(m.tab);
    number(m.position);
  }
  void write(const bank_move::DepositWorn& m) { number(m.tab); }
  void write(const bank_move::WearFromBank& m) {
    item(m.item);
    number(m.tab);
  }
  void write(const bank_move::DepositWornItem& m) {
    u8(m.equipment_slot);
    item(m.item);
    number(m.tab);
  }

  void write(const take_choice::TakeOne& t) {
    number(t.entry);
    item(t.item);
  }
  void write(const take_choice::TakeAll&) {}

  void write(const duel_step::Challenge& d) { player(d.player); }
  void write(const duel_step::AtRisk& d) { flag(d.value); }
  void write(const duel_step::Accept& d) { number(d.revision); }
  void write(const duel_step::Close&) {}

  void write(const pick_step::Pile& p) {
    item(p.item);
    number(p.count);
  }
  void write(const pick_step::Everything&) {}
  void write(const pick_step::Reserved&) {}

  void write(const item_action::DropItem& a) {
    number(a.slot);
    item(a.item);
  }
  void write(const item_action::MoveSlot& a) {
    number(a.from);
    number(a.to);
  }
  void write(const item_action::Sell& a) {
    number(a.person);
    // The count goes first; one stack with an unregistered item refuses the whole sale.
    write_count(out_, a.stacks.size());
    for (const auto& s : a.stacks) write(s);
  }
  // The step is a variant of its own, so a second index follows that of the action.
  void write(const item_action::TradeStep& a) { variant(a.step); }
  void write(const item_action::BankMove& a) { variant(a.move); }
  void write(const item_action::Wear& a) {
    number(a.slot);
    item(a.item);
  }
  void write(const item_action::RemoveWorn& a) {
    u8(a.equipment_slot);
    item(a.item);
    optional_number(a.target_slot);
  }
  void write(const item_action::Eat& a) {
    number(a.slot);
    item(a.item);
  }
  void write(const item_action::Take& a) { variant(a.choice); }
  void write(const item_action::AnswerDialogue& a) {
    number(a.person);
    number(a.quest);
    u8(a.answer);
  }
  void write(const item_action::DialogueStep& a) {
    number(a.person);
    number(a.quest);
    u8(a.step);
  }
  void write(const item_action::DuelStep& a) { variant(a.step); }
  void write(const item_action::PickStep& a) { variant(a.step); }
  void write(const item_action::Break& a) {
    number(a.slot);
    item(a.item);
  }
  void write(const item_action::TakeCommission& a) {
    number(a.person);
    u8(a.choice);
  }
  void write(const item_action::ReturnCommission& a) { number(a.value); }
  void write(const item_action::TearUp& a) {
    number(a.slot);
    item(a.item);
  }

  void write(const market_request::ShowItem& m) {
    // An absent item is valid and written as a lone false, whereas a present but null one refuses
    // the message.
    optional(m.item, [&](ItemRef def) { item(def); });
  }
  void write(const market_request::WatchItems& m) {
    write_count(out_, m.items.size());
    for (const auto def : m.items) item(def);
  }
  void write(const market_request::ShowOrders& m) { optional_number(m.value); }
  void write(const market_request::PlaceOrder& m) {
    // The side's numeric value is what is sent, so renumbering that enumeration changes the
    // format.
    number(static_cast<std::uint8_t>(m.side));
    item(m.item);
    number(m.quantity);
    number(m.price_each);
    // A two-valued enumeration, written as its index like any other.
    number(m.duration_days ? 1 : 0);
    // 7 days gives 1 then 7; an order without a duration ends with the 0.
    if (m.duration_days) number(*m.duration_days);
  }
  void write(const market_request::Reprice& m) {
    number(m.order);
    number(m.new_price);
  }
  void write(const market_request::Cancel& m) { number(m.order); }

  void write(const social_request::AddFriend& s) { text(s.name); }
  void write(const social_request::RemoveFriend& s) { text(s.name); }
  void write(const social_request::Whisper& s) {
    kind(0);  // the recipient's only variant: by name
    text(s.recipient);
    text(s.text);
  }

  void write(const mute_order::Mute& m) {
    text(m.player);
    optional_number(m.hours);
    text(m.reason);
  }
  void write(const mute_order::Unmute& m) {
    text(m.player);
    text(m.text);
  }

  void write(const book_action::AskBook&) {}
  void write(const book_action::CloseBook&) {}
  void write(const book_action::Suggest& b) {
    text(b.text);
    u8(b.sign);
  }
  void write(const book_action::Change& b) {
    number(b.suggestion);
    text(b.text);
    u8(b.sign);
  }
  void write(const book_action::Delete& b) { number(b.suggestion); }
  void write(const book_action::Vote& b) {
    number(b.suggestion);
    optional(b.vote, [&](std::uint8_t v) { u8(v); });
  }

  void write(const round_order::RoundsOn&) {}
  void write(const round_order::RoundsOff&) {}
  void write(const round_order::Marks& r) {
    write_count(out_, r.marks.size());
    for (const auto& m : r.marks) {
      number(m.x);
      number(m.y);
      number(m.level);
      u8(m.value);
    }
  }
  void write(const round_order::Search& r) {
    number(r.id);
    text(r.text);
  }

  void write(const client_message::Hello& m) {
    number(m.version);
    number(m.fingerprint);
  }
  // When this runs, out_ holds nothing of the password yet, so a reallocation caused by the
  // reserve itself copies no secret. Both texts must therefore be written after it.
  void write(const client_message::LogIn& m) {
    // Room for the whole message first, so no reallocation leaves a copy
    // of the password behind in freed memory.
    out_.reserve(out_.size() + 2 * 10 + m.user_name.size() + m.password.view().size());
    text(m.user_name);
    text(m.password.view());
  }
  void write(const client_message::Act& m) {
    // Attacking creature 9 without a walk becomes the index of Act, the index of AttackMonster, 9,
    // and a false.
    variant(m.action);
    optional(m.walk, [&](const WalkPath& w) { write(w); });
  }
  void write(const client_message::Say& m) {
    u8(m.scope);
    text(m.text);
  }
  void write(const client_message::DoItem& m) { variant(m.action); }
  void write(const client_message::Market& m) { variant(m.request); }
  void write(const client_message::NumberRequest& m) { number(m.value); }
  void write(const client_message::Social& m) { variant(m.request); }
  void write(const client_message::TextRequest& m) { text(m.text); }
  void write(const client_message::Moderation& m) { variant(m.order); }
  void write(const client_message::AskQuest& m) { number(m.quest); }
  void write(const client_message::BookEdit& m) { variant(m.action); }
  void write(const client_message::RoundSwitch& m) { variant(m.order); }
  void write(const client_message::AskSheet&) {}

  // A nested enumeration: its index byte, then its fields.
  template <class... Ts>
  void variant(const std::variant<Ts...>& v) {
    kind(v.index());
    // Overload resolution picks write() by the alternative's type, so an alternative without an
    // overload fails to compile.
    std::visit([&](const auto& alternative) { write(alternative); }, v);
  }

 private:
  Bytes& out_;
  // Set but never cleared, so one bad reference anywhere in the nesting is enough.
  bool refused_ = false;
};

}  // namespace

// On success the message is appended behind what out already held; on refusal out returns to its
// former length with those earlier bytes intact.
Encoded write_client_message(const ClientMessage& message, Bytes& out) {
  const std::size_t start = out.size();
  MessageWriter writer(out);
  writer.variant(message);
  if (writer.refused()) {
    // Nothing of a refused message stays, not even in spare capacity.
    sodium_memzero(out.data() + start, out.size() - start);
    // Shrinking alone would leave the old bytes in the storage, which is why the zeroing comes
    // first.
    out.resize(start);
    return std::unexpected(CodecError::EncodingRefused);
  }
  return {};
}

// Writes a bare kind byte and a player; the kind is taken as given, with no check against a
// variant.
void write_kind_and_pair(Bytes& out, std::uint8_t kind, PlayerId player) {
  write_u8(out, kind);
  write_varint(out, player.index);
  write_varint(out, player.generation);
}

bool holds_secret(const ClientMessage& message) {
  // LogIn is the one alternative counted as secret, so a new message with a password must be added
  // here and in write_client_frame.
  return std::holds_alternative<client_message::LogIn>(message);
}

// Takes the message by non-const reference because a login loses its password here, even when
// encoding fails; the same object cannot be used to log in again.
std::expected<Bytes, FrameError> write_client_frame(ClientMessage& message) {
  Bytes payload;
  const auto written = write_client_message(message, payload);
  // Each copy goes as soon as the next one is made: at most two at a time.
  auto* log_in = std::get_if<client_message::LogIn>(&message);
  if (log_in != nullptr) log_in->password.wipe();
  std::expected<Bytes, FrameError> frame =
      written ? write_frame(payload) : std::unexpected(malformed_message(written.error()));
  // The payload is needed until the frame is built, so it is wiped only now. The returned frame is
  // not wiped here; that is left to the caller.
  if (log_in != nullptr) wipe_bytes(payload);
  return frame;
}

void wipe_bytes(Bytes& bytes) {
  // Every byte the list owns, including spare capacity, is zeroed.
  bytes.resize(bytes.capacity());
  // An empty list may have a null data pointer. sodium_memzero is used because a plain memset
  // before clear() could be optimised away.
  if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
  bytes.clear();
}

// Same steps as wipe_bytes; the capacity also covers short text stored inside the string object
// itself.
void wipe_text(std::string& text) {
  text.resize(text.capacity());
  if (!text.empty()) sodium_memzero(text.data(), text.size());
  text.clear();
}

// Moving a short string may copy its characters and leave them in the source, so the source is
// wiped too.
SecretText::SecretText(std::string&& text) noexcept : text_(std::move(text)) { wipe_text(text); }

SecretText::SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { wipe_text(other.text_); }

SecretText& SecretText::operator=(const SecretText& other) {
  if (this != &other) {
    // The old text goes first, since assign may free its storage for a larger one. The self test
    // above keeps this from erasing the text to be copied.
    wipe();
    text_.assign(other.text_);
  }
  return *this;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    wipe();
    // The move may release the old buffer, so wipe() has to run before it.
    text_ = std::move(other.text_);
    wipe_text(other.text_);
  }
  return *this;
}

SecretText::~SecretText() { wipe(); }

void SecretText::wipe() { wipe_text(text_); }

}  // namespace dm::protocol
