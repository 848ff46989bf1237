#pragma once
// The game actions the command line asks the game screen to perform by
// itself, to stage a scene for a screenshot, and the run-long record of how
// far they got.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/screen/frame/screen_ui.hpp"
#include "client/session/quest_records.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

enum class Moment : std::uint8_t { Death = 0, Meal = 1, Shot = 2, Said = 3 };
enum class OrderSide : std::uint8_t { Sell = 0, Buy = 1 };

struct PointValue {
  float x = 0, y = 0;
  friend bool operator==(const PointValue&, const PointValue&) = default;
};

// Game actions the game screen performs on its own once the game is on screen.
struct ScriptedActions {
  std::optional<std::pair<std::uint16_t, std::uint16_t>> walk;
  bool climb = false, trade = false, sell = false, accept = false, right_click = false, bank = false,
       spoils = false, market = false, eat = false, grave = false;
  std::optional<std::uint64_t> drop, modify, market_slot;
  std::optional<std::string> gather, trade_with, trade_back, type_text, search, say, attack, follow, mute, unmute;
  const game::RecipeDef* make = nullptr;
  const game::StationDef* open_make = nullptr;
  const game::ItemDef* make_bar = nullptr;
  const game::ItemDef* pick = nullptr;
  const game::ItemDef* market_item = nullptr;
  std::vector<const game::ItemDef*> offer, wear;
  std::optional<PointValue> mouse, drag;
  std::optional<float> wheel;
  std::optional<Moment> after;
  const game::NpcDef* talk = nullptr;
  std::uint64_t pages = 0, message_after = 0;
  std::vector<std::uint64_t> choose;
  std::optional<bool> answer;
  std::optional<MarketTab> market_tab;
  std::optional<ChartKind> chart;
  std::optional<OrderSide> order;
  std::optional<std::pair<std::string, std::string>> message;
  std::optional<std::string> open_quest;  // the quest key the shell's first side tab also reads
};

struct FollowTarget {
  std::uint16_t x = 0, y = 0, level = 0;
  std::uint64_t tick = 0;
};

// A "--make" request's moment, for the wait before the next one.
struct MakeTry {
  double time = 0;
  std::uint64_t tick = 0;
};

// Progress of the scripted actions, kept for the whole run: a second session
// repeats nothing. The done marks and tries belong to the game screen; the
// observed flags and the rest to the screenshot step.
struct ScriptProgress {
  struct Done {
    bool drop = false, eat = false, say = false, search = false, wheel = false, offer = false, sell = false,
         pick = false, right_click = false, drag = false, market_item = false, chart = false,
         market_tab = false, modify = false, market_slot = false, order = false, answer = false,
         open_quest = false, message = false, mute = false;
    bool open_make = false, trade = false, trade_with = false, bank = false, market = false, grave = false,
         climb = false, talk = false, follow = false;
  } done;
  bool make_done = false;
  std::uint64_t worn = 0;                 // how many "--wear" items were handled
  std::vector<std::uint64_t> worn_items;  // their positions in the "--wear" list
  std::uint64_t pages_turned = 0, choices_made = 0;
  std::optional<std::uint16_t> climb_from;
  bool walk_sent = false;
  bool walk_moved = false, gather_seen = false, attack_seen = false, dialogue_seen = false, trade_seen = false;
  std::optional<FollowTarget> follow_target;
  bool moment_seen = false;
  bool all_done = false;
  std::string pending_option;
  AttackPointer attack_pointer;
  std::optional<double> gather_try;            // the last "--gather" attempt
  std::optional<MakeTry> make_try;             // the last "--make" request
  std::optional<double> attack_try;            // the last "--attack" attempt
  std::optional<std::uint64_t> message_start;  // the tick "--message" was first considered at
  std::uint64_t trade_requests_seen = 0;
};

// The scripted actions of one frame, each acting when the session can carry
// it out, as the player's own click or key would. Returns their `Act`
// messages in step order; every other effect goes into the session and its
// queues.
std::vector<protocol::ClientMessage> run_scripted_actions(ScriptProgress& progress, SessionState& session,
                                                          const ScriptedActions& actions,
                                                          const ScreenRegions& regions, ScreenUi& ui,
                                                          const shapes::Rect& screen, double now);

// The helpers of the pass. Service 0 is the bank, 1 the market; the nearest
// entity on the player's level, one he touches first, ties to the earlier.
[[nodiscard]] const NpcEntry* nearest_npc_with_service(const WorldMirror& mirror, std::uint8_t service);
[[nodiscard]] const StationEntry* nearest_station(const WorldMirror& mirror, const game::StationDef* station);
// The first person of the mirror whose unfinished quest keeps a tool of the
// kind the action needs, when what the player carries is refused for it;
// none when nothing is refused. A quest not begun counts only at its giver.
[[nodiscard]] const NpcEntry* quest_giver_for(const WorldMirror& mirror, const QuestBook* quests,
                                              const game::ActionDef& action,
                                              const std::optional<InventoryView>& carried);
// Every character as itself, a newline as the submit key, a tab as the
// field-switch key when it switches fields.
[[nodiscard]] std::vector<std::uint32_t> text_to_keys(std::string_view text, bool tab_switches);
// Whether a word of the name, cut at white space, matches the wanted one
// ignoring ASCII case.
[[nodiscard]] bool matches_node_name(std::string_view name, std::string_view wanted);

}  // namespace dm::client
