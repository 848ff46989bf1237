// A warm frame of the busy town, as the program runs it, allocates nothing:
// its people, creatures, blows, piles, stall keepers and the market window.
#include <gtest/gtest.h>

#include <thread>

#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/town_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"
#include "support/counting_new/counting_new.hpp"

namespace dm::client {
namespace {

TEST(BusyTownFrame, AllocatesNothingOnceWarm) {
  SessionState s = testing_town::busy_town_session();
  // A thread of its own, so that its drawing state starts empty.
  std::thread([&s] {
    auto [sender, inbox] = base::make_channel<protocol::InboxItem>();
    auto [requests, asked] = base::make_channel<protocol::ClientMessage>();
    ScreenUi ui;
    AttackPointer attack;
    bool said = false, right = false, drag = false;
    const FrameOptions options;
    const PointerInput pointer{150, 300};  // over the world, left of the market window
    const double now = s.now, display_tick = s.display_tick;
    // The program's frame: its context and list, the frame, the list taken.
    const auto frame = [&] {
      testing_town::begin_town_frame(shapes::Point{pointer.x, pointer.y});
      run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, {}, pointer,
                     1.0f / 60);
    };
    const auto hand_back = [&] {
      shapes::recycle_shape_list(shapes::take_shape_list());
      (void)shapes::take_texture_requests();
      // The same moment again: the walkers mid-step, the blows showing.
      s.now = now;
      s.display_tick = display_tick;
    };
    for (int i = 0; i < 5; ++i) {  // the first frames fill the caches and grow the lists
      frame();
      hand_back();
    }
    const testing_alloc::Allocations warm = testing_alloc::allocations_of(frame);
    EXPECT_EQ(warm.count, 0u);
    EXPECT_EQ(warm.bytes, 0u);
    hand_back();
  }).join();
}

}  // namespace
}  // namespace dm::client
