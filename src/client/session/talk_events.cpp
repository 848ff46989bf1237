/*
 * Turns the talk, arrival and quest events of a world update into session state. apply_talk_events
 * hands each event to its handler, which looks up the person in the world mirror and then stores a
 * timed line, a facing, an arrival, a banner or a dialogue. Quest and world talk take their pages
 * from the quest book, whose counters make repeated talks go round the pages in turn. A talk that
 * can't find its person or its pages closes the open dialogue, so no earlier one stays up in its
 * place.
 */
#include "client/session/talk_events.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "client/session/quest_book.hpp"

namespace dm::client {

namespace {

namespace e = game::world_event;

// Gives null without a world, for an unknown id and for an entry with no definition, so callers
// may use entry->npc once the result is not null.
const NpcEntry* npc_entry(const SessionState& state, std::uint64_t id) {
  if (!state.world) return nullptr;
  const auto& npcs = state.world->npcs;
  const auto found = std::ranges::find(npcs, id, &NpcEntry::id);
  return found == npcs.end() || found->npc == nullptr ? nullptr : &*found;
}


// The entry's own look goes before the outfit of its definition. Null means neither is set, and
// talk_to_npc then counts the person as one tile.
const game::Shape* npc_shape(const NpcEntry& entry) {
  if (entry.look) return &entry.look->body;
  if (entry.npc->outfit) return &entry.npc->outfit->body;
  return nullptr;
}

// The sum is made in size_t and held at 65535, so a body at the far edge of the map can't wrap
// round to tile 0.
std::uint16_t add_capped(std::uint16_t a, std::size_t b) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(std::size_t{a} + b, 0xffff));
}

// The unit vector from one point towards another; none between equal points.
std::array<float, 2> towards(float fx, float fy, float tx, float ty) {
  const float dx = tx - fx;
  const float dy = ty - fy;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Two equal points have length 0, and dividing by it would put NaN into the facing.
  if (!(length > 0.0f)) return {0.0f, 0.0f};
  return {dx / length, dy / length};
}

const NpcDialogue* npc_dialogue(const QuestBook& book, std::string_view npc) {
  const auto found = std::ranges::find(book.npc_dialogues, npc, &NpcDialogue::npc);
  return found == book.npc_dialogues.end() ? nullptr : &*found;
}

// The counter's value before it moves on; a new counter starts at 0.
std::uint64_t next_page_counter(QuestBook& book, const PageCounter& key) {
  // A known counter is raised before it is returned and a new one gives 0, so successive calls for
  // one key give 0, 1, 2. All four key fields must match.
  for (PageCounter& c : book.page_counters) {
    if (c.npc == key.npc && c.kind == key.kind && c.index == key.index && c.quest == key.quest) return ++c.counter;
  }
  book.page_counters.push_back(key);
  return 0;
}

// Counts like next_page_counter, but with one counter per person, whatever the quest.
std::uint64_t next_talk_counter(QuestBook& book, std::string_view npc) {
  for (TalkCounter& c : book.talk_counters) {
    if (c.npc == npc) return ++c.counter;
  }
  book.talk_counters.push_back(TalkCounter{std::string(npc), 0});
  return 0;
}

// Keeps the one page whose turn it is: with 3 pages, counters 0 to 4 give pages 0, 1, 2, 0, 1. The
// empty check comes first because the remainder by a size of 0 is undefined.
std::vector<game::DialoguePage> page_in_turn(std::vector<game::DialoguePage> pages, std::uint64_t counter) {
  if (pages.empty()) return {};
  std::vector<game::DialoguePage> one;
  one.push_back(std::move(pages[counter % pages.size()]));
  return one;
}

void replace_all(std::string& text, std::string_view what, std::string_view with) {
  // The search goes on behind the inserted text, so a replacement that holds the pattern is not
  // replaced again. The pattern must not be empty, as an empty one is found at every position and
  // the loop would not end.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The number put in for {have}: the first counter of the quest's progress, or 0 when there is no
// entry.
std::uint64_t have_value(const QuestBook& book, std::uint16_t quest) {
  const protocol::QuestEntry* entry = quest_progress(book, quest);
  // A progress entry whose state counts as not started holds nothing yet.
  if (entry == nullptr || quest_state_byte(*entry) == 3) return 0;
  return entry->counters[0];
}

}  // namespace

std::string_view answer_line(const game::NpcLines& lines, game::NpcAnswer answer) {
  using A = game::NpcAnswer;
  switch (answer) {
    case A::Gift: return lines.gift;
    case A::AlreadyHave: return lines.already_have;
    case A::NoRoom: return lines.no_room;
    case A::Bought: return lines.bought;
    // Leaves the switch for the last return, which also serves a value outside the enum.
    case A::TakenBack: break;
  }
  return lines.taken_back;
}

// Kinds 1 to 7 each map to one list kind, and 8 depends on the quest's state: state 2 gives 12,
// any other 11. Kind 0 and those above 8 pass through unchanged.
std::uint8_t quest_list_kind(std::uint8_t page_kind, std::uint8_t quest_state) {
  switch (page_kind) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    case 4: return 6;
    case 5: return 8;
    case 6: return 7;
    case 7: return 10;
    case 8: return quest_state == 2 ? 12 : 11;
    default: return page_kind;
  }
}

void npc_answers(SessionState& state, const e::NpcAnswers& event, std::uint64_t tick) {
  const NpcEntry* entry = npc_entry(state, event.person);
  if (entry == nullptr) return;
  const game::NpcAnswer answer = event.answer;
  const game::NpcDef& npc = *entry->npc;
  if (answer == game::NpcAnswer::AlreadyHave) {
    // Someone with the verb "Talk-to" gets a general sentence with their name; anyone else uses
    // their own already_have line.
    const std::string line = npc.verb == "Talk-to" ? fmt::format("The {} has nothing to say about it.", npc.name)
                                                   : std::string(answer_line(npc.lines, answer));
    std::vector<game::DialoguePage> pages;
    pages.push_back(game::one_line_page(line));
    open_dialogue(state.open_dialog, std::move(pages), DialogueFollowUp{}, false, 0, event.person);
    return;
  }
  // Lines are added behind earlier ones with their tick, so two answers to the same person's event
  // id are both kept.
  state.npc_lines.entries[event.person].emplace_back(tick, std::string(answer_line(npc.lines, answer)));
}

void talk_to_npc(SessionState& state, const e::TalkToNpc& event, std::uint64_t tick) {
  const NpcEntry* entry = npc_entry(state, event.person);
  if (entry == nullptr) return;
  const auto& players = state.world->header.players;
  const auto player = std::ranges::find(players, event.player, &HeaderPlayer::id);
  if (player == players.end()) return;
  const game::Shape* shape = npc_shape(*entry);
  const Tile at = unpack_xy(entry->tile_xy, entry->level);
  const std::size_t w = shape ? game::rotated_width(*shape, entry->rotation) : 1;
  const std::size_t h = shape ? game::rotated_height(*shape, entry->rotation) : 1;
  // The person's middle tile: a width of 3 adds 1 and a width of 2 adds 0. A width of 0 is caught
  // first, since w - 1 is unsigned and would wrap to a huge number.
  const float cx = add_capped(at.x, w == 0 ? 0 : (w - 1) / 2);
  const float cy = add_capped(at.y, h == 0 ? 0 : (h - 1) / 2);
  const float px = player->tile.x;
  const float py = player->tile.y;
  // A person covering several tiles is not turned, though the player still turns to its middle.
  if (shape == nullptr || !game::shape_covers_several_tiles(*shape))
    state.npc_timed_entries.entries[event.person].emplace_back(tick, towards(cx, cy, px, py));
  // The player has one hint, which a later one replaces, while the person's turns above pile up
  // with their ticks.
  state.facing_hints.insert_or_assign(event.player, towards(px, py, cx, cy));
}

void order_arrived(SessionState& state, ArrivalKind target_kind, std::uint64_t target, std::uint64_t tick) {
  PendingOrderArrival& pending = state.pending_order_arrival;
  // Only an order that isn't there is turned away here. One that has already arrived takes the
  // later tick if the same target is named again.
  if (pending.state == PendingOrderArrival::State::None) return;
  if (pending.target_kind != target_kind || pending.target_id != target) return;
  pending.state = PendingOrderArrival::State::Arrived;
  // advance_orders holds the panel back until the display tick reaches this value.
  pending.arrival_tick = tick;
}

// The steps build on each other: find the list, attach the offer, drop other people's pages, add
// the person's own, pick one by turn, then fill in the count.
void npc_talks_of_quest(SessionState& state, const e::NpcTalksOfQuest& event) {
  const NpcEntry* entry = npc_entry(state, event.person);
  if (entry == nullptr || !state.quest_book) return close_dialogue(state.open_dialog);
  QuestBook& book = *state.quest_book;
  const std::string_view npc = entry->npc->key;
  const auto page_kind = static_cast<std::uint8_t>(event.talk);
  const protocol::QuestEntry* progress = quest_progress(book, event.quest);
  // Missing progress counts as state 0, which matters only for page kind 8 and leads to list kind
  // 11.
  const std::uint8_t k = quest_list_kind(page_kind, progress ? quest_state_byte(*progress) : 0);

  const auto list = book.quest_lists.find(quest_list_key(event.quest, k, event.step));
  if (list == book.quest_lists.end()) return close_dialogue(state.open_dialog);
  // A copy, because the pages are filtered and rewritten below while the book's list must stay
  // whole for the next talk.
  std::vector<game::DialoguePage> pages = list->second;

  DialogueFollowUp follow_up;
  // An offer carries two further page lists, kinds 1 and 2 at step 0. If either list or the offer
  // itself is absent, the dialogue closes before anything is shown.
  if (k == 0 || k == 3) {
    const auto offer = book.quest_offers.find(event.quest);
    const auto first = book.quest_lists.find(quest_list_key(event.quest, 1, 0));
    const auto second = book.quest_lists.find(quest_list_key(event.quest, 2, 0));
    if (offer == book.quest_offers.end() || first == book.quest_lists.end() || second == book.quest_lists.end())
      return close_dialogue(state.open_dialog);
    follow_up = DialogueFollowUp{FollowUpKind::QuestOffer, offer->second.first, offer->second.second, first->second, second->second};
  }
  if (k == 11 || k == 12)
    std::erase_if(pages, [&](const game::DialoguePage& page) { return !page.note || *page.note != npc; });
  // The person's own pages join after the filter above, which would otherwise drop those without a
  // matching note.
  if (k == 10 || k == 11 || k == 12) {
    if (const NpcDialogue* own = npc_dialogue(book, npc)) pages.insert(pages.end(), own->pages.begin(), own->pages.end());
  }
  // These kinds show one page a visit. Kinds 4, 5 and 11 keep a separate turn for each step; 10
  // and 12 use index 0, so a quest's steps share one turn.
  if (k == 4 || k == 5 || k == 10 || k == 11 || k == 12) {
    const bool indexed = k == 4 || k == 5 || k == 11;
    const std::uint64_t counter =
        next_page_counter(book, PageCounter{std::string(npc), k, indexed ? event.step : std::uint8_t{0}, event.quest, 0});
    pages = page_in_turn(std::move(pages), counter);
  }
  // Page kind 3 is list kind 5, already cut to a single page, so the count is filled in only where
  // the player will see it, in the lines and in the replies to answers.
  if (page_kind == 3) {
    const std::string have = fmt::format("{}", have_value(book, event.quest));
    for (game::DialoguePage& page : pages) {
      for (std::string& line : page.lines) replace_all(line, "{have}", have);
      for (game::DialogueAnswer& answer : page.answers) {
        for (std::string& line : answer.reply) replace_all(line, "{have}", have);
      }
    }
  }
  // The step travels in the follow-up because open_dialogue itself is given only the quest and the
  // person.
  if (page_kind == 6 && follow_up.kind == FollowUpKind::Nothing) {
    follow_up.kind = FollowUpKind::StepTalk;
    follow_up.step = event.step;
  }
  open_dialogue(state.open_dialog, std::move(pages), std::move(follow_up), true, event.quest, event.person);
}

void npc_tells_of_world(SessionState& state, const e::NpcTellsOfWorld& event) {
  const NpcEntry* entry = npc_entry(state, event.person);
  if (entry == nullptr || !state.quest_book) return close_dialogue(state.open_dialog);
  QuestBook& book = *state.quest_book;
  const NpcDialogue* record = npc_dialogue(book, entry->npc->key);
  // Checked before the counter moves, so a person with no pages uses up no turn.
  if (record == nullptr || record->pages.empty()) return close_dialogue(state.open_dialog);
  const std::uint64_t counter = next_talk_counter(book, entry->npc->key);
  open_dialogue(state.open_dialog, page_in_turn(record->pages, counter), DialogueFollowUp{}, false, 0, event.person);
}

// The quest number is an index into the book's definitions. One out of range, or a missing book,
// clears the banner rather than leaving the previous quest on it.
void quest_done(SessionState& state, const e::QuestDone& event) {
  const bool known = state.quest_book && event.quest < state.quest_book->definitions.size();
  if (known) state.quest_banner = event.quest;
  else state.quest_banner.reset();
}

// The record's five lists are used by position: kind 0 shows list 0 and takes lists 1 and 2 into
// the follow-up, kind 1 shows one page of list 3, and other kinds show list 4.
void commission_talk(SessionState& state, const e::CommissionTalk& event) {
  const NpcEntry* entry = npc_entry(state, event.person);
  const NpcDialogue* record = entry && state.quest_book ? npc_dialogue(*state.quest_book, entry->npc->key) : nullptr;
  if (record == nullptr) return close_dialogue(state.open_dialog);
  std::vector<game::DialoguePage> pages;
  DialogueFollowUp follow_up;
  if (event.kind == 0) {
    pages = record->lists[0];
    follow_up = DialogueFollowUp{FollowUpKind::Commission, record->first, record->second, record->lists[1], record->lists[2]};
  } else if (event.kind == 1) {
    const auto& choices = record->lists[3];
    if (choices.empty()) return close_dialogue(state.open_dialog);
    // One counter for the whole book, so commission talks with different people move the same turn
    // on.
    std::uint64_t& counter = state.quest_book->commission_counter;
    pages.push_back(choices[counter % choices.size()]);
    ++counter;
  } else {
    pages = record->lists[4];
    follow_up.kind = FollowUpKind::CommissionReturn;
  }
  open_dialogue(state.open_dialog, std::move(pages), std::move(follow_up), false, 0, event.person);
}

// The visitor names each ignored event type and has no catch-all, so a type added to WorldEvent
// fails to compile until it is placed here.
void apply_talk_events(SessionState& state, std::span<const game::WorldEvent> events, std::uint64_t tick) {
  for (const game::WorldEvent& event : events) {
    std::visit(
        base::overloaded{
          [&](const e::NpcAnswers& ev) { npc_answers(state, ev, tick); },
          [&](const e::TalkToNpc& ev) { talk_to_npc(state, ev, tick); },
          [&](const e::StationReached& ev) { order_arrived(state, ArrivalKind::Station, ev.station, tick); },
          [&](const e::ReadyToTrade& ev) { order_arrived(state, ArrivalKind::Person, ev.person, tick); },
          [&](const e::AtBank& ev) { order_arrived(state, ArrivalKind::Bank, ev.person, tick); },
          [&](const e::AtMarket& ev) { order_arrived(state, ArrivalKind::Market, ev.person, tick); },
          [&](const e::AtGrave& ev) { order_arrived(state, ArrivalKind::Grave, ev.grave, tick); },
          [&](const e::NpcTalksOfQuest& ev) { npc_talks_of_quest(state, ev); },
          [&](const e::NpcTellsOfWorld& ev) { npc_tells_of_world(state, ev); },
          [&](const e::QuestDone& ev) { quest_done(state, ev); },
          [&](const e::CommissionTalk& ev) { commission_talk(state, ev); },
          // Nothing said or opened by these.
          [](const base::one_of<e::ItemsLost, e::ItemsGained, e::XpGained, e::LevelUp, e::MakeFailed,
                                e::ResourceDepleted, e::ResourceRespawned, e::TradeNews, e::Hit, e::Shot,
                                e::MonsterFell, e::YouDied, e::PlayerFell, e::Ate, e::Climbed, e::QuestStarted,
                                e::QuestStep, e::Stopped, e::DuelNews, e::Yielded, e::Broke, e::BearingTaken,
                                e::PacesCounted, e::PacesLost, e::LandSketched, e::CommissionGiven,
                                e::SheetSketched, e::SheetCopied, e::CommissionTornUp,
                                e::PlayerLevelledUp> auto&) {},
        },
        event);
  }
}

}  // namespace dm::client
