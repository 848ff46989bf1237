#pragma once
// The game screen's frame as the program runs it, the drawing included: the
// frame context set as the app sets it for a window size, what the server
// sends fed through the inbox, and the frame's shape list left to be read.
#include <cstdint>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "shapes/clip.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client::testing_frame {

class DrawnRun {
 public:
  DrawnRun() : DrawnRun(base::make_channel<protocol::InboxItem>(), base::make_channel<protocol::ClientMessage>()) {}

  SessionState state = played_session();
  ScreenUi ui;

  void from_server(protocol::ServerEvent event) { server_.send(item(std::move(event))); }
  // A world update at `tick` with the player standing at (10, 10).
  void world_update(std::uint64_t tick, std::vector<game::WorldEvent> events = {}) {
    from_server(testing_frame::world_update(tick, std::move(events)));
  }

  // One frame in a window of w by h pixels, at the scale the app takes for
  // it, with the pointer away from everything; its geometry. The frame's
  // drawing stays in the thread's shape list.
  FrameGeometry frame(float w, float h) {
    constexpr float FRAME_TIME = 0.05f;
    time_ += FRAME_TIME;
    shapes::set_screen_size(w, h);
    shapes::set_frame_clock(time_, shapes::Point{-10000, -10000});
    const float s = shapes::ui_scale(w, h);
    shapes::set_view_scale(shapes::Explicit{w, h, s});
    update_glyph_atlases(w, h);
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    list.allow_references = true;
    shapes::push_set_target(list, 0, 0, shapes::Rect{0, 0, w / s, h / s});
    shapes::set_clip_rect(shapes::ClipRect{});

    const PointerInput pointer{-10000, -10000, time_};
    FrameRequests asked;
    const FrameScript script{attack_, said_, right_done_, drag_done_};
    const FrameGeometry g = advance_game_frame(inbox_, asked, state, FrameOptions{}, script, {}, pointer, FRAME_TIME);
    const ScreenLayout layout = layout_screen(state, g.regions, ui.places, g.screen);
    const std::optional<game::Tile> tile =
        handle_game_frame_input(requests_, std::move(asked), state, ui, FrameOptions{}, script, g, layout, pointer);
    draw_game_frame(state, ui, FrameOptions{}, g, tile);
    (void)sent_.drain();
    return g;
  }

 private:
  DrawnRun(std::pair<base::Sender<protocol::InboxItem>, SessionInbox> in,
           std::pair<SessionRequests, base::Receiver<protocol::ClientMessage>> out)
      : server_(std::move(in.first)),
        inbox_(std::move(in.second)),
        requests_(std::move(out.first)),
        sent_(std::move(out.second)) {}

  base::Sender<protocol::InboxItem> server_;
  SessionInbox inbox_;
  SessionRequests requests_;
  base::Receiver<protocol::ClientMessage> sent_;
  double time_ = 0;
  AttackPointer attack_;
  bool said_ = false, right_done_ = false, drag_done_ = false;
};

// A vertex of the frame's list as a test compares it: place, texture
// coordinates and colour bytes.
struct DrawnCorner {
  float x = 0, y = 0, u = 0, v = 0;
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const DrawnCorner&, const DrawnCorner&) = default;
  friend void PrintTo(const DrawnCorner& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }
};

// The list's vertices of exactly this colour lying in the box, in drawing
// order.
inline std::vector<DrawnCorner> corners_in(const shapes::Rect& box, const shapes::Colour& colour) {
  const auto rgba = shapes::to_rgba8(colour);
  std::vector<DrawnCorner> out;
  for (const shapes::ShapeVertex& v : shapes::shape_list().vertices) {
    if (v.r != rgba[0] || v.g != rgba[1] || v.b != rgba[2] || v.a != rgba[3]) continue;
    if (v.x < box.x || v.x > box.x + box.w || v.y < box.y || v.y > box.y + box.h) continue;
    out.push_back({v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a});
  }
  return out;
}

}  // namespace dm::client::testing_frame
