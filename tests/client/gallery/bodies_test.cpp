/*
 * Checks the gallery sheet, where monsters with linked bodies stand in fixed cells: five groups of
 * eight, one body for each facing, followed by four extra poses. gallery_bodies gives the
 * placements, gallery_body_tiles the tiles they cover and animate_gallery_bodies the creatures to
 * draw at a given time. Placements and creatures share one order, so the tests look bodies up by
 * index: 0 to 39 are the groups, 40 to 43 the extras.
 */
#include "client/gallery/bodies.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/gallery/sheet_frame.hpp"
#include "game/engine/body.hpp"
#include "game/monsters.hpp"

namespace dm::client {
namespace {

// A group's layout in tiles: the top-left corner of its first cell, the cells in a row, the side
// of a cell and the free tiles between cells.
struct Cell {
  std::string_view monster;
  int x0, y0, columns, cell, gap;
};
// The order has to match the gallery's, since group g and facing f are looked up at 8 * g + f.
// Facing 5 of the great serpent falls in column 1, row 1, so its cell starts at 0 + 1 * (10 + 1) =
// 11 both ways.
constexpr Cell GROUPS[] = {{"great_serpent", 0, 0, 4, 10, 1},
                           {"drake", 47, 0, 4, 8, 0},
                           {"giant_tortoise", 47, 17, 4, 8, 0},
                           {"gravelmaw", 84, 0, 2, 10, 1},
                           {"rough_hewn", 62, 45, 4, 4, 1}};

std::vector<game::BodyLink> links_of(const game::MonsterDef& def) {
  const auto body = game::validate_body_links(def.body);
  // gtest's ASSERT macros only work in functions returning void, so a refused body throws and
  // fails the calling test that way.
  if (!body) throw std::runtime_error("a gallery body is refused");
  return **body;
}

TEST(GalleryMonsters, EveryBodyPassesTheChecksOfServerSentOnes) {
  for (std::string_view key : {"chicken", "cow", "sheep", "barmling", "ironshell_tortoise", "gravelmaw",
                               "hollow_warden", "cairn", "scree_badger", "grumbleback", "thistlewisp", "dungrumbler",
                               "mossbuck", "inkcap", "loghermit", "great_serpent", "drake", "giant_tortoise",
                               "rough_hewn"}) {
    const game::MonsterDef& def = sheet_monster(key);
    EXPECT_EQ(def.key, key);
    const auto body = game::validate_body_links(def.body);
    // The error is read only when there is one, as the message is built from the result itself.
    EXPECT_TRUE(body) << key << ": " << (body ? "" : text(body.error()));
  }
}

TEST(GalleryBodies, EachGroupBodyIsCentredInItsOwnCell) {
  const std::vector<GalleryBody> bodies = gallery_bodies();
  // 5 groups of 8 facings, and 4 extras.
  ASSERT_EQ(bodies.size(), 44u);
  for (std::size_t g = 0; g < 5; ++g) {
    for (std::uint8_t f = 0; f < 8; ++f) {
      const Cell& c = GROUPS[g];
      SCOPED_TRACE(testing::Message() << c.monster << " facing " << int{f});
      const GalleryBody& body = bodies[8 * g + f];
      EXPECT_EQ(body.monster->key, c.monster);
      EXPECT_EQ(body.placement.facing, f);
      const int left = c.x0 + (f % c.columns) * (c.cell + c.gap), top = c.y0 + (f / c.columns) * (c.cell + c.gap);
      // Both corners are tiles the body covers, so high has to stay below the cell's end rather
      // than reach it.
      const auto [low, high] =
          game::footprint_bounds(game::body_footprint(links_of(*body.monster), body.placement));
      EXPECT_GE(low.x, left);
      EXPECT_GE(low.y, top);
      EXPECT_LT(high.x, left + c.cell);
      EXPECT_LT(high.y, top + c.cell);
      // Off the cell's centre by at most the half tile that rounding leaves.
      EXPECT_LE(std::abs((low.x + high.x) / 2.0f - (left + (c.cell - 1) / 2.0f)), 0.5f);
      // A cell of 10 tiles from 0 has its middle at 4.5, between tiles 4 and 5. A body 9 tiles
      // long can only be centred on a whole tile, so half a tile remains.
      EXPECT_LE(std::abs((low.y + high.y) / 2.0f - (top + (c.cell - 1) / 2.0f)), 0.5f);
    }
  }
}

TEST(GalleryBodies, RoughHewnIsOneLinkCoveringItsOwnSizeInTheMiddleOfItsCell) {
  const std::vector<GalleryBody> bodies = gallery_bodies();
  const game::MonsterDef& rough = sheet_monster("rough_hewn");
  ASSERT_EQ(rough.body.size(), 1u);
  const std::uint8_t side = rough.body[0].size;
  for (std::uint8_t f = 0; f < 8; ++f) {
    SCOPED_TRACE(int{f});
    // rough_hewn is the fifth group, so its bodies start at 4 * 8.
    const GalleryBody& body = bodies[32 + f];
    EXPECT_EQ(body.placement.trail.count, 0);
    const std::vector<game::Tile> tiles = gallery_body_tiles({body});
    EXPECT_EQ(tiles.size(), std::size_t{side} * side);
    // Cells of 4 with a gap of 1 repeat every 5 tiles, four to a row.
    const int left = 62 + (f % 4) * 5, top = 45 + (f / 4) * 5;
    for (const game::Tile& t : tiles) {
      // A 2 x 2 body leaves one tile of its 4 x 4 cell free on every side.
      EXPECT_TRUE(t.x == left + 1 || t.x == left + 2) << t.x;
      EXPECT_TRUE(t.y == top + 1 || t.y == top + 2) << t.y;
    }
  }
}

TEST(GalleryBodies, TheExtrasKeepTheirGivenTrails) {
  const std::vector<GalleryBody> bodies = gallery_bodies();
  const GalleryBody& winding = bodies[40];
  EXPECT_EQ(winding.placement.head, (game::Tile{18, 27, 0}));
  // Directions count clockwise in eighths from 0 at north, so 5 is south-west and 6 is west. The
  // steps lead from the head towards the tail.
  EXPECT_EQ(winding.placement.trail.steps, (std::array<game::Direction, 8>{5, 5, 6, 6, 6, 5, 5, 6}));
  EXPECT_EQ(winding.placement.facing, 1);
  EXPECT_EQ(bodies[41].placement.facing, 6);
  EXPECT_EQ(bodies[41].placement.head, (game::Tile{26, 35, 0}));
  EXPECT_EQ(bodies[43].placement.facing, 2);

  const std::vector<game::SceneCreature> creatures = animate_gallery_bodies(0.0f);
  const game::SceneCreature& coiled = creatures[42];
  // With a single link the loop below would say nothing about coiling, so more than one is
  // required. A coiled body has all its links on the head's tile.
  ASSERT_GT(coiled.link_count, 1);
  for (std::size_t k = 0; k < coiled.link_count; ++k) {
    EXPECT_EQ(coiled.links[k], (game::FigurePoint{37, 27})) << k;
  }
  // Behind a head looking north-east the serpent winds off south-west.
  const game::SceneCreature& serpent = creatures[40];
  const game::FigurePoint tail = serpent.links[serpent.link_count - 1];
  // y grows downwards, so south-west means a smaller x and a larger y.
  EXPECT_LT(tail.x, serpent.x);
  EXPECT_GT(tail.y, serpent.y);
}

TEST(GalleryBodies, CreaturesFaceAlongTheirStepAndOnlyTheExtrasMove) {
  const std::vector<game::SceneCreature> still = animate_gallery_bodies(0.0f);
  const std::vector<game::SceneCreature> later = animate_gallery_bodies(2.0f);
  ASSERT_EQ(still.size(), 44u);
  // One angle for each direction from 0, north, clockwise. With y pointing down, north is -PI / 2
  // and east is 0.
  const float facings[] = {-base::PI / 2, -base::PI / 4, 0, base::PI / 4, base::PI / 2, 3 * base::PI / 4, base::PI,
                           -3 * base::PI / 4};
  for (std::size_t i = 0; i < still.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(still[i].has_links, 1u);
    EXPECT_EQ(still[i].pose.walk_phase, 0.0f);
    // The phase runs at 1.5 a second, so two seconds give 3. It advances for every body, even
    // those whose moving flag is 0.
    EXPECT_EQ(later[i].pose.walk_phase, 3.0f);
    EXPECT_EQ(still[i].pose.moving, i == 43 ? 1u : 0u);
    EXPECT_EQ(still[i].pose.attack_swing, i == 41 ? 1.0f : 0.0f);
    EXPECT_EQ(still[i].x, still[i].links[0].x);
    EXPECT_EQ(still[i].y, still[i].links[0].y);
    // The extras have facings of their own and do not follow the cycle of eight.
    if (i < 40) {
      EXPECT_FLOAT_EQ(still[i].facing, facings[i % 8]);
    }
  }
}

TEST(GalleryBodies, LinksOfEvenSizeStandOnATileCorner) {
  const std::vector<GalleryBody> bodies = gallery_bodies();
  const std::vector<game::SceneCreature> creatures = animate_gallery_bodies(0.0f);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const std::vector<game::BodyLink> links = links_of(*bodies[i].monster);
    const game::LinkPlaces places = game::body_link_places(links, bodies[i].placement);
    ASSERT_EQ(creatures[i].link_count, links.size());
    for (std::size_t k = 0; k < links.size(); ++k) {
      // A link 2 tiles wide has its middle on the corner between tiles, half a tile past its
      // place. An odd one has it on a tile's centre, which whole numbers name.
      const float corner = links[k].size % 2 == 0 ? 0.5f : 0.0f;
      EXPECT_EQ(creatures[i].links[k], (game::FigurePoint{places[k].x + corner, places[k].y + corner}))
          << i << " link " << k;
    }
  }
}

TEST(GalleryBodyTiles, OverlappingFootprintsGiveATileOnceForEachBody) {
  const game::MonsterDef& serpent = sheet_monster("great_serpent");
  // Both heads stand on 10, 10, one body facing east and the other south, so they are sure to
  // share that tile. It must be listed twice, once for each body, though links of the same body
  // may overlap there too.
  const game::BodyState along{{10, 10, 0}, {}, 2};
  game::BodyState crossing{{10, 10, 0}, {}, 4};
  const std::vector<GalleryBody> two{{&serpent, along}, {&serpent, crossing}};
  const std::vector<game::Tile> tiles = gallery_body_tiles(two);
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), game::Tile{10, 10, 0}), 2);

  // A body without a facing covers no tiles, so adding it leaves the count as it was.
  crossing.facing = game::NO_STEP;
  EXPECT_EQ(gallery_body_tiles({{&serpent, along}, {&serpent, crossing}}).size(),
            gallery_body_tiles({{&serpent, along}}).size());
}

TEST(GalleryBodyTiles, TheGalleryTilesFollowTheBodiesInOrder) {
  const std::vector<GalleryBody> bodies = gallery_bodies();
  const std::vector<game::Tile> tiles = gallery_body_tiles(bodies);
  // The first body alone must give the very start of the full list, as the tiles are appended body
  // by body.
  const std::vector<game::Tile> first = gallery_body_tiles({bodies[0]});
  ASSERT_GE(tiles.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), tiles.begin()));
  // Row by row within a body.
  for (std::size_t i = 1; i < first.size(); ++i) {
    // Comparing y before x gives the row order.
    EXPECT_LE(std::tie(first[i - 1].y, first[i - 1].x), std::tie(first[i].y, first[i].x));
  }
  for (const game::Tile& t : tiles) {
    // The furthest cells stay inside the sheet: gravelmaw's second column ends at 84 + 11 + 9 =
    // 104, and rough_hewn's second row at 45 + 5 + 3 = 53.
    EXPECT_LT(t.x, 106);
    EXPECT_LT(t.y, 56);
  }
}

}  // namespace
}  // namespace dm::client
