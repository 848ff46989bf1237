#pragma once
// The quest book: checking the welcome's quest definitions against the
// content the client knows, the server's quest changes, which journal parts
// a quest's progress calls for, and the read side of the dialogue panel.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "client/session/quest_records.hpp"

namespace dm::client {

// The book of the welcome: a copy of every definition, each checked (a
// definition naming content the client does not know has no checked entry,
// and nothing is said about it), the progress list as it came, everything
// else empty.
[[nodiscard]] QuestBook check_quest_defs(const std::vector<protocol::QuestDef>& definitions,
                                         std::vector<protocol::QuestEntry> progress);

// The server's quest changes, in order: quest lists, quest offers, a
// person's dialogue (replacing that person's earlier one) and journal texts.
void apply_quest_progress(QuestBook& book, std::vector<protocol::DialogueRecord> changes);

// 1 under way, 2 complete; anything else has not started.
[[nodiscard]] std::uint8_t quest_state_byte(const protocol::QuestEntry& entry);
[[nodiscard]] std::uint8_t quest_step_byte(const protocol::QuestEntry& entry);

// The quest's first progress entry, if any.
[[nodiscard]] const protocol::QuestEntry* quest_progress(const QuestBook& book, std::uint16_t quest);

// The journal parts the quest's progress calls for, in order; none for a
// quest that is unknown or has no checked entry.
[[nodiscard]] std::vector<game::StepKey> journal_parts(const QuestBook& book, std::uint16_t quest);

// Whether a journal part the quest's progress calls for is missing.
[[nodiscard]] bool quest_has_open_step(const QuestBook& book, std::uint16_t quest);

// The key of a quest list; the index counts only for the kinds that carry one.
[[nodiscard]] QuestListKey quest_list_key(std::uint16_t quest, std::uint8_t kind, std::uint8_t index);

[[nodiscard]] std::vector<game::DialoguePage> to_dialogue_pages(const protocol::DialoguePages& pages);

// ---- the dialogue panel's view ----

struct ViewAnswer {
  std::string_view text;
  bool mark = false;  // chosen before and led back to the page
  friend bool operator==(const ViewAnswer&, const ViewAnswer&) = default;
};

namespace dialogue_view {
struct Line {
  std::string_view text;
  bool last = false;
  friend bool operator==(const Line&, const Line&) = default;
};
struct WithAnswers {
  std::vector<ViewAnswer> answers;
  std::string_view text;
  friend bool operator==(const WithAnswers&, const WithAnswers&) = default;
};
struct WithFollowUp {
  std::vector<ViewAnswer> answers;
  std::string_view text;
  std::string_view first;
  std::string_view second;
  friend bool operator==(const WithFollowUp&, const WithFollowUp&) = default;
};
}  // namespace dialogue_view

// The texts are borrowed from the dialogue state.
using DialogueView = std::variant<dialogue_view::Line, dialogue_view::WithAnswers, dialogue_view::WithFollowUp>;

// What the dialogue shows now. Past the last page, and on an answer or
// answer line that does not exist, an empty last line.
[[nodiscard]] DialogueView dialogue_page(const DialogueState& dialogue);

// The person a key of the current page names in place of the one spoken
// to: inside an answer the answer's key, else the page's. None when no key
// names a person.
[[nodiscard]] const game::NpcDef* dialogue_speaker_override(const DialogueState& dialogue);

// Opens a dialogue at its first line, releasing any dialogue before it.
void open_dialogue(std::optional<DialogueState>& dialogue, std::vector<game::DialoguePage> pages,
                   DialogueFollowUp follow_up, bool quest_flag, std::uint16_t quest, std::uint64_t subject);

// Sets an open dialogue's mode to closed.
void close_dialogue(std::optional<DialogueState>& dialogue);

}  // namespace dm::client
