#include "client/screen/world/xp_marks.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dm::client {
namespace {

// One gain of 25 experience at tick 100, shown with the display tick `at`.
SessionState one_gain(double at, std::uint64_t stagger, float before, float after) {
  SessionState s = new_session_state();
  s.nominal_tick_interval = 0.6;
  s.display_tick = at;
  XpStack stack;
  stack.first = XpEntry{100, stagger, 25, before, after};
  stack.entries = {stack.first};
  stack.id = 2;
  stack.skill = 4;
  s.world_update_marks.xp_stacks = {stack};
  return s;
}

TEST(CurrentXpMarks, ShownFromTheirStepUntilSevenTicksAndAMomentAfter) {
  struct Case {
    const char* what;
    double at;
    std::uint64_t stagger;
    bool shown;
  };
  // 0.22 s is 0.3666... ticks at 0.6 s a tick.
  for (const Case& c : std::vector<Case>{{"at its tick", 100.0, 0, true},
                                         {"staggered 0.08 s into the future", 100.0, 1, false},
                                         {"once the stagger has passed", 100.0 + 0.09 / 0.6, 1, true},
                                         {"just under 7 ticks and 0.22 s old", 107.36, 0, true},
                                         {"7 ticks and 0.22 s old", 107.0 + 0.22 / 0.6 + 1e-3, 0, false}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(current_xp_marks(one_gain(c.at, c.stagger, 3.5f, 3.75f)).size(), c.shown ? 1u : 0u);
  }
}

TEST(CurrentXpMarks, ProgressEasesAndALevelCrossedStartsFromNothing) {
  const std::vector<XpMark> start = current_xp_marks(one_gain(100.0, 0, 3.5f, 3.75f));
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].slot, 2u);
  EXPECT_EQ(start[0].amount, 25u);
  EXPECT_EQ(start[0].skill, 4);
  EXPECT_FLOAT_EQ(start[0].progress, 0.5f);  // no time has passed yet
  EXPECT_FLOAT_EQ(start[0].progress_before, 0.5f);
  EXPECT_EQ(start[0].levelled_up, LevelledUp::No);
  // Half a second on the ease is done.
  const std::vector<XpMark> done = current_xp_marks(one_gain(100.0 + 0.5 / 0.6, 0, 3.5f, 3.75f));
  ASSERT_EQ(done.size(), 1u);
  EXPECT_NEAR(done[0].progress, 0.75f, 1e-5f);

  const std::vector<XpMark> crossed = current_xp_marks(one_gain(101.0, 0, 3.9f, 4.2f));
  ASSERT_EQ(crossed.size(), 1u);
  EXPECT_EQ(crossed[0].progress_before, 0.0f);
  EXPECT_EQ(crossed[0].levelled_up, LevelledUp::Lately);
  EXPECT_NEAR(crossed[0].progress, 0.2f, 1e-5f);
  // Four ticks on the level-up has passed.
  EXPECT_EQ(current_xp_marks(one_gain(104.5, 0, 3.9f, 4.2f))[0].levelled_up, LevelledUp::No);
  // At the top level the bar is full.
  EXPECT_EQ(current_xp_marks(one_gain(101.0, 0, 199.5f, 200.0f))[0].progress, 1.0f);
}

}  // namespace
}  // namespace dm::client
