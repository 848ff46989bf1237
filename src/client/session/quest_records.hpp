#pragma once
// The session's quest records: the quest book built from the welcome and
// kept up to date by the server's quest changes, and the dialogue on screen.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/siphash.hpp"
#include "client/session/wrapped_rows.hpp"
#include "game/content/defs.hpp"
#include "game/monsters.hpp"
#include "game/quests.hpp"
#include "protocol/messages/client_message.hpp"
#include "protocol/messages/quest_events.hpp"
#include "protocol/messages/welcome.hpp"

namespace dm::client {

// ---- checked definitions ----

struct CheckedStep {
  std::vector<game::ItemStack> items_a;
  std::vector<game::ItemStack> items_b;
  const game::NpcDef* npc = nullptr;  // the step names no person when null
  std::uint8_t step_kind = 0;
  std::vector<protocol::KeyCount> keyed_counts;
  std::string text;
};

struct CheckedItemReward {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
};
struct CheckedSkillReward {
  game::Skill skill{};
  std::uint32_t amount = 0;
};
using CheckedReward = std::variant<CheckedItemReward, CheckedSkillReward>;

// A definition whose every reference names content the client knows.
struct CheckedQuest {
  std::string key;
  std::string name;
  std::vector<std::string> lines;
  const game::NpcDef* giver = nullptr;
  std::vector<CheckedStep> steps;
  std::vector<std::pair<game::Skill, std::uint8_t>> skills_needed;  // in skill-key order
  std::vector<std::pair<const game::NpcDef*, const game::ItemDef*>> keeps;
  std::vector<CheckedReward> rewards;
  std::uint32_t points = 0;
  std::uint32_t number = 0;
  protocol::QuestDifficulty difficulty = protocol::QuestDifficulty::Starter;
  protocol::QuestRegion region = protocol::QuestRegion::Dunmarsh;
  // What must come before the quest can start; the welcome sends neither
  // yet, so both stay empty until it does.
  std::vector<std::string> required_quests;  // quest keys
  std::uint32_t points_needed = 0;
  mutable WrappedRows title_rows;  // the name as the quest sheet's title shows it: one row or two
};

// ---- the book's keyed records ----

// A list of dialogue pages for a quest; the key's detail byte takes part
// only for the kinds that carry one.
struct QuestListKey {
  std::uint16_t quest = 0;
  protocol::DialogueKey key;
  friend bool operator==(const QuestListKey&, const QuestListKey&) = default;
};
inline void hash_append(base::SipHash13& h, const QuestListKey& k) {
  h.write_int(k.quest);
  h.write_int(k.key.kind);
  h.write_int<std::uint16_t>(k.key.detail ? 0x100u | *k.key.detail : 0u);
}

// One part of a quest's journal.
struct JournalKey {
  std::uint16_t quest = 0;
  game::StepKey part;
  friend bool operator==(const JournalKey&, const JournalKey&) = default;
};
inline void hash_append(base::SipHash13& h, const JournalKey& k) {
  h.write_int(k.quest);
  game::hash_append(h, k.part);
}

struct QuestOffer {
  std::string first;
  std::string second;
};

// What a person says outside any quest: the pages of the world talk, and
// the commission's two texts and five page lists.
struct NpcDialogue {
  std::string npc;  // the person's key
  std::vector<game::DialoguePage> pages;
  std::string first;
  std::string second;
  std::array<std::vector<game::DialoguePage>, 5> lists;
};

// Which page of a quest list a person showed last.
struct PageCounter {
  std::string npc;
  std::uint8_t kind = 0;
  std::uint8_t index = 0;  // kinds 4, 5 and 11 only, else 0
  std::uint16_t quest = 0;
  std::uint64_t counter = 0;
};
// Which world-talk page a person showed last.
struct TalkCounter {
  std::string npc;
  std::uint64_t counter = 0;
};

// A quest's progress as a journal request names it; a quest with no
// progress entry at all is NotListed.
enum class QuestProgressState : std::uint8_t { NotStarted = 0, InProgress = 1, Completed = 2, NotListed = 3 };

struct AskedQuest {
  std::uint16_t quest = 0;
  QuestProgressState state = QuestProgressState::NotStarted;
  std::uint8_t step = 0;
  friend bool operator==(const AskedQuest&, const AskedQuest&) = default;
};

// A journal text as the server sent it, with its rows as the quest sheet
// draws them, kept so that a text is wrapped once, not every frame. A text
// that arrives again replaces the record, rows and all.
struct JournalText {
  std::string text;
  mutable WrappedRows rows;  // filled by the sheet as it draws the text
  friend bool operator==(const JournalText&, const JournalText&) = default;
};

struct QuestBook {
  std::vector<protocol::QuestDef> definitions;       // by quest index
  std::vector<std::optional<CheckedQuest>> checked;  // same index
  std::vector<protocol::QuestEntry> progress;
  std::vector<PageCounter> page_counters;
  std::vector<TalkCounter> talk_counters;
  std::vector<game::Monster> monster_kinds;
  std::vector<NpcDialogue> npc_dialogues;  // at most one a person
  base::HashMap<QuestListKey, std::vector<game::DialoguePage>> quest_lists;
  base::HashMap<std::uint16_t, QuestOffer> quest_offers;
  base::HashMap<JournalKey, JournalText> journal_texts;
  std::vector<AskedQuest> asked;
  std::uint64_t commission_counter = 0;
};

// ---- the dialogue on screen ----

// What follows the dialogue's last page. A quest offer and a commission
// come with the person's talk; the step talk, the commission's return and
// the confirmation are the screen's own.
enum class FollowUpKind : std::uint8_t {
  Nothing = 0,
  QuestOffer = 1,
  StepTalk = 2,
  Commission = 3,
  CommissionReturn = 4,
  Confirm = 5,  // a yes or no before an item action
};

struct DialogueFollowUp {
  FollowUpKind kind = FollowUpKind::Nothing;
  std::string first;
  std::string second;
  std::vector<game::DialoguePage> first_pages;
  std::vector<game::DialoguePage> second_pages;
  std::uint8_t step = 0;                       // a step talk: the quest step whose talk it ends
  std::optional<protocol::ItemAction> action;  // a confirmation: what yes tries
};

enum class DialogueMode : std::uint8_t {
  ShowsPage = 0,    // the lines of the current page
  ShowsAnswer = 1,  // the lines of the chosen answer
  Closed = 2,
};

// The shown text's rows as the dialogue panel draws them, kept by the panel
// so that a text is wrapped once, not every frame. `text` is where the text
// they are of lies in the pages, which stay as they are while the dialogue
// shows them. No part of the dialogue's value.
struct DialogueRows {
  const char* text = nullptr;
  WrappedRows rows;
};

struct DialogueState {
  DialogueMode mode = DialogueMode::Closed;
  std::uint64_t chosen_answer = 0;
  std::uint64_t answer_line = 0;
  std::vector<game::DialoguePage> pages;
  DialogueFollowUp follow_up;
  bool message = false;  // a dialogue of no person or quest
  bool quest_flag = false;  // the dialogue speaks for a quest step
  std::uint16_t quest = 0;
  std::uint64_t subject = 0;  // the person's id
  std::uint64_t page = 0;
  std::uint64_t line = 0;
  std::array<bool, 3> marks{};  // the first three answers: chosen and led back to the page
  mutable DialogueRows shown_rows;  // filled by the panel as it draws
};

}  // namespace dm::client
