/*
 * Puts the server's answers into the session, either at once or as a parked value that the next
 * world update takes. Transaction pages are paired in order with the flags waiting in
 * `my_orders_page_requests`, and the flag decides whether the shown list grows or starts over, so
 * a refused request has to give up its flag as well. Quest notices come from the difference
 * between the old and the new counters, which is why the old list is replaced last. The duel
 * window is rebuilt from the incoming record and keeps nothing of the old one but the Accept
 * delay. Suggestions in the Town Book are wrapped by a function held per thread.
 */
#include "client/session/updates/link_answers.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/session/mirror/sketches.hpp"
#include "client/session/quest_text.hpp"
#include "client/session/landlord_sheet.hpp"
#include "client/session/notices.hpp"
#include "client/session/order_form.hpp"
#include "client/session/quest_book.hpp"
#include "client/session/social.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {
namespace {

namespace p = protocol;

constexpr float DUEL_STAGE_CHANGED = 1.2f;  // seconds before Accept answers again

// The action that a waiting order stands for, by its target kind.
std::optional<p::ClientAction> pending_action(const PendingOrderArrival& p) {
  // The parameter `p` hides the namespace alias of the same name, but a name before `::` is looked
  // up among namespaces and types, so `p::client_action` still means the protocol. A kind without
  // a case falls through to no action, and then a refusal leaves the waiting arrival alone.
  switch (p.target_kind) {
    case ArrivalKind::Station: return p::client_action::UseStation{p.target_id};
    case ArrivalKind::Person: return p::client_action::TradeNpc{p.target_id};
    case ArrivalKind::Bank: return p::client_action::BankAt{p.target_id};
    case ArrivalKind::Market: return p::client_action::MarketAt{p.target_id};
    case ArrivalKind::Grave: return p::client_action::OpenGrave{p.target_id};
  }
  return std::nullopt;
}

// Fills the history records by position, so the order day, traded, lowest, highest, value has to
// match the fields of `game::HistoryDay`. Quotes and the full market book both go through here.
std::vector<game::HistoryDay> history_days(const std::vector<p::PriceDay>& days) {
  std::vector<game::HistoryDay> out;
  out.reserve(days.size());
  for (const p::PriceDay& d : days) out.push_back({d.day, d.traded, d.lowest, d.highest, d.value});
  return out;
}

// The lines keep the order the server sent them in; nothing is sorted or merged here.
std::vector<game::BookOrder> book_orders(const std::vector<p::BookLine>& lines) {
  std::vector<game::BookOrder> out;
  out.reserve(lines.size());
  for (const p::BookLine& l : lines) out.push_back({l.price, l.quantity});
  return out;
}

MarketListing listing_of(const p::Transaction& t) {
  return MarketListing{t.item, t.time, t.count, t.price, t.coins, t.kind};
}

// Stores the quotes by item name, so a second quote for the same item replaces the first with its
// whole history. Other items' histories stay as they were.
void apply_quotes(SessionState& state, std::vector<p::Quote> quotes) {
  for (p::Quote& q : quotes) {
    // The name is the key of the map, so a quote without an item has nowhere to go and is skipped.
    if (q.item == nullptr) continue;
    PriceHistory history;
    history.best_for_sale = q.sell_price;
    history.best_wanted = q.buy_price;
    history.days = history_days(q.history);
    history.base = q.base;
    // Takes the largest day instead of the last entry, so the history need not arrive in order:
    // days 7, 9, 8 give 9. An empty history leaves the field at its initial value.
    for (const game::HistoryDay& d : history.days) history.last_day = std::max(history.last_day, d.day);
    state.price_histories.insert_or_assign(std::string(q.item->name), std::move(history));
  }
}

// A page of transactions: appended to the list when the oldest page asked
// for was an older page, else it starts the list anew.
void apply_transactions(SessionState& state, p::market_answer::Transactions page) {
  // With no request waiting the page counts as a first page and replaces the list.
  bool append = false;
  if (!state.my_orders_page_requests.empty()) {
    append = state.my_orders_page_requests.front() == 1;
    // One flag is used up per page. With 0 and 1 waiting, the first page clears the list and the
    // second is added to it.
    state.my_orders_page_requests.pop_front();
  }
  if (!append) state.market_listings.clear();
  for (const p::Transaction& t : page.page) state.market_listings.push_back(listing_of(t));
  state.more_of_my_orders = page.more;
  state.market_panel.more_transactions = state.more_of_my_orders;
}

// A refused page request will bring no page, so its flag must leave the queue or later pages would
// be paired with the wrong request. The first flag of the same value goes: with 0, 1 waiting and
// the older page refused, 0 remains and the next page starts the list anew.
void apply_market_refused(SessionState& state, const p::market_answer::MarketRefused& refused) {
  if (const auto* asked = std::get_if<p::market_request::ShowOrders>(&refused.request)) {
    const std::uint8_t flag = asked->value ? 1 : 0;
    auto& waiting = state.my_orders_page_requests;
    if (const auto at = std::ranges::find(waiting, flag); at != waiting.end()) waiting.erase(at);
  }
  push_log_line(state.log, LogLine{fmt::format("Can't trade at the market: {}", game::text(refused.refusal)), {},
                                   LogLineKind::Refusal});
}

// The news is either a drawn sheet, which replaces the sketches and their place, or the state of
// the commission. The sheet returns early and leaves the commission untouched.
void apply_sheet_news(SessionState& state, p::CommissionNews news) {
  if (auto* sheet = std::get_if<p::Sheet>(&news)) {
    state.sheet_tile = sheet->place;
    state.sheet_sketches = build_sheet_sketches(std::move(sheet->sketches));
    return;
  }
  // The new state is stored before the checks below, since they judge the open sheet by it. No
  // commission closes the sheet; a sheet that stays open but is out of date is asked for again.
  state.commission = std::move(std::get<p::CommissionState>(news).info);
  if (!state.commission) {
    state.sheet_open = false;
    return;
  }
  if (state.sheet_open && sheet_out_of_date(state)) state.sheet_wanted = true;
}

// The view points into the item or monster record, or at a literal when there is none, so it
// should be used at once and not kept.
std::string_view counted_name(const StepLine& line) {
  if (line.kind == StepLineKind::Item) return line.item != nullptr ? line.item->name : std::string_view("Item");
  return line.monster != nullptr ? std::string_view(line.monster->name) : std::string_view("Monster");
}

// The notices of one quest whose step is under way in both lists.
void report_quest_counts(ChatLog& log, const QuestBook& book, const p::QuestEntry& now, const p::QuestEntry& before,
                         std::uint8_t step) {
  // A quest number beyond the book, or a quest that has no checked entry, gets no notices.
  if (now.quest >= book.checked.size() || !book.checked[now.quest]) return;
  const CheckedQuest& quest = *book.checked[now.quest];
  if (quest.steps.empty()) return;
  // A step past the end is read as the last one, so with three steps a step of 5 gives index 2.
  const std::size_t m = std::min<std::size_t>(step, quest.steps.size() - 1);
  const std::vector<StepLine> lines = quest_step_entry(book.monster_kinds, quest.steps, static_cast<std::uint8_t>(m));
  // At most four lines are compared, and the same bound limits the index into both counter arrays
  // below.
  const std::size_t n = std::min<std::size_t>(lines.size(), 4);
  if (n == 0) return;
  bool all_now = true;
  bool all_before = true;
  for (std::size_t i = 0; i < n; ++i) {
    all_now = all_now && now.counters[i] >= lines[i].needed;
    all_before = all_before && before.counters[i] >= lines[i].needed;
  }
  // The step's text is logged on the one change from unfinished to finished. With 10 needed, going
  // from 9 to 10 logs it, while 10 to 10 does not.
  if (all_now && !all_before) {
    if (now.quest < book.definitions.size() && m < book.definitions[now.quest].steps.size())
      push_log_line(log, LogLine{book.definitions[now.quest].steps[m].text, {}, LogLineKind::QuestNews});
    return;
  }
  // Reached when the step was not finished by this change. Going from 3 to 4 of 10 logs "4 / 10";
  // a counter that fell, stood still or has reached its need stays quiet, even while other lines
  // are short.
  for (std::size_t i = 0; i < n; ++i) {
    if (now.counters[i] > before.counters[i] && now.counters[i] < lines[i].needed)
      push_log_line(log, LogLine{fmt::format("{}: {} / {}", counted_name(lines[i]), now.counters[i], lines[i].needed),
                                 {}, LogLineKind::Description});
  }
}

// No book is open before a screen has run; should one be, its suggestions
// stay whole lines rather than be lost.
std::vector<std::string> one_line(std::string_view text, float, float) { return {std::string(text)}; }

// Each thread has its own pointer, starting at `one_line`, so installing a wrap on one thread
// changes nothing on another.
thread_local SuggestionWrap suggestion_wrap = &one_line;

}  // namespace

void apply_order_failed(SessionState& state, const p::ActionRefused& refused) {
  if (state.pending_order_arrival.state != PendingOrderArrival::State::None) {
    // The waiting order is rebuilt as an action and compared whole, target included, so the
    // refusal of some other order does not cancel the walk towards this one.
    const std::optional<p::ClientAction> waiting = pending_action(state.pending_order_arrival);
    if (waiting && *waiting == refused.action) state.pending_order_arrival = PendingOrderArrival{};
  }
  if (const auto* attack = std::get_if<p::client_action::AttackMonster>(&refused.action)) {
    if (state.fights.opponent && state.fights.opponent->first == attack->creature) state.fights.opponent.reset();
  }
  notice_order_failed(state, refused.action, refused.refusal);
}

void apply_item_action_refused(SessionState& state, const p::ItemActionRefused& refused) {
  refusal_text(state.log, refused.action, refused.refusal);
}

// Takes the answer by value so that the larger lists can be moved into the session. The visitor
// has no catch-all, so a new kind of answer needs a case here before it compiles.
void apply_market_answer(SessionState& state, p::MarketAnswer answer) {
  namespace a = p::market_answer;
  std::visit(
      base::overloaded{
          [&](a::Quotes& quotes) { apply_quotes(state, std::move(quotes.quotes)); },
          [&](const p::MarketBook& book) {
            MarketQuote quote{book_orders(book.sell_lines), book_orders(book.buy_lines), history_days(book.history),
                              book.item,                    book.wanted,                 book.for_sale};
            // Has to come before the move below, which leaves `quote` emptied.
            if (state.market_panel.session) take_awaited_quote(*state.market_panel.session, quote);
            state.quote = std::move(quote);
          },
          [&](a::MyOrders& orders) { state.my_orders = std::move(orders.orders); },
          [&](a::Transactions& transactions) { apply_transactions(state, std::move(transactions)); },
          [&](const a::Trades& trades) { report_market_trades(state.log, trades.trades); },
          [&](const a::WhileAway& away) { report_while_away(state.log, away.filled, away.expired); },
          [&](const a::MarketRefused& refused) { apply_market_refused(state, refused); },
      },
      answer);
}

// Without contents an empty record is still assigned, so it overwrites a grave that was parked
// earlier and not yet taken.
void apply_grave(SessionState& state, std::optional<p::GraveContents> contents) {
  std::optional<GraveRecord> record;
  if (contents) record = GraveRecord{contents->grave, std::move(contents->items), {contents->ticks_left, 0}, 0};
  state.pending_grave = std::move(record);
}

// An empty list is parked too, which differs from nothing pending: it tells the update that the
// ground is bare.
void apply_ground(SessionState& state, const std::vector<p::GroundItem>& items) {
  std::vector<GroundItem> ground;
  ground.reserve(items.size());
  for (const p::GroundItem& g : items) ground.push_back(GroundItem{g.tile, g.flag, g.item, g.id, g.count});
  state.pending_ground = std::move(ground);
}

// Counters are compared for quests found at the same step in both lists; a quest that is new or
// has moved to another step gives no count notice. Without a quest book the entries are dropped.
void apply_quest_states(SessionState& state, std::vector<p::QuestEntry> entries) {
  if (state.quest_book) {
    QuestBook& book = *state.quest_book;
    for (const p::QuestEntry& now : entries) {
      const auto* at = std::get_if<p::AtStep>(&now.state);
      if (at == nullptr) continue;
      const auto before = std::ranges::find(book.progress, now.quest, &p::QuestEntry::quest);
      if (before == book.progress.end()) continue;
      const auto* was = std::get_if<p::AtStep>(&before->state);
      if (was == nullptr || was->step != at->step) continue;
      report_quest_counts(state.log, book, now, *before, at->step);
    }
    // Must follow the loop, because `before` points into the old list.
    book.progress = std::move(entries);
  }
  // The open quest sheet may now be out of date, so its quest is asked for again, unless that
  // request is already queued.
  if (state.open_quest_sheet && std::ranges::find(state.quest_asks, *state.open_quest_sheet) == state.quest_asks.end())
    state.quest_asks.push_back(*state.open_quest_sheet);
}

// Null puts back the whole-line wrap, so the pointer can be called without a check.
void install_suggestion_wrap(SuggestionWrap wrap) { suggestion_wrap = wrap != nullptr ? wrap : &one_line; }

void apply_town_book_answer(SessionState& state, const p::BookNews& news) {
  apply_town_book_news(state, news, suggestion_wrap);
}

void apply_commission_news(SessionState& state, p::CommissionNews news) { apply_sheet_news(state, std::move(news)); }

namespace {

// The other side's stake comes as one list of slots: first what it wears,
// one slot per gear slot, then its pack. An empty slot keeps its place.
DuelStake stake_of(const p::ItemSlots& slots) {
  // The smaller of the two sizes bounds the worn part, so a list shorter than the gear slots gives
  // an empty pack and the subtraction cannot wrap below zero.
  DuelStake stake;
  const std::size_t worn = std::min<std::size_t>(slots.size(), game::EQUIP_PART_COUNT);
  stake.worn.reserve(worn);
  stake.pack.reserve(slots.size() - worn);
  for (std::size_t i = 0; i < slots.size(); ++i)
    (i < worn ? stake.worn : stake.pack).push_back(slots[i].value_or(game::ItemStack{}));
  return stake;
}

}  // namespace

// The record's four flags are the player's risk mark, the opponent's, the
// player's accept and the opponent's; its count is the revision of the terms
// an accept answers, its expiry the tick the duel starts at, and the two
// bytes beside the stakes the two players' levels.
void apply_duel_window(SessionState& state, std::optional<p::DuelState> duel) {
  if (!duel) {
    state.duel_window.reset();
    return;
  }
  // Starts from a fresh record so that nothing of the former terms survives by accident.
  DuelWindow next;
  next.opponent = duel->opponent;
  next.name = std::move(duel->name);
  next.state = static_cast<DuelOfferStage>(duel->stage);  // the reader takes no stage above 2
  next.timer = next.state != DuelOfferStage::TermsOpen;
  next.risk_mine = duel->flags[0];
  next.risk_theirs = duel->flags[1];
  next.accepted_mine = duel->flags[2];
  next.accepted_theirs = duel->flags[3];
  next.revision = duel->countdown;
  next.start_tick = duel->expires;
  // Without stake details the levels and the other side's stake keep their initial values; those
  // of the previous window are not carried over.
  if (const auto& detail = duel->stakes.detail) {
    next.level_mine = detail->own_free;
    next.level_theirs = detail->their_free;
    next.their_stake = stake_of(detail->their_items);
  }
  // A change of stage holds the Accept button back a moment; a first window
  // does not wait.
  if (const std::optional<DuelWindow>& old = state.duel_window)
    next.accept_countdown = old->state != next.state ? DUEL_STAGE_CHANGED : old->accept_countdown;
  // Comes last because the Accept delay above is read from the record this replaces. At the same
  // stage a remaining 0.4 seconds stays 0.4; a new stage sets it back to 1.2.
  state.duel_window = std::move(next);
}

}  // namespace dm::client
