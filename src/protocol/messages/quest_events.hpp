/*
 * Value types for quests, dialogue and the Town Book, with the readers that fill them. The types
 * hold decoded data and compare member by member, with no behaviour of their own. DialogueRecord
 * and BookNews are variants whose order of alternatives is the order of the wire tags, so a new or
 * moved alternative must be matched in the readers. The readers for dialogue pages, suggestion
 * lines and suggestion pages are also the building blocks of the larger ones.
 */
#pragma once
// The player's quest list, the dialogue and quest-step records, and the
// Town Book's suggestions and answers.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/quests.hpp"
#include "protocol/messages/game_records.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

// ---- quest list ----

struct NotStarted {
  bool operator==(const NotStarted&) const = default;
};
struct AtStep {
  std::uint8_t step = 0;
  bool operator==(const AtStep&) const = default;
};
struct Finished {
  bool operator==(const Finished&) const = default;
};
using QuestState = std::variant<NotStarted, AtStep, Finished>;

struct QuestEntry {
  std::uint16_t quest = 0;  // position in the welcome's quest definitions, unchecked
  // Defaults to NotStarted, the first alternative of the variant.
  QuestState state;
  // Filled from the wire for every state, not just AtStep.
  std::array<std::uint64_t, 4> counters{};
  bool operator==(const QuestEntry&) const = default;
};

[[nodiscard]] Decoded<std::vector<QuestEntry>> read_quest_entries(Reader& in);

// ---- dialogue records ----

// Thirteen keys; some carry one byte.
struct DialogueKey {
  std::uint8_t kind = 0;                // 0..12
  std::optional<std::uint8_t> detail;  // present exactly for kinds 4..9 and 11
  bool operator==(const DialogueKey&) const = default;
};

// One choice on a page, with the reply it leads to as a list of texts.
struct DialogueAnswer {
  std::string label;
  std::vector<std::string> reply;
  std::uint8_t goal = 0;  // 0..3
  // Read separately from goal, so its presence says nothing certain about which goal is set.
  std::optional<std::string> goal_text;
  bool operator==(const DialogueAnswer&) const = default;
};

struct DialoguePage {
  std::vector<std::string> lines;
  std::vector<DialogueAnswer> answers;
  std::optional<std::string> note;
  bool operator==(const DialoguePage&) const = default;
};

using DialoguePages = std::vector<DialoguePage>;

// Pages for one quest under one key. The key says which of the thirteen cases the pages belong to.
struct StepDialogue {
  std::uint16_t quest = 0;
  DialogueKey key;
  DialoguePages pages;
  bool operator==(const StepDialogue&) const = default;
};
struct QuestTexts {
  std::uint16_t quest = 0;
  std::string first;
  std::string second;
  bool operator==(const QuestTexts&) const = default;
};
struct PersonDialogue {
  std::string name;
  DialoguePages opening_pages;
  std::string opening_text;
  std::string rest_text;
  // Exactly five lists, sent without a count; each one may be empty.
  std::array<DialoguePages, 5> rest_pages;
  bool operator==(const PersonDialogue&) const = default;
};
struct StepText {
  std::uint16_t quest = 0;
  // A different key from the one in StepDialogue: it has four forms, of which two carry a step
  // number.
  game::StepKey key;
  std::string text;
  bool operator==(const StepText&) const = default;
};

using DialogueRecord = std::variant<StepDialogue, QuestTexts, PersonDialogue, StepText>;

[[nodiscard]] Decoded<DialoguePages> read_dialogue_pages(Reader& in);
[[nodiscard]] Decoded<std::vector<DialogueRecord>> read_dialogue_records(Reader& in);

// ---- the Town Book ----

// Status 2 names a player; 0 and 1 carry nothing.
struct SuggestionStatus {
  std::uint8_t kind = 0;  // 0..2
  // Set by the reader only when kind is 2, so check it before use.
  std::optional<game::PlayerId> player;
  bool operator==(const SuggestionStatus&) const = default;
};

struct SuggestionLine {
  std::uint32_t number = 0;
  std::string text;
  bool flag = false;
  SuggestionStatus status;
  bool operator==(const SuggestionLine&) const = default;
};

struct SuggestionPage {
  std::uint32_t number = 0;
  std::string text;
  std::optional<std::string> answer;
  bool flag = false;
  game::PlayerId author;
  // Empty means no vote was sent, which is not the same as a vote of 0.
  std::optional<std::uint8_t> vote;  // 0 or 1
  bool operator==(const SuggestionPage&) const = default;
};

struct NumberedPlayer {
  std::uint32_t number = 0;
  game::PlayerId player;
  bool operator==(const NumberedPlayer&) const = default;
};

// The order is the wire format: the reader casts a tag from 0 to 4 directly to this type.
// Inserting an enumerator in the middle would change the meaning of the tags after it.
enum class BookRefusal : std::uint8_t {
  TooManyWaiting,
  AlreadyRead,
  NoLongerThere,
  Muted,
  OwnSuggestion,
};

struct BookLines {
  std::vector<SuggestionLine> lines;
  bool more = false;
  bool operator==(const BookLines&) const = default;
};
struct BookPages {
  std::vector<SuggestionPage> pages;
  bool more = false;
  bool operator==(const BookPages&) const = default;
};
struct NumberedPlayers {
  std::vector<NumberedPlayer> players;
  bool operator==(const NumberedPlayers&) const = default;
};
// Carries the whole page, not just the fields that differ.
struct PageChanged {
  SuggestionPage page;
  bool operator==(const PageChanged&) const = default;
};
// Only the number is sent on removal, so a receiver has to find the page by it.
struct PageRemoved {
  std::uint32_t number = 0;
  bool operator==(const PageRemoved&) const = default;
};
struct LineChanged {
  SuggestionLine line;
  bool operator==(const LineChanged&) const = default;
};
struct LineRemoved {
  std::uint32_t number = 0;
  bool operator==(const LineRemoved&) const = default;
};
// Same payload as LineChanged; only the wire tag, 7 against 5, tells the two apart.
struct LineAdded {
  SuggestionLine line;
  bool operator==(const LineAdded&) const = default;
};
struct BookRefused {
  BookRefusal reason = BookRefusal::TooManyWaiting;
  bool operator==(const BookRefused&) const = default;
};
// A bare signal: the tag is the entire message.
struct NewSuggestions {
  bool operator==(const NewSuggestions&) const = default;
};

using BookNews = std::variant<BookLines, BookPages, NumberedPlayers, PageChanged, PageRemoved, LineChanged,
                              LineRemoved, LineAdded, BookRefused, NewSuggestions>;

[[nodiscard]] Decoded<SuggestionLine> read_suggestion_line(Reader& in);
[[nodiscard]] Decoded<SuggestionPage> read_suggestion_page(Reader& in);
// Reads the tag and then the payload of that one alternative, so the Reader must stand at the tag.
[[nodiscard]] Decoded<BookNews> read_book_news(Reader& in);

}  // namespace dm::protocol
