// Another player with a name far longer than the screen, standing in view
// while world updates arrive: the name is made once for its figures, and a
// frame of the world view copies none of it; a name that changes on every
// update arrives made and measured, so the frame that first shows it costs
// what a short name's change costs, and draws what a frame measuring it
// would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "client/art/glyphs.hpp"
#include "client/art/world/labels.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/screen/world/world_fixture.hpp"
#include "game/tile_source.hpp"
#include "protocol/link/view_apply.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"
#include "support/counting_new/counting_new.hpp"

namespace dm::client {
namespace {

constexpr PlayerId BO{2, 1};
constexpr Tile HERE{10, 10, 0};

// Words of 1 to 9 letters, `bytes` in all.
std::string long_name(std::size_t bytes) {
  std::string text;
  for (std::size_t k = 0; text.size() < bytes; ++k) text += std::string(1 + k % 9, static_cast<char>('a' + k % 20)) + ' ';
  text.resize(bytes);
  return text;
}

// A view naming Bo as the session thread hands it on: the name arrives made,
// before the frame takes the update.
protocol::View view_with_bo(std::uint64_t tick, game::FigureName name) {
  protocol::View v = testing_frame::view_at(tick, HERE);
  v.players.push_back(protocol::ViewPlayer{.id = BO, .name = std::move(name), .place = Tile{12, 10, 0}});
  return v;
}

// The session thread's next view when the server changed nothing in it.
protocol::View unchanged(const protocol::View& v) {
  auto step = protocol::apply_view_delta(v, protocol::ViewDelta{.ticks = 1});
  if (!step) throw std::runtime_error("the empty delta is refused");
  return std::move(step->view);
}

protocol::ServerEvent update_of(protocol::View v) {
  return protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(protocol::WorldUpdate{std::move(v), {}})};
}

void update_with_bo(SessionState& s, std::uint64_t tick, const std::string& name) {
  apply_link_update(s, update_of(view_with_bo(tick, game::FigureName(name))));
}

// Runs `draw` on a thread of its own, with a fresh 1280 x 720 screen and
// its glyph atlases, as a frame thread has them.
template <class Draw>
void on_a_drawing_thread(Draw draw) {
  std::thread([&] {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    draw();
  }).join();
}

const game::Roamer& bo_in(const WorldScene& scene) {
  const auto& people = scene.contents.people;
  const auto bo = std::find_if(people.begin(), people.end(),
                               [](const game::Roamer& r) { return r.kind == game::PersonKind::OtherPlayer; });
  if (bo == people.end()) throw std::runtime_error("Bo is not in view");
  return *bo;
}

TEST(LongPlayerName, MadeOnceForItsFiguresAndCopiedByNoFrame) {
  const std::string name = long_name(1 << 20);
  const game::EmptyTileSource tiles;
  const SceneView view = testing_world::view_over(HERE);
  on_a_drawing_thread([&] {
    SessionState s = testing_frame::played_session(100);
    // One frame: the session's figures, then the scene drawn from them.
    const auto frame = [&](WorldScene& scene) {
      shapes::clear_shape_list(shapes::shape_list());
      scene = world_scene(s, view, tiles, 2.0f);
      compose_world_scene(scene.contents, view);
    };
    const auto frame_bytes = [&] {
      WorldScene scene;
      const std::size_t bytes = testing_alloc::allocations_of([&] { frame(scene); }).bytes;
      EXPECT_EQ(bo_in(scene).name.text(), s.world->header.players.back().name.text());
      return bytes;
    };

    update_with_bo(s, 101, "Bo");
    (void)frame_bytes();  // the first frame fills what lasts
    const std::size_t short_bytes = frame_bytes();

    const protocol::View with_long_name = view_with_bo(102, game::FigureName(name));
    apply_link_update(s, update_of(with_long_name));
    WorldScene first, later;
    frame(first);
    apply_link_update(s, update_of(unchanged(with_long_name)));
    frame(later);
    // The same name through another update is the same made name.
    EXPECT_EQ(bo_in(later).name.identity(), bo_in(first).name.identity());
    EXPECT_EQ(bo_in(later).name.hash(), game::name_hash(name));
    EXPECT_LT(frame_bytes(), short_bytes + (std::size_t{64} << 10));

    // A changed name is made anew.
    update_with_bo(s, 104, name + "s");
    WorldScene changed;
    frame(changed);
    EXPECT_NE(bo_in(changed).name.identity(), bo_in(first).name.identity());
    EXPECT_EQ(bo_in(changed).name.text(), name + "s");
    (void)shapes::take_texture_requests();
  });
}

TEST(LongPlayerName, ChangingOnEveryUpdateCostsTheFrameWhatAShortChangeCosts) {
  const std::string name = long_name(4 << 20);
  const game::EmptyTileSource tiles;
  const SceneView view = testing_world::view_over(HERE);
  on_a_drawing_thread([&] {
    SessionState s = testing_frame::played_session(100);
    std::uint64_t tick = 101;
    // What the frame thread does with one update: takes it, then draws the
    // world view from the session's figures.
    const auto take_and_draw = [&](protocol::ServerEvent update) {
      shapes::clear_shape_list(shapes::shape_list());
      apply_link_update(s, std::move(update));
      const WorldScene scene = world_scene(s, view, tiles, 2.0f);
      compose_world_scene(scene.contents, view);
      EXPECT_EQ(bo_in(scene).name.text(), s.world->header.players.back().name.text());
    };
    // The bytes the frame thread allocates for a change, the name made apart.
    const auto change_bytes = [&](const std::string& text) {
      protocol::ServerEvent update = update_of(view_with_bo(tick++, game::FigureName(text)));
      return testing_alloc::allocations_of([&] { take_and_draw(std::move(update)); }).bytes;
    };
    const auto vertices = [] {
      const shapes::ShapeList& list = shapes::shape_list();
      return std::vector<shapes::ShapeVertex>(list.vertices.begin(), list.vertices.end());
    };

    // Measured by the frame that first shows it, as a name made before the
    // program names its measurer is.
    take_and_draw(update_of(view_with_bo(tick++, game::FigureName(name))));
    const std::vector<shapes::ShapeVertex> measured_in_frame = vertices();

    measure_names_for_labels();
    for (const char* text : {"Bo", "Bob"}) (void)change_bytes(text);  // the first changes fill what lasts
    std::size_t short_change = 0;
    for (const char* text : {"Bo", "Bob", "Bo"}) short_change = std::max(short_change, change_bytes(text));
    for (const std::string& text : {name + "s", name, name + "s"})
      EXPECT_LT(change_bytes(text), short_change + (std::size_t{64} << 10));
    // The name measured as it was made draws what the frame measuring it drew.
    take_and_draw(update_of(view_with_bo(tick++, game::FigureName(name))));
    const std::vector<shapes::ShapeVertex> measured_when_made = vertices();
    ASSERT_EQ(measured_when_made.size(), measured_in_frame.size());
    EXPECT_EQ(std::memcmp(measured_when_made.data(), measured_in_frame.data(),
                          measured_in_frame.size() * sizeof(shapes::ShapeVertex)),
              0);
    game::measure_names_with(nullptr);
    (void)shapes::take_texture_requests();
  });
}

}  // namespace
}  // namespace dm::client
