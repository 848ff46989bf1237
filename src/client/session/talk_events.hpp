#pragma once
// What the world update makes of talk: people's short answers over their
// heads, people and players turning to each other, the dialogue opened from
// the quest book, the quest banner, and an order reaching its target. The
// world update calls these for its events in their order.
#include <cstdint>
#include <span>
#include <string_view>

#include "client/session/session_state.hpp"
#include "game/world_event.hpp"

namespace dm::client {

// The dialogue page kind a quest talk asks for, as the quest lists key it.
[[nodiscard]] std::uint8_t quest_list_kind(std::uint8_t page_kind, std::uint8_t quest_state);

// The person's line for an answer.
[[nodiscard]] std::string_view answer_line(const game::NpcLines& lines, game::NpcAnswer answer);

// A person answers: answer 1 opens a one-line dialogue, any other is said
// over the person's head.
void npc_answers(SessionState& state, const game::world_event::NpcAnswers& event, std::uint64_t tick);

// Someone talks to a person: the person (when it covers one tile) and the
// player turn to each other.
void talk_to_npc(SessionState& state, const game::world_event::TalkToNpc& event, std::uint64_t tick);

// The pending order has arrived when the event names its saved target.
void order_arrived(SessionState& state, ArrivalKind target_kind, std::uint64_t target, std::uint64_t tick);

void npc_talks_of_quest(SessionState& state, const game::world_event::NpcTalksOfQuest& event);
void npc_tells_of_world(SessionState& state, const game::world_event::NpcTellsOfWorld& event);
void quest_done(SessionState& state, const game::world_event::QuestDone& event);
void commission_talk(SessionState& state, const game::world_event::CommissionTalk& event);

// Every talk, dialogue and arrival event of one world update, in order.
void apply_talk_events(SessionState& state, std::span<const game::WorldEvent> events, std::uint64_t tick);

}  // namespace dm::client
