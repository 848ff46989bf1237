// A suggestion far longer than the list shows arriving with a page of the
// Town Book: the frame that takes it in wraps it once, each character
// measured a bounded number of times, not the whole rest for every line.
#include <gtest/gtest.h>

#include <string>

#include "book_fixture.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/requests.hpp"
#include "client/session/social.hpp"
#include "shapes/frame.hpp"
#include "support/counting_new/counting_new.hpp"

namespace dm::client {
namespace {

using namespace testing_book;

// Words of 1 to 9 letters, `bytes` in all.
std::string long_text(std::size_t bytes) {
  std::string text;
  for (std::size_t k = 0; text.size() < bytes; ++k) text += std::string(1 + k % 9, static_cast<char>('a' + k % 20)) + ' ';
  text.resize(bytes);
  return text;
}

TEST(TownBookSuggestionArrival, TheFrameWrapsALongSuggestionInTimeOfItsLength) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  const std::size_t size = 32 << 10;
  const auto arrival = [&](const std::string& text) {
    SessionState s = open_book();
    auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
    inbox_sender.send(testing_frame::item(
        protocol::TownBook{protocol::BookPages{{protocol::SuggestionPage{9, text, "Bo", false, {3, 4}, {}}}, false}}));
    AttackPointer attack;
    bool said = false, right = false, drag = false;
    FrameRequests asked;
    const std::size_t bytes = testing_alloc::allocations_of([&] {
                                (void)advance_game_frame(inbox, asked, s, FrameOptions{},
                                                         FrameScript{attack, said, right, drag}, {}, PointerInput{},
                                                         0.016f);
                              }).bytes;
    const TownBook& b = *s.town_book.book;
    EXPECT_EQ(b.suggestions.back().text, text);
    std::string joined;
    for (const std::string& line : b.suggestion_lines.back()) joined += line;
    EXPECT_EQ(joined, text);
    return std::pair{bytes, b.suggestion_lines.back().size()};
  };
  (void)arrival("A ferry over the marsh.");  // the first frame fills what lasts
  const auto [short_bytes, short_lines] = arrival("A ferry over the marsh.");
  EXPECT_EQ(short_lines, 1u);
  const auto [long_bytes, long_lines] = arrival(long_text(size));
  EXPECT_GT(long_lines, 300u);
  // The text's characters, its lines and their rows a few times over; the
  // whole rest copied for every line would be megabytes.
  EXPECT_LT(long_bytes, short_bytes + 24 * size);
}

}  // namespace
}  // namespace dm::client
