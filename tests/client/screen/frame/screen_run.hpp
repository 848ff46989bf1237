#pragma once
// The game screen as the program runs it, frame by frame: what the server
// sends goes in through the inbox, the player's presses and menu rows
// through the frame's pointer, and what the frame asks of the server comes
// out of the request channel; a drawn frame leaves its drawing in the
// thread's shape list.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/art/glyphs.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/side/equipment.hpp"
#include "client/screen/side/pack_grid.hpp"
#include "client/session/mirror/mirror_fixture.hpp"
#include "game/state/sector/codec.hpp"
#include "shapes/clip.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client::testing_frame {

using Messages = std::vector<protocol::ClientMessage>;

class ScreenRun {
 public:
  // Where the pointer is in a frame, found from that frame's geometry.
  using At = std::function<shapes::Point(const FrameGeometry&, const ScreenUi&)>;

  // Welcomed at (10, 10) on level 0, the sector around the player loaded
  // from the bytes the server sends for it.
  explicit ScreenRun(const game::Sector& around = testing_mirror::empty_sector(SectorKey{0, 0, 0}))
      : ScreenRun(base::make_channel<protocol::InboxItem>(), base::make_channel<protocol::ClientMessage>()) {
    apply_link_update(state, protocol::SectorData{game::write_sector(around)});
    state.log = ChatLog{};
  }

  SessionState state = played_session();
  ScreenUi ui;

  void from_server(protocol::ServerEvent event) { server_.send(item(std::move(event))); }
  // A world update at `tick` with the player standing at `own`.
  void world_update(std::uint64_t tick, Tile own, std::vector<game::WorldEvent> events = {}) {
    from_server(protocol::ServerEvent{
        protocol::Box<protocol::WorldUpdate>(protocol::WorldUpdate{view_at(tick, own), std::move(events)})});
  }

  // One frame: the pointer at `at`, the buttons as given; what it sent.
  Messages frame(const At& at, bool left_pressed = false, bool left_held = false, bool left_released = false,
                 bool right_pressed = false) {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    PointerInput pointer{0, 0, 0, 0.0f, right_pressed, left_pressed, left_held, left_released};
    (void)step(pointer, &at, false);
    return sent_.drain();
  }

  // One frame drawn in a window of w by h pixels, at the scale the app takes
  // for it, with the pointer away from everything, `dt` seconds after the
  // last; its geometry. The drawing stays in the thread's shape list.
  FrameGeometry drawn_frame(float w, float h, float dt = FRAME_TIME) {
    shapes::set_screen_size(w, h);
    shapes::set_frame_clock(time_ + dt, shapes::Point{-10000, -10000});
    const float s = shapes::ui_scale(w, h);
    shapes::set_view_scale(shapes::Explicit{w, h, s});
    update_glyph_atlases(w, h);
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    list.allow_references = true;
    shapes::push_set_target(list, 0, 0, shapes::Rect{0, 0, w / s, h / s});
    shapes::set_clip_rect(shapes::ClipRect{});
    const FrameGeometry g = step(PointerInput{-10000, -10000}, nullptr, true, dt);
    (void)sent_.drain();
    return g;
  }

  // The player's gestures, each giving what it sent. A click is a press
  // and its release at the point found in the press's frame.
  Messages click(const At& at) {
    Messages out = frame(at, true, true);
    const At same = [p = last_at_](const FrameGeometry&, const ScreenUi&) { return p; };
    for (protocol::ClientMessage& m : frame(same, false, false, true)) out.push_back(std::move(m));
    return out;
  }
  Messages right_click(const At& at) { return frame(at, false, false, false, true); }
  // A right click on `on`, then the row of the menu it opened that holds
  // the option `chosen` picks out.
  Messages choose(const At& on, std::function<bool(const MenuOption&)> chosen) {
    Messages out = right_click(on);
    for (protocol::ClientMessage& m : click(menu_row(std::move(chosen)))) out.push_back(std::move(m));
    return out;
  }
  // Frames with the pointer resting over the chat panel.
  Messages wait(double seconds) { return frames(resting(), seconds, false); }
  // Frames with the left button held down and the pointer at `at`.
  Messages hold(const At& at, double seconds = 0.05) { return frames(at, seconds, true); }

  // Points of the screen.
  static At on_tile(Tile tile) {
    return [tile](const FrameGeometry& g, const ScreenUi&) {
      const SceneView& v = g.scene;
      const shapes::Point p{v.offset_x + (static_cast<float>(tile.x - v.origin_x) + 0.5f) * v.tile_size,
                            v.offset_y + (static_cast<float>(tile.y - v.origin_y) + 0.5f) * v.tile_size};
      EXPECT_EQ(tile_at_pointer(v, p.x, p.y), tile) << "the tile is out of view";
      return p;
    };
  }
  static At pack_slot(std::uint64_t slot, float dx = 0) {
    return [slot, dx](const FrameGeometry& g, const ScreenUi&) {
      return centre(pack_cell(shapes::Point{g.regions.side_panel.x, g.regions.side_panel.y}, slot), dx);
    };
  }
  static At worn_slot(std::uint8_t part, float dx = 0) {
    return [part, dx](const FrameGeometry& g, const ScreenUi&) {
      const shapes::Rect& panel = g.regions.side_panel;
      return centre(layout_equipment(panel.x, panel.y, panel.w).slots[part], dx);
    };
  }
  static At side_tab(std::size_t tab) {
    return [tab](const FrameGeometry& g, const ScreenUi&) { return centre(g.regions.side_tabs[tab]); };
  }
  static At resting() {
    return [](const FrameGeometry& g, const ScreenUi&) { return centre(g.regions.chat_panel); };
  }
  static At menu_row(std::function<bool(const MenuOption&)> chosen) {
    return [chosen = std::move(chosen)](const FrameGeometry&, const ScreenUi& ui) {
      if (!ui.context_menu) {
        ADD_FAILURE() << "no menu is open";
        return shapes::Point{};
      }
      const ContextMenu& m = *ui.context_menu;
      for (std::size_t row = 0; row < m.rows.size(); ++row)
        if (chosen(m.rows[row].option)) return centre(menu_row_box({m.x, m.y, m.width, m.height}, row));
      ADD_FAILURE() << "the menu has no such row";
      return shapes::Point{};
    };
  }

 private:
  ScreenRun(std::pair<base::Sender<protocol::InboxItem>, SessionInbox> in,
            std::pair<SessionRequests, base::Receiver<protocol::ClientMessage>> out)
      : server_(std::move(in.first)),
        inbox_(std::move(in.second)),
        requests_(std::move(out.first)),
        sent_(std::move(out.second)) {}

  Messages frames(const At& at, double seconds, bool held) {
    Messages out;
    for (double t = 0; t < seconds; t += 0.05)
      for (protocol::ClientMessage& m : frame(at, false, held)) out.push_back(std::move(m));
    return out;
  }
  static shapes::Point centre(const shapes::Rect& r, float dx = 0) { return {r.x + r.w / 2 + dx, r.y + r.h / 2}; }
  FrameScript script() { return FrameScript{attack_, said_, right_done_, drag_done_}; }

  static constexpr float FRAME_TIME = 0.05f;
  // The frame's stages as the program runs them, the pointer put at `at`
  // when given, the drawing last when asked for.
  FrameGeometry step(PointerInput pointer, const At* at, bool draw, float dt = FRAME_TIME) {
    time_ += dt;
    pointer.time = time_;
    FrameRequests asked;
    FrameGeometry g = advance_game_frame(inbox_, asked, state, FrameOptions{}, script(), {}, pointer, dt);
    if (at) {
      g.at = (*at)(g, ui);
      last_at_ = g.at;
      pointer.x = g.at.x;
      pointer.y = g.at.y;
    }
    const ScreenLayout layout = layout_screen(state, g.regions, ui.places, g.screen);
    const std::optional<game::Tile> tile = handle_game_frame_input(requests_, std::move(asked), state, ui,
                                                                   FrameOptions{}, script(), g, layout, pointer);
    if (draw) draw_game_frame(state, ui, FrameOptions{}, g, tile);
    return g;
  }

  base::Sender<protocol::InboxItem> server_;
  SessionInbox inbox_;
  SessionRequests requests_;
  base::Receiver<protocol::ClientMessage> sent_;
  double time_ = 0;
  shapes::Point last_at_;
  AttackPointer attack_;
  bool said_ = false, right_done_ = false, drag_done_ = false;
};

// The menu option of a kind, for `ScreenRun::choose`.
template <class Option>
bool is_option(const MenuOption& o) {
  return std::holds_alternative<Option>(o);
}

// The orders among what was sent, their walks left out, each checked to
// carry one.
inline std::vector<protocol::ClientAction> walked_orders(const Messages& sent) {
  std::vector<protocol::ClientAction> out;
  for (const protocol::ClientMessage& m : sent)
    if (const auto* a = std::get_if<protocol::client_message::Act>(&m)) {
      EXPECT_TRUE(a->walk && !a->walk->steps.empty()) << "an order that goes without its walk";
      out.push_back(a->action);
    }
  return out;
}

}  // namespace dm::client::testing_frame
