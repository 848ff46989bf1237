/*
 * Runs scripted steps against a hand-built session and checks three places where their effect can
 * land: the progress record, the returned client messages and the session itself. A table covers
 * the single-frame behaviour, giving each case a new fixture, one call of run_scripted_actions and
 * a check of what came of it. The tests that follow the table cover step order, retry waits, trade
 * requests, name matching, wheel scrolling and typed text. Those about waiting keep one
 * ScriptProgress over several calls, since it carries what was already tried. Targets in the
 * fixture are placed so that a wrong choice by list order, distance or id gives a different id in
 * the message.
 */
#include "client/screen/frame/scripted_actions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/market/market_input.hpp"
#include "client/screen/moderation/mute_layout.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/session/player_name.hpp"
#include "client/session/quest_book.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using testing_frame::OWN;
using testing_frame::played_session;
namespace act = protocol::client_action;
namespace ia = protocol::item_action;

// The fixture's player entry and the trade offer both use this id, so a TradeWith order can be
// compared whole with the one expected.
constexpr PlayerId BOB{2, 7};

// Keeps the mirror's two node indexes in step: the definition by tile, and the tiles by sector in
// the order of the calls. A second call for the same tile would replace its definition but list
// the tile twice.
void add_node(WorldMirror& m, const game::NodeDef* def, Tile tile) {
  m.nodes_by_tile.insert_or_assign(tile, def);
  // A sector is 64 tiles a side, so (60, 60) and (11, 10) both divide down to sector (0, 0) and
  // share one list. The order within that list matters to the gather cases.
  m.node_tiles_by_sector[SectorKey{tile.level, static_cast<std::uint16_t>(tile.x / 64),
                                   static_cast<std::uint16_t>(tile.y / 64)}]
      .push_back(tile);
}

// The packed position is filled from x and y and the level has its own field, so both must be set
// for the person to stand on the intended tile.
NpcEntry person(std::uint64_t id, std::string_view key, Tile tile) {
  NpcEntry n;
  n.id = id;
  n.npc = testing_mirror::npc(key);
  n.tile_xy = pack_xy(tile);
  n.level = tile.level;
  return n;
}

// The player Ada at (10, 10) on level 0 with people, stations, passages,
// nodes, creatures, graves and a second player around her.
SessionState fixture() {
  // The checks rely on what played_session brings, such as the tick, which they read back as 100.
  SessionState s = played_session();
  WorldMirror& m = *s.world;
  // Throws because a function that returns a value cannot use the ASSERT macros, and a fixture
  // without its sector would make the cases fail for misleading reasons.
  if (!apply_sector(m, testing_mirror::empty_sector(SectorKey{0, 0, 0})))
    throw std::runtime_error("the test sector is refused");
  // The banker listed first, 20, is four tiles away and banker 22 is diagonally adjacent at (11,
  // 11), so taking the first match instead of the nearest would show. The toolsmith stands far
  // off, which lets the quest cases prove that she is chosen for what she keeps.
  m.npcs = {person(20, "banker", Tile{14, 10, 0}), person(21, "broker", Tile{10, 16, 0}),
            person(22, "banker", Tile{11, 11, 0}), person(23, "toolsmith", Tile{30, 30, 0})};
  // Again the farther one comes first: furnace 40 at (20, 20), furnace 41 two tiles from the
  // player. Steps that need a station are expected to name 41.
  m.stations = {StationEntry{testing_mirror::station("furnace"), 40, 20, 20, 0, 0},
                StationEntry{testing_mirror::station("furnace"), 41, 12, 10, 0, 0}};
  // Passage 50 is twenty tiles away and 51 only two, so the climb case has to pass over the first
  // entry.
  m.passages = {PassageEntry{50, nullptr, Tile{10, 30, 0}, {}, 0, 0},
                PassageEntry{51, nullptr, Tile{10, 12, 0}, {}, 0, 0}};
  // The first rock of the list lies far away, the copper rock close by.
  add_node(m, testing_mirror::node("tin_rock"), Tile{60, 60, 0});
  // Must stay after the tin rock. The gather case for "ROCK" expects the rock that was added
  // first, not the nearer one.
  add_node(m, testing_mirror::node("copper_rock"), Tile{11, 10, 0});
  game::Monster rat;
  // Key and name differ only in the capital letter. The attack cases use this to show that the key
  // is what is matched, exactly: "rat" finds a target and "Rat" finds none.
  rat.key = "rat";
  rat.name = "Rat";
  m.monster_kinds = {rat};
  // Monsters 7 and 5 are both three tiles from (10, 10), with the higher id listed first, so the
  // tie has to be settled by id and not by list order. Monster 3 has the lowest id but is far
  // away, so id alone must not decide.
  m.header.monsters = {HeaderMonster{7, 0, Tile{13, 10, 0}}, HeaderMonster{5, 0, Tile{10, 13, 0}},
                       HeaderMonster{3, 0, Tile{40, 40, 0}}};
  m.header.players.push_back(HeaderPlayer{.id = BOB, .tile = Tile{12, 12, 0}, .name = "Bob"});
  // Bob's grave is listed first and lies nearer than Ada's, so opening 61 shows that the name on
  // the grave decides, not distance or order.
  m.header.graves = {GraveMark{60, "Bob", Tile{9, 9, 0}}, GraveMark{61, "Ada", Tile{8, 8, 0}}};
  // Slots 2 and 5 are filled and the slots around them left empty, so cases can name an empty slot
  // such as 3, and a slot number cannot be mistaken for a position in a packed list. Setups add
  // their own items from slot 6 on.
  m.pack = game::Inventory(40);
  m.pack[2] = game::ItemStack{game::item_by_key("knife"), 1};
  m.pack[5] = game::ItemStack{game::item_by_key("shrimp"), 1};
  return s;
}

// What one call left behind. Changes to the session are not in here; the checks read them from the
// SessionState that was passed in.
struct Outcome {
  ScriptProgress progress;
  std::vector<protocol::ClientMessage> out;
};

// Starts from empty progress and a new ScreenUi on each call, so it shows what a step does the
// first time it runs. Tests of retries must call run_scripted_actions themselves and keep the
// progress.
Outcome act_once(SessionState& s, const ScriptedActions& a, double now = 10.0) {
  Outcome r;
  ScreenUi ui;
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  r.out = run_scripted_actions(r.progress, s, a, regions, ui, shapes::Rect{0, 0, 1280, 720}, now);
  return r;
}

// The action of each Act message, in order.
std::vector<protocol::ClientAction> acts(const std::vector<protocol::ClientMessage>& out) {
  // Messages of other kinds are skipped, so a position in this list need not be the same position
  // in `out`.
  std::vector<protocol::ClientAction> actions;
  for (const protocol::ClientMessage& m : out)
    if (const auto* a = std::get_if<protocol::client_message::Act>(&m)) actions.push_back(a->action);
  return actions;
}

// The order a message asks for, before any walk toward it replaced it.
bool asks(const std::vector<protocol::ClientMessage>& out, const protocol::ClientAction& wanted) {
  // Compares whole actions, target and quantities included, at any position. The right kind of
  // order aimed at the wrong id therefore does not count.
  const std::vector<protocol::ClientAction> all = acts(out);
  return std::find(all.begin(), all.end(), wanted) != all.end();
}

// One row of the table. `ask` fills in the script, `setup` then changes the fixture session, the
// step runs once, and `check` sees the outcome and the changed session.
struct StepCase {
  const char* name;
  std::function<void(ScriptedActions&)> ask;
  std::function<void(SessionState&)> setup;
  std::function<void(const Outcome&, const SessionState&)> check;
};


// Item actions such as a sale or a trade step wait in the session's own queue, so these cases look
// there and not in the returned messages. Only the kind is compared, not what the action carries.
template <class Action>
bool queued(const SessionState& s) {
  return std::ranges::any_of(s.item_actions.to_send,
                             [](const protocol::ItemAction& a) { return std::holds_alternative<Action>(a); });
}

// The toolsmith's quest, which keeps a bronze pickaxe for whoever has none.
void pickaxe_quest(SessionState& s, std::optional<protocol::QuestState> progress = std::nullopt) {
  CheckedQuest quest;
  quest.key = "tools";
  quest.giver = testing_mirror::npc("toolsmith");
  quest.keeps = {{testing_mirror::npc("toolsmith"), game::item_by_key("bronze_pickaxe")}};
  // Starting from an empty book puts the pushed quest at index 0, which is the index the progress
  // entry below refers to. Without a given state no entry is added, which stands for a quest not
  // yet begun.
  s.quest_book = QuestBook{};
  s.quest_book->checked.push_back(std::move(quest));
  if (progress) s.quest_book->progress.push_back(protocol::QuestEntry{.quest = 0, .state = *progress});
}

// A fresh session shows no item and has no order form; the empty-slot case reads `shown` back as
// null after this setup.
void open_market(SessionState& s) { s.market_panel.session = MarketSession{}; }

// A market open on the knife's page, its live quote loaded.
void knife_page(SessionState& s) {
  open_market(s);
  // Leaves the order form on the sell side, so the cases that ask for a buy can tell a switched
  // side from an untouched one.
  fill_market_price(s, game::item_by_key("knife"), protocol::OrderSide::Sell, 1);
  s.quote = MarketQuote{};
  s.quote->item = game::item_by_key("knife");
}

// Opens each case's dialogue with the same remaining arguments, so the cases differ only in their
// pages and in what follows them.
void open_dialogue_of(SessionState& s, std::vector<game::DialoguePage> pages, DialogueFollowUp end = {}) {
  open_dialogue(s.open_dialog, std::move(pages), std::move(end), true, 0, 20);
}

// With a single line the page is at its question as soon as it opens, so a choice can be made in
// the first frame. Each answer has a line of its own, which is why choosing one leads to the
// ShowsAnswer mode instead of ending the dialogue.
game::DialoguePage page_with_answers() {
  game::DialoguePage page;
  page.lines = {"Which way?"};
  page.answers = {game::DialogueAnswer{"North", {"Cold up there."}, {}},
                  game::DialogueAnswer{"South", {"Warm down there."}, {}}};
  return page;
}

// A trade with Bob whose window shows his offer.
void trade_open(SessionState& s) {
  protocol::TradeOffer offer;
  offer.counterpart = BOB;
  offer.name = "Bob";
  offer.trade_number = 9;
  // The offer is kept twice, once as the session's current offer and once in the window. Both are
  // needed: one accept case drops the window and expects nothing to be queued although the offer
  // remains.
  s.current_trade_offer = offer;
  s.trade_window = TradeWindow{};
  s.trade_window->offer = offer;
}

// The cases share no state, so rows can be added or moved freely. A step that only waits is
// checked by its progress flag staying false, which leaves it to be tried again in a later frame.
TEST(ScriptedActions, EachStepActsOnTheFixtureMirror) {
  const auto none = [](SessionState&) {};
  const std::vector<StepCase> cases = {
      {"--drop drops the item of its pack slot", [](ScriptedActions& a) { a.drop = 2; }, none,
       [](const Outcome& r, const SessionState& s) {
         // The drop is looked for in the session's item action queue, because it does not have to
         // appear among the returned messages.
         EXPECT_TRUE(r.progress.done.drop);
         EXPECT_FALSE(s.item_actions.to_send.empty());
       }},
      {"--drop on an empty slot waits", [](ScriptedActions& a) { a.drop = 3; }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_FALSE(r.progress.done.drop); }},
      {"--walk clicks its tile once", [](ScriptedActions& a) { a.walk = std::pair{12, 10}; }, none,
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(r.progress.walk_sent);
         EXPECT_EQ(r.out.size(), 1u);
       }},
      {"--gather copper takes the copper rock", [](ScriptedActions& a) { a.gather = "copper"; }, none,
       [](const Outcome& r, const SessionState&) {
         // Gathering records a try and not a finished step, since it is repeated after an
         // interval. The ASSERT ends this check early when no try was made.
         ASSERT_TRUE(r.progress.gather_try);
         EXPECT_TRUE(asks(r.out, act::Gather{game::pack_tile(Tile{11, 10, 0})}));
       }},
      {"--gather rock takes the first rock of the list, however far", [](ScriptedActions& a) { a.gather = "ROCK"; },
       none,
       [](const Outcome& r, const SessionState&) {
         // Both rocks match the word whatever its case, and list order wins over distance here,
         // unlike for stations, people and passages: (60, 60) is taken although (11, 10) is
         // adjacent.
         EXPECT_TRUE(asks(r.out, act::Gather{game::pack_tile(Tile{60, 60, 0})}));
       }},
      {"--gather of no node's word does nothing", [](ScriptedActions& a) { a.gather = "cop"; }, none,
       [](const Outcome& r, const SessionState&) {
         // "cop" is only part of a word, so no node matches. No try is recorded either, so no
         // retry wait begins.
         EXPECT_FALSE(r.progress.gather_try);
         EXPECT_TRUE(r.out.empty());
       }},
      {"--open-make uses the nearest station of its kind",
       [](ScriptedActions& a) { a.open_make = testing_mirror::station("furnace"); }, none,
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(r.progress.done.open_make);
         EXPECT_TRUE(asks(r.out, act::UseStation{41}));
       }},
      {"--make-bar selects its row and scrolls to the top", [](ScriptedActions& a) { a.make_bar = game::item_by_key("knife"); },
       [](SessionState& s) {
         s.make_dialog = MakeDialog{};
         s.make_dialog->tiles = {game::item_by_key("shrimp"), game::item_by_key("knife")};
         // A scroll other than zero, so that the reset to the top can be seen.
         s.make_dialog->scroll = 30.0f;
       },
       [](const Outcome&, const SessionState& s) {
         EXPECT_TRUE(s.make_dialog->picked);
         EXPECT_EQ(s.make_dialog->picked_tile, 1u);
         EXPECT_EQ(s.make_dialog->scroll, 0.0f);
       }},
      {"--wear keeps waiting for an item it cannot find while wearing the others",
       [](ScriptedActions& a) { a.wear = {game::item_by_key("shrimp"), game::item_by_key("trout"), game::item_by_key("knife")}; }, none,
       [](const Outcome& r, const SessionState&) {
         // The indexes are positions in the script's wear list, not pack slots. Of shrimp, trout
         // and knife the pack lacks the trout, so positions 0 and 2 are recorded and position 1
         // stays open; the count of 2 leaves the step unfinished.
         EXPECT_EQ(r.progress.worn_items, (std::vector<std::uint64_t>{0, 2}));
         EXPECT_EQ(r.progress.worn, 2u);
       }},
      {"--bank goes to the banker the player stands next to",
       [](ScriptedActions& a) { a.bank = true; }, none,
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(r.progress.done.bank);
         EXPECT_TRUE(asks(r.out, act::BankAt{22}));
       }},
      {"--market goes to the broker", [](ScriptedActions& a) { a.market = true; }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_TRUE(asks(r.out, act::MarketAt{21})); }},
      {"--spoils shows the bank's spoils from the top", [](ScriptedActions& a) { a.spoils = true; },
       [](SessionState& s) {
         s.bank_panel = BankPanel{};
         s.bank_panel->scroll = 40.0f;
       },
       [](const Outcome&, const SessionState& s) {
         EXPECT_TRUE(s.bank_panel->loot_view);
         EXPECT_EQ(s.bank_panel->scroll, 0.0f);
       }},
      {"--search types into the open bank's field", [](ScriptedActions& a) { a.search = "ore"; },
       [](SessionState& s) { s.bank_panel = BankPanel{}; },
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.search);
         EXPECT_EQ(s.bank_panel->search.text, "ore");
       }},
      {"--search with neither the bank nor the browse page waits", [](ScriptedActions& a) { a.search = "ore"; }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_FALSE(r.progress.done.search); }},
      {"--chart and --market-tab set the open market's views",
       [](ScriptedActions& a) {
         a.chart = ChartKind::Orders;
         a.market_tab = MarketTab::Transactions;
       },
       [](SessionState& s) { s.market_panel.session = MarketSession{}; },
       [](const Outcome& r, const SessionState& s) {
         EXPECT_EQ(s.market_panel.session->chart_mode, ChartKind::Orders);
         EXPECT_EQ(s.market_panel.session->tab, MarketTab::Transactions);
         EXPECT_TRUE(r.progress.done.chart && r.progress.done.market_tab);
       }},
      {"--eat eats the first food of the pack", [](ScriptedActions& a) { a.eat = true; }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_TRUE(r.progress.done.eat); }},
      {"--grave opens the player's own grave", [](ScriptedActions& a) { a.grave = true; }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_TRUE(asks(r.out, act::OpenGrave{61})); }},
      {"--climb takes the nearest passage and notes the level", [](ScriptedActions& a) { a.climb = true; }, none,
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(asks(r.out, act::Pass{51}));
         // The level the climb started from, here the player's level 0.
         EXPECT_EQ(r.progress.climb_from, 0);
       }},
      {"--climb acts with no passage on the player's level", [](ScriptedActions& a) { a.climb = true; },
       [](SessionState& s) {
         // Moves both passages off the player's level, leaving none to choose. The step still
         // counts as done and notes the starting level, so it does not wait for a passage to
         // appear.
         for (PassageEntry& p : s.world->passages) p.tile.level = 3;
       },
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(r.progress.done.climb);
         EXPECT_EQ(r.progress.climb_from, 0);
       }},
      {"--attack takes the nearest, ties to the lower id", [](ScriptedActions& a) { a.attack = "rat"; }, none,
       [](const Outcome& r, const SessionState&) {
         ASSERT_TRUE(r.progress.attack_try);
         EXPECT_TRUE(asks(r.out, act::AttackMonster{5}));
       }},
      {"--attack of no listed kind does nothing", [](ScriptedActions& a) { a.attack = "Rat"; }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_FALSE(r.progress.attack_try); }},
      {"--talk talks to the nearest person of that kind",
       [](ScriptedActions& a) { a.talk = testing_mirror::npc("banker"); }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_TRUE(asks(r.out, act::TalkTo{22})); }},
      {"--message brings the conversation forward and whispers",
       [](ScriptedActions& a) { a.message = std::pair<std::string, std::string>{"Bob", "hello"}; }, none,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.message);
         EXPECT_TRUE(s.conversations.panel_open);
         // A whisper goes into the conversations' request list, so it is checked there and not
         // among the returned messages. The ASSERT guards the read of the first element.
         ASSERT_EQ(s.conversations.requests.size(), 1u);
         EXPECT_EQ(s.conversations.requests[0],
                   (protocol::SocialRequest{protocol::social_request::Whisper{"Bob", "hello"}}));
       }},
      {"--message waits for its ticks", [](ScriptedActions& a) {
         a.message = std::pair<std::string, std::string>{"Bob", "hello"};
         a.message_after = 5;
       },
       none,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_FALSE(r.progress.done.message);
         // The first frame only notes the current tick, 100, as the start of the wait. The five
         // ticks are counted from there, not from tick zero.
         EXPECT_EQ(r.progress.message_start, 100u);
         EXPECT_TRUE(s.conversations.requests.empty());
       }},
      {"--message to an invalid name gives up",
       [](ScriptedActions& a) { a.message = std::pair<std::string, std::string>{"Bob Smith", "hi"}; }, none,
       [](const Outcome& r, const SessionState& s) {
         // The space makes the name invalid. The step is marked done all the same, because waiting
         // would not make the name valid, and no conversation is opened for it.
         EXPECT_TRUE(r.progress.done.message);
         EXPECT_TRUE(s.conversations.open.empty());
       }},
      {"--unmute makes a moderator with a mute to show", [](ScriptedActions& a) { a.unmute = "Bob"; }, none,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.mute);
         EXPECT_EQ(s.moderation.moderator, true);
         EXPECT_EQ(s.moderation.muted, (std::vector<std::string>{"Bob"}));
         // The step makes up this entry itself so that the dialog has something to show without a
         // server's list. All three values must match the ones it writes, so a change to either
         // side needs the same change here.
         const protocol::MuteEntry sample{"Bob", 1'794'849'600, "Spamming the square with gold-selling links."};
         EXPECT_EQ(s.moderation.muted_entries, (std::vector<protocol::MuteEntry>{sample}));
         ASSERT_TRUE(s.moderation.unmute_field);  // the unmute dialog is open on it
         EXPECT_EQ(s.moderation.unmute_target, player_name("Bob"));
         EXPECT_FALSE(s.moderation.mute_dialog_open);
       }},
      {"--unmute with --type types the unmute dialog's reason",
       [](ScriptedActions& a) {
         a.unmute = "Bob";
         a.type_text = "sorry";
       },
       none,
       [](const Outcome&, const SessionState& s) {
         ASSERT_TRUE(s.moderation.unmute_field);
         EXPECT_EQ(s.moderation.unmute_field->text, "sorry");
       }},
      {"--mute opens the mute dialog on its player", [](ScriptedActions& a) { a.mute = "Bob"; }, none,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.mute);
         EXPECT_TRUE(s.moderation.mute_dialog_open);
         EXPECT_EQ(s.moderation.mute_target, player_name("Bob"));
         EXPECT_EQ(s.moderation.choice, MuteDurationKind::Nothing);
         EXPECT_EQ(s.moderation.request, MuteRequest::None);
       }},
      {"--mute with --type takes 48 hours and types the reason",
       [](ScriptedActions& a) {
         a.mute = "Bob";
         a.type_text = "gold spam";
       },
       none,
       [](const Outcome&, const SessionState& s) {
         ASSERT_TRUE(s.moderation.mute_dialog_open);
         EXPECT_EQ(s.moderation.choice, MuteDurationKind::Preset);
         // Compares the label and not the index, so the presets may be reordered as long as the
         // step still picks the one for 48 hours.
         EXPECT_EQ(MUTE_PRESETS[s.moderation.preset].label, "48 hours");
         EXPECT_EQ(s.moderation.focus, MuteFocus::Reason);
         EXPECT_EQ(s.moderation.reason_field.text, "gold spam");
       }},
      {"--mute of an invalid name gives up", [](ScriptedActions& a) { a.mute = "toolongname_xyz"; }, none,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.mute);
         // The name is refused before the session is turned into a moderator's, so giving up
         // leaves no trace beyond the done flag.
         EXPECT_FALSE(s.moderation.moderator);
       }},
      {"--follow follows the named player", [](ScriptedActions& a) { a.follow = "bob"; }, none,
       [](const Outcome& r, const SessionState&) {
         // The script says "bob" and the player is called "Bob": the name is found whatever its
         // case. The check asks only that something was sent, not which message.
         EXPECT_TRUE(r.progress.done.follow);
         EXPECT_FALSE(r.out.empty());
       }},
      {"--follow of oneself does nothing", [](ScriptedActions& a) { a.follow = "Ada"; }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_FALSE(r.progress.done.follow); }},
      {"--gather without a tool goes to the person whose quest keeps one",
       [](ScriptedActions& a) { a.gather = "copper"; }, [](SessionState& s) { pickaxe_quest(s); },
       [](const Outcome& r, const SessionState&) {
         ASSERT_TRUE(r.progress.gather_try);
         // Ada has no pickaxe and the toolsmith's quest keeps one, so the step heads for person 23
         // first. Without the quest in the book the same script goes straight to the rock, as the
         // earlier copper case shows.
         EXPECT_TRUE(asks(r.out, act::TalkTo{23}));
       }},
      {"--gather with the tool in the pack goes to the node", [](ScriptedActions& a) { a.gather = "copper"; },
       [](SessionState& s) {
         pickaxe_quest(s);
         s.world->pack[7] = game::ItemStack{game::item_by_key("bronze_pickaxe"), 1};
       },
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(asks(r.out, act::Gather{game::pack_tile(Tile{11, 10, 0})}));
       }},
      {"--gather passes the giver of a finished quest", [](ScriptedActions& a) { a.gather = "copper"; },
       [](SessionState& s) { pickaxe_quest(s, protocol::Finished{}); },
       [](const Outcome& r, const SessionState&) {
         // A finished quest no longer offers its tool, so the detour is dropped and the rock is
         // asked for even though the pack still lacks a pickaxe.
         EXPECT_TRUE(asks(r.out, act::Gather{game::pack_tile(Tile{11, 10, 0})}));
       }},
      {"--make of a recipe made anywhere asks for as many as possible",
       [](ScriptedActions& a) { a.make = game::recipe_by_key("cut_shafts_logs"); },
       [](SessionState& s) { s.world->pack[6] = game::ItemStack{game::item_by_key("logs"), 1}; },
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(r.progress.make_done);
         ASSERT_TRUE(r.progress.make_try);
         // The tick of the try is kept because a later try must wait for ticks as well as for
         // time.
         EXPECT_EQ(r.progress.make_try->tick, 100u);
         EXPECT_TRUE(asks(r.out, act::MakeRecipe{game::recipe_by_key("cut_shafts_logs"), std::nullopt, std::nullopt}));
       }},
      {"--make at a station uses the nearest one and the dialog's quantity",
       [](ScriptedActions& a) { a.make = game::recipe_by_key("smelt_bronze_bar"); },
       [](SessionState& s) {
         s.world->pack[6] = game::ItemStack{game::item_by_key("copper_ore"), 1};
         s.world->pack[7] = game::ItemStack{game::item_by_key("tin_ore"), 1};
         // This is the index of a choice, not an amount: choice 1 comes out as a quantity of 5 in
         // the order below, next to furnace 41.
         s.make_quantity_choice = 1;
       },
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(asks(r.out, act::MakeRecipe{game::recipe_by_key("smelt_bronze_bar"), 41, 5}));
       }},
      {"--make without its inputs and no one to help asks nothing",
       [](ScriptedActions& a) { a.make = game::recipe_by_key("smelt_bronze_bar"); }, none,
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(r.out.empty());
         // Neither flag is set when the inputs are missing, so the step stays open and can act
         // once the pack holds them.
         EXPECT_FALSE(r.progress.make_try || r.progress.make_done);
       }},
      {"--market-item with none held opens a buy of one",
       [](ScriptedActions& a) { a.market_item = game::item_by_key("copper_ore"); },
       open_market,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.market_item);
         const MarketSession& m = *s.market_panel.session;
         EXPECT_EQ(m.shown, game::item_by_key("copper_ore"));
         ASSERT_TRUE(m.form);
         EXPECT_EQ(m.form->side, protocol::OrderSide::Buy);
         EXPECT_EQ(m.form->quantity.text, "1");
       }},
      {"--market-item with some in the bank sells what the pack holds",
       [](ScriptedActions& a) { a.market_item = game::item_by_key("knife"); },
       [](SessionState& s) {
         open_market(s);
         // The four knives in the bank must not be counted in the order. The pack holds one in
         // slot 2 from the fixture and one in slot 7 from this setup, which gives the expected
         // quantity of 2.
         s.bank = BankTabs{{game::ItemStack{game::item_by_key("knife"), 4}}};
         s.world->pack[7] = game::ItemStack{game::item_by_key("knife"), 1};
       },
       [](const Outcome&, const SessionState& s) {
         const MarketSession& m = *s.market_panel.session;
         ASSERT_TRUE(m.form);
         EXPECT_EQ(m.form->side, protocol::OrderSide::Sell);
         EXPECT_EQ(m.form->quantity.text, "2");
       }},
      {"--market-item waits for the market", [](ScriptedActions& a) { a.market_item = game::item_by_key("knife"); }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_FALSE(r.progress.done.market_item); }},
      {"--modify opens the price prompt of the own order and types into it",
       [](ScriptedActions& a) {
         // Own orders are counted from zero, so 1 means the second in the list, order 77. The next
         // case has a single order and the same number, and therefore waits.
         a.modify = 1;
         a.type_text = "45";
       },
       [](SessionState& s) {
         open_market(s);
         s.my_orders = {protocol::MyOrder{.id = 70, .item = game::item_by_key("knife"), .price = 30, .quantity = 2},
                        protocol::MyOrder{.id = 77, .item = game::item_by_key("shrimp"), .price = 12, .quantity = 5}};
       },
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.modify);
         EXPECT_EQ(s.amount_prompt.kind, AmountPromptKind::OrderPrice);
         EXPECT_EQ(s.amount_prompt.order, 77u);
         EXPECT_EQ(s.amount_prompt.text, "45");
       }},
      {"--modify waits for that many own orders", [](ScriptedActions& a) { a.modify = 1; },
       [](SessionState& s) {
         open_market(s);
         s.my_orders = {protocol::MyOrder{.id = 70, .item = game::item_by_key("knife"), .price = 30, .quantity = 2}};
       },
       [](const Outcome& r, const SessionState& s) {
         EXPECT_FALSE(r.progress.done.modify);
         EXPECT_EQ(s.amount_prompt.kind, AmountPromptKind::None);
       }},
      {"--market-slot offers the slot's item for sale", [](ScriptedActions& a) { a.market_slot = 2; }, open_market,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.market_slot);
         const MarketSession& m = *s.market_panel.session;
         EXPECT_EQ(m.shown, game::item_by_key("knife"));
         ASSERT_TRUE(m.form);
         EXPECT_EQ(m.form->side, protocol::OrderSide::Sell);
       }},
      {"--market-slot on an empty slot waits", [](ScriptedActions& a) { a.market_slot = 3; }, open_market,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_FALSE(r.progress.done.market_slot);
         EXPECT_EQ(s.market_panel.session->shown, nullptr);
       }},
      {"--order switches the side and types quantity, tab, price",
       [](ScriptedActions& a) {
         a.order = OrderSide::Buy;
         // The tab moves the typing from the quantity field to the price field, so one text fills
         // both: 3 pieces at a price of 40.
         a.type_text = "3\t40";
       },
       knife_page,
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.order);
         const MarketForm& form = *s.market_panel.session->form;
         EXPECT_EQ(form.side, protocol::OrderSide::Buy);
         EXPECT_EQ(form.quantity.text, "3");
         EXPECT_EQ(form.price.text, "40");
       }},
      {"--order waits for the item's live quote", [](ScriptedActions& a) { a.order = OrderSide::Buy; },
       [](SessionState& s) {
         knife_page(s);
         s.quote.reset();
       },
       [](const Outcome& r, const SessionState& s) {
         EXPECT_FALSE(r.progress.done.order);
         // The side is still the one knife_page set, which shows that the step changes nothing
         // while it waits, not merely that it is unfinished.
         EXPECT_EQ(s.market_panel.session->form->side, protocol::OrderSide::Sell);
       }},
      {"--trade-with asks the named player at once", [](ScriptedActions& a) { a.trade_with = "BOB"; }, none,
       [](const Outcome& r, const SessionState&) {
         EXPECT_TRUE(r.progress.done.trade_with);
         EXPECT_TRUE(asks(r.out, act::TradeWith{BOB}));
       }},
      {"--trade-with waits while a trade is open", [](ScriptedActions& a) { a.trade_with = "Bob"; }, trade_open,
       [](const Outcome& r, const SessionState&) {
         EXPECT_FALSE(r.progress.done.trade_with);
         EXPECT_TRUE(r.out.empty());
       }},
      {"--trade-back waits for the player's request", [](ScriptedActions& a) { a.trade_back = "Bob"; }, none,
       [](const Outcome& r, const SessionState&) { EXPECT_TRUE(r.out.empty()); }},
      {"--sell sells the offered piles once the offer is made",
       [](ScriptedActions& a) {
         a.offer = {game::item_by_key("shrimp")};
         a.sell = true;
       },
       [](SessionState& s) {
         s.world->pack[6] = game::ItemStack{game::item_by_key("anthracite"), 3};
         // The panel already holds a pile, matched by three pieces in pack slot 6, so there is
         // something to sell in the very frame in which the offer step runs.
         s.npc_trade_panel = NpcTradePanel{{game::OfferLine{game::item_by_key("anthracite"), 3}}, 20, testing_mirror::npc("antiquary")};
       },
       [](const Outcome& r, const SessionState& s) {
         EXPECT_TRUE(r.progress.done.sell);
         EXPECT_TRUE(queued<ia::Sell>(s));
       }},
      {"--sell waits for --offer", [](ScriptedActions& a) { a.sell = true; },
       [](SessionState& s) {
         s.world->pack[6] = game::ItemStack{game::item_by_key("anthracite"), 3};
         // The same filled panel as in the case before, but the script names nothing to offer. The
         // sale waits for the script's own offer and does not take a filled panel as a sign that
         // it was made.
         s.npc_trade_panel = NpcTradePanel{{game::OfferLine{game::item_by_key("anthracite"), 3}}, 20, testing_mirror::npc("antiquary")};
       },
       [](const Outcome& r, const SessionState& s) {
         EXPECT_FALSE(r.progress.done.sell);
         EXPECT_FALSE(queued<ia::Sell>(s));
       }},
      {"--accept accepts the shown trade", [](ScriptedActions& a) { a.accept = true; }, trade_open,
       [](const Outcome&, const SessionState& s) { EXPECT_TRUE(queued<ia::TradeStep>(s)); }},
      {"--accept waits while the offer just changed", [](ScriptedActions& a) { a.accept = true; },
       [](SessionState& s) {
         trade_open(s);
         // While this countdown is above zero the offer has only just changed, and the script must
         // hold back its acceptance.
         s.trade_window->change_countdown = 1.0f;
       },
       [](const Outcome&, const SessionState& s) { EXPECT_FALSE(queued<ia::TradeStep>(s)); }},
      {"--accept needs the trade window, not only the offer", [](ScriptedActions& a) { a.accept = true; },
       [](SessionState& s) {
         trade_open(s);
         s.trade_window.reset();
       },
       [](const Outcome&, const SessionState& s) { EXPECT_FALSE(queued<ia::TradeStep>(s)); }},
      {"--choose makes the next listed choice", [](ScriptedActions& a) { a.choose = {1, 0}; },
       [](SessionState& s) { open_dialogue_of(s, {page_with_answers()}); },
       [](const Outcome& r, const SessionState& s) {
         // One choice is made in a frame. The list {1, 0} starts with answer 1, "South", and the 0
         // stays for a later choice, so the count is 1 while the dialogue shows the answer's
         // lines.
         EXPECT_EQ(r.progress.choices_made, 1u);
         EXPECT_EQ(s.open_dialog->mode, DialogueMode::ShowsAnswer);
         EXPECT_EQ(s.open_dialog->chosen_answer, 1u);
       }},
      {"--answer waits while choices are left", [](ScriptedActions& a) {
         a.choose = {0};
         a.answer = true;
       },
       [](SessionState& s) { open_dialogue_of(s, {page_with_answers()}, DialogueFollowUp{.kind = FollowUpKind::QuestOffer}); },
       [](const Outcome& r, const SessionState&) {
         // The only choice is made in this very frame, yet the question is not answered in the
         // same call. The dialogue still has the chosen answer to show before the quest offer can
         // come up.
         EXPECT_EQ(r.progress.choices_made, 1u);
         EXPECT_FALSE(r.progress.done.answer);
       }},
      {"--answer answers the question once the choices are made", [](ScriptedActions& a) { a.answer = false; },
       [](SessionState& s) {
         open_dialogue_of(s, {game::one_line_page("Will you help?")}, DialogueFollowUp{.kind = FollowUpKind::QuestOffer});
       },
       [](const Outcome& r, const SessionState& s) {
         // The script's value is false, which is an answer in its own right: the step runs because
         // an answer is given, whichever it is.
         EXPECT_TRUE(r.progress.done.answer);
         EXPECT_TRUE(queued<ia::AnswerDialogue>(s));
       }},
      {"--pages turns a line page but makes no choice", [](ScriptedActions& a) {
         a.pages = 1;
         a.choose = {0};
       },
       [](SessionState& s) {
         game::DialoguePage page = page_with_answers();
         page.lines.insert(page.lines.begin(), "Hello.");
         open_dialogue_of(s, {page});
       },
       [](const Outcome& r, const SessionState& s) {
         EXPECT_EQ(r.progress.pages_turned, 1u);
         EXPECT_EQ(r.progress.choices_made, 0u);
         EXPECT_EQ(s.open_dialog->line, 1u);
       }},
  };
  for (const StepCase& c : cases) {
    // Names the case in a failure message. A failed ASSERT inside a check returns only from that
    // lambda, so the remaining cases still run.
    SCOPED_TRACE(c.name);
    SessionState s = fixture();
    ScriptedActions a;
    c.ask(a);
    c.setup(s);
    const Outcome r = act_once(s, a);
    c.check(r, s);
  }
}

// The session is new and not yet in play, so the steps must hold back before they look at the
// world. None is marked done, which leaves them ready for when play begins.
TEST(ScriptedActions, NothingActsBeforeTheSessionPlays) {
  SessionState s = new_session_state();
  ScriptedActions a;
  a.walk = std::pair{1, 1};
  a.bank = true;
  a.drop = 0;
  const Outcome r = act_once(s, a);
  EXPECT_TRUE(r.out.empty());
  EXPECT_FALSE(r.progress.walk_sent || r.progress.done.bank || r.progress.done.drop);
}

TEST(ScriptedActions, ReadyStepsOfOneFrameLeaveInStepOrder) {
  SessionState s = fixture();
  ScriptedActions a;
  // The talk is set first here, but the order of these assignments must not matter: the first
  // action sent has to come from another step.
  a.talk = testing_mirror::npc("toolsmith");
  a.bank = true;
  a.walk = std::pair{12, 10};
  const Outcome r = act_once(s, a);
  ASSERT_EQ(r.out.size(), 3u);
  EXPECT_TRUE(r.progress.walk_sent && r.progress.done.bank && r.progress.done.talk);
  const std::vector<protocol::ClientAction> got = acts(r.out);
  EXPECT_FALSE(std::holds_alternative<act::TalkTo>(got[0]));
}

// The first try at 10.0 starts the wait, 10.5 is too early and 10.61 is late enough, so the
// interval lies between 0.5 and 0.61 seconds. The refused call at 10.5 must not restart the wait,
// or 10.61 would come only 0.11 seconds after it.
TEST(ScriptedActions, RetriesWaitTheirInterval) {
  SessionState s = fixture();
  ScriptedActions a;
  a.gather = "copper";
  // Kept over the three calls, because the time of the last try is remembered here. New progress
  // for each call would make each one a first try.
  ScriptProgress progress;
  ScreenUi ui;
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const shapes::Rect screen{0, 0, 1280, 720};
  EXPECT_FALSE(run_scripted_actions(progress, s, a, regions, ui, screen, 10.0).empty());
  EXPECT_TRUE(run_scripted_actions(progress, s, a, regions, ui, screen, 10.5).empty());
  EXPECT_FALSE(run_scripted_actions(progress, s, a, regions, ui, screen, 10.61).empty());
}

TEST(ScriptedActions, MakeWaitsItsTimeAndItsTicks) {
  SessionState s = fixture();
  s.world->pack[6] = game::ItemStack{game::item_by_key("logs"), 1};
  ScriptedActions a;
  a.make = game::recipe_by_key("cut_shafts_logs");
  ScriptProgress progress;
  ScreenUi ui;
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const shapes::Rect screen{0, 0, 1280, 720};
  EXPECT_FALSE(run_scripted_actions(progress, s, a, regions, ui, screen, 10.0).empty());
  // A full second has passed by the next call but only two ticks, so the tick wait alone holds the
  // step back.
  s.world->header.tick += 2;
  EXPECT_TRUE(run_scripted_actions(progress, s, a, regions, ui, screen, 11.0).empty());
  // Now three ticks have passed, but the call at 10.5 is half a second after the try, so the time
  // wait alone holds it back. The clock may step back from 11.0 because refused calls leave the
  // time of the last try as it was. At 10.61 both waits are over.
  s.world->header.tick += 1;
  EXPECT_TRUE(run_scripted_actions(progress, s, a, regions, ui, screen, 10.5).empty());
  EXPECT_FALSE(run_scripted_actions(progress, s, a, regions, ui, screen, 10.61).empty());
}

TEST(ScriptedActions, TradeBackAsksAgainForEachNewRequest) {
  SessionState s = fixture();
  ScriptedActions a;
  a.trade_back = "bob";
  ScriptProgress progress;
  ScreenUi ui;
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const shapes::Rect screen{0, 0, 1280, 720};
  // The clock stands still at 10.0 in each call, so no retry interval can explain a second order;
  // only a new line in the log can.
  const auto frame = [&] { return run_scripted_actions(progress, s, a, regions, ui, screen, 10.0); };
  const auto request = [&](const char* name) {
    // The step is driven by chat log lines of this kind and by the name they carry, so adding a
    // line stands in for a player's request.
    push_log_line(s.log, LogLine{std::string(name) + " wishes to trade with you.", name, LogLineKind::TradeRequest});
  };
  request("Bob");
  EXPECT_TRUE(asks(frame(), act::TradeWith{BOB}));
  // The same request must not be answered twice, although its line is still in the log.
  EXPECT_TRUE(frame().empty());
  request("Cid");
  EXPECT_TRUE(frame().empty());
  request("Bob");
  EXPECT_TRUE(asks(frame(), act::TradeWith{BOB}));
  // Only requests from the named player count: Bob's two are seen and Cid's is not among them.
  EXPECT_EQ(progress.trade_requests_seen, 2u);
}

TEST(ScriptedActions, NodeNamesMatchWholeWordsIgnoringCase) {
  struct Case {
    std::string_view name, wanted;
    bool match;
  };
  for (const Case& c : {Case{"Copper rock", "copper", true}, Case{"Copper rock", "ROCK", true},
                        Case{"Copper rock", "cop", false}, Case{"Copper\u3000rock", "rock", true},
                        Case{"", "rock", false}, Case{"Copper  rock", "", false}}) {
    SCOPED_TRACE(std::string(c.name) + " / " + std::string(c.wanted));
    EXPECT_EQ(matches_node_name(c.name, c.wanted), c.match);
  }
}

// A bank of 200 piles, far more than its grid shows.
void full_bank(SessionState& s) {
  s.bank = BankTabs{std::vector<game::ItemStack>(200, game::ItemStack{game::item_by_key("logs"), 1})};
  s.bank_panel = BankPanel{};
}

// A make dialog on the logs' recipes, `recipes` of them in rows of two.
void make_rows(SessionState& s, std::size_t recipes) {
  // The same recipe is repeated, since only the number of cards matters for the height. Setting
  // `picked` shows the recipe list; with it false the dialog shows its material grid, which the
  // wheel does not move.
  s.make_dialog = MakeDialog{};
  s.make_dialog->tiles = {game::item_by_key("logs")};
  s.make_dialog->recipes.assign(recipes, game::recipe_by_key("cut_shafts_logs"));
  s.make_dialog->picked = true;
}

// The wheel moves the bank's grid when the bank is open, else the make
// dialog's list when it overflows, by whole notches within 0 .. content less
// view; a list that fits waits for one that does not.
TEST(ScriptedActions, WheelScrollsTheBankElseAnOverflowingMakeList) {
  ScreenUi ui;
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const shapes::Rect screen{0, 0, 1280, 720};
  // The largest scroll of each, from the laid-out blocks.
  const auto bank_range = [&](const SessionState& s) {
    // Laid out anew from the session, so the expected end follows the layout when the panel's size
    // changes instead of being a fixed number.
    const ScreenLayout layout = layout_screen(s, regions, ui.places, screen);
    const BankLayout& b = *layout.open_block<PanelKind::Bank>();
    return b.content_height - b.grid.h;
  };
  const auto make_range = [&](const SessionState& s) {
    const ScreenLayout layout = layout_screen(s, regions, ui.places, screen);
    const MakeLayout& m = *layout.open_block<PanelKind::MakeDialog>();
    // Rounds up, so an odd last card still takes a row: 20 cards make 10 rows and 21 make 11.
    const auto rows = static_cast<float>((m.card_count + 1) / 2);
    // Rows are 64 high with gaps of 8 between them, so ten rows take 640 + 72 = 712. The visible
    // height is the frame's less 86 and 12. One row with its gap is 72, the distance of one notch.
    return rows * 64 + (rows - 1) * 8 - (m.frame.rect.h - 86 - 12);
  };
  struct Case {
    const char* name;
    std::function<void(SessionState&)> setup;
    float notches;
    bool done;
    // An empty function means that panel is not checked. It has to be empty when the setup leaves
    // the panel closed, because the check reads the panel's scroll directly.
    std::function<float(const SessionState&)> bank, make;  // the scroll each ends with
  };
  const auto at = [](float v) { return [v](const SessionState&) { return v; }; };
  const std::vector<Case> cases = {
      {"the bank by 54 a notch", full_bank, 2, true, at(108), nullptr},
      {"the bank up to its top", [](SessionState& s) { full_bank(s); s.bank_panel->scroll = 100; }, -3, true, at(0),
       nullptr},
      {"the bank down to its end", full_bank, 1000, true, bank_range, nullptr},
      {"the bank before the make dialog",
       [](SessionState& s) {
         // Both panels could scroll here. The bank moves by its one notch of 54 and the make list
         // has to stay at 0, so a single wheel step never moves both.
         full_bank(s);
         make_rows(s, 20);
       },
       1, true, at(54), at(0)},
      {"the make list by 72 a notch", [](SessionState& s) { make_rows(s, 20); }, 2, true, nullptr, at(144)},
      {"the make list down to its end", [](SessionState& s) { make_rows(s, 20); }, 1000, true, nullptr, make_range},
      {"the make list up to its top",
       [](SessionState& s) {
         make_rows(s, 20);
         s.make_dialog->scroll = 100;
       },
       -2, true, nullptr, at(0)},
      {"a make list that fits waits", [](SessionState& s) { make_rows(s, 2); }, 2, false, nullptr, at(0)},
      {"the make dialog's material grid waits",
       [](SessionState& s) {
         make_rows(s, 20);
         s.make_dialog->picked = false;
       },
       2, false, nullptr, at(0)},
  };
  for (const Case& c : cases) {
    SessionState s = fixture();
    c.setup(s);
    ScriptedActions a;
    a.wheel = c.notches;
    const Outcome r = act_once(s, a);
    // A list that fits leaves the step open and not done, so a script may ask for the wheel before
    // the list has grown long enough to scroll.
    EXPECT_EQ(r.progress.done.wheel, c.done) << c.name;
    if (c.bank) {
      EXPECT_FLOAT_EQ(s.bank_panel->scroll, c.bank(s)) << c.name;
    }
    if (c.make) {
      EXPECT_FLOAT_EQ(s.make_dialog->scroll, c.make(s)) << c.name;
    }
  }
}

// With true, tab and newline become special key codes that a field handles as key presses; with
// false the tab stays an ordinary character in the text. Letters come out as their own character
// codes either way.
TEST(ScriptedActions, TextBecomesTypedKeys) {
  EXPECT_EQ(text_to_keys("a\tb\n", true), (std::vector<std::uint32_t>{'a', 0x110008, 'b', 0x110006}));
  EXPECT_EQ(text_to_keys("a\tb", false), (std::vector<std::uint32_t>{'a', '\t', 'b'}));
}

}  // namespace
}  // namespace dm::client
