/*
 * Turns game events, refused orders and market results into the player's chat log lines, and in
 * one case into a dialogue page. Update events pass through log_update_events, which hands trades,
 * duels and stopped work to their own writers; a refused order enters at notice_order_failed and
 * mostly ends in report_order_failure. Names are looked up in the world mirror by id, with a stock
 * word when nothing is found, and player names may also come from the remembered trade partners.
 * The visits have no catch-all, so a new event, stage or action does not compile until it is given
 * a handler here.
 */
#include "client/session/notices.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "client/session/mirror/resource_nodes.hpp"
#include "client/text/amount.hpp"
#include "client/session/quest_book.hpp"
#include "client/session/talk_events.hpp"

namespace dm::client {

namespace {

// The second string travels beside the text; trade and duel requests put the asking player's shown
// name there, other lines leave it empty.
void log_line(ChatLog& log, std::string text, LogLineKind kind, std::optional<std::string> second = std::nullopt) {
  push_log_line(log, LogLine{std::move(text), std::move(second), kind});
}


// The first entry with the id wins, as everywhere the lists are named from.
const game::NpcDef* npc_named(const WorldMirror& mirror, std::uint64_t id) {
  // Null means either that no entry has the id or that the entry carries no definition; callers
  // treat both alike.
  const auto found = std::ranges::find(mirror.npcs, id, &NpcEntry::id);
  return found == mirror.npcs.end() ? nullptr : found->npc;
}

// Returns a view, not a copy, so the fallback must outlive its use; the callers here pass literals
// and format the result at once. The three lookups below work the same way.
std::string_view npc_name_or(const WorldMirror& mirror, std::uint64_t id, std::string_view fallback) {
  const game::NpcDef* npc = npc_named(mirror, id);
  return npc ? npc->name : fallback;
}

std::string_view node_name_or(const WorldMirror& mirror, std::uint64_t id, std::string_view fallback) {
  const std::optional<NodeAt> node = node_by_id(mirror, id);
  // An entry that is found but has no definition takes the fallback just as a missing one does.
  return node && node->def ? node->def->name : fallback;
}

std::string_view ground_item_name_or(const WorldMirror& mirror, std::uint64_t id, std::string_view fallback) {
  const auto found = std::ranges::find(mirror.ground_items, id, &GroundItem::id);
  return found != mirror.ground_items.end() && found->item ? found->item->name : fallback;
}

std::string_view station_name_or(const WorldMirror& mirror, std::uint64_t id, std::string_view fallback) {
  const auto found = std::ranges::find(mirror.stations, id, &StationEntry::id);
  return found != mirror.stations.end() && found->station ? found->station->name : fallback;
}

// Searches only the players the mirror lists now; player_name_by_id adds the remembered ones for
// somebody who has left the list.
std::optional<std::string> mirror_player_name(std::span<const HeaderPlayer> players, PlayerId id) {
  const auto found = std::ranges::find(players, id, &HeaderPlayer::id);
  if (found == players.end()) return std::nullopt;
  return std::string(found->name.text());
}

// The quest number is the position in the book's list. No book, or a number past its end, gives
// null, and the callers then write no line rather than one without a name.
const protocol::QuestDef* quest_def(const QuestBook* book, std::uint16_t quest) {
  if (book == nullptr || quest >= book->definitions.size()) return nullptr;
  return &book->definitions[quest];
}

// Each stage keeps the other player under a field of its own; this brings them to one id. For
// Declined it is whoever declined, which may be the own player.
PlayerId trade_player(const game::TradeStage& stage) {
  return std::visit(
      base::overloaded{
        [](const game::trade_stage::Requested& s) { return s.by; },
        [](const game::trade_stage::Sent& s) { return s.to; },
        [](const game::trade_stage::Opened& s) { return s.with; },
        [](const game::trade_stage::Done& s) { return s.with; },
        [](const game::trade_stage::Declined& s) { return s.by; },
        [](const base::one_of<game::trade_stage::PartnerLeft, game::trade_stage::NoRoom> auto& s) { return s.who; },
      },
      stage);
}

void log_trade_event(ChatLog& log, const WorldMirror& mirror, const RememberedPlayers& remembered,
                     const game::TradeStage& stage) {
  namespace t = game::trade_stage;
  const PlayerId who = trade_player(stage);
  // Looked up only when a branch calls it, since several stages print no name.
  const auto name = [&] { return player_name_by_id(remembered, mirror.header.players, who); };
  std::visit(
      base::overloaded{
          [&](const t::Requested&) {
            // The same name goes into the sentence and into the line's second field, so the two
            // always agree, even when it is the fallback.
            const std::string shown = name().value_or("Someone");
            log_line(log, fmt::format("{} wishes to trade with you.", shown), LogLineKind::TradeRequest, shown);
          },
          [&](const t::Sent&) { log_line(log, "Sending trade offer...", LogLineKind::Description); },
          [&](const t::Declined&) {
            // The id is that of the decliner, so comparing it with the own player tells the two
            // wordings apart.
            if (who == mirror.own_player)
              log_line(log, "You declined the trade.", LogLineKind::Description);
            else
              log_line(log, fmt::format("{} declined the trade.", name().value_or("The other player")),
                       LogLineKind::Description);
          },
          [&](const t::PartnerLeft&) {
            log_line(log, fmt::format("{} left. The trade is cancelled.", name().value_or("The other player")),
                     LogLineKind::Description);
          },
          [](const base::one_of<t::Opened, t::Done, t::NoRoom> auto&) {},
      },
      stage);
}

// The same pattern as for trades, but only a request names the other player. Opened, Started and
// Ended write nothing.
void log_duel_event(ChatLog& log, const WorldMirror& mirror, const RememberedPlayers& remembered,
                    const game::DuelStage& stage) {
  namespace d = game::duel_stage;
  std::visit(
      base::overloaded{
          [&](const d::Requested& requested) {
            const std::optional<std::string> found = player_name_by_id(remembered, mirror.header.players, requested.by);
            const std::string shown = found.value_or("Someone");
            log_line(log, fmt::format("{} wishes to duel you.", shown), LogLineKind::DuelChallenge, shown);
          },
          [&](const d::Sent&) { log_line(log, "Sending duel request...", LogLineKind::Description); },
          [&](const d::Won& won) {
            // Loot is mentioned only when the duel was fought at risk.
            log_line(log,
                     won.at_risk ? "You won the duel! The loot is in your loot chest at the bank." : "You won the duel!",
                     LogLineKind::DuelResult);
          },
          [&](const d::Lost&) { log_line(log, "You lost the duel.", LogLineKind::DuelResult); },
          [](const base::one_of<d::Opened, d::Started, d::Ended> auto&) {},
      },
      stage);
}

// Words the end of work that had already begun, unlike report_order_failure, which words an order
// refused outright. The switch names the kinds one by one without a default, so that a compiler
// warning can point at a kind added later.
void log_stopped(ChatLog& log, const RememberedPlayers& remembered, const game::Refusal& refusal) {
  using K = game::RefusalKind;
  switch (refusal.kind) {
    // A depleted resource ends the work without a line.
    case K::Depleted:
      return;
    // These refusals read as whole sentences by themselves, so they go out without the "Stopped:"
    // prefix.
    case K::NoAmmunition:
    case K::WrongAmmunition:
      log_line(log, refusal_sentence(refusal), LogLineKind::Refusal);
      return;
    case K::Gone:
      log_line(log, "Too late, it's gone.", LogLineKind::Refusal);
      return;
    // The refusal does not say which player was meant, so the name is that of the player last
    // asked to trade. Without a name player_gone_text says "That player".
    case K::TooFarAway:
    case K::NoLongerHere:
    case K::Busy: {
      std::optional<std::string> name;
      if (remembered.asked_to_trade) name = remembered.asked_to_trade->name;
      log_line(log, player_gone_text(name, refusal), LogLineKind::Refusal);
      return;
    }
    // The remaining kinds share one wording: the prefix followed by the refusal's own text.
    case K::NeedsLevel: case K::NeedsItems: case K::NeedsTool: case K::WearNeedsLevel: case K::NeedsItem:
    case K::WrongTool: case K::InventoryFull: case K::UnknownPlayer: case K::UnknownResource:
    case K::UnknownNpc: case K::UnknownStation: case K::UnknownPassage: case K::NotMadeHere:
    case K::NothingInSlot: case K::CannotChangeHands: case K::NotThereAnymore: case K::GroundFull:
    case K::DoesNotTrade: case K::NotWanted: case K::NotWhileTrading: case K::NotTrading: case K::DoesNotDoThat:
    case K::NotInBank: case K::NotWearable: case K::NotEdible: case K::StillEating: case K::NotYourGrave:
    case K::UnknownQuest: case K::QuestNotOpen: case K::NotDuringDuel: case K::NotDuellingThem: case K::Locked:
    case K::NotInFight: case K::NotBreakable: case K::SaltMissed: case K::SaltSettling: case K::NothingToBear:
    case K::TooFarToCount: case K::NeedsCartography: case K::NoMap: case K::NoCommission:
    case K::CommissionUnfinished: case K::OnlyTornUp: case K::OnlySheetTornUp:
      log_line(log, fmt::format("Stopped: {}", game::text(refusal)), LogLineKind::Refusal);
      return;
  }
}

}  // namespace

// Gathers the two players whose names may be needed when the mirror no longer lists them. The
// offer is there only while one is open; the asked partner is always filled in, but its name may
// be missing, so readers must test the name as well.
RememberedPlayers remembered_players(const SessionState& state) {
  RememberedPlayers remembered;
  if (state.current_trade_offer)
    remembered.trade_offer = RememberedPlayer{state.current_trade_offer->counterpart, state.current_trade_offer->name};
  remembered.asked_to_trade = RememberedPlayer{state.trade_partner.player, state.trade_partner.name};
  return remembered;
}

std::optional<std::string> player_name_by_id(const RememberedPlayers& remembered, std::span<const HeaderPlayer> players,
                                             PlayerId id) {
  if (auto name = mirror_player_name(players, id)) return name;
  for (const auto* known : {&remembered.trade_offer, &remembered.asked_to_trade}) {
    // A remembered player counts only with both a name and a matching id; otherwise the line would
    // name the wrong person.
    if (*known && (*known)->name && (*known)->id == id) return (*known)->name;
  }
  return std::nullopt;
}

// Makes a sentence of the refusal's bare text by raising its first letter and adding a full stop,
// so that text must not end in one already.
std::string refusal_sentence(const game::Refusal& refusal) {
  return fmt::format("{}.", capitalize_first(game::text(refusal)));
}

// Serves both a refused trade order and work that stopped because of the other player. Three kinds
// have sentences of their own; the others leave the switch and get the general trade wording at
// the end.
std::string player_gone_text(const std::optional<std::string>& name, const game::Refusal& refusal) {
  const std::string_view shown = name ? std::string_view(*name) : std::string_view("That player");
  switch (refusal.kind) {
    case game::RefusalKind::TooFarAway:
      return fmt::format("{} is too far away.", shown);
    case game::RefusalKind::NoLongerHere:
      // This sentence leaves the name out even when it is known.
      return "That player is no longer here.";
    case game::RefusalKind::Busy:
      return fmt::format("{} is busy right now.", shown);
    // Listed in full rather than under a default, as in log_stopped, so a new kind has to be
    // placed in both switches.
    case game::RefusalKind::NeedsLevel: case game::RefusalKind::NeedsItems: case game::RefusalKind::NeedsTool:
    case game::RefusalKind::NoAmmunition: case game::RefusalKind::WearNeedsLevel:
    case game::RefusalKind::NeedsItem: case game::RefusalKind::WrongTool: case game::RefusalKind::InventoryFull:
    case game::RefusalKind::Depleted: case game::RefusalKind::UnknownPlayer:
    case game::RefusalKind::UnknownResource: case game::RefusalKind::UnknownNpc:
    case game::RefusalKind::UnknownStation: case game::RefusalKind::UnknownPassage:
    case game::RefusalKind::NotMadeHere: case game::RefusalKind::NothingInSlot:
    case game::RefusalKind::CannotChangeHands: case game::RefusalKind::NotThereAnymore:
    case game::RefusalKind::GroundFull: case game::RefusalKind::Gone: case game::RefusalKind::DoesNotTrade:
    case game::RefusalKind::NotWanted: case game::RefusalKind::NotWhileTrading:
    case game::RefusalKind::NotTrading: case game::RefusalKind::DoesNotDoThat:
    case game::RefusalKind::NotInBank: case game::RefusalKind::NotWearable: case game::RefusalKind::NotEdible:
    case game::RefusalKind::StillEating: case game::RefusalKind::NotYourGrave:
    case game::RefusalKind::UnknownQuest: case game::RefusalKind::QuestNotOpen:
    case game::RefusalKind::WrongAmmunition: case game::RefusalKind::NotDuringDuel:
    case game::RefusalKind::NotDuellingThem: case game::RefusalKind::Locked: case game::RefusalKind::NotInFight:
    case game::RefusalKind::NotBreakable: case game::RefusalKind::SaltMissed:
    case game::RefusalKind::SaltSettling: case game::RefusalKind::NothingToBear:
    case game::RefusalKind::TooFarToCount: case game::RefusalKind::NeedsCartography:
    case game::RefusalKind::NoMap: case game::RefusalKind::NoCommission:
    case game::RefusalKind::CommissionUnfinished: case game::RefusalKind::OnlyTornUp:
    case game::RefusalKind::OnlySheetTornUp:
      break;
  }
  return fmt::format("Can't trade with {}: {}", shown, game::text(refusal));
}

// Picks the wording by the refused action and fills in the target's name from the mirror as it is
// now. A target already gone from the mirror still gets a line, with a general word such as "them"
// or "that". Each branch only builds text; the one log call at the end writes it.
void report_order_failure(ChatLog& log, const WorldMirror& mirror, const protocol::ClientAction& action,
                          const game::Refusal& refusal) {
  namespace a = protocol::client_action;
  // Made once for all branches. It follows a colon in most of them, so it is used as it comes,
  // without a capital.
  const std::string why = game::text(refusal);
  const std::string line = std::visit(
      base::overloaded{
        [&](const a::Gather& act) -> std::string {
          return fmt::format("Can't gather {}: {}", node_name_or(mirror, act.node, "Resource"), why);
        },
        [&](const a::UseItemOn& act) -> std::string {
          // Using an item on a target shares the wording of gathering, so the target is looked up
          // among the resource nodes.
          return fmt::format("Can't gather {}: {}", node_name_or(mirror, act.target, "Resource"), why);
        },
        [&](const a::TalkTo& act) -> std::string {
          return fmt::format("Can't talk to {}: {}", npc_name_or(mirror, act.person, "them"), why);
        },
        [&](const a::TakeGround& act) -> std::string {
          return fmt::format("Can't take {}: {}", ground_item_name_or(mirror, act.ground_item, "that"), why);
        },
        [&](const a::MakeRecipe& act) -> std::string {
          // Every recipe makes something; its first output names it.
          const auto outputs = act.recipe->action.outputs;
          // The check keeps outputs[0] from being read on an empty list; the line then has no name
          // in it but is still written.
          return fmt::format("Can't make {}: {}", outputs.empty() ? std::string_view() : outputs[0].item->name, why);
        },
        [&](const a::UseStation& act) -> std::string {
          return fmt::format("Can't reach {}: {}", station_name_or(mirror, act.station, "that"), why);
        },
        [&](const a::TradeNpc& act) -> std::string {
          return fmt::format("Can't trade with {}: {}", npc_name_or(mirror, act.person, "them"), why);
        },
        [&](const a::BankAt& act) -> std::string {
          // For this refusal the text serves as the predicate and the person as its subject,
          // giving "name text." instead of a line about the bank. Here the whole refusal is
          // compared, while the other branches look only at its kind.
          if (refusal == game::Refusal(game::RefusalKind::DoesNotDoThat))
            return fmt::format("{} {}.", npc_name_or(mirror, act.person, "them"), why);
          return fmt::format("Can't use the bank: {}", why);
        },
        [&](const a::MarketAt& act) -> std::string {
          return fmt::format("Can't use the market of {}: {}", npc_name_or(mirror, act.person, "them"), why);
        },
        [&](const a::TradeWith& act) -> std::string {
          // Only the mirror is asked for the name here, not the remembered players, so somebody
          // who has left the list becomes "That player".
          return player_gone_text(mirror_player_name(mirror.header.players, act.player), refusal);
        },
        [&](const a::AttackMonster&) -> std::string {
          // Missing or wrong ammunition gets the same sentence here as in log_stopped, so the
          // player reads one wording whether the attack never began or broke off.
          if (refusal.kind == game::RefusalKind::NoAmmunition || refusal.kind == game::RefusalKind::WrongAmmunition)
            return refusal_sentence(refusal);
          return fmt::format("Can't attack that: {}", why);
        },
        [&](const a::OpenGrave&) -> std::string {
          return fmt::format("Can't open the grave: {}", why);
        },
        [&](const a::Pass&) -> std::string {
          return fmt::format("Can't go there: {}", why);
        },
        [&](const a::Follow& act) -> std::string {
          // The name is optional, and "them" takes its place when the mirror does not list the
          // player.
          const auto name = mirror_player_name(mirror.header.players, act.player);
          return name ? fmt::format("Can't follow {}: {}", *name, why) : fmt::format("Can't follow them: {}", why);
        },
        [&](const a::AttackPlayer&) -> std::string {
          return fmt::format("Can't attack them: {}", why);
        },
        [&](const a::Survey&) -> std::string {
          return fmt::format("Can't survey there: {}", why);
        },
        [&](const base::one_of<a::WalkTo, a::Stop, a::SetRunning> auto&) -> std::string {
          return fmt::format("Can't do that: {}", why);  // walking, stopping, running
        },
      },
      action);
  log_line(log, line, LogLineKind::Refusal);
}

// Shows one page of text as a dialogue with an empty follow-up. It goes through open_dialogue like
// other talk, and then marks the result as a message.
void show_refusal_text(SessionState& state, std::string_view text) {
  std::vector<game::DialoguePage> pages;
  pages.push_back(game::one_line_page(text));
  open_dialogue(state.open_dialog, std::move(pages), DialogueFollowUp{}, false, 0, 0);
  // Must follow open_dialogue: the dialogue is optional, and it is the call above that is relied
  // on to fill it before it is dereferenced.
  state.open_dialog->message = true;
}

// The way in for a refused order. Nothing is shown without a world, as the names come from its
// mirror. A locked passage may answer with its own thought in a dialogue; all else becomes a line
// in the log.
void notice_order_failed(SessionState& state, const protocol::ClientAction& action, const game::Refusal& refusal) {
  if (!state.world) return;
  const auto* pass = std::get_if<protocol::client_action::Pass>(&action);
  if (pass && refusal.kind == game::RefusalKind::Locked) {
    const auto& passages = state.world->passages;
    const auto found = std::ranges::find(passages, pass->passage, &PassageEntry::id);
    // The thought is shown only for a passage that is found, whose flag is unset and whose
    // definition has a lock. If one of these fails, the order falls through to the ordinary "Can't
    // go there" line, so the refusal is never lost.
    if (found != passages.end() && !found->flag && found->passage && found->passage->lock) {
      show_refusal_text(state, found->passage->lock->thought);
      return;
    }
  }
  report_order_failure(state.log, *state.world, action, refusal);
}

// Writes one line for each result, in the order given. A result without an item still gets its
// line, with an empty name.
void report_market_trades(ChatLog& log, std::span<const protocol::TradeNotice> results) {
  for (const protocol::TradeNotice& result : results) {
    const std::string q = format_thousands(result.count);
    const std::string_view n = result.item ? result.item->name : std::string_view();
    const std::string c = coins_text(result.coins);
    std::string line;
    switch (result.kind) {
      case protocol::TradeKind::Sold:
        // The tax is mentioned only when some was taken. It stands beside the coins as a figure of
        // its own; nothing is subtracted here.
        line = result.tax == 0 ? fmt::format("Market: sold {} {} for {}.", q, n, c)
                               : fmt::format("Market: sold {} {} for {} (tax {}).", q, n, c, format_thousands(result.tax));
        break;
      case protocol::TradeKind::Bought:
        line = fmt::format("Market: bought {} {} for {}.", q, n, c);
        break;
      case protocol::TradeKind::Expired: {
        // Says what came back from an expired order, with the verb to match. No coins means the
        // goods return: a count of 1 gives "It is", a count of 5 "They are". Otherwise coins
        // return: 1 gives "1 coin is", and larger sums take the plural.
        std::string back;
        if (result.coins == 0) back = result.count == 1 ? "It is" : "They are";
        else if (result.coins == 1) back = "1 coin is";
        else back = fmt::format("{} are", c);
        line = fmt::format("Market: your order for {} {} expired. {} back in the bank.", q, n, back);
        break;
      }
    }
    log_line(log, std::move(line), LogLineKind::MarketNews);
  }
}

// Sums up orders settled during an absence in a single line, leaving out a part that is zero; when
// both are zero nothing is written. Filled 1 and expired 3 give "1 market order filled, 3 market
// orders expired".
void report_while_away(ChatLog& log, std::uint32_t filled, std::uint32_t expired) {
  const auto orders = [](std::uint32_t n) {
    return n == 1 ? std::string("1 market order") : fmt::format("{} market orders", n);
  };
  std::string middle;
  if (filled > 0 && expired > 0) middle = fmt::format("{} filled, {} expired", orders(filled), expired);
  else if (filled > 0) middle = fmt::format("{} filled", orders(filled));
  else if (expired > 0) middle = fmt::format("{} expired", orders(expired));
  else return;
  log_line(log, fmt::format("While you were away: {}. See Transactions.", middle), LogLineKind::MarketNews);
}

// Goes over the events twice, so that quest completions stand above the other lines of the same
// update wherever they come in the list. The quest book may be null, in which case no quest lines
// are written at all.
void log_update_events(ChatLog& log, const WorldMirror& mirror, std::span<const game::WorldEvent> events,
                       const RememberedPlayers& remembered, const QuestBook* book) {
  namespace e = game::world_event;
  if (book != nullptr) {
    for (const game::WorldEvent& event : events) {
      const auto* done = std::get_if<e::QuestDone>(&event);
      // An event of another type and a quest the book does not know both end as null here and are
      // skipped together.
      const protocol::QuestDef* def = done ? quest_def(book, done->quest) : nullptr;
      if (def == nullptr) continue;
      log_line(log, fmt::format("Quest complete: {}!", def->name), LogLineKind::QuestNews);
      // One point takes the singular and more the plural; a quest worth none gets only its
      // completion line.
      if (def->points == 1)
        log_line(log, "You gain 1 Quest point.", LogLineKind::QuestPoints);
      else if (def->points > 1)
        log_line(log, fmt::format("You gain {} Quest points.", def->points), LogLineKind::QuestPoints);
    }
  }
  for (const game::WorldEvent& event : events) {
    // For events whose own text is the whole message; the branches differ only in the kind they
    // pass. It captures the current event, so it is made anew on each turn of the loop.
    const auto line = [&](LogLineKind kind) { log_line(log, game::text(event), kind); };
    std::visit(
        base::overloaded{
            [&](const e::LevelUp&) { line(LogLineKind::LevelReached); },
            [&](const base::one_of<e::MakeFailed, e::YouDied, e::PacesLost> auto&) { line(LogLineKind::Refusal); },
            [&](const e::NpcAnswers& answer) {
              const game::NpcDef* npc = npc_named(mirror, answer.person);
              // An AlreadyHave answer stays silent, and so does a person the mirror cannot name,
              // since the line begins with the name and takes its words from that definition.
              if (answer.answer == game::NpcAnswer::AlreadyHave || npc == nullptr) return;
              log_line(log, fmt::format("{}: {}", npc->name, answer_line(npc->lines, answer.answer)),
                       LogLineKind::PersonSays);
            },
            [&](const e::TradeNews& news) { log_trade_event(log, mirror, remembered, news.stage); },
            [&](const base::one_of<e::Ate, e::Broke, e::BearingTaken, e::PacesCounted, e::LandSketched,
                                   e::CommissionGiven, e::SheetSketched, e::SheetCopied, e::CommissionTornUp> auto&) {
              line(LogLineKind::Information);
            },
            [&](const e::QuestStarted& started) {
              // An unknown quest or a missing book is passed over without a line; the step below
              // does the same.
              if (const auto* def = quest_def(book, started.quest))
                log_line(log, fmt::format("Quest started: {}.", def->name), LogLineKind::QuestNews);
            },
            [&](const e::QuestStep& step) {
              if (const auto* def = quest_def(book, step.quest))
                log_line(log, fmt::format("Quest updated: {}.", def->name), LogLineKind::QuestNews);
            },
            [&](const e::Stopped& stopped) { log_stopped(log, remembered, stopped.refusal); },
            [&](const e::DuelNews& news) { log_duel_event(log, mirror, remembered, news.stage); },
            // The quest-complete lines were written above; the rest say nothing here.
            [](const base::one_of<e::ItemsLost, e::ItemsGained, e::XpGained, e::ResourceDepleted,
                                  e::ResourceRespawned, e::TalkToNpc, e::StationReached, e::ReadyToTrade, e::AtBank,
                                  e::AtMarket, e::Hit, e::Shot, e::MonsterFell, e::PlayerFell, e::AtGrave, e::Climbed,
                                  e::NpcTalksOfQuest, e::NpcTellsOfWorld, e::QuestDone, e::Yielded,
                                  e::CommissionTalk, e::PlayerLevelledUp> auto&) {},
        },
        event);
  }
}

}  // namespace dm::client
