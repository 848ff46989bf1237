// Another player with a name far longer than the screen, standing in view
// while world updates arrive: the name is made once for its figures, and a
// frame of the world view copies none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "client/art/glyphs.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/screen/world/world_fixture.hpp"
#include "game/tile_source.hpp"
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

void update_with_bo(SessionState& s, std::uint64_t tick, const std::string& name) {
  protocol::View v = testing_frame::view_at(tick, HERE);
  v.players.push_back(protocol::ViewPlayer{.id = BO, .name = name, .place = Tile{12, 10, 0}});
  apply_link_update(s, protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(protocol::WorldUpdate{v, {}})});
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
  std::thread([&] {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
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
      EXPECT_EQ(bo_in(scene).name.text(), s.world->header.players.back().name);
      return bytes;
    };

    update_with_bo(s, 101, "Bo");
    (void)frame_bytes();  // the first frame fills what lasts
    const std::size_t short_bytes = frame_bytes();

    update_with_bo(s, 102, name);
    WorldScene first, later;
    frame(first);
    update_with_bo(s, 103, name);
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
  }).join();
}

}  // namespace
}  // namespace dm::client
