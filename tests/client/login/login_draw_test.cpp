/*
 * Checks the login screen's text helpers by value and its drawing by the vertices left in the
 * shape list. Most drawing tests count vertices of one colour, so a part of the screen shows up as
 * its colour being present, absent or more frequent than in another frame. The fixture sets
 * screen, scale, clock and glyphs first, and draw() empties the list before drawing, so a count
 * covers the latest frame alone. A message put into inputs stays there for later draws in the same
 * test.
 */
#include "client/login/login_draw.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/wrap.hpp"
#include "shapes/frame.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/list.hpp"
#include "support/counting_new/counting_new.hpp"

namespace dm::client {
namespace {

using palette::bytes;

TEST(VersionText, DatesToTheMinuteElseTheNumber) {
  // A version is shown as a date only if it has 14 digits, read as year, month, day, hour, minute
  // and second, and the parts are in range. Otherwise the plain number comes back. The seconds are
  // checked too, although the date text leaves them out.
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {20261201202706, "2026-12-01 20:27"},
      {20261301202706, "20261301202706"},  // month 13
      {20260001202706, "20260001202706"},  // month 0
      {20261232202706, "20261232202706"},  // day 32
      {20261201242706, "20261201242706"},  // hour 24
      {20261201206006, "20261201206006"},  // minute 60
      {20261201202760, "20261201202760"},  // second 60
      {202612012027, "202612012027"},      // 12 digits
      {0, "0"},
      {18446744073709551615u, "18446744073709551615"},
  };
  for (const auto& [version, text] : cases) EXPECT_EQ(version_text(version), text) << version;
}

TEST(DownloadPercent, WholePercentCapped) {
  struct Case {
    std::uint64_t received, total;
    std::uint32_t percent;
  };
  // Fractions are dropped: 199 of 10000 is 1.99 and gives 1. With a total of 0 the answer is 100
  // once anything has arrived and 0 before that. The largest 64-bit values would overflow if
  // received were simply multiplied by 100.
  const std::vector<Case> cases = {
      {0, 100, 0}, {1, 100, 1}, {199, 10000, 1}, {50, 100, 50}, {5, 0, 100}, {0, 0, 0},
      {300, 100, 100}, {18446744073709551615u, 18446744073709551615u, 100},  // no overflow on the way
  };
  for (const Case& c : cases) EXPECT_EQ(download_percent(c.received, c.total), c.percent) << c.received;
}

TEST(StatusText, EachStateHasItsLine) {
  using S = LoginDisplay::State;
  EXPECT_EQ(status_text({S::Connecting}, "example.org:4000"), "Connecting to example.org:4000...");
  EXPECT_EQ(status_text({S::WaitingInLine, 7}, "x"), "Waiting in line: 7");
  EXPECT_EQ(status_text({S::Checking}, "x"), "Checking for updates...");
  // The values after the state are the place in line, the version, and the received and total
  // amounts.
  EXPECT_EQ(status_text({S::Downloading, 0, 20261201202706, 37, 100}, "x"), "Updating to 2026-12-01 20:27... 37%");
  EXPECT_EQ(status_text({S::Installing}, "x"), "Installing the update...");
  EXPECT_EQ(players_online_text(1), "1 player online");
  // Only exactly 1 takes the singular, so zero is worded as a plural.
  EXPECT_EQ(players_online_text(0), "0 players online");
  EXPECT_EQ(players_online_text(12), "12 players online");
}

TEST(StatusLines, MoreThanThreeLinesFoldIntoTheThird) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  // Size 14 and width 360 have to match what status_lines wraps with, or the comparisons below
  // fail.
  const std::vector<std::string> full = wrap_text(text, 14, false, 360);
  // With three lines or fewer nothing would be folded and the test would show nothing.
  ASSERT_GT(full.size(), 3u);
  const std::vector<std::string> lines = status_lines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], full[0]);
  EXPECT_EQ(lines[1], full[1]);
  std::string rest = full[2];
  // Wrapping dropped the space at each break, so one is put back when the remaining lines are
  // joined.
  for (std::size_t i = 3; i < full.size(); ++i) rest += " " + full[i];
  EXPECT_EQ(lines[2], rest);
  EXPECT_EQ(status_lines("short"), std::vector<std::string>{"short"});
  EXPECT_TRUE(status_lines("").empty());
}

using shapes::testing::vertices_in;

class LoginDrawing : public testing::Test {
 protected:
  // With the clock fixed, two draws of the same form can be compared byte for byte, as the last
  // test does. The atlases are updated here because the tests draw text.
  void SetUp() override {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    shapes::set_frame_clock(0.2, {});
    update_glyph_atlases(1280, 720);
    shapes::clear_shape_list(shapes::shape_list());
  }
  void draw(LoginDisplay display, std::optional<std::uint32_t> online = std::nullopt) {
    shapes::clear_shape_list(shapes::shape_list());
    draw_login_screen({display, &inputs, online, "localhost:10003", 0, 0});
  }
  // A name is given, so the form starts with the focus on the password. GoogleTest builds a new
  // fixture for each test, so changes made here do not carry over.
  LoginInputs inputs = new_login_inputs("Ann");
};

TEST_F(LoginDrawing, LayoutAt1280By720) {
  const LoginLayout layout = login_layout(1280, 720);
  // Centred: (1280 - 420) / 2 = 430 and (720 - 400) / 2 = 160. The fields are placed relative to
  // this corner, the name field 30 in and 106 down.
  EXPECT_EQ(layout.panel, (shapes::Rect{430, 160, 420, 400}));
  EXPECT_EQ(layout.name_field, (shapes::Rect{460, 266, 360, 32}));
  EXPECT_EQ(layout.button, (shapes::Rect{460, 386, 360, 38}));
  // Centring would give x = (300 - 420) / 2 = -60 and y = -100; both are held at 0.
  EXPECT_EQ(login_layout(300, 200).panel, (shapes::Rect{0, 0, 420, 400}));  // never off the top left
  EXPECT_EQ(login_layout(1281, 721).panel.x, 430);                          // whole units
}

TEST_F(LoginDrawing, ThePanelTitleAndFormAreDrawn) {
  draw({LoginDisplay::State::Ready});
  const auto& commands = shapes::shape_list().commands;
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front().tag, shapes::TAG_CLEAR_TARGET);
  EXPECT_GT(vertices_in(bytes(27, 30, 35)), 0u);  // the body
  // The title's glyphs: "Dunmarsh Online" has 14 visible characters.
  EXPECT_GE(vertices_in(bytes(242, 201, 76)), 14u * 4);
  EXPECT_GT(vertices_in(palette::GOLD), 0u);  // an enabled button
  EXPECT_EQ(vertices_in(bytes(108, 201, 90)), 0u);  // no count, no dot
}

TEST_F(LoginDrawing, OnlyReadyLeavesTheFormLive) {
  shapes::Colour focus = palette::GOLD;
  // The focus mark is drawn in the button's gold with its alpha at 0.9.
  focus.a = 0.9f;
  using S = LoginDisplay::State;
  for (S state : {S::Connecting, S::WaitingInLine, S::Checking, S::Downloading, S::Installing, S::Ready}) {
    SCOPED_TRACE(static_cast<int>(state));
    draw({state, 3, 20261201202706, 50, 100});
    const bool ready = state == S::Ready;
    // Exactly one of the two shows in a state: the greyed button while the client is busy, the
    // focus mark when it is ready.
    EXPECT_EQ(vertices_in(palette::GOLD_DISABLED) > 0, !ready);
    EXPECT_EQ(vertices_in(focus) > 0, ready);
  }
}

TEST_F(LoginDrawing, TheProgressBarFillsFromTwoPercent) {
  struct Case {
    std::uint64_t received, total;
    bool filled;
  };
  const shapes::Colour bar_rim = bytes(42, 46, 53);
  // 1 of 100 is 1 percent and leaves the bar empty. 5 of 0 counts as 100 percent and fills it,
  // while 0 of 0 counts as 0.
  const std::vector<Case> cases = {{1, 100, false}, {2, 100, true}, {5, 0, true}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    draw({LoginDisplay::State::Downloading, 0, 1, c.received, c.total});
    // The title has this gold as well, so a filled bar can only be told by comparing with a frame
    // that has no bar.
    const std::size_t gold_with_bar = vertices_in(bytes(242, 201, 76));
    draw({LoginDisplay::State::Checking});
    const std::size_t gold_without = vertices_in(bytes(242, 201, 76));
    EXPECT_EQ(gold_with_bar > gold_without, c.filled);
  }
  draw({LoginDisplay::State::Checking});
  const std::size_t rims_without_bar = vertices_in(bar_rim);
  // Nothing received yet: the empty bar still has its rim.
  draw({LoginDisplay::State::Downloading, 0, 1, 0, 1});
  EXPECT_GT(vertices_in(bar_rim), rims_without_bar);
}

TEST_F(LoginDrawing, MessagesAndPlayersOnline) {
  const shapes::Colour message = bytes(255, 140, 102);
  draw({LoginDisplay::State::Ready});
  EXPECT_EQ(vertices_in(message), 0u);
  inputs.message = "update failed: no route";
  draw({LoginDisplay::State::Ready});
  EXPECT_GT(vertices_in(message), 0u);
  draw({LoginDisplay::State::Checking});  // the progress text replaces the message
  EXPECT_EQ(vertices_in(message), 0u);

  // A count, even of 1, brings the green dot that is absent when no count is given.
  draw({LoginDisplay::State::Ready}, 1);
  EXPECT_GT(vertices_in(bytes(108, 201, 90)), 0u);
}

// Words of 1 to 9 letters, `bytes` in all, `seed` choosing the letters.
std::string long_words(std::size_t bytes, char seed) {
  // Word k has 1 + k % 9 letters, all seed + k % 20. From 'a' that gives "a", "bb", "ccc" and so
  // on; the letters reach 't', or 'y' from 'f', and stay lower case. The resize may cut the last
  // word short.
  std::string text;
  for (std::size_t k = 0; text.size() < bytes; ++k) text += std::string(1 + k % 9, static_cast<char>(seed + k % 20)) + ' ';
  text.resize(bytes);
  return text;
}

// The frame's vertices, byte for byte.
std::string vertices_of_frame() {
  const auto& v = shapes::shape_list().vertices;
  return {reinterpret_cast<const char*>(v.data()), v.size() * sizeof(shapes::ShapeVertex)};
}

// A session-end reason far longer than three lines show: the screen cuts it
// into lines once while it shows, and draws what its start alone draws.
TEST_F(LoginDrawing, ALongReasonIsCutIntoLinesOnceAndShowsItsStart) {
  // 256 KiB of words behind a prefix of 8 bytes. The other prefix has 9, hence the size minus 9
  // below.
  const std::string banned = "banned: " + long_words(256 << 10, 'a');
  // The same length in other words: lines kept by length alone would show the first.
  const std::string refused = "refused: " + long_words(banned.size() - 9, 'f');
  ASSERT_EQ(banned.size(), refused.size());
  std::vector<std::string> shown;
  for (const std::string* reason : {&banned, &refused}) {
    SCOPED_TRACE(reason->substr(0, 8));
    // Cut at the first space from byte 2000 on, so the short message ends on a whole word and
    // still overfills three lines.
    inputs.message = reason->substr(0, reason->find(' ', 2000));
    draw({LoginDisplay::State::Ready});
    const std::string start = vertices_of_frame();
    inputs.message = *reason;
    draw({LoginDisplay::State::Ready});
    EXPECT_EQ(vertices_of_frame(), start);
    // A frame while it shows neither cuts it again nor copies it.
    const testing_alloc::Allocations frame = testing_alloc::allocations_of([&] { draw({LoginDisplay::State::Ready}); });
    // A single copy of the message would take over 256 KiB, four times this limit.
    EXPECT_LT(frame.bytes, std::size_t{64} << 10);
    shown.push_back(vertices_of_frame());
  }
  // Guards against both rounds drawing the same thing, which the checks inside the loop would not
  // notice.
  EXPECT_NE(shown[0], shown[1]);
}

}  // namespace
}  // namespace dm::client
