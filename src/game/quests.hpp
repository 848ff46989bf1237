#pragma once
// Dialogue pages and the keys of quest steps, as the session keeps them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/siphash.hpp"

namespace dm::game {

// Where an answer leads: one of four kinds, with an optional text.
struct DialogueGoal {
  std::uint8_t kind = 0;  // 0..3
  std::optional<std::string> text;
  friend bool operator==(const DialogueGoal&, const DialogueGoal&) = default;
};

struct DialogueAnswer {
  std::string label;               // what the player answers
  std::vector<std::string> reply;  // what is said back
  DialogueGoal goal;
  friend bool operator==(const DialogueAnswer&, const DialogueAnswer&) = default;
};

struct DialoguePage {
  std::vector<std::string> lines;  // what the speaker says
  std::vector<DialogueAnswer> answers;
  std::optional<std::string> note;
  friend bool operator==(const DialoguePage&, const DialoguePage&) = default;
};

// A page of one line, no answers, no note (confirmation questions).
[[nodiscard]] DialoguePage one_line_page(std::string_view text);

enum class StepKeyKind : std::uint8_t { NotBegun, StepDone, StepAt, AllDone };

struct StepKey {
  StepKeyKind kind = StepKeyKind::NotBegun;
  std::uint8_t step = 0;  // StepDone and StepAt only

  static constexpr StepKey not_begun() { return {StepKeyKind::NotBegun, 0}; }
  static constexpr StepKey done(std::uint8_t step) { return {StepKeyKind::StepDone, step}; }
  static constexpr StepKey at(std::uint8_t step) { return {StepKeyKind::StepAt, step}; }
  static constexpr StepKey all_done() { return {StepKeyKind::AllDone, 0}; }
  friend bool operator==(const StepKey&, const StepKey&) = default;
};

inline void hash_append(base::SipHash13& h, const StepKey& k) {
  h.write_int(static_cast<std::uint8_t>(k.kind));
  h.write_int(k.step);
}

// The keys a quest has reached: state 1 under way at `current`, 2 finished,
// anything else not begun.
[[nodiscard]] std::vector<StepKey> quest_step_keys(std::uint64_t step_count, std::uint8_t state,
                                                   std::uint8_t current);

// A quest's progress as the session records it: state 1 under way at
// `current`, 2 finished.
struct QuestProgress {
  std::uint8_t state = 0;
  std::uint8_t current = 0;
};

// Whether any key the quest has reached is not yet in its set of finished
// steps; a quest without a progress record has not begun.
[[nodiscard]] bool quest_has_open_step(std::uint64_t step_count, const std::optional<QuestProgress>& progress,
                                       const base::HashSet<StepKey>& finished);

}  // namespace dm::game
