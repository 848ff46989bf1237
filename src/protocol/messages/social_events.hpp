/*
 * Value types for chat, friend, moderation and duel messages, and the functions that decode them.
 * FriendNotice and ModerationNews are variants whose alternatives stand in wire index order,
 * checked by assertions in social_events.cpp. The enumerations are filled by casting a bounded
 * wire index, so their enumerators must keep their places and new ones need the reader's bound
 * raised. The chat, friend and moderation records can be compared with ==; the duel records define
 * no comparison.
 */
#pragma once
// What other players and the server's moderation do to the player: chat,
// friends, mutes and moderator status, duels, kicks and bans. Names are
// carried as plain texts; nothing here refuses them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/messages/game_records.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

// ---- chat ----

enum class ChatScope : std::uint8_t { Local, Global };

// The speaker is known both by id and by name; the two are read separately and not checked against
// each other.
struct ChatLine {
  ChatScope scope = ChatScope::Local;
  game::PlayerId speaker;
  std::string name;
  std::string text;
  bool operator==(const ChatLine&) const = default;
};

// ---- friends ----

enum class Presence : std::uint8_t { Online, Offline, Other };

struct FriendEntry {
  std::string name;
  Presence presence = Presence::Online;
  bool operator==(const FriendEntry&) const = default;
};

// The position of a reason is its wire index, so ListFull is 3.
enum class FriendRefusal : std::uint8_t { NoSuchPlayer, Yourself, AlreadyListed, ListFull, NotNow };

struct FriendList {
  std::vector<FriendEntry> friends;
  bool operator==(const FriendList&) const = default;
};
// Shares its content with FriendPresence; the separate type is what lets a visitor tell the two
// apart.
struct FriendAdded {
  FriendEntry entry;
  bool operator==(const FriendAdded&) const = default;
};
// Keeps the name the refusal is about, so it can be shown without remembering the request.
struct FriendRefused {
  std::string name;
  FriendRefusal reason = FriendRefusal::NoSuchPlayer;
  bool operator==(const FriendRefused&) const = default;
};
struct FriendPresence {
  FriendEntry entry;
  bool operator==(const FriendPresence&) const = default;
};
struct AddedBy {
  std::string name;
  bool operator==(const AddedBy&) const = default;
};
// `partner` is the other player of the conversation; `speaker` wrote the line.
struct Whispered {
  std::string partner;
  std::string speaker;
  std::string text;
  bool operator==(const Whispered&) const = default;
};
// Wire index 0 is Offline and 1 is NotAFriend.
enum class WhisperFailure : std::uint8_t { Offline, NotAFriend };
struct WhisperFailed {
  std::string to;
  WhisperFailure reason = WhisperFailure::Offline;
  bool operator==(const WhisperFailed&) const = default;
};

using FriendNotice =
    std::variant<FriendList, FriendAdded, FriendRefused, FriendPresence, AddedBy, Whispered, WhisperFailed>;

[[nodiscard]] Decoded<FriendEntry> read_friend_entry(Reader& in);

// ---- moderation ----

struct MuteEntry {
  std::string name;
  // Absent is distinct from 0 hours, so test the optional before using the number.
  std::optional<std::uint64_t> hours;
  std::string reason;
  bool operator==(const MuteEntry&) const = default;
};

// One of the two outcomes held by MuteDone, the other being Released.
struct Muted {
  std::string name;
  std::optional<std::uint32_t> hours;  // absent: for life
  bool operator==(const Muted&) const = default;
};
struct Released {
  std::string name;
  bool operator==(const Released&) const = default;
};
using MuteResult = std::variant<Muted, Released>;

// Scoped, which lets its YouAreMuted value live beside the struct of the same name declared below.
enum class MuteRefusal : std::uint8_t {
  NotAModerator,
  TargetIsModerator,
  NotMuted,
  NoSuchPlayer,
  YouAreMuted,
  BadReason,
};

struct ModeratorStatus {
  bool is_moderator = false;
  bool operator==(const ModeratorStatus&) const = default;
};
// Two independent lists; the names are plain texts, while a mute also has hours and a reason.
struct ModerationBoard {
  std::vector<std::string> names;
  std::vector<MuteEntry> mutes;
  bool operator==(const ModerationBoard&) const = default;
};
// Both `until` and `hours` are optional on their own, so a reader of this record has to handle one
// without the other.
struct YouAreMuted {
  std::optional<std::uint64_t> until;
  std::optional<std::uint32_t> hours;
  std::string reason;
  bool operator==(const YouAreMuted&) const = default;
};
// Like YouAreMuted but without the hours.
struct MuteReminder {
  std::optional<std::uint64_t> until;
  std::string reason;
  bool operator==(const MuteReminder&) const = default;
};
// Has no members, so two of them compare equal; being this alternative is the whole message.
struct Unmuted {
  bool operator==(const Unmuted&) const = default;
};
// Wraps the nested variant so that a mute and a release share one ModerationNews index.
struct MuteDone {
  MuteResult result;
  bool operator==(const MuteDone&) const = default;
};
struct MuteRefused {
  MuteRefusal reason = MuteRefusal::NotAModerator;
  bool operator==(const MuteRefused&) const = default;
};

using ModerationNews =
    std::variant<ModeratorStatus, ModerationBoard, YouAreMuted, MuteReminder, Unmuted, MuteDone, MuteRefused>;

// ---- duels ----

struct DuelDetail {
  std::uint8_t own_free = 0;
  std::uint8_t their_free = 0;
  ItemSlots own_items;
  ItemSlots their_items;
};

// `value` is present even when the item detail is not.
struct DuelStakes {
  std::uint64_t value = 0;
  std::optional<DuelDetail> detail;
};

struct DuelState {
  game::PlayerId opponent;
  std::string name;
  // Kept as the raw wire index, with no enumeration for it.
  std::uint8_t stage = 0;  // 0..2
  // Four bools in wire order; their positions are their only identity here.
  std::array<bool, 4> flags{};
  std::uint32_t countdown = 0;
  std::uint64_t expires = 0;
  DuelStakes stakes;
};

[[nodiscard]] Decoded<ChatLine> read_chat_line(Reader& in);
[[nodiscard]] Decoded<FriendNotice> read_friend_notice(Reader& in);
[[nodiscard]] Decoded<ModerationNews> read_moderation_news(Reader& in);
// Also used inside read_duel, so a change to its layout changes the duel state's layout too.
[[nodiscard]] Decoded<std::optional<DuelDetail>> read_duel_detail(Reader& in);
[[nodiscard]] Decoded<std::optional<DuelState>> read_duel(Reader& in);

}  // namespace dm::protocol
