// A trade the server reports done, as the game screen draws it: each item
// the player gave flies from the player to the other party, each item
// received from the other party to the player, over three quarters of a
// second.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "client/art/items/item_art.hpp"
#include "client/screen/frame/drawn_frame.hpp"
#include "client/screen/frame/screen_run.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "game/content/catalog.hpp"

namespace dm::client::hand_over {
namespace {

using testing_frame::corners_in;
using testing_frame::DrawnCorner;
using testing_frame::ScreenRun;
namespace ts = game::trade_stage;

constexpr PlayerId BOB{2, 7};
constexpr Tile OWN_TILE{10, 10, 0};
constexpr Tile BOB_TILE{13, 10, 0};

using Colour = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>;

// The colours of the world view's vertices in the frame just drawn.
std::set<Colour> colours_in(const shapes::Rect& box) {
  std::set<Colour> out;
  for (const shapes::ShapeVertex& v : shapes::shape_list().vertices)
    if (v.x >= box.x && v.x <= box.x + box.w && v.y >= box.y && v.y <= box.y + box.h) out.insert({v.r, v.g, v.b, v.a});
  return out;
}

// The colours of the item's picture, drawn alone.
std::set<Colour> colours_of(const game::ItemDef& item) {
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  draw_item(item, 1, 100, 100, 30);
  std::set<Colour> out;
  for (const shapes::ShapeVertex& v : list.vertices) out.insert({v.r, v.g, v.b, v.a});
  shapes::clear_shape_list(list);
  return out;
}

// The middle of the vertices in the box whose colours are among `colours`.
std::optional<shapes::Point> middle_of(const shapes::Rect& box, const std::set<Colour>& colours) {
  float x = 0, y = 0;
  std::size_t n = 0;
  for (const Colour& c : colours) {
    const auto [r, g, b, a] = c;
    for (const DrawnCorner& v : corners_in(box, shapes::Colour{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f})) {
      x += v.x, y += v.y, ++n;
    }
  }
  if (n == 0) return std::nullopt;
  return shapes::Point{x / static_cast<float>(n), y / static_cast<float>(n)};
}

// The view with Bob standing beside the player.
protocol::View view_with_bob(std::uint64_t tick) {
  protocol::View v = testing_frame::view_at(tick, OWN_TILE);
  v.players.push_back(protocol::ViewPlayer{.id = BOB, .name = "Bob", .place = BOB_TILE});
  return v;
}

void update(ScreenRun& run, std::uint64_t tick, std::vector<game::WorldEvent> events = {}) {
  run.from_server(protocol::ServerEvent{
      protocol::Box<protocol::WorldUpdate>(protocol::WorldUpdate{view_with_bob(tick), std::move(events)})});
}

float screen_x(const SceneView& v, Tile t) {
  return v.offset_x + (static_cast<float>(t.x - v.origin_x) + 0.5f) * v.tile_size;
}

// The screen box of the tiles from `first` to `last`, both included.
shapes::Rect tiles_box(const SceneView& v, Tile first, Tile last) {
  const float x = v.offset_x + static_cast<float>(first.x - v.origin_x) * v.tile_size;
  const float y = v.offset_y + static_cast<float>(first.y - v.origin_y) * v.tile_size;
  return {x, y, static_cast<float>(last.x - first.x + 1) * v.tile_size,
          static_cast<float>(last.y - first.y + 1) * v.tile_size};
}

TEST(HandOverFlights, AGivenItemFliesToTheOtherPartyAndAReceivedOneFromThem) {
  const game::ItemDef& item = game::items::spark_scroll;
  struct Case {
    const char* what;
    std::vector<game::ItemStack> given, received;
    Tile from, to;
  };
  const std::vector<Case> cases = {
      {"given", {{&item, 1}}, {}, OWN_TILE, BOB_TILE},
      {"received", {}, {{&item, 1}}, BOB_TILE, OWN_TILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run;
    update(run, 101);
    FrameGeometry g = run.drawn_frame(1280, 720);
    for (int i = 0; i < 40 && run.state.display_tick < 101; ++i) g = run.drawn_frame(1280, 720);
    // What the picture has that nothing else between the two has.
    const shapes::Rect between = tiles_box(g.scene, Tile{8, 8, 0}, Tile{15, 12, 0});
    std::set<Colour> own;
    const std::set<Colour> scene = colours_in(between);
    for (const Colour& colour : colours_of(item))
      if (!scene.contains(colour)) own.insert(colour);
    ASSERT_FALSE(own.empty()) << "the picture shares every colour with the scene";

    update(run, 102, {game::world_event::TradeNews{ts::Opened{BOB}}});
    protocol::TradeOffer offer;
    offer.counterpart = BOB;
    offer.name = "Bob";
    offer.your_offer = c.given;
    offer.their_offer = c.received;
    run.from_server(protocol::TradeWindow{offer});
    update(run, 103);
    run.wait(0.05);
    ASSERT_TRUE(run.state.current_trade_offer) << "the offer is in";
    update(run, 104, {game::world_event::TradeNews{ts::Done{BOB}}});
    // The flight at two moments: early and late in its three quarters of a second.
    std::optional<float> early, late;
    std::uint64_t tick = 104;
    for (int i = 0; i < 200 && !late; ++i) {
      // Each tick as the display clock reaches the last, as a server sends them.
      if (run.state.display_tick >= static_cast<double>(tick) && tick < 106) update(run, ++tick);
      g = run.drawn_frame(1280, 720, 0.02f);
      const std::vector<ItemFlight> flights = shown_item_flights(run.state);
      if (flights.size() != 1) continue;
      const float age = flights[0].age;
      const std::optional<shapes::Point> at = middle_of(between, own);
      ASSERT_TRUE(at) << "the flying item is not drawn at " << age << " s";
      if (!early && age > 0.1f && age < 0.3f) early = at->x;
      if (age > 0.5f && age < 0.7f) late = at->x;
    }
    ASSERT_TRUE(early && late) << "the flight was not seen at both moments";
    const float from = screen_x(g.scene, c.from), to = screen_x(g.scene, c.to);
    EXPECT_LT(std::abs(*early - from), std::abs(*early - to)) << "early, nearer where it comes from";
    EXPECT_LT(std::abs(*late - to), std::abs(*late - from)) << "late, nearer where it goes";
    EXPECT_LT(std::abs(*late - to), std::abs(*early - to)) << "closer to where it goes as it flies";
  }
}

}  // namespace
}  // namespace dm::client::hand_over
