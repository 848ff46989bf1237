/*
 * Decodes chat lines, friend notices, moderation news and duel states. Friend notices and
 * moderation news start with a variant index that selects the body to read, while a chat line has
 * no such index and a duel is an optional record behind a presence marker. Enumerations arrive as
 * bounded indexes and are cast, so the order of the enumerators in the header is part of the wire
 * format. One friend entry reader serves the full list, an added friend and a presence change.
 */
#include "protocol/messages/social_events.hpp"

#include "base/variant_index.hpp"
#include "protocol/messages/server_records.hpp"

namespace dm::protocol {

namespace {

// Caps on the room read_list reserves before it has seen the entries.
constexpr std::size_t FRIENDS_CAP = 32'768;
constexpr std::size_t MUTES_CAP = 16'384;

// The recipient form: one variant carrying the name.
Decoded<std::string> read_player_name(Reader& in) {
  // The form has a single variant, so only index 0 passes, yet the index must still be read to
  // reach the name behind it.
  DM_TRY(const auto kind, in.read_variant(1));
  static_cast<void>(kind);
  return in.read_text();
}

Decoded<MuteEntry> read_mute_entry(Reader& in) {
  MuteEntry entry;
  DM_TRY(entry.name, in.read_text());
  // The hours are 64 bits wide here, while the Muted and YouAreMuted records hold 32.
  DM_TRY(entry.hours, read_optional_u64(in));
  DM_TRY(entry.reason, in.read_text());
  return entry;
}

Decoded<DuelDetail> read_duel_detail_record(Reader& in) {
  // The player's own side comes first in both pairs, so swapping two reads would trade the sides
  // without any error.
  DuelDetail detail;
  DM_TRY(detail.own_free, in.read_u8());
  DM_TRY(detail.their_free, in.read_u8());
  DM_TRY(detail.own_items, read_item_slots(in));
  DM_TRY(detail.their_items, read_item_slots(in));
  return detail;
}

Decoded<DuelState> read_duel_state(Reader& in) {
  DuelState state;
  DM_TRY(state.opponent, read_player_id(in));
  DM_TRY(state.name, in.read_text());
  DM_TRY(const auto stage, in.read_variant(3));
  state.stage = static_cast<std::uint8_t>(stage);
  // The loop binds by reference so that the reads land in `state`; a copy would leave the four
  // flags false.
  for (bool& flag : state.flags) {
    DM_TRY(flag, in.read_bool());
  }
  DM_TRY(state.countdown, in.read_u32());
  DM_TRY(state.expires, in.read_u64());
  DM_TRY(state.stakes.value, in.read_u64());
  // Goes through the optional reader, so a marker comes first. The stakes' `value` above is read
  // whether or not the detail is there.
  DM_TRY(state.stakes.detail, read_duel_detail(in));
  return state;
}

}  // namespace

Decoded<ChatLine> read_chat_line(Reader& in) {
  ChatLine line;
  // The bound 2 matches the two ChatScope values; a new scope needs both changed together.
  DM_TRY(const auto scope, in.read_variant(2));
  line.scope = static_cast<ChatScope>(scope);
  DM_TRY(line.speaker, read_player_id(in));
  DM_TRY(line.name, in.read_text());
  DM_TRY(line.text, in.read_text());
  return line;
}

Decoded<FriendEntry> read_friend_entry(Reader& in) {
  FriendEntry entry;
  DM_TRY(entry.name, in.read_text());
  // The bound equals the number of Presence values, so the cast gives a named one.
  DM_TRY(const auto presence, in.read_variant(3));
  entry.presence = static_cast<Presence>(presence);
  return entry;
}

Decoded<FriendNotice> read_friend_notice(Reader& in) {
  // Seven alternatives exist, so `default` handles index 6, the failed whisper.
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<FriendNotice>));
  switch (kind) {
    case 0: {
      DM_TRY(auto friends, in.read_list<FriendEntry>(FRIENDS_CAP, read_friend_entry));
      return FriendNotice{FriendList{std::move(friends)}};
    }
    case 1: {
      DM_TRY(auto entry, read_friend_entry(in));
      return FriendNotice{FriendAdded{std::move(entry)}};
    }
    case 2: {
      FriendRefused notice;
      DM_TRY(notice.name, in.read_text());
      // The bound 5 covers FriendRefusal from NoSuchPlayer (0) to NotNow (4).
      DM_TRY(const auto reason, in.read_variant(5));
      notice.reason = static_cast<FriendRefusal>(reason);
      return FriendNotice{std::move(notice)};
    }
    case 3: {
      // The body is the same as in case 1; just the index tells a presence change from a new
      // friend.
      DM_TRY(auto entry, read_friend_entry(in));
      return FriendNotice{FriendPresence{std::move(entry)}};
    }
    case 4: {
      DM_TRY(auto name, in.read_text());
      return FriendNotice{AddedBy{std::move(name)}};
    }
    case 5: {
      Whispered notice;
      // The partner comes in the recipient form, with an index before the name, whereas the
      // speaker is a bare text. Reading both alike would misplace the bytes.
      DM_TRY(notice.partner, read_player_name(in));
      DM_TRY(notice.speaker, in.read_text());
      DM_TRY(notice.text, in.read_text());
      return FriendNotice{std::move(notice)};
    }
    default: {
      WhisperFailed notice;
      DM_TRY(notice.to, read_player_name(in));
      DM_TRY(const auto reason, in.read_variant(2));
      notice.reason = static_cast<WhisperFailure>(reason);
      return FriendNotice{std::move(notice)};
    }
  }
}

// These tie the case numbers above to the order of the alternatives, so a reordered variant fails
// to build.
static_assert(base::alternative_index<FriendNotice, FriendList> == 0);
static_assert(base::alternative_index<FriendNotice, FriendAdded> == 1);
static_assert(base::alternative_index<FriendNotice, FriendRefused> == 2);
static_assert(base::alternative_index<FriendNotice, FriendPresence> == 3);
static_assert(base::alternative_index<FriendNotice, AddedBy> == 4);
static_assert(base::alternative_index<FriendNotice, Whispered> == 5);
static_assert(base::alternative_index<FriendNotice, WhisperFailed> == 6);

Decoded<ModerationNews> read_moderation_news(Reader& in) {
  // Index 6 is the last of seven and falls to `default`, the refusal.
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<ModerationNews>));
  switch (kind) {
    case 0: {
      DM_TRY(const auto is_moderator, in.read_bool());
      return ModerationNews{ModeratorStatus{is_moderator}};
    }
    case 1: {
      ModerationBoard board;
      DM_TRY(board.names, read_text_list(in));
      DM_TRY(board.mutes, in.read_list<MuteEntry>(MUTES_CAP, read_mute_entry));
      return ModerationNews{std::move(board)};
    }
    case 2: {
      YouAreMuted news;
      DM_TRY(news.until, read_optional_u64(in));
      DM_TRY(news.hours, read_optional_u32(in));
      DM_TRY(news.reason, in.read_text());
      return ModerationNews{std::move(news)};
    }
    case 3: {
      MuteReminder news;
      DM_TRY(news.until, read_optional_u64(in));
      DM_TRY(news.reason, in.read_text());
      return ModerationNews{std::move(news)};
    }
    case 4:
      // This news has no body: nothing follows its index.
      return ModerationNews{Unmuted{}};
    case 5: {
      // A second index sits inside this case: 0 is a mute with its optional hours, 1 a release
      // with a name alone.
      DM_TRY(const auto result, in.read_variant(2));
      if (result == 0) {
        Muted muted;
        DM_TRY(muted.name, in.read_text());
        DM_TRY(muted.hours, read_optional_u32(in));
        return ModerationNews{MuteDone{std::move(muted)}};
      }
      Released released;
      DM_TRY(released.name, in.read_text());
      return ModerationNews{MuteDone{std::move(released)}};
    }
    default: {
      // Six indexes for six MuteRefusal values, NotAModerator at 0 to BadReason at 5.
      DM_TRY(const auto reason, in.read_variant(6));
      return ModerationNews{MuteRefused{static_cast<MuteRefusal>(reason)}};
    }
  }
}

static_assert(base::alternative_index<ModerationNews, ModeratorStatus> == 0);
static_assert(base::alternative_index<ModerationNews, ModerationBoard> == 1);
static_assert(base::alternative_index<ModerationNews, YouAreMuted> == 2);
static_assert(base::alternative_index<ModerationNews, MuteReminder> == 3);
static_assert(base::alternative_index<ModerationNews, Unmuted> == 4);
static_assert(base::alternative_index<ModerationNews, MuteDone> == 5);
static_assert(base::alternative_index<ModerationNews, MuteRefused> == 6);

Decoded<std::optional<DuelDetail>> read_duel_detail(Reader& in) {
  // An absent detail is a successful read of an empty optional, not an error.
  return in.read_optional<DuelDetail>(read_duel_detail_record);
}

Decoded<std::optional<DuelState>> read_duel(Reader& in) {
  // An empty result means the server sent no duel; a broken record gives an error instead.
  return in.read_optional<DuelState>(read_duel_state);
}

}  // namespace dm::protocol
