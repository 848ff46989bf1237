/*
 * Decodes the quest list, the dialogue records and the Town Book news from a Reader into plain
 * structs. A reader takes its fields in wire order and gives up at the first failed read, so a
 * caller gets either a whole value or an error. The small readers for one entry, page or line are
 * handed to read_list by the readers of whole lists. Where a value has several shapes, a tag comes
 * first and picks the shape to build; for DialogueRecord and BookNews, static_asserts pin those
 * tags to the order of the variant.
 */
#include "protocol/messages/quest_events.hpp"

#include "base/variant_index.hpp"
#include "protocol/messages/server_records.hpp"

namespace dm::protocol {

namespace {

// Limits handed to read_list, one for each kind of list. A limit holds for a single list, not for
// a message: two pages in one record may each bring up to 13107 answers.
constexpr std::size_t QUEST_ENTRIES_CAP = 26'214;
constexpr std::size_t DIALOGUE_RECORDS_CAP = 4'854;
constexpr std::size_t DIALOGUE_PAGES_CAP = 14'563;
constexpr std::size_t DIALOGUE_ANSWERS_CAP = 13'107;
constexpr std::size_t SUGGESTION_LINES_CAP = 21'845;
constexpr std::size_t SUGGESTION_PAGES_CAP = 16'384;
constexpr std::size_t NUMBERED_PLAYERS_CAP = 87'381;

// The four counters follow whatever the state is, so they are read even for a quest that is not
// started. Skipping them for some state would leave the next entry starting in the middle of this
// one.
Decoded<QuestEntry> read_quest_entry(Reader& in) {
  QuestEntry entry;
  DM_TRY(entry.quest, in.read_u16());
  // Only tag 1 has a payload: tag 1 and then the byte 4 gives AtStep{4}. Tags 0 and 2 go straight
  // on to the counters.
  DM_TRY(const auto state, in.read_variant(3));
  switch (state) {
    case 0:
      entry.state = NotStarted{};
      break;
    case 1: {
      DM_TRY(const auto step, in.read_u8());
      entry.state = AtStep{step};
      break;
    }
    default:
      entry.state = Finished{};
      break;
  }
  for (auto& counter : entry.counters) {
    DM_TRY(counter, in.read_u64());
  }
  return entry;
}

Decoded<DialogueKey> read_dialogue_key(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(13));
  DialogueKey key;
  key.kind = static_cast<std::uint8_t>(kind);
  // Kind 5 is followed by a detail byte, kind 10 is not and leaves detail empty. This test must
  // match the wire exactly, since one byte too many or too few shifts every field after it.
  if ((kind >= 4 && kind <= 9) || kind == 11) {
    DM_TRY(key.detail, in.read_u8());
  }
  return key;
}

// The goal and its text are read independently, so the text may be present or absent with any of
// the four goals.
Decoded<DialogueAnswer> read_dialogue_answer(Reader& in) {
  DialogueAnswer answer;
  DM_TRY(answer.label, in.read_text());
  DM_TRY(answer.reply, read_text_list(in));
  DM_TRY(const auto goal, in.read_variant(4));
  answer.goal = static_cast<std::uint8_t>(goal);
  DM_TRY(answer.goal_text, read_optional_text(in));
  return answer;
}

Decoded<DialoguePage> read_dialogue_page(Reader& in) {
  DialoguePage page;
  DM_TRY(page.lines, read_text_list(in));
  DM_TRY(page.answers, in.read_list<DialogueAnswer>(DIALOGUE_ANSWERS_CAP, read_dialogue_answer));
  DM_TRY(page.note, read_optional_text(in));
  return page;
}

// Tags 1 and 2 both carry a step byte but mean different keys, done and at. Tags 0 and 3 carry
// nothing.
Decoded<game::StepKey> read_step_key(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(4));
  switch (kind) {
    case 0:
      return game::StepKey::not_begun();
    case 1: {
      DM_TRY(const auto step, in.read_u8());
      return game::StepKey::done(step);
    }
    case 2: {
      DM_TRY(const auto step, in.read_u8());
      return game::StepKey::at(step);
    }
    default:
      return game::StepKey::all_done();
  }
}

// A record is one of four shapes that share no common header: three start with a quest number, but
// PersonDialogue starts with a name. The tag must therefore be known before any field is read.
Decoded<DialogueRecord> read_dialogue_record(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(4));
  switch (kind) {
    case 0: {
      StepDialogue record;
      DM_TRY(record.quest, in.read_u16());
      DM_TRY(record.key, read_dialogue_key(in));
      DM_TRY(record.pages, read_dialogue_pages(in));
      return DialogueRecord{std::move(record)};
    }
    case 1: {
      QuestTexts record;
      DM_TRY(record.quest, in.read_u16());
      DM_TRY(record.first, in.read_text());
      DM_TRY(record.second, in.read_text());
      return DialogueRecord{std::move(record)};
    }
    case 2: {
      PersonDialogue record;
      DM_TRY(record.name, in.read_text());
      DM_TRY(record.opening_pages, read_dialogue_pages(in));
      DM_TRY(record.opening_text, in.read_text());
      DM_TRY(record.rest_text, in.read_text());
      // No count precedes these lists; the size of the array fixes how many are read. Changing
      // that size in the header changes the wire format.
      for (auto& pages : record.rest_pages) {
        DM_TRY(pages, read_dialogue_pages(in));
      }
      return DialogueRecord{std::move(record)};
    }
    default: {
      StepText record;
      DM_TRY(record.quest, in.read_u16());
      DM_TRY(record.key, read_step_key(in));
      DM_TRY(record.text, in.read_text());
      return DialogueRecord{std::move(record)};
    }
  }
}

// The switch above builds each alternative by type, so reordering the variant would still compile
// there. These checks stop the build when a tag and its variant index part ways.
static_assert(base::alternative_index<DialogueRecord, StepDialogue> == 0);
static_assert(base::alternative_index<DialogueRecord, QuestTexts> == 1);
static_assert(base::alternative_index<DialogueRecord, PersonDialogue> == 2);
static_assert(base::alternative_index<DialogueRecord, StepText> == 3);

Decoded<SuggestionStatus> read_suggestion_status(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(3));
  SuggestionStatus status;
  status.kind = static_cast<std::uint8_t>(kind);
  // Kinds 0 and 1 end at the tag, so no player is read for them and the optional stays empty.
  if (kind == 2) {
    DM_TRY(status.player, read_player_id(in));
  }
  return status;
}

Decoded<NumberedPlayer> read_numbered_player(Reader& in) {
  NumberedPlayer entry;
  DM_TRY(entry.number, in.read_u32());
  DM_TRY(entry.player, read_player_id(in));
  return entry;
}

}  // namespace

Decoded<std::vector<QuestEntry>> read_quest_entries(Reader& in) {
  return in.read_list<QuestEntry>(QUEST_ENTRIES_CAP, read_quest_entry);
}

Decoded<DialoguePages> read_dialogue_pages(Reader& in) {
  return in.read_list<DialoguePage>(DIALOGUE_PAGES_CAP, read_dialogue_page);
}

Decoded<std::vector<DialogueRecord>> read_dialogue_records(Reader& in) {
  return in.read_list<DialogueRecord>(DIALOGUE_RECORDS_CAP, read_dialogue_record);
}

Decoded<SuggestionLine> read_suggestion_line(Reader& in) {
  SuggestionLine line;
  DM_TRY(line.number, in.read_u32());
  DM_TRY(line.text, in.read_text());
  DM_TRY(line.flag, in.read_bool());
  DM_TRY(line.status, read_suggestion_status(in));
  return line;
}

Decoded<SuggestionPage> read_suggestion_page(Reader& in) {
  SuggestionPage page;
  DM_TRY(page.number, in.read_u32());
  DM_TRY(page.text, in.read_text());
  DM_TRY(page.answer, read_optional_text(in));
  DM_TRY(page.flag, in.read_bool());
  DM_TRY(page.author, read_player_id(in));
  // Two layers: first whether there is a vote at all, then a tag of 0 or 1. No vote and a vote of
  // 0 stay distinct.
  DM_TRY(page.vote, in.read_optional<std::uint8_t>([](Reader& r) -> Decoded<std::uint8_t> {
    DM_TRY(const auto vote, r.read_variant(2));
    return static_cast<std::uint8_t>(vote);
  }));
  return page;
}

Decoded<BookNews> read_book_news(Reader& in) {
  // The tag limit follows the size of the variant. A newly added alternative is therefore admitted
  // at once and needs its own case, or its tag would fall into the default and become
  // NewSuggestions.
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<BookNews>));
  switch (kind) {
    case 0: {
      BookLines news;
      DM_TRY(news.lines, in.read_list<SuggestionLine>(SUGGESTION_LINES_CAP, read_suggestion_line));
      DM_TRY(news.more, in.read_bool());
      return BookNews{std::move(news)};
    }
    case 1: {
      BookPages news;
      DM_TRY(news.pages, in.read_list<SuggestionPage>(SUGGESTION_PAGES_CAP, read_suggestion_page));
      DM_TRY(news.more, in.read_bool());
      return BookNews{std::move(news)};
    }
    case 2: {
      DM_TRY(auto players, in.read_list<NumberedPlayer>(NUMBERED_PLAYERS_CAP, read_numbered_player));
      return BookNews{NumberedPlayers{std::move(players)}};
    }
    case 3: {
      DM_TRY(auto page, read_suggestion_page(in));
      return BookNews{PageChanged{std::move(page)}};
    }
    case 4: {
      DM_TRY(const auto number, in.read_u32());
      return BookNews{PageRemoved{number}};
    }
    case 5: {
      DM_TRY(auto line, read_suggestion_line(in));
      return BookNews{LineChanged{std::move(line)}};
    }
    case 6: {
      DM_TRY(const auto number, in.read_u32());
      return BookNews{LineRemoved{number}};
    }
    case 7: {
      DM_TRY(auto line, read_suggestion_line(in));
      return BookNews{LineAdded{std::move(line)}};
    }
    case 8: {
      // The tag is cast straight to the enum, so the limit of 5 must equal the number of
      // BookRefusal enumerators; tag 3, for instance, is Muted.
      DM_TRY(const auto reason, in.read_variant(5));
      return BookNews{BookRefused{static_cast<BookRefusal>(reason)}};
    }
    default:
      return BookNews{NewSuggestions{}};
  }
}

static_assert(base::alternative_index<BookNews, BookLines> == 0);
static_assert(base::alternative_index<BookNews, BookPages> == 1);
static_assert(base::alternative_index<BookNews, NumberedPlayers> == 2);
static_assert(base::alternative_index<BookNews, PageChanged> == 3);
static_assert(base::alternative_index<BookNews, PageRemoved> == 4);
static_assert(base::alternative_index<BookNews, LineChanged> == 5);
static_assert(base::alternative_index<BookNews, LineRemoved> == 6);
static_assert(base::alternative_index<BookNews, LineAdded> == 7);
static_assert(base::alternative_index<BookNews, BookRefused> == 8);
static_assert(base::alternative_index<BookNews, NewSuggestions> == 9);

}  // namespace dm::protocol
