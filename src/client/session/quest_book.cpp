/*
 * Turns quest definitions, progress and dialogue records into a QuestBook, and works out what an
 * open dialogue shows. check_quest_defs builds the book, with text keys resolved to the game's own
 * definitions, and apply_quest_progress files later records into it. journal_parts joins a checked
 * quest with its progress entry, and quest_has_open_step compares the result with the texts held.
 * The dialogue functions work on a DialogueState apart from the book: open_dialogue fills it,
 * dialogue_page reads the current line, and close_dialogue changes its mode.
 */
#include "client/session/quest_book.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

namespace {

const game::NpcDef* npc_by_key(std::string_view key) {
  for (const game::NpcDef* npc : game::npc_defs()) {
    if (npc->key == key) return npc;
  }
  return nullptr;
}

std::optional<game::Skill> skill_by_key(std::string_view key) {
  for (const game::Skill skill : game::all_skills) {
    if (game::skill_def(skill).key == key) return skill;
  }
  return std::nullopt;
}

// None when the keys do not resolve; check_quest then rejects the whole quest.
std::optional<std::vector<game::ItemStack>> resolve_keys(const std::vector<protocol::KeyCount>& keys) {
  std::vector<std::pair<std::string, std::uint64_t>> pairs;
  pairs.reserve(keys.size());
  for (const protocol::KeyCount& k : keys) pairs.emplace_back(k.key, k.count);
  auto resolved = game::resolve_item_keys(pairs);
  if (!resolved) return std::nullopt;
  return std::move(*resolved);
}

// All or nothing: a quest without steps, or with one unknown person, item or skill key, gives
// none. A quest that is returned therefore has a giver and no null item or skill reference.
std::optional<CheckedQuest> check_quest(const protocol::QuestDef& def) {
  CheckedQuest quest;
  quest.giver = npc_by_key(def.npc);
  if (quest.giver == nullptr || def.steps.empty()) return std::nullopt;
  for (const protocol::QuestDefStep& step : def.steps) {
    CheckedStep checked;
    // A step may name no person; only a name that is given has to be known.
    if (step.npc) {
      checked.npc = npc_by_key(*step.npc);
      if (checked.npc == nullptr) return std::nullopt;
    }
    auto a = resolve_keys(step.items_a);
    if (!a) return std::nullopt;
    auto b = resolve_keys(step.items_b);
    if (!b) return std::nullopt;
    checked.items_a = std::move(*a);
    checked.items_b = std::move(*b);
    checked.step_kind = step.step_kind;
    checked.keyed_counts = step.keyed_counts;
    checked.text = step.text;
    quest.steps.push_back(std::move(checked));
  }
  for (const protocol::QuestReward& reward : def.rewards) {
    if (const auto* item = std::get_if<protocol::ItemReward>(&reward)) {
      const game::ItemDef* known = game::item_by_key(item->item);
      if (known == nullptr) return std::nullopt;
      quest.rewards.emplace_back(CheckedItemReward{known, item->count});
    } else {
      // Whatever is not an ItemReward is taken as a SkillReward; std::get throws if the variant
      // ever holds a third kind.
      const auto& skill = std::get<protocol::SkillReward>(reward);
      const auto known = skill_by_key(skill.skill);
      if (!known) return std::nullopt;
      quest.rewards.emplace_back(CheckedSkillReward{*known, skill.xp});
    }
  }
  for (const auto& [key, level] : def.skills_needed) {
    const auto skill = skill_by_key(key);
    if (!skill) return std::nullopt;
    quest.skills_needed.emplace_back(*skill, level);
  }
  for (const protocol::QuestKeep& keep : def.keeps) {
    const game::NpcDef* npc = npc_by_key(keep.npc);
    const game::ItemDef* item = game::item_by_key(keep.item);
    if (npc == nullptr || item == nullptr) return std::nullopt;
    quest.keeps.emplace_back(npc, item);
  }
  quest.key = def.key;
  quest.name = def.name;
  quest.lines = def.lines;
  quest.points = def.points;
  quest.number = def.number;
  quest.difficulty = def.difficulty;
  quest.region = def.region;
  return quest;
}

game::DialoguePage to_dialogue_page(const protocol::DialoguePage& page) {
  game::DialoguePage out;
  out.lines = page.lines;
  out.note = page.note;
  out.answers.reserve(page.answers.size());
  for (const protocol::DialogueAnswer& answer : page.answers)
    out.answers.push_back(game::DialogueAnswer{answer.label, answer.reply, game::DialogueGoal{answer.goal, answer.goal_text}});
  return out;
}

NpcDialogue to_npc_dialogue(const protocol::PersonDialogue& record) {
  NpcDialogue out;
  out.npc = record.name;
  out.pages = to_dialogue_pages(record.opening_pages);
  out.first = record.opening_text;
  out.second = record.rest_text;
  // The count comes from out.lists, so rest_pages must have an entry for each of its indexes.
  for (std::size_t i = 0; i < out.lists.size(); ++i) out.lists[i] = to_dialogue_pages(record.rest_pages[i]);
  return out;
}

// Kinds whose list key carries an index. For the others quest_list_key ignores it: kind 3 with
// index 0 or 5 gives the same key, while kind 4 gives two different ones.
bool kind_has_index(std::uint8_t kind) { return (kind >= 4 && kind <= 9) || kind == 11; }

}  // namespace

QuestBook check_quest_defs(const std::vector<protocol::QuestDef>& definitions, std::vector<protocol::QuestEntry> progress) {
  QuestBook book;
  book.definitions = definitions;
  book.checked.reserve(definitions.size());
  // A rejected quest keeps its place as an empty entry, because journal_parts uses the quest
  // number as the index. If the second of three is rejected, quest 2 is still found at checked[2].
  for (const protocol::QuestDef& def : definitions) book.checked.push_back(check_quest(def));
  book.progress = std::move(progress);
  return book;
}

std::vector<game::DialoguePage> to_dialogue_pages(const protocol::DialoguePages& pages) {
  std::vector<game::DialoguePage> out;
  out.reserve(pages.size());
  for (const protocol::DialoguePage& page : pages) out.push_back(to_dialogue_page(page));
  return out;
}

QuestListKey quest_list_key(std::uint16_t quest, std::uint8_t kind, std::uint8_t index) {
  QuestListKey key{quest, protocol::DialogueKey{kind, std::nullopt}};
  if (kind_has_index(kind)) key.key.detail = index;
  return key;
}

// Changes the dialogue lists, offers and journal texts only; book.progress stays as
// check_quest_defs set it. Records are applied in order, so a later one for the same key replaces
// the earlier.
void apply_quest_progress(QuestBook& book, std::vector<protocol::DialogueRecord> changes) {
  for (protocol::DialogueRecord& change : changes) {
    if (auto* list = std::get_if<protocol::StepDialogue>(&change)) {
      // The key is rebuilt rather than copied, so that stored keys have the form quest_list_key
      // gives: a detail is dropped for a kind without an index, and a missing one becomes 0 for a
      // kind with one.
      const QuestListKey key = quest_list_key(list->quest, list->key.kind, list->key.detail.value_or(0));
      book.quest_lists.insert_or_assign(key, to_dialogue_pages(list->pages));
    } else if (auto* offer = std::get_if<protocol::QuestTexts>(&change)) {
      book.quest_offers.insert_or_assign(offer->quest, QuestOffer{std::move(offer->first), std::move(offer->second)});
    } else if (auto* person = std::get_if<protocol::PersonDialogue>(&change)) {
      // npc_dialogues is a plain list, so the person's old entry is removed first to keep one
      // entry a name.
      std::erase_if(book.npc_dialogues, [&](const NpcDialogue& d) { return d.npc == person->name; });
      book.npc_dialogues.push_back(to_npc_dialogue(*person));
    } else {
      auto& text = std::get<protocol::StepText>(change);
      book.journal_texts.insert_or_assign(JournalKey{text.quest, text.key}, JournalText{std::move(text.text), {}});
    }
  }
}

// 0 covers every state other than AtStep and Finished; journal_parts also uses it for a quest
// without a progress entry.
std::uint8_t quest_state_byte(const protocol::QuestEntry& entry) {
  if (std::holds_alternative<protocol::AtStep>(entry.state)) return 1;
  if (std::holds_alternative<protocol::Finished>(entry.state)) return 2;
  return 0;
}

std::uint8_t quest_step_byte(const protocol::QuestEntry& entry) {
  const auto* at = std::get_if<protocol::AtStep>(&entry.state);
  return at ? at->step : 0;
}

// The pointer leads into book.progress and is valid only until that list changes.
const protocol::QuestEntry* quest_progress(const QuestBook& book, std::uint16_t quest) {
  const auto found = std::ranges::find(book.progress, quest, &protocol::QuestEntry::quest);
  return found == book.progress.end() ? nullptr : &*found;
}

std::vector<game::StepKey> journal_parts(const QuestBook& book, std::uint16_t quest) {
  if (quest >= book.checked.size() || !book.checked[quest]) return {};
  const protocol::QuestEntry* entry = quest_progress(book, quest);
  const std::uint8_t state = entry ? quest_state_byte(*entry) : 0;
  const std::uint8_t step = entry ? quest_step_byte(*entry) : 0;
  // The step count is taken as a byte.
  const auto steps = static_cast<std::uint8_t>(book.checked[quest]->steps.size());
  return game::quest_step_keys(steps, state, step);
}

// A step is open while its text has not been stored. An unknown or rejected quest has no parts and
// so gives false.
bool quest_has_open_step(const QuestBook& book, std::uint16_t quest) {
  for (const game::StepKey& part : journal_parts(book, quest)) {
    if (!book.journal_texts.contains(JournalKey{quest, part})) return true;
  }
  return false;
}

DialogueView dialogue_page(const DialogueState& dialogue) {
  using dialogue_view::Line;
  const std::uint64_t p = dialogue.page;
  // A position past the end gives an empty line flagged as the last, here and for the answer
  // checks below.
  if (p >= dialogue.pages.size()) return Line{{}, true};
  const game::DialoguePage& page = dialogue.pages[p];
  const bool last_page = p + 1 == dialogue.pages.size();

  if (dialogue.mode == DialogueMode::ShowsAnswer) {
    if (dialogue.chosen_answer >= page.answers.size()) return Line{{}, true};
    const game::DialogueAnswer& answer = page.answers[dialogue.chosen_answer];
    const std::uint64_t l = dialogue.answer_line;
    if (l >= answer.reply.size()) return Line{{}, true};
    if (l + 1 < answer.reply.size()) return Line{answer.reply[l], false};
    const std::uint8_t follow = answer.goal.kind;
    // Kind 0 ends the dialogue only on the last page: on page 1 of 3, 1 + 1 is not 3, so it goes
    // on. Kinds 1 and 2 never end it, and 3 and above always do.
    const bool last = follow == 0 ? last_page : follow >= 3;
    return Line{answer.reply[l], last};
  }

  const std::uint64_t l = dialogue.line;
  const std::string_view text = l < page.lines.size() ? std::string_view(page.lines[l]) : std::string_view();
  // Answers and follow-ups appear only with the page's final line. A page without lines passes
  // straight through with an empty text, so its answers still show.
  if (l + 1 < page.lines.size()) return Line{text, false};
  std::vector<ViewAnswer> answers;
  answers.reserve(page.answers.size());
  // marks may be shorter than the answers; an answer without a mark counts as unmarked.
  for (std::size_t i = 0; i < page.answers.size(); ++i)
    answers.push_back(ViewAnswer{page.answers[i].label, i < dialogue.marks.size() && dialogue.marks[i]});
  using enum FollowUpKind;
  const FollowUpKind follow = dialogue.follow_up.kind;
  // Tested before the plain answers, so on the last page these follow-ups win and carry the
  // answers along, even when there are none.
  if (last_page && (follow == QuestOffer || follow == Commission || follow == Confirm))
    return dialogue_view::WithFollowUp{std::move(answers), text, dialogue.follow_up.first, dialogue.follow_up.second};
  if (!answers.empty()) return dialogue_view::WithAnswers{std::move(answers), text};
  return Line{text, last_page};
}

const game::NpcDef* dialogue_speaker_override(const DialogueState& dialogue) {
  if (dialogue.page >= dialogue.pages.size()) return nullptr;
  const game::DialoguePage& page = dialogue.pages[dialogue.page];
  // Inside an answer the answer names the speaker, not the step.
  const std::optional<std::string>* key = &page.note;
  if (dialogue.mode == DialogueMode::ShowsAnswer) {
    if (dialogue.chosen_answer >= page.answers.size()) return nullptr;
    key = &page.answers[dialogue.chosen_answer].goal.text;
  }
  // Null means no override, both when no key is given and when the key names no known person.
  return *key ? npc_by_key(**key) : nullptr;
}

void open_dialogue(std::optional<DialogueState>& dialogue, std::vector<game::DialoguePage> pages,
                   DialogueFollowUp follow_up, bool quest_flag, std::uint16_t quest, std::uint64_t subject) {
  // Built fresh and then assigned, so fields not set here, such as the line and the chosen answer,
  // do not carry over from an earlier dialogue.
  DialogueState opened;
  opened.mode = DialogueMode::ShowsPage;
  opened.pages = std::move(pages);
  opened.follow_up = std::move(follow_up);
  opened.quest_flag = quest_flag;
  opened.quest = quest;
  opened.subject = subject;
  dialogue = std::move(opened);
}

void close_dialogue(std::optional<DialogueState>& dialogue) {
  // The state stays in place with its pages, so callers must check the mode and not just whether a
  // value is held. dialogue_page does not test for Closed and would still return the page's line.
  if (dialogue) dialogue->mode = DialogueMode::Closed;
}

}  // namespace dm::client
