// The duel window as the server's records open, change and close it.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "client/session/updates/link_update.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;

// The opponent each record here carries; the first test reads the same id back from the window.
constexpr PlayerId DUEL_BOB{2, 7};

using Pile = std::pair<const game::ItemDef*, std::uint64_t>;
// Reduces stacks to item and count so that they compare with a literal list. An empty slot must
// come out as a null item with count 0, since that is what `{}` means in the expected lists.
std::vector<Pile> piles(const std::vector<game::ItemStack>& list) {
  std::vector<Pile> out;
  for (const game::ItemStack& s : list) out.emplace_back(s.item, s.count);
  return out;
}

// Sets only the opponent, name and stage. Flags, countdown, expiry and stakes keep their defaults,
// so a test that cares about one of them sets it itself.
protocol::DuelState duel_record(std::uint8_t stage) {
  protocol::DuelState d;
  d.opponent = DUEL_BOB;
  d.name = "Bob";
  d.stage = stage;
  return d;
}

TEST(LinkUpdateDuelWindow, TakesEveryFieldOfTheRecord) {
  protocol::DuelState d = duel_record(0);
  // The third flag is the player's own accept, the one the case table below sets by index. With
  // this pattern the window shows its own risk and the other side's accept as set, and the other
  // two as clear.
  d.flags = {true, false, false, true};
  // The window keeps this number as its revision (9) and the next as its start tick (400). Neither
  // reaches accept_countdown, which stays at 0 for a first window.
  d.countdown = 9;
  d.expires = 400;
  protocol::DuelDetail detail;
  // The two free counts are what the window shows as levels: 20 for the player, 26 for the
  // opponent.
  detail.own_free = 20;
  detail.their_free = 26;
  detail.own_items = {game::ItemStack{&items::logs, 3}};
  // Eight worn slots (a knife in the first, arrows in the last), then the pack
  // with an empty slot between two piles.
  detail.their_items.assign(8, std::nullopt);
  detail.their_items[0] = game::ItemStack{&items::knife, 1};
  detail.their_items[7] = game::ItemStack{&items::bronze_arrows, 40};
  detail.their_items.push_back(game::ItemStack{&items::sinew, 5});
  detail.their_items.push_back(std::nullopt);
  detail.their_items.push_back(game::ItemStack{&items::coins, 250});
  d.stakes = {123, detail};

  SessionState s = new_session_state();
  apply_link_update(s, protocol::Duel{d});
  ASSERT_TRUE(s.duel_window);
  const DuelWindow& w = *s.duel_window;
  EXPECT_EQ(w.opponent, DUEL_BOB);
  EXPECT_EQ(w.name, "Bob");
  EXPECT_EQ(w.state, DuelOfferStage::TermsOpen);
  EXPECT_FALSE(w.timer);
  EXPECT_TRUE(w.risk_mine);
  EXPECT_FALSE(w.risk_theirs);
  EXPECT_FALSE(w.accepted_mine);
  EXPECT_TRUE(w.accepted_theirs);
  EXPECT_EQ(w.revision, 9u);
  EXPECT_EQ(w.start_tick, 400u);
  EXPECT_EQ(w.level_mine, 20);
  EXPECT_EQ(w.level_theirs, 26);
  EXPECT_EQ(w.accept_countdown, 0.0f);
  ASSERT_TRUE(w.their_stake);
  // The six empty slots between the knife and the arrows must survive, because a worn slot is
  // known by its position. The ninth entry onwards is the pack, where the gap between two piles is
  // kept as well.
  const std::vector<Pile> worn{{&items::knife, 1}, {}, {}, {}, {}, {}, {}, {&items::bronze_arrows, 40}};
  EXPECT_EQ(piles(w.their_stake->worn), worn);
  EXPECT_EQ(piles(w.their_stake->pack), (std::vector<Pile>{{&items::sinew, 5}, {}, {&items::coins, 250}}));
}

TEST(LinkUpdateDuelWindow, AShortOrMissingStake) {
  protocol::DuelState d = duel_record(0);
  SessionState s = new_session_state();
  apply_link_update(s, protocol::Duel{d});
  ASSERT_TRUE(s.duel_window);
  EXPECT_FALSE(s.duel_window->their_stake);  // nothing to draw the other side from
  EXPECT_EQ(s.duel_window->level_theirs, 0);

  d.stakes.detail.emplace();
  // Two entries are fewer than the eight worn slots, so both count as worn and nothing is left
  // over for the pack.
  d.stakes.detail->their_items = {game::ItemStack{&items::knife, 1}, std::nullopt};
  apply_link_update(s, protocol::Duel{d});
  ASSERT_TRUE(s.duel_window->their_stake);
  EXPECT_EQ(s.duel_window->their_stake->worn.size(), 2u);  // fewer slots than gear: no pack
  EXPECT_TRUE(s.duel_window->their_stake->pack.empty());
}

// What one record does to the window the session holds before it.
TEST(LinkUpdateDuelWindow, OpeningChangingAndClosing) {
  // The window as it stands before the record under test: its stage, the countdown still to run
  // and the player's accept.
  struct Before {
    std::uint8_t stage;
    float countdown;
    std::uint8_t accepted;
  };
  struct Case {
    const char* name;
    std::optional<Before> before;
    std::optional<std::uint8_t> stage;  // none: a record without a window
    bool accepted;
    bool open;
    float countdown;
    bool timer;
  };
  const Case cases[] = {
      {"the first window does not hold Accept back", std::nullopt, 0, false, true, 0.0f, false},
      {"the first window, already agreed", std::nullopt, 1, false, true, 0.0f, true},
      {"the same stage keeps the countdown", Before{0, 0.4f, 0}, 0, false, true, 0.4f, false},
      {"the same stage keeps a run-out countdown", Before{0, 0.0f, 0}, 0, true, true, 0.0f, false},
      {"a new stage holds Accept back", Before{0, 0.0f, 0}, 1, false, true, 1.2f, true},
      {"a stage going back does too", Before{2, 0.3f, 1}, 0, false, true, 1.2f, false},
      {"the accept follows the latest record", Before{0, 0.0f, 1}, 0, false, true, 0.0f, false},
      {"no record closes the window", Before{0, 0.7f, 1}, std::nullopt, false, false, 0.0f, false},
      {"no record without a window", std::nullopt, std::nullopt, false, false, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState s = new_session_state();
    // The earlier window is opened by a record, then its countdown is overwritten, because a first
    // window starts at 0 and could not show whether a running countdown is kept.
    if (c.before) {
      apply_link_update(s, protocol::Duel{duel_record(c.before->stage)});
      ASSERT_TRUE(s.duel_window);
      s.duel_window->accept_countdown = c.before->countdown;
      s.duel_window->accepted_mine = c.before->accepted;
    }
    std::optional<protocol::DuelState> record;
    if (c.stage) {
      record = duel_record(*c.stage);
      record->flags[2] = c.accepted;
    }
    apply_link_update(s, protocol::Duel{record});
    ASSERT_EQ(s.duel_window.has_value(), c.open);
    // A closed window has no fields to compare, so the countdown and timer of such a case are not
    // looked at.
    if (!c.open) continue;
    EXPECT_FLOAT_EQ(s.duel_window->accept_countdown, c.countdown);
    EXPECT_EQ(s.duel_window->timer, c.timer);
    EXPECT_EQ(s.duel_window->accepted_mine, c.accepted);
  }
}

// Once the session has ended, a duel record still opens the window.
TEST(LinkUpdateDuelWindow, AppliedAfterTheSessionEnded) {
  SessionState s = new_session_state();
  note_session_end(s, "Kicked: bye");
  apply_link_update(s, protocol::Duel{duel_record(0)});
  EXPECT_TRUE(s.duel_window);
}

}  // namespace
}  // namespace dm::client
