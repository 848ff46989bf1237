/*
 * Turns the actions asked for on the command line into the option, click and key calls that a
 * player's input would make, in one pass per frame. run_scripted_actions builds a Steps value over
 * the caller's progress, session and layout state and runs its steps in a fixed order. A step
 * returns early until the session can take it, so waiting simply means being called again on the
 * next frame. What must outlast the frame lives in ScriptProgress, whose marks, counts and times
 * keep a step from repeating too soon or at all. Requests to the world collect in Steps::out and
 * go back to the caller, while other effects land in the session.
 */
#include "client/screen/frame/scripted_actions.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "base/utf8.hpp"
#include "client/input/frame_input.hpp"
#include "client/text/amount.hpp"
#include "client/screen/trade/window_clicks.hpp"
#include "client/screen/market/market_typing.hpp"
#include "client/widgets/text_entry_keys.hpp"
#include "client/screen/bank/bank_steps.hpp"
#include "client/screen/make/make_press.hpp"
#include "client/screen/make/make_steps.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/act.hpp"
#include "client/screen/frame/session_orders.hpp"
#include "client/session/motion/world_queries.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/make/make_check.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/amount/amount_prompt.hpp"
#include "client/screen/market/market_input.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/session/requirements.hpp"
#include "client/session/market/quotes.hpp"
#include "client/session/player_name.hpp"
#include "client/session/quest_book.hpp"
#include "client/session/conversations.hpp"
#include "client/screen/frame/screen_command.hpp"
#include "protocol/wire/text_rules.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;
namespace act = protocol::client_action;

// Gathering, making and attacking are repeated rather than done once. This spacing keeps them from
// sending a request on every frame before the mirror shows what the last one did.
constexpr double RETRY_SECONDS = 0.6;
// Making waits for this many ticks as well as for RETRY_SECONDS.
constexpr std::uint64_t MAKE_RETRY_TICKS = 3;
// The distance given for tiles on different levels. nearest_of and attack leave out whatever is
// this far away or farther.
constexpr std::uint32_t FAR = 65535;
constexpr std::uint8_t ALL_CHOICE = 3;
constexpr std::uint64_t SAMPLE_MUTE_UNTIL = 1'794'849'600;  // seconds since 1970
constexpr std::string_view SAMPLE_MUTE_REASON = "Spamming the square with gold-selling links.";
constexpr std::uint8_t SAMPLE_MUTE_PRESET = 1;  // "48 hours"
constexpr std::uint8_t QUEST_UNDER_WAY = 1;
constexpr std::uint8_t QUEST_COMPLETE = 2;

// No steps are pending and the activity is neither of the two kinds treated as busy. Without this
// test the repeating steps would ask again while their earlier request is still being carried out.
bool idle(const WorldMirror& m) {
  return m.header.pending_steps.empty() && m.header.activity.kind != 1 && m.header.activity.kind != 2;
}

// The larger of the two axis differences, so a diagonal step counts as one: from (3, 4) to (6, 10)
// it is max(3, 6) = 6.
std::uint32_t distance(Tile a, Tile b) {
  if (a.level != b.level) return FAR;
  const int dx = std::abs(static_cast<int>(a.x) - static_cast<int>(b.x));
  const int dy = std::abs(static_cast<int>(a.y) - static_cast<int>(b.y));
  return static_cast<std::uint32_t>(std::max(dx, dy));
}

Tile npc_tile(const NpcEntry& n) { return unpack_xy(n.tile_xy, n.level); }

// An action not yet tried is due at once. After a try at 10.0 it is held back at 10.5 and due
// again at 10.7.
bool since(const std::optional<double>& last, double now) { return !last || now - *last >= RETRY_SECONDS; }

// The message an option gives, kept only when it is a request of its own:
// an item option's request already went into the item queue.
void keep_act(std::vector<protocol::ClientMessage>& out, std::optional<protocol::ClientMessage> m) {
  // An empty result is dropped too, so callers can pass on what an option gave without testing it.
  if (m && std::holds_alternative<protocol::client_message::Act>(*m)) out.push_back(std::move(*m));
}

// The pack as the screen shows it, the item actions still waiting replayed on top.
game::Inventory current_pack(const SessionState& s) {
  // Works on a fresh copy, so moving the slots out leaves the session alone, and a call made after
  // an item action was queued already reflects it. With no view the result is a default inventory,
  // which is why callers check both the size and the slot.
  std::optional<InventoryView> view = current_view_copy(s);
  return view ? std::move(view->slots) : game::Inventory{};
}

// Items are compared by the address of their definition, and the lowest slot wins: an item in
// slots 2 and 5 gives 2.
std::optional<std::uint64_t> pack_slot_of(const game::Inventory& pack, const game::ItemDef* item) {
  for (std::size_t i = 0; i < pack.size(); ++i)
    if (pack[i] && pack[i]->item == item) return i;
  return std::nullopt;
}

// A stack left in a tab with a count of zero does not count as held, and a session without bank
// contents holds nothing.
bool bank_holds(const SessionState& s, const game::ItemDef* item) {
  if (!s.bank) return false;
  for (const auto& tab : *s.bank)
    for (const game::ItemStack& stack : tab)
      if (stack.item == item && stack.count > 0) return true;
  return false;
}

// A name's words, split at Unicode white space, one of them matching.
bool has_matching_word(std::string_view name, std::string_view wanted) {
  std::size_t at = 0;
  std::string_view word;
  std::size_t word_start = 0;
  // The end of the name is treated as one more space so that the last word is closed as well. For
  // "Old Oak" and "oak", the space at 3 closes "Old" and moves word_start to 4, then the end at 7
  // closes "Oak", which matches. Empty words are skipped, so an empty wanted word matches nothing.
  while (at <= name.size()) {
    // Decoding moves `at` past the character. The word must end before the space, so its position
    // is taken first.
    const std::size_t here = at;
    const bool end = at == name.size();
    const char32_t c = end ? U' ' : base::next_utf8_lossy(name, at);
    if (end || base::is_white_space(c)) {
      word = name.substr(word_start, here - word_start);
      if (!word.empty() && eq_ignoring_ascii_case(word, wanted)) return true;
      word_start = at;
      if (end) break;
    }
  }
  return false;
}

// Takes the first match in the order the mirror keeps its sectors, not the nearest one. Tiles
// whose node or definition cannot be found are passed over.
std::optional<NodeAt> first_matching_node(const WorldMirror& m, std::string_view wanted) {
  for (const auto& [sector, tiles] : m.node_tiles_by_sector) {
    for (const Tile tile : tiles) {
      const std::optional<NodeAt> node = node_at_tile(m, tile);
      if (node && node->def != nullptr && has_matching_word(node->def->name, wanted)) return node;
    }
  }
  return std::nullopt;
}

// Gives null when the list is empty or everyone in it is on another level. The pointer refers to
// the caller's entry, not to a copy.
template <class Entry, class TileOf>
const Entry* nearest_of(const std::vector<const Entry*>& candidates, Tile from, TileOf tile_of) {
  const Entry* best = nullptr;
  std::uint32_t best_distance = std::numeric_limits<std::uint32_t>::max();
  for (const Entry* e : candidates) {
    const std::uint32_t d = distance(from, tile_of(*e));
    // Skipping equal distances keeps the earlier entry: with 5, 3 and 3 the second one wins.
    if (d >= FAR || d >= best_distance) continue;
    best = e;
    best_distance = d;
  }
  return best;
}

// The wall clock in whole seconds since 1970, against which an order's
// reprice lock is read.
std::uint64_t unix_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  // A clock set before 1970 gives a negative count, which would become a huge number as an
  // unsigned value, so it is held at zero.
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, seconds));
}

// The trade requests the log holds from the player.
std::uint64_t trade_requests_from(const ChatLog& log, PlayerId id, std::string_view name) {
  std::uint64_t n = 0;
  for (const LogLine& line : log.lines) {
    if (line.kind != LogLineKind::TradeRequest) continue;
    // Either the id or the name is enough for a line to count. trade_with compares the total with
    // the one it last acted on to notice a new request.
    if (line.player_id == id || (line.second && eq_ignoring_ascii_case(*line.second, name))) ++n;
  }
  return n;
}

// Whether the quest, as far as the player has got with it, leaves the
// person handing out an item of the tool kind.
bool hands_out(const QuestBook& book, std::uint16_t index, const CheckedQuest& quest, const game::NpcDef* person,
               const game::ToolKind& tool) {
  // A quest with no progress entry is given state 0, which is handled below as not begun.
  const protocol::QuestEntry* entry = quest_progress(book, index);
  const std::uint8_t state = entry != nullptr ? quest_state_byte(*entry) : 0;
  if (state == QUEST_COMPLETE) return false;
  if (state != QUEST_UNDER_WAY && quest.giver != person) return false;
  for (const auto& [keeper, item] : quest.keeps) {
    if (keeper != person) continue;
    // An item of any tier of the tool will do, not just the tier the action may need.
    if (std::ranges::any_of(tool.tiers, [&](const game::ToolDef& tier) { return tier.item == item; })) return true;
  }
  return false;
}

// Writes the id only when a player is found, so it may be read only after a result. The name comes
// back as the mirror spells it, whatever case was asked for, and the player's own entry is
// skipped.
std::optional<std::string> matched_player(const WorldMirror& m, std::string_view wanted, PlayerId* id) {
  for (const HeaderPlayer& p : m.header.players) {
    if (p.name == m.header.own_name) continue;
    if (!eq_ignoring_ascii_case(p.name, wanted)) continue;
    *id = p.id;
    return std::string(p.name.text());
  }
  return std::nullopt;
}

// One frame's pass. Apart from the time and the collected messages it holds references, so it must
// not outlive the call that built it, and its fields are filled by position, so their order
// matters.
struct Steps {
  ScriptProgress& progress;
  SessionState& s;
  const ScriptedActions& a;
  const ScreenRegions& regions;
  ScreenUi& ui;
  const shapes::Rect& screen;
  double now;
  std::vector<protocol::ClientMessage> out;

  // m() and own() read the world without checking it, so a step calls this, or tests s.world
  // itself, before using them.
  bool ready() const { return is_playing(s) && s.world.has_value(); }
  const WorldMirror& m() const { return *s.world; }
  Tile own() const { return m().header.own_tile; }

  void drop() {
    if (!a.drop || progress.done.drop || !is_playing(s)) return;
    const game::Inventory pack = current_pack(s);
    // An empty or missing slot leaves the mark clear, so the drop waits until something lies
    // there.
    if (*a.drop >= pack.size() || !pack[*a.drop]) return;
    progress.done.drop = true;
    (void)act_on_option(s, mo::Drop{pack[*a.drop]->item, *a.drop});
  }

  void walk() {
    if (!a.walk || progress.walk_sent || !ready()) return;
    // Marked before the click is tried, so the walk is asked for once even if the click yields no
    // message.
    progress.walk_sent = true;
    keep_act(out, act_on_click(s, Tile{a.walk->first, a.walk->second, own().level}));
  }

  void gather() {
    if (!a.gather || !ready() || !idle(m()) || !since(progress.gather_try, now)) return;
    const std::optional<NodeAt> node = first_matching_node(m(), *a.gather);
    if (!node) return;
    // The time is noted only once a node is found. While none matches, the search runs again on
    // each idle frame without waiting.
    progress.gather_try = now;
    if (node->def != nullptr) {
      // When the tool check refuses the action and someone's quest hands out such a tool, the
      // player goes to talk to that person instead. Once the check passes this gives null and a
      // later try gathers.
      if (const NpcEntry* giver = quest_giver_for(m(), quest_book(), node->def->action, current_view_copy(s))) {
        keep_act(out, walk_order(s, act::TalkTo{giver->id}));
        return;
      }
    }
    keep_act(out, walk_order(s, act::Gather{node->id}));
  }

  const QuestBook* quest_book() const { return s.quest_book ? &*s.quest_book : nullptr; }

  void make() {
    if (a.make == nullptr || !ready() || !idle(m())) return;
    // Both waits must be over. After a request at 20.0 seconds and tick 500, a frame at 20.7
    // seconds and tick 502 still holds back, and one at tick 503 goes ahead.
    if (const std::optional<MakeTry>& last = progress.make_try;
        last && (now - last->time < RETRY_SECONDS || m().header.tick < last->tick + MAKE_RETRY_TICKS))
      return;
    const game::RecipeDef& recipe = *a.make;
    const std::optional<InventoryView> view = current_view_copy(s);
    std::optional<protocol::ClientMessage> made;
    bool makes = false;
    if (const NpcEntry* giver = quest_giver_for(m(), quest_book(), recipe.action, view)) {
      made = walk_order(s, act::TalkTo{giver->id});
    } else {
      // Returning here notes no try, so the recipe is checked again on the next frame and starts
      // as soon as the tally allows it.
      if (!view || !tally_items(player_skill_xp(s), recipe, view->slots, view->worn)) return;
      std::optional<std::uint64_t> station;
      if (recipe.station != nullptr) {
        // A recipe that names a station needs one on the player's level. One without a station is
        // ordered with the field left empty.
        const StationEntry* at = nearest_station(m(), recipe.station);
        if (at == nullptr) return;
        station = at->id;
      }
      made = walk_order(s, act::MakeRecipe{&recipe, station, make_count(s.make_quantity_choice)});
      makes = true;
    }
    if (!made) return;
    // Talking to a quest giver also starts the wait, but only a real making order sets make_done.
    progress.make_try = MakeTry{now, m().header.tick};
    if (makes) progress.make_done = true;
    keep_act(out, std::move(made));
  }

  void open_make() {
    if (a.open_make == nullptr || progress.done.open_make || !ready()) return;
    if (const StationEntry* station = nearest_station(m(), a.open_make)) {
      progress.done.open_make = true;
      keep_act(out, act_on_option(s, mo::UseStation{station->id}));
    }
  }

  void make_bar() {
    if (a.make_bar == nullptr || !s.make_dialog) return;
    MakeDialog& dialog = *s.make_dialog;
    const auto at = std::ranges::find(dialog.tiles, a.make_bar);
    if (at == dialog.tiles.end()) return;
    const auto index = static_cast<std::uint64_t>(at - dialog.tiles.begin());
    // This step has no done mark and runs on every frame the dialog is open. Leaving early when
    // the tile is already picked keeps the scroll from being reset each time, while another pick
    // is changed back.
    if (dialog.picked && dialog.picked_tile == index) return;
    dialog.picked = true;
    dialog.picked_tile = index;
    dialog.scroll = 0.0f;
  }

  void wear() {
    if (a.wear.empty() || !is_playing(s)) return;
    for (std::uint64_t i = 0; i < a.wear.size(); ++i) {
      // Positions in the list are remembered rather than items, so an item listed twice is handled
      // twice.
      if (std::ranges::find(progress.worn_items, i) != progress.worn_items.end()) continue;
      const game::ItemDef* item = a.wear[i];
      // Read anew for each item, because wearing the one before may have queued an action that
      // changes the slots.
      const game::Inventory pack = current_pack(s);
      if (const std::optional<std::uint64_t> slot = pack_slot_of(pack, item)) {
        (void)act_on_option(s, mo::Wear{item, *slot});
      } else if (s.bank_panel && bank_holds(s, item)) {
        (void)act_on_option(s, mo::WearFromBank{item});
      } else {
        // An item in neither the pack nor an open bank stays unmarked and is looked for again on
        // the next frame.
        continue;
      }
      progress.worn_items.push_back(i);
      progress.worn = progress.worn_items.size();
    }
  }

  void trade() {
    if (!a.trade || progress.done.trade || !ready()) return;
    // Takes the first person in the mirror's order who buys anything, not the nearest.
    for (const NpcEntry& n : m().npcs) {
      if (n.npc == nullptr || n.npc->buys.empty()) continue;
      progress.done.trade = true;
      keep_act(out, act_on_option(s, mo::TradeNpc{n.id}));
      return;
    }
  }

  void bank() {
    if (!a.bank || progress.done.bank || !ready()) return;
    if (const NpcEntry* n = nearest_npc_with_service(m(), 0)) {
      progress.done.bank = true;
      keep_act(out, act_on_option(s, mo::BankAt{n->id}));
    }
  }

  void spoils() {
    // Without a done mark, this turns the loot view back on whenever the bank panel is open and
    // shows something else.
    if (!a.spoils || !s.bank_panel || s.bank_panel->loot_view) return;
    s.bank_panel->loot_view = true;
    s.bank_panel->scroll = 0.0f;
  }

  void search() {
    if (!a.search || progress.done.search) return;
    const std::vector<std::uint32_t> keys = text_to_keys(*a.search, false);
    if (s.bank_panel) {
      progress.done.search = true;
      BankPanel& bank = *s.bank_panel;
      bank.search_focus = true;
      std::vector<std::uint32_t> typed;
      // text_to_keys was told not to turn tabs into field switches, so this removes only a
      // character whose own code equals that key.
      for (const std::uint32_t k : keys)
        if (k != KEY_SWITCH) typed.push_back(k);
      type_into_text_search(bank.search, bank.search_focus, bank.scroll, typed);
      return;
    }
    MarketSession* market = s.market_panel.session ? &*s.market_panel.session : nullptr;
    // The text is meant for the list's search field, so the step waits while an item page or
    // another tab is showing.
    if (market == nullptr || market->shown != nullptr || market->tab != MarketTab::Browse) return;
    progress.done.search = true;
    market->search_focus = true;
    // Takes the focus from the order form, so that the keys have one field to go to.
    if (market->form) market->form->focus = FormFocus::Neither;
    type_market_keys(*market, keys);
  }

  void type_market_keys(MarketSession& market, std::span<const std::uint32_t> keys) {
    (void)type_into_two_fields(market, keys);
    // All keys are handed to the fields before this, and several newlines still submit once. Only
    // the session is used afterwards, not the market reference.
    if (std::ranges::find(keys, KEY_SUBMIT) != keys.end()) submit_market_form(s);
    if (!keys.empty()) wanted_quote_items(s);
  }

  void wheel() {
    if (!a.wheel || progress.done.wheel) return;
    // Worked out here rather than passed in, because earlier steps of this pass may have opened or
    // changed a panel. An open bank comes before an open make dialog.
    const ScreenLayout layout = layout_screen(s, regions, ui.places, screen);
    if (const BankLayout* bank = layout.open_block<PanelKind::Bank>()) {
      if (!s.bank_panel) return;
      scroll_bank_by(*s.bank_panel, *bank, *a.wheel);
      progress.done.wheel = true;
    } else if (const MakeLayout* make = layout.open_block<PanelKind::MakeDialog>(); make && s.make_dialog) {
      // The mark takes the result of the scroll, so one that reports false is tried again on the
      // next frame.
      progress.done.wheel = scroll_make_list_by(*s.make_dialog, *make, *a.wheel);
    }
  }

  void market() {
    if (!a.market || progress.done.market || !ready()) return;
    if (const NpcEntry* n = nearest_npc_with_service(m(), 1)) {
      progress.done.market = true;
      keep_act(out, act_on_option(s, mo::MarketAt{n->id}));
    }
  }

  // The pointer leads into the session's optional, so it must be fetched or checked again after a
  // call that may close or replace the market.
  MarketSession* open_market() { return s.market_panel.session ? &*s.market_panel.session : nullptr; }

  void market_item() {
    if (a.market_item == nullptr || progress.done.market_item || open_market() == nullptr) return;
    progress.done.market_item = true;
    open_item_page(s, a.market_item);
  }

  // Runs after market_item, so a requested tab is set on top of an item page opened in the same
  // pass. Each choice has its own mark and is applied once, which leaves later changes alone.
  void market_views() {
    if (!s.market_panel.session) return;
    MarketSession& market = *s.market_panel.session;
    if (a.chart && !progress.done.chart) {
      market.chart_mode = *a.chart;
      progress.done.chart = true;
    }
    if (a.market_tab && !progress.done.market_tab) {
      market.tab = *a.market_tab;
      progress.done.market_tab = true;
    }
  }

  void modify() {
    if (!a.modify || progress.done.modify || open_market() == nullptr) return;
    // The number is a position in the player's order list, so the step waits until the list is
    // long enough.
    if (*a.modify >= s.my_orders.size()) return;
    progress.done.modify = true;
    ask_new_price(s, s.my_orders[*a.modify].id, unix_now());
    if (a.type_text) type_into_amount_prompt(s, text_to_keys(*a.type_text, false));
  }

  void market_slot() {
    if (!a.market_slot || progress.done.market_slot || open_market() == nullptr) return;
    const game::Inventory pack = current_pack(s);
    if (*a.market_slot >= pack.size() || !pack[*a.market_slot]) return;
    progress.done.market_slot = true;
    (void)act_on_slot_click(s, *a.market_slot);
  }

  void order() {
    if (!a.order || progress.done.order) return;
    MarketSession* market = open_market();
    // A quote for another item may still be in the session. The form is filled only once the quote
    // belongs to the item on show.
    if (market == nullptr || market->shown == nullptr || !s.quote || s.quote->item != market->shown) return;
    progress.done.order = true;
    // The two enums share a name but are separate types, so the side is translated by meaning
    // instead of by number.
    const auto side = *a.order == OrderSide::Buy ? protocol::OrderSide::Buy : protocol::OrderSide::Sell;
    handle_market_form_input(s, MarketHit{MarketHitTag::Side, static_cast<std::uint64_t>(side), 0}, unix_now());
    // The session is looked up again because the side press above may have changed it. Tabs switch
    // fields here: "4", a tab and "25" become the keys 4, KEY_SWITCH, 2 and 5.
    if (a.type_text && s.market_panel.session)
      type_market_keys(*s.market_panel.session, text_to_keys(*a.type_text, true));
  }

  void trade_with() {
    const bool first_ask = a.trade_with.has_value();
    const std::optional<std::string>& wanted = first_ask ? a.trade_with : a.trade_back;
    if (!wanted || !ready() || s.trade_window || s.pending_trade_opening.due) return;
    PlayerId id;
    const std::optional<std::string> name = matched_player(m(), *wanted, &id);
    if (!name) return;
    const std::uint64_t requests = trade_requests_from(s.log, id, *name);
    // trade_with asks once unprompted, while trade_back waits for a request. After that both
    // answer only a higher count: with 0 seen, the first logged request is answered and 1 is
    // stored, so that same line does not trigger another answer and a second request does.
    const bool asks_first = first_ask && !progress.done.trade_with;
    if (!asks_first && requests <= progress.trade_requests_seen) return;
    progress.done.trade_with = true;
    progress.trade_requests_seen = requests;
    keep_act(out, act_on_option(s, mo::TradeWith{id}));
  }

  bool window_for_offers() const { return s.npc_trade_panel.has_value() || s.trade_window.has_value(); }

  void offer() {
    if (a.offer.empty() || progress.done.offer || !window_for_offers()) return;
    const game::Inventory pack = current_pack(s);
    bool any = false;
    for (const game::ItemDef* item : a.offer) {
      const std::optional<std::uint64_t> slot = pack_slot_of(pack, item);
      if (!slot) continue;
      any = true;
      (void)act_on_option(s, mo::Offer{item, *slot, ALL_CHOICE});
    }
    // One item found is enough to finish the step, and the others are not tried again. If none was
    // in the pack, the whole list is tried on the next frame.
    if (any) progress.done.offer = true;
  }

  void sell() {
    // Selling waits for offer's mark, so with an empty offer list this step does nothing.
    if (!a.sell || progress.done.sell || !s.npc_trade_panel || !progress.done.offer) return;
    progress.done.sell = true;
    sell_offered_items(s);
  }

  void pick() {
    if (a.pick == nullptr || progress.done.pick || !window_for_offers()) return;
    // When there are items to offer they go first, so that the picked item can be one of them.
    if (!a.offer.empty() && !progress.done.offer) return;
    progress.done.pick = true;
    (void)act_on_option(s, mo::RemoveOfferX{a.pick});
    // If asking to take back an offered amount opened no prompt, the item is offered from the pack
    // by amount instead. Either way the text below goes to the prompt.
    if (s.amount_prompt.kind == AmountPromptKind::None) {
      const game::Inventory pack = current_pack(s);
      if (const std::optional<std::uint64_t> slot = pack_slot_of(pack, a.pick))
        (void)act_on_option(s, mo::OfferX{a.pick, *slot});
    }
    if (a.type_text) type_into_amount_prompt(s, text_to_keys(*a.type_text, false));
  }

  void accept() {
    // There is no done mark, so accepting is repeated on each frame on which the window and its
    // offer rows are there.
    if (!a.accept || !is_playing(s) || !s.trade_window || !offer_rows(s)) return;
    accept_trade(s);
  }

  void eat() {
    if (!a.eat || progress.done.eat || !is_playing(s)) return;
    const game::Inventory pack = current_pack(s);
    for (std::size_t i = 0; i < pack.size(); ++i) {
      if (!pack[i] || pack[i]->item == nullptr || !pack[i]->item->food) continue;
      progress.done.eat = true;
      (void)act_on_option(s, mo::Eat{pack[i]->item, i});
      return;
    }
  }

  void grave() {
    if (!a.grave || progress.done.grave || !ready()) return;
    for (const GraveMark& g : m().header.graves) {
      if (g.owner != m().header.own_name) continue;
      progress.done.grave = true;
      keep_act(out, act_on_option(s, mo::OpenGrave{g.id}));
      return;
    }
  }

  void climb() {
    if (!a.climb || progress.done.climb || !ready() || m().passages.empty()) return;
    // Starting from the first passage means one is chosen even when all are on another level. A
    // later one replaces it only if strictly nearer.
    const PassageEntry* best = &m().passages.front();
    std::uint32_t best_distance = distance(own(), best->tile);
    for (const PassageEntry& p : m().passages) {
      const std::uint32_t d = distance(own(), p.tile);
      if (d < best_distance) {
        best = &p;
        best_distance = d;
      }
    }
    progress.done.climb = true;
    // Keeps the level the player left, so that a change of level can be recognised afterwards.
    progress.climb_from = own().level;
    keep_act(out, act_on_option(s, mo::Pass{best->id}));
  }

  void attack() {
    if (!a.attack || !ready() || !idle(m()) || !since(progress.attack_try, now)) return;
    if (s.trade_window || s.pending_trade_opening.due) return;
    const auto listed = [&](std::uint32_t id) {
      return std::ranges::any_of(m().header.monsters, [&](const HeaderMonster& h) { return h.id == id; });
    };
    // The current fight is left alone while its monster is still listed. Once it is gone, the next
    // try picks a new target.
    if (s.fights.fighting == 1 && listed(s.fights.fought_monster)) return;
    const HeaderMonster* best = nullptr;
    std::uint32_t best_distance = FAR;
    for (const HeaderMonster& h : m().header.monsters) {
      const game::Monster* def = monster_def(m(), h);
      if (def == nullptr || def->key != *a.attack) continue;
      const std::uint32_t d = distance(own(), h.tile);
      if (d >= FAR) continue;
      // At equal distance the lower id wins, so the choice does not depend on the list's order:
      // ids 9 and 4 both at distance 2 give 4.
      if (best == nullptr || d < best_distance || (d == best_distance && h.id < best->id)) {
        best = &h;
        best_distance = d;
      }
    }
    if (best == nullptr) return;
    progress.attack_try = now;
    keep_act(out, act_on_option(s, mo::AttackMonster{best->id}));
  }

  void talk() {
    if (a.talk == nullptr || progress.done.talk || !ready()) return;
    std::vector<const NpcEntry*> people;
    for (const NpcEntry& n : m().npcs)
      if (n.npc == a.talk) people.push_back(&n);
    // If the person is not in the mirror or is on another level, the mark stays clear and the step
    // waits.
    if (const NpcEntry* n = nearest_of(people, own(), npc_tile)) {
      progress.done.talk = true;
      keep_act(out, act_on_option(s, mo::TalkTo{n->id}));
    }
  }

  void dialogue() {
    if (!s.open_dialog || s.open_dialog->mode == DialogueMode::Closed) return;
    // The page is read once, before anything changes it, so each frame takes at most one step
    // through the dialogue. With `pages` at 2, two line pages are turned and a third stays on
    // screen. The answer is given only after the listed choices are used up.
    const bool line_page = std::holds_alternative<dialogue_view::Line>(dialogue_page(*s.open_dialog));
    if (line_page) {
      if (progress.pages_turned < a.pages) {
        continue_dialogue(s);
        progress.pages_turned += 1;
      }
    } else if (progress.choices_made < a.choose.size()) {
      const std::uint64_t choice = a.choose[progress.choices_made];
      progress.choices_made += 1;
      choose_dialogue_choice(s, choice);
    } else if (a.answer && !progress.done.answer) {
      progress.done.answer = true;
      choose_dialogue_answer(s, *a.answer);
    }
  }

  void open_quest(const std::optional<std::string>& key) {
    if (!key || progress.done.open_quest || !s.quest_book) return;
    // Marked before the lookup, so an unknown key is searched for once and then ignored.
    progress.done.open_quest = true;
    const auto& quests = s.quest_book->definitions;
    const auto at = std::ranges::find(quests, *key, &protocol::QuestDef::key);
    if (at == quests.end()) return;
    (void)apply_screen_command(s, ScreenCommand{ScreenCommandKind::ShowTab, static_cast<std::uint8_t>(SideTab::Quests), 0, 0, {}});
    (void)apply_screen_command(
        s, ScreenCommand{ScreenCommandKind::OpenQuestSheet, 0, static_cast<std::uint16_t>(at - quests.begin()), 0, {}});
  }

  void message() {
    if (!a.message || progress.done.message || !is_playing(s) || !s.world) return;
    // The delay counts from the first frame this step could run, not from the start of the
    // session: first seen at tick 100 with a delay of 5, the message goes at tick 105.
    if (!progress.message_start) progress.message_start = m().header.tick;
    if (m().header.tick < *progress.message_start + a.message_after) return;
    progress.done.message = true;
    const std::optional<PlayerName> name = player_name(a.message->first);
    if (!name) return;
    Conversations& talks = s.conversations;
    // Must be worked out before `shown` is replaced below, or it would be false every time. Scroll
    // and caret are reset only when the conversation changes.
    const bool another = !talks.shown || !(*talks.shown == *name);
    Conversation& c = touch_conversation(talks, *name);
    c.unread = false;
    talks.shown = *name;
    talks.panel_open = true;
    if (another) {
      talks.scroll = 0.0f;
      talks.message.caret = 0;
    }
    // A text that fails the check sends nothing, but the conversation stays open.
    if (std::optional<std::string> text = protocol::check_short_text(a.message->second))
      talks.requests.push_back(protocol::social_request::Whisper{player_name_text(*name), std::move(*text)});
  }

  void moderation() {
    // Muting wins when both are given, and since the two share one mark the unmute is then not
    // run.
    const std::optional<std::string>& target = a.mute ? a.mute : a.unmute;
    if (!target || progress.done.mute || !is_playing(s)) return;
    progress.done.mute = true;
    const std::optional<PlayerName> name = player_name(*target);
    if (!name) return;
    Moderation& mod = s.moderation;
    mod.moderator = true;
    mod.request_name = *name;
    if (a.mute) {
      mod.request = MuteRequest::Mute;
    } else {
      // A sample mute, so that the unmute dialog has one to show.
      const std::string text = player_name_text(*name);
      mod.muted_entries = {protocol::MuteEntry{text, SAMPLE_MUTE_UNTIL, std::string(SAMPLE_MUTE_REASON)}};
      mod.muted = {text};
      mod.request = MuteRequest::Unmute;
    }
    if (s.world) open_mute_dialog(mod);
    if (!a.type_text) return;
    // Picks a preset duration and puts the focus on the reason, so that the typed text lands
    // there.
    if (mod.mute_dialog_open) {
      mod.choice = MuteDurationKind::Preset;
      mod.preset = SAMPLE_MUTE_PRESET;
      mod.focus = MuteFocus::Reason;
    }
    type_into_mute_dialog(s, text_to_keys(*a.type_text, false));
  }

  void follow() {
    if (!a.follow || progress.done.follow || !ready()) return;
    PlayerId id;
    if (!matched_player(m(), *a.follow, &id)) return;
    progress.done.follow = true;
    std::optional<protocol::ClientMessage> made = walk_order(s, act::Follow{id});
    if (!made) return;
    // walk_order may give a different message or none. The session notes whom it follows only when
    // the message really is this follow request.
    if (const auto* sent = std::get_if<protocol::client_message::Act>(&*made);
        sent != nullptr && sent->action == protocol::ClientAction{act::Follow{id}})
      s.followed_player = id;
    out.push_back(std::move(*made));
  }
};

}  // namespace

const NpcEntry* nearest_npc_with_service(const WorldMirror& mirror, std::uint8_t service) {
  const auto wanted = service == 0 ? game::NpcService::Bank : game::NpcService::Market;
  std::vector<const NpcEntry*> people;
  for (const NpcEntry& n : mirror.npcs)
    if (n.npc != nullptr && std::ranges::find(n.npc->services, wanted) != n.npc->services.end()) people.push_back(&n);
  const Tile from = mirror.header.own_tile;
  // Distances run to the single tile npc_tile gives, so a person who covers the player's own tile
  // is taken before the distances are compared.
  for (const NpcEntry* n : people)
    if (npc_covers_tile(*n, from)) return n;
  return nearest_of(people, from, npc_tile);
}

const NpcEntry* quest_giver_for(const WorldMirror& mirror, const QuestBook* quests, const game::ActionDef& action,
                                const std::optional<InventoryView>& carried) {
  const std::span<const protocol::SkillXp> skills = mirror.header.skills;
  // Without a view of the pack, the check runs as if the player carried and wore nothing.
  const std::optional<game::Refusal> refused = carried ? check_tool(skills, action, carried->slots, carried->worn.worn)
                                                       : check_tool(skills, action, {}, WornItems{});
  if (!refused || action.tool == nullptr || quests == nullptr) return nullptr;
  // Progress names a quest by a 16-bit index.
  const std::size_t count =
      std::min<std::size_t>(quests->checked.size(), std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1);
  // People are the outer loop, so the first in the mirror's order with a fitting quest is chosen,
  // however far away.
  for (const NpcEntry& n : mirror.npcs) {
    if (n.npc == nullptr) continue;
    for (std::size_t q = 0; q < count; ++q) {
      const std::optional<CheckedQuest>& quest = quests->checked[q];
      if (quest && hands_out(*quests, static_cast<std::uint16_t>(q), *quest, n.npc, *action.tool)) return &n;
    }
  }
  return nullptr;
}

// The result points into the mirror and is good only as long as its station list is unchanged.
const StationEntry* nearest_station(const WorldMirror& mirror, const game::StationDef* station) {
  std::vector<const StationEntry*> found;
  for (const StationEntry& e : mirror.stations)
    if (e.station == station) found.push_back(&e);
  return nearest_of(found, mirror.header.own_tile,
                    [](const StationEntry& e) { return Tile{e.x, e.y, e.level}; });
}

std::vector<std::uint32_t> text_to_keys(std::string_view text, bool tab_switches) {
  std::vector<std::uint32_t> keys;
  for (std::size_t at = 0; at < text.size();) {
    // Decoding moves `at` forward, which is why the loop has no step of its own. A character of
    // several bytes becomes one key.
    const char32_t c = base::next_utf8_lossy(text, at);
    if (c == U'\n') {
      keys.push_back(KEY_SUBMIT);
    } else if (c == U'\t' && tab_switches) {
      keys.push_back(KEY_SWITCH);
    } else {
      keys.push_back(static_cast<std::uint32_t>(c));
    }
  }
  return keys;
}

bool matches_node_name(std::string_view name, std::string_view wanted) { return has_matching_word(name, wanted); }

std::vector<protocol::ClientMessage> run_scripted_actions(ScriptProgress& progress, SessionState& session,
                                                          const ScriptedActions& actions,
                                                          const ScreenRegions& regions, ScreenUi& ui,
                                                          const shapes::Rect& screen, double now) {
  Steps pass{progress, session, actions, regions, ui, screen, now, {}};
  // The order matters: offer runs before sell and pick, which read its mark, so an offer and its
  // sale can fall in the same frame.
  pass.drop();
  pass.walk();
  pass.gather();
  pass.make();
  pass.open_make();
  pass.make_bar();
  pass.wear();
  pass.trade();
  pass.bank();
  pass.spoils();
  pass.search();
  pass.wheel();
  pass.market();
  pass.market_item();
  pass.market_views();
  pass.modify();
  pass.market_slot();
  pass.order();
  pass.trade_with();
  pass.offer();
  pass.sell();
  pass.pick();
  pass.accept();
  pass.eat();
  pass.grave();
  pass.climb();
  pass.attack();
  pass.talk();
  pass.dialogue();
  pass.open_quest(actions.open_quest);
  pass.message();
  pass.moderation();
  pass.follow();
  // A member of a local is not moved on return by itself, so without the move the messages would
  // be copied.
  return std::move(pass.out);
}

}  // namespace dm::client
