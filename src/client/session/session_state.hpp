#pragma once
// The client's whole model of the game while the player connects, waits in
// line and plays. It lives on the user-interface thread only; what the
// session thread learns reaches it as updates applied one after the other,
// so nothing in it is locked or atomic.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/siphash.hpp"
#include "client/session/mirror/sketches.hpp"
#include "client/text/text_entry.hpp"
#include "client/session/mirror/world_mirror.hpp"
#include "client/session/player_name.hpp"
#include "client/session/quest_records.hpp"
#include "client/session/side_tab.hpp"
#include "client/session/social_records.hpp"
#include "game/content/defs.hpp"
#include "game/engine/body.hpp"
#include "game/figures.hpp"
#include "game/market/history.hpp"
#include "game/market/order_book.hpp"
#include "game/monsters.hpp"
#include "game/state/inventory.hpp"
#include "game/state/sector/codec.hpp"
#include "game/world_event.hpp"
#include "protocol/messages/client_message.hpp"
#include "protocol/messages/server_event.hpp"
#include "protocol/messages/server_records.hpp"
#include "protocol/messages/sketch_events.hpp"
#include "protocol/messages/social_events.hpp"

namespace dm::client {

// The player's experience by skill.
using SkillXp = std::array<std::uint32_t, game::SKILL_COUNT>;

using game::PlayerId;

// ---- the phase ----

namespace session_phase {
struct Connecting {
  friend bool operator==(const Connecting&, const Connecting&) = default;
};
struct WaitingInLine {
  std::uint32_t place = 0;
  friend bool operator==(const WaitingInLine&, const WaitingInLine&) = default;
};
struct Playing {
  friend bool operator==(const Playing&, const Playing&) = default;
};
struct Ended {
  std::string reason;  // only shown: each run of characters without width cut to one
  friend bool operator==(const Ended&, const Ended&) = default;
};
}  // namespace session_phase
using SessionPhase =
    std::variant<session_phase::Connecting, session_phase::WaitingInLine, session_phase::Playing, session_phase::Ended>;

// The server's place in line moves only a session not yet playing or ended.
void apply_place_in_line(SessionPhase& phase, std::uint32_t place);
// The welcome makes any session playing, an ended one too.
void apply_welcome_phase(SessionPhase& phase);

// ---- records that the modules using them fill in ----
// Each starts as the empty state that its owner builds on, so that the
// session record keeps its shape as they grow.

// The make dialog: the recipes offered, in order, and the item tiles that
// pick among them by their first input (empty when no tiles are shown).
struct MakeDialog {
  std::vector<const game::RecipeDef*> recipes;
  std::vector<const game::ItemDef*> tiles;
  std::uint8_t tiles_in_use = 0;
  bool picked = false;  // a tile is picked
  std::uint64_t picked_tile = 0;
  std::optional<std::uint64_t> station;  // none for two pack items used on each other
  std::string title;
  float scroll = 0.0f;
  float wheel_remainder = 0.0f;  // the part of a wheel notch not yet scrolled
};
// What a picture on the skill sheet shows. A tab whose icon is None shows
// its first row's.
enum class SheetIconKind : std::uint8_t { Item = 0, Skill = 1, Station = 2, SmallVectorIcon = 3, None = 4 };
struct SheetIcon {
  SheetIconKind kind = SheetIconKind::None;
  std::uint8_t skill = 0;                     // for a skill
  const game::ItemDef* item = nullptr;        // for an item
  const game::StationDef* station = nullptr;  // for a station
};
// What one level of a skill unlocks.
struct SheetRow {
  std::string detail;
  std::string name;
  SheetIcon icon;
  std::uint8_t level = 1;
};
struct SheetTab {
  std::vector<SheetRow> rows;
  SheetIcon icon;
  std::string label;
  std::string header;  // the caption of the list's first column
};
// The skill sheet open in the side panel; the input pass builds it.
struct SkillSheet {
  std::vector<SheetTab> tabs;
  std::uint8_t skill = 0;
  std::uint64_t selected_tab = 0;  // past the end: an empty tab
  float scroll = 0.0f;
  float wheel_remainder = 0.0f;
  bool level_into_view = false;  // 1: bring the player's level row into view once
};
// The bank while its panel is open.
struct BankPanel {
  std::uint64_t banker = 0;  // the banker's NPC id
  TextEntry search = printable_entry(24);
  bool search_focus = false;
  std::uint64_t tab = 0;  // 0 shows all tabs
  bool loot_view = false;
  float scroll = 0.0f;
  float wheel_remainder = 0.0f;  // the part of a wheel notch not yet scrolled
};

// ---- world-update marks ----

// Items seen moving for a moment. Codes 0 and 1: from the player's work (its
// activity and place, at the work tile); 2 from a person, 3 to a person (at
// the person's centre tile); 4 and 5: the player's and the partner's side of
// a done trade (at the partner's tile).
struct ItemMark {
  std::uint32_t code = 0;
  game::FigureActivity activity = game::FigureActivity::None;
  game::ActivityDef place;
  PlayerId partner;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint64_t tick = 0;
  std::uint32_t tile_xy = 0;  // x | y << 16
  game::Level level = 0;
};
struct LevelUpMark {
  PlayerId player;
  std::uint64_t tick = 0;
};
struct LevelMark {
  std::uint8_t skill = 0;
  std::uint8_t level = 0;
  std::uint64_t tick = 0;
};

// ---- motion tracks ----

// One timed stop of a track. The via tile counts only with bit 0 of the
// flag: the step into this stop then goes round a corner through it.
struct TrackStop {
  std::uint16_t via_flag = 0;
  Tile via;
  std::uint64_t tick = 0;
  float walked = 0.0f;  // tiles walked since the thing last stood still
  Tile tile;
};

inline constexpr std::size_t TRACK_STOPS = 4;

// The newest stops of a moving thing, oldest first. A track is made with
// one stop and never empties.
struct Track {
  std::array<TrackStop, TRACK_STOPS> stops{};
  std::uint8_t count = 0;
};

// Who takes part in a fight: a player, or a monster by its id.
using FighterKey = game::Fighter;

// The roaming people's tracks, the tick each started its present run of
// work, and the angle each faces; all keyed by the person's placed id.
struct NpcMotion {
  base::HashMap<std::uint64_t, Track> tracks;
  base::HashMap<std::uint64_t, std::uint64_t> working_since;
  base::HashMap<std::uint64_t, float> facing;
};

// ---- fights seen ----

struct Blow {
  std::uint64_t tick = 0;
  const game::Monster* target_monster = nullptr;  // none for a player
  FighterKey attacker;
  FighterKey target;
  std::uint32_t amount = 0;  // 0: it missed
  Tile target_tile;
  bool shot = false;  // the arrival of a shot, not a swing
};

struct Shot {
  std::uint64_t missile = 0;  // 2..10
  const game::ItemDef* ammo = nullptr;
  std::uint64_t tick = 0;  // the release
  const game::Monster* shooter_monster = nullptr;
  const game::Monster* target_monster = nullptr;
  std::uint64_t flight = 0;  // ticks
  FighterKey shooter;
  FighterKey target;
  Tile shooter_tile;
  Tile target_tile;
  std::uint8_t hit = 0;
};

// Where a body's links stand, in tile units.
struct LinkCentres {
  std::array<game::FigurePoint, game::CREATURE_LINK_LIMIT> centres{};
  std::uint8_t count = 0;
};

struct MonsterFall {
  std::vector<GroundItem> ground;  // what lay on its tile
  std::uint32_t has_pose = 0;
  LinkCentres pose;
  const game::Monster* monster = nullptr;
  std::uint64_t tick = 0;
  std::uint32_t id = 0;
  float facing = 0.0f;
  Tile tile;
};

// A player who fell or yielded, drawn from this record for a few ticks.
struct FallenFigure {
  game::Roamer roamer;  // as the player stood just before
  PlayerId player;
  std::uint64_t tick = 0;
  game::Level level = 0;
  bool yielded = false;
};

// One place of a monster's body trail; its facing 8 means none.
struct BodySample {
  std::uint64_t tick = 0;
  game::BodyState place;
};

struct LandedShot {
  FighterKey shooter;
  FighterKey target;
  std::uint64_t tick = 0;
};

struct MonsterTrack {
  Track track;
  const game::Monster* monster = nullptr;
};

struct FightMirror {
  std::optional<std::uint64_t> last_meal_tick;
  std::optional<std::uint64_t> death_tick;
  std::optional<std::uint64_t> last_shot_tick;
  std::optional<std::pair<std::uint32_t, std::uint64_t>> opponent;  // monster id, tick last seen
  std::uint32_t orders_sent = 0;
  std::uint64_t fighting = 0;         // 1 while the player fights a monster
  std::uint32_t fought_monster = 0;   // its id
  std::uint32_t stop_count = 0;       // fights, walks and work the player stopped
  std::vector<Blow> blows;
  std::vector<MonsterFall> monster_falls;
  std::deque<std::pair<std::uint64_t, std::uint32_t>> own_hitpoints;  // at most 4
  std::vector<std::uint64_t> meal_ticks;
  std::vector<FallenFigure> fallen_figures;
  std::vector<Shot> shots;
  std::vector<LandedShot> landed_shots;  // whose blow arrived in the latest update
  base::HashMap<FighterKey, const game::ItemDef*> last_ammo;
  base::HashMap<std::uint32_t, MonsterTrack> monster_tracks;
  base::HashMap<std::uint32_t, float> monster_facing;
  base::HashMap<FighterKey, std::deque<std::pair<std::uint64_t, float>>> health_rings;
  base::HashMap<std::uint32_t, std::deque<BodySample>> body_trails;  // oldest first
};

// ---- players at work ----

struct WorkRecord {
  game::FigureActivity activity = game::FigureActivity::Node;
  game::ActivityDef place;
  std::uint64_t ended = 0;
  std::uint64_t end_tick = 0;
  std::vector<double> strikes;  // ascending ticks
  const game::ActionDef* action = nullptr;
  const game::RecipeDef* recipe = nullptr;
  const game::ItemDef* tool = nullptr;
  std::uint64_t start_tick = 0;
  Tile player_tile;
  Tile work_tile;
};

// ---- rising XP figures ----

struct XpEntry {
  std::uint64_t tick = 0;
  std::uint64_t sequence = 0;  // the skill's place among the update's sums
  std::uint32_t xp = 0;
  float level_before = 0.0f;
  float level_after = 0.0f;
};

struct XpStack {
  std::vector<XpEntry> entries;
  std::uint64_t id = 0;
  XpEntry first;  // the stack's own entry
  std::uint8_t skill = 0;
};

// ---- the market ----

// One of the player's past market transactions.
struct MarketListing {
  const game::ItemDef* item = nullptr;
  std::uint64_t when = 0;  // seconds since the Unix epoch
  std::uint64_t count = 0;
  std::uint64_t price = 0;  // each
  std::int64_t coins = 0;   // the change of the player's coins
  protocol::TransactionKind kind = protocol::TransactionKind::Sold;
  friend bool operator==(const MarketListing&, const MarketListing&) = default;
};

// The live order book of one item.
struct MarketQuote {
  std::vector<game::BookOrder> for_sale;  // lowest price first
  std::vector<game::BookOrder> wanted;    // highest price first
  std::vector<game::HistoryDay> days;
  const game::ItemDef* item = nullptr;
  std::uint64_t wanted_orders = 0;
  std::uint64_t for_sale_orders = 0;
};

// One item's kept history, as the quotes of the browse grid report it.
struct PriceHistory {
  std::optional<std::uint64_t> best_for_sale;
  std::optional<std::uint64_t> best_wanted;
  std::vector<game::HistoryDay> days;
  std::uint64_t base = 0;
  std::uint64_t last_day = 0;  // the newest day the server has reported
};

struct MarketTextField {
  std::string text;
  std::uint64_t caret = 0;  // byte offset
  bool filled = false;  // the program wrote the number, not the player
};

// The market panel's pages, the item page's two charts, and which of the
// player's transactions the list shows.
enum class MarketTab : std::uint8_t { Browse = 0, Orders = 1, Transactions = 2 };
enum class ChartKind : std::uint8_t { Price = 0, Orders = 1 };
enum class TransactionFilter : std::uint8_t { All = 0, Sold = 1, Bought = 2, Fees = 3, Orders = 4 };

// The order form of the item page, and which of its fields has the keyboard.
enum class FormFocus : std::uint8_t { Quantity = 0, Price = 1, Neither = 2 };
struct MarketForm {
  MarketTextField quantity;
  MarketTextField price;
  const game::ItemDef* item = nullptr;
  std::uint32_t duration = 1;  // days: 1, 3, 7, 30 or 90
  protocol::OrderSide side = protocol::OrderSide::Sell;
  bool placed = false;     // sent, and not changed since
  FormFocus focus = FormFocus::Quantity;
  // The price came from the kept history, or none was known: the first live
  // quote replaces it while the field still holds the program's number.
  bool awaits_quote = false;
};

// The market while its panel is open.
struct MarketSession {
  std::uint64_t broker = 0;  // the broker's NPC id
  TextEntry search = printable_entry(24);
  bool search_focus = false;
  std::uint8_t category = 14;  // 14 all items, else a skill index
  const game::ItemDef* shown = nullptr;
  MarketTab tab = MarketTab::Browse;
  ChartKind chart_mode = ChartKind::Price;
  std::uint32_t history_window = 30;  // days
  TransactionFilter filter = TransactionFilter::All;
  std::uint64_t page = 0;           // of the transactions
  std::optional<MarketForm> form;
  float scroll = 0.0f;  // of the browse grid or the own orders
  float wheel_remainder = 0.0f;  // the part of a wheel notch not yet scrolled
};

// ---- the inventory view ----

// The server's copy of what the player owns with the item actions still
// waiting for an answer replayed on top.
struct InventoryView {
  game::Inventory slots;
  std::vector<std::vector<game::ItemStack>> bank;
  std::vector<const game::ItemDef*> ground_here;
  std::uint64_t ground_pile_count = 0;
  std::vector<game::ItemStack> grave;
  game::Equipment worn;
  bool ate = false;  // an eat action already waits for its answer
};

// ---- the log ----

// What a log line tells, which sets its colour and what clicking it offers.
enum class LogLineKind : std::uint8_t {
  QuestPoints = 0,
  LevelReached = 1,
  Information = 2,
  Refusal = 3,  // refusals, failures and the session's end
  Chat = 4,
  PersonSays = 5,
  Description = 6,  // also the trade and duel status and the quest counters
  TradeRequest = 7,
  DuelChallenge = 8,
  MarketNews = 9,
  QuestNews = 10,  // also the moderator status
  Whisper = 11,
  FriendRequest = 12,
  DuelResult = 13,
  TownBookNews = 14,
};

// One line of the chat and event log; its kind says how it is coloured.
struct LogLine {
  std::string text;
  std::optional<std::string> second;  // the speaker of a chat line
  LogLineKind kind = LogLineKind::QuestPoints;
  protocol::ChatScope scope = protocol::ChatScope::Local;  // of a chat line
  std::optional<PlayerName> player;  // the player a whisper or a friend request is about
  PlayerId player_id;                // the player a trade request or a duel challenge is about
  mutable WrappedRows rows;          // filled by the view as it draws
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

inline constexpr std::uint64_t LOG_LINE_LIMIT = 200;

struct ChatLog {
  std::deque<LogLine> lines;  // oldest first
  std::uint64_t limit = LOG_LINE_LIMIT;
  std::uint64_t scroll = 0;  // 0 shows the newest lines
  float wheel_remainder = 0.0f;  // the part of a wheel notch not yet scrolled
  std::uint32_t panel_value = 0;
};

// Appends a line, dropping the oldest when the log is full; a log scrolled
// back keeps showing the same lines.
void push_log_line(ChatLog& log, LogLine line);

// ---- held updates and the pending order arrival ----

struct HeldUpdates {
  enum class Hold : std::uint8_t { NotHolding, Holding, HoldingUntil } hold = Hold::NotHolding;
  double release_tick = 0.0;
  std::optional<std::vector<protocol::ServerEvent>> updates;
  double hold_time = 0.0;
};

// Lets go of the held list of an active hold.
void drop_held_updates(HeldUpdates& held);

// What an order walks to and opens on arrival: a station (third: the item
// used on it), a person to trade with (third: the pack slot of the item used
// on them, fourth: that item), a banker, a broker, a grave.
enum class ArrivalKind : std::uint64_t { Station = 0, Person = 1, Bank = 2, Market = 3, Grave = 4 };
struct ArrivalTarget {
  ArrivalKind kind = ArrivalKind::Station;
  std::uint64_t id = 0;
  std::uint64_t third = 0;
  std::uint64_t fourth = 0;
  friend bool operator==(const ArrivalTarget&, const ArrivalTarget&) = default;
};
inline constexpr std::uint64_t NO_ARRIVAL_ITEM = ~std::uint64_t{0};

struct PendingOrderArrival {
  enum class State : std::uint8_t { None, Waiting, Arrived } state = State::None;
  std::uint64_t arrival_tick = 0;
  ArrivalKind target_kind = ArrivalKind::Station;
  std::uint64_t target_id = 0;
  std::array<std::uint64_t, 2> words{};
};

// ---- smaller parts of the record ----

struct PendingTradeOpening {
  bool due = false;
  std::uint64_t tick = 0;
};

// What the mute dialog's duration is: a preset, the typed weeks, or not
// chosen yet.
enum class MuteDurationKind : std::uint8_t { Preset = 0, TypedWeeks = 1, Nothing = 2 };
// Which field of the mute dialog takes the typed keys.
enum class MuteFocus : std::uint8_t { Weeks = 0, Reason = 1, Neither = 2 };
// What the "Mute" and "Unmute" options left for the frame to open.
enum class MuteRequest : std::uint8_t { Mute = 0, Unmute = 1, None = 2 };
inline constexpr std::uint64_t MUTE_WEEKS_LIMIT = 3;
inline constexpr std::uint64_t MUTE_REASON_LIMIT = 100;

struct Moderation {
  bool mute_dialog_open = false;
  std::optional<TextEntry> unmute_field;  // the reason typed; present exactly while the unmute dialog is open
  std::vector<std::string> muted;         // the names of muted_entries, as the player menu asks them
  std::vector<std::string> moderators;    // offered neither Mute nor Unmute
  std::optional<bool> moderator;          // not known until the server says
  std::vector<protocol::MuteOrder> orders;
  MuteDurationKind choice = MuteDurationKind::Nothing;
  std::uint8_t preset = 0;  // 0..6, kept from one opening to the next
  TextEntry weeks_field = printable_entry(MUTE_WEEKS_LIMIT);    // typed through the digit rule
  TextEntry reason_field = printable_entry(MUTE_REASON_LIMIT);  // typed through the plain ASCII rule
  MuteFocus focus = MuteFocus::Neither;
  PlayerName mute_target;
  std::vector<protocol::MuteEntry> muted_entries;  // until: seconds since 1970, none for life
  PlayerName unmute_target;
  MuteRequest request = MuteRequest::None;
  PlayerName request_name;
};

// The bank's quantity choice: how much a click on a pile moves, in the
// order of its buttons; Asked lets the amount prompt ask.
enum class BankQuantity : std::uint8_t { One = 0, Five = 1, Ten = 2, Asked = 3, All = 4 };

// What the amount prompt's amount is for; None while no prompt is open.
enum class AmountPromptKind : std::uint8_t {
  Withdraw = 0,
  WithdrawIntoSlot = 1,  // into the pack slot `slot`
  Offer = 2,
  RemoveFromOffer = 3,
  UnopenedWithdraw = 4,  // a bank withdrawal that nothing on the screen opens
  Deposit = 5,
  OrderPrice = 6,  // a new price for the open order `order`
  TakeLoot = 7,
  None = 8,
};
struct AmountPrompt {
  AmountPromptKind kind = AmountPromptKind::None;
  std::string text;
  std::uint64_t order = 0;
  std::uint64_t largest = 0;  // the largest amount it accepts
  const game::ItemDef* item = nullptr;
  std::uint64_t slot = 0;    // WithdrawIntoSlot: the pack slot withdrawn into
  std::uint64_t caret = 0;   // byte offset into the text
  bool filled = false;   // the program wrote the number, not the player
};

struct ItemActions {
  std::deque<protocol::ItemAction> sent;  // not yet taken up
  std::vector<protocol::ItemAction> to_send;
  std::uint32_t queued = 0;
};

struct WorldUpdateMarks {
  std::vector<ItemMark> item_marks;
  std::vector<LevelUpMark> level_up_marks;
  std::vector<LevelMark> level_marks;
  std::vector<XpStack> xp_stacks;
};

// How the quest list sorts, counted in the session's own order.
enum class QuestSortMode : std::uint8_t { Alphabetic = 0, Region = 1, Length = 2, Difficulty = 3 };

struct QuestSearch {
  TextEntry input = printable_entry(32);
  bool focus = false;
  float scroll = 0.0f;
  float wheel_remainder = 0.0f;
  std::uint8_t switch_byte = 0;
  std::uint8_t kind = 0;
  bool sort_menu_open = false;
  QuestSortMode sort_mode = QuestSortMode::Alphabetic;
  std::vector<std::pair<QuestSortMode, std::uint64_t>> folded_groups;  // (sort mode, group key)
};

struct Conversations {
  std::vector<Conversation> open;
  TextEntry message = printable_entry(256);
  TextEntry name = name_entry(12);
  std::vector<protocol::SocialRequest> requests;
  std::optional<PlayerName> shown;  // the conversation open in the panel
  bool panel_open = false;
  bool panel_folded = false;
  float scroll = 0.0f;  // of the shown conversation's messages
  float wheel_remainder = 0.0f;  // the part of a wheel notch not yet scrolled
  std::uint64_t uses = 0;  // marks the most recently used conversation
  bool name_focus = false;     // the add-friend field has the keyboard
  bool message_focus = false;  // the conversation line has the keyboard
};

inline constexpr std::uint64_t BOOK_TEXT_LIMIT = 1000;

struct TownBookState {
  std::vector<protocol::BookAction> actions;
  TextEntry draft = printable_entry(BOOK_TEXT_LIMIT);  // the editor while the book is open, kept while it is closed
  std::optional<TownBook> book;
  bool write_page = false;  // the book shows its Write page
  bool sign = false;        // "Sign with my name", kept while the book is closed
};

struct SheetPanel {
  std::vector<SheetRow> rows;
  std::uint8_t kind = 0;
  std::uint64_t chosen = 0;
  std::uint64_t word = 0;
  bool flag = false;
};

// The sell window: what is offered to the buying person. The offer is kept
// here only, so what trims it trims what the window draws and sells.
struct NpcTradePanel {
  game::Offer rows;
  std::uint64_t npc = 0;
  const game::NpcDef* buyer = nullptr;
};

// What the partner changed in his side of the offer: a pile removed, or a
// pile whose count changed (with the count it had).
struct TradeChange {
  enum class Tag : std::uint8_t { CountChanged = 0, Removed = 1 } tag = Tag::CountChanged;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  friend bool operator==(const TradeChange&, const TradeChange&) = default;
};
// What the trade window says of the two acceptances and of room for the
// items; the numbers are the ones the window's rules build from the flags.
enum class TradeWindowState : std::uint8_t {
  PartnerOutOfRoom = 0,
  OutOfRoom = 1,
  PartnerAccepted = 2,
  PartnerChanged = 3,
  WaitingForPartner = 4,
  Silent = 5,
};

struct TradeWindow {
  protocol::TradeOffer offer;
  std::vector<TradeChange> changes;
  std::vector<game::ItemStack> previous;  // the partner's side before the last change
  float change_countdown = 0.0f;          // seconds
  TradeWindowState state = TradeWindowState::PartnerOutOfRoom;
};

// What the other side of a duel puts at stake.
struct DuelStake {
  std::vector<game::ItemStack> worn;  // one a gear slot
  std::vector<game::ItemStack> pack;
};
// The server's stage of a duel offer.
enum class DuelOfferStage : std::uint8_t {
  TermsOpen = 0,
  WaitingForStart = 1,  // both agreed
  Fighting = 2,
};
struct DuelWindow {
  float accept_countdown = 0.0f;
  bool timer = false;  // the duel's countdown runs: the stage is past TermsOpen
  PlayerId opponent;
  std::string name;
  std::optional<DuelStake> their_stake;
  std::uint64_t start_tick = 0;
  bool risk_mine = false;
  bool risk_theirs = false;
  bool accepted_mine = false;
  bool accepted_theirs = false;
  std::uint8_t level_mine = 0;
  std::uint8_t level_theirs = 0;
  DuelOfferStage state = DuelOfferStage::TermsOpen;
  std::uint32_t revision = 0;  // sent back with an accept
};

using BankTabs = std::vector<std::vector<game::ItemStack>>;

struct TradePartner {
  PlayerId player;
  std::optional<std::string> name;
};

struct MarketPanel {
  std::optional<MarketSession> session;  // present while the panel is open
  bool more_transactions = false;    // the server holds older ones not yet sent
};

// Kind 7 means no mark.
inline constexpr std::uint16_t NO_MARK = 7;
struct TargetMarkState {
  std::uint16_t kind = NO_MARK;
  Tile tile;
  std::uint64_t entity = 0;
};
struct ActivityMirror {
  std::uint16_t kind = NO_MARK;
  std::array<std::uint8_t, ACTIVITY_BYTES> bytes{};
};

struct TimedFacings {
  base::HashMap<std::uint64_t, std::vector<std::pair<std::uint64_t, std::array<float, 2>>>> entries;
  std::uint64_t span = 5;
};
struct TimedLines {
  base::HashMap<std::uint64_t, std::vector<std::pair<std::uint64_t, std::string>>> entries;
  std::uint64_t span = 5;
};

struct HandsBusy {
  std::uint64_t from = 0;
  std::uint64_t until = 0;
  Tile tile;
};

struct KeptInventoryView {
  std::uint64_t borrows = 0;
  std::optional<InventoryView> view;
};

inline constexpr double NOMINAL_TICK = 0.6;

struct SessionState {
  // The motion clock.
  std::uint64_t tick_seen = 0;
  std::uint64_t last_tick = 0;
  double last_tick_time = 0.0;
  double nominal_tick_interval = NOMINAL_TICK;
  double smoothed_tick_interval = NOMINAL_TICK;
  double now = 0.0;
  double display_tick = 0.0;

  FightMirror fights;
  PendingTradeOpening pending_trade_opening;
  std::optional<game::Equipment> pending_worn_items;
  std::optional<std::uint64_t> open_grave;
  MapSketches map_sketches;
  HeldUpdates held_updates;
  PendingOrderArrival pending_order_arrival;
  std::optional<MakeDialog> make_dialog;
  std::optional<SkillSheet> skill_sheet;
  std::optional<DialogueState> open_dialog;
  Tile sheet_tile;
  std::optional<MapSketches> sheet_sketches;
  std::optional<protocol::CommissionInfo> commission;
  bool sheet_open = false;
  bool sheet_wanted = false;  // the sheet ask: sent once as AskSheet, then cleared
  Moderation moderation;
  AmountPrompt amount_prompt;
  std::vector<game::Sector> waiting_sectors;
  std::uint64_t trapdoor_sounds_due = 0;
  ChatLog log;
  TextEntry chat_input = printable_entry(256);
  ItemActions item_actions;
  WorldUpdateMarks world_update_marks;
  std::vector<game::ItemStack> loot_chest;
  std::vector<MarketListing> market_listings;
  std::vector<protocol::MyOrder> my_orders;
  std::deque<std::uint8_t> my_orders_page_requests;
  std::vector<protocol::MarketRequest> market_requests;
  std::vector<std::pair<std::uint8_t, std::uint64_t>> marked_entries;
  QuestSearch quest_search;
  std::vector<std::uint16_t> quest_asks;
  std::vector<Friend> friends;
  std::optional<PlayerName> pending_friend_removal;
  float friends_scroll = 0.0f;
  float friends_wheel_remainder = 0.0f;
  Conversations conversations;
  TownBookState town_book;
  std::optional<WorldMirror> world;
  std::optional<SheetPanel> sheet_panel;
  std::optional<NpcTradePanel> npc_trade_panel;
  std::optional<TradeWindow> trade_window;
  std::optional<DuelWindow> duel_window;
  std::optional<protocol::TradeOffer> current_trade_offer;
  std::optional<BankTabs> bank;
  std::optional<BankTabs> pending_bank;
  std::optional<game::Inventory> pending_pack;
  std::optional<std::vector<GroundItem>> pending_ground;
  std::optional<std::vector<const game::ItemDef*>> wanted_quote_items;
  std::optional<MarketQuote> quote;
  std::optional<QuestBook> quest_book;
  TradePartner trade_partner;
  std::optional<BankPanel> bank_panel;
  MarketPanel market_panel;
  std::optional<std::optional<protocol::TradeOffer>> pending_trade_offer;  // outer: anything waiting
  std::optional<std::optional<GraveRecord>> pending_grave;               // outer: anything waiting
  SessionPhase phase;
  std::optional<std::pair<std::uint32_t, std::uint16_t>> activity_ended;
  // act_target_mark writes both slots and restarts the age; the world
  // overlays ring the pending one until the world names a target of its own.
  TargetMarkState target_mark;
  TargetMarkState pending_target_mark;
  std::uint16_t target_mark_age = 0;
  ActivityMirror activity_mirror;
  base::HashMap<PlayerId, Track> player_tracks;
  base::HashMap<PlayerId, float> player_facing;
  // What each player said, as far as the bubble over them shows it, and the
  // last tick it shows.
  base::HashMap<PlayerId, std::pair<std::string, std::uint64_t>> said_texts;
  base::HashMap<PlayerId, std::array<float, 2>> facing_hints;
  base::HashMap<std::uint64_t, float> npc_facing;
  TimedFacings npc_timed_entries;
  TimedLines npc_lines;
  base::HashMap<PlayerId, WorkRecord> player_work;
  base::HashMap<PlayerId, HandsBusy> hands_busy;
  NpcMotion npc_motion;
  base::HashMap<std::string, PriceHistory> price_histories;
  std::optional<std::pair<std::uint64_t, const game::ItemDef*>> selected_pack_slot;
  KeptInventoryView inventory_view;
  std::optional<std::array<float, 2>> own_facing_hint;
  std::optional<std::pair<float, float>> quest_sheet_scroll;
  std::optional<PlayerId> followed_player;
  std::optional<std::uint16_t> open_quest_sheet;
  std::optional<std::uint16_t> quest_banner;
  float zoom = 25.0f;
  bool refused_for_version = false;
  protocol::ChatScope chat_scope = protocol::ChatScope::Local;
  bool more_of_my_orders = false;
  std::uint8_t make_quantity_choice = 3;
  SideTab side_tab = SideTab::Inventory;
  BankQuantity bank_click_amount = BankQuantity::One;
  bool map_open = false;  // the map panel is shown
  std::uint8_t map_layers = 0;  // bit k set: the map hides its layer k
};

// The chat scope the switch turns to.
[[nodiscard]] constexpr protocol::ChatScope other_chat_scope(protocol::ChatScope scope) {
  return scope == protocol::ChatScope::Local ? protocol::ChatScope::Global : protocol::ChatScope::Local;
}

// Whether the session is in its playing phase; the second form also wants
// the world mirror, which most screen actions read.
inline bool is_playing(const SessionState& s) { return std::holds_alternative<session_phase::Playing>(s.phase); }
inline bool is_playing_in_world(const SessionState& s) { return s.world.has_value() && is_playing(s); }

// The state of a session just started, in its connecting phase.
SessionState new_session_state();

FightMirror new_fight_mirror();
NpcMotion new_session_maps();

// The session keeps its state beside the two ends of its channels: the
// updates the session thread sends, and the requests it takes. The shell,
// which knows the connection's channels, names their types.
template <class Inbox, class Requests>
struct GameSession {
  SessionState state;
  Inbox inbox;
  Requests requests;
};

// Ends the session with a reason, logged once: a session already ended
// keeps its first reason.
void note_session_end(SessionState& state, std::string reason);

// The motion clock's step for an update that carries the server's tick.
void apply_motion_clock(SessionState& state, std::uint64_t tick);

// ---- sectors before and after the world exists ----

inline constexpr std::string_view OTHER_CONTENT = "the server runs other content";

// A decoded sector: stored at once when the world exists, else kept among
// the waiting sectors. A node state without its node ends the session.
void receive_sector(SessionState& state, game::Sector sector);

// Stores a copy of every waiting sector, oldest first, as the welcome and
// every change of level do; the first that fails ends the session and stops
// the replay. The waiting sectors stay for the next replay.
void store_waiting_sectors(SessionState& state);

}  // namespace dm::client
