// The person entry: facing octants, the special outfits, the fading rule
// and the portrait.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/angles.hpp"
#include "client/art/monsters/creature_fixture.hpp"
#include "client/art/pawns/pawn.hpp"
#include "client/art/pawns/persons.hpp"
#include "client/art/peoples/dormeur.hpp"
#include "client/art/peoples/gardien/gardien.hpp"
#include "client/art/peoples/goat.hpp"
#include "pawn_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/recording.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using base::PI;
using testing_creatures::draw_into_list;
using testing_pawns::dressed;

// A facing is rounded to eighths of a turn. The turn shrinks from 0.7 sideways to 0.4 on the
// diagonals and 0 straight up or down; the mirror gives the side.
TEST(PersonFacing, OctantsGiveTurnAndMirror) {
  struct Case {
    float facing;
    float turn;
    float mirror;
  };
  // 2 * PI is octant 8, which wraps to 0 and acts as facing right; NaN must give that same result.
  // 1e30 ends on octant 7 and so matches the row for -PI / 4.
  const Case cases[] = {
      {0, 0.7f, 1},           {PI / 2, 0, 1},       {PI, -0.7f, -1},       {-PI / 2, 0, -1},
      {PI / 4, 0.4f, 1},      {3 * PI / 4, -0.4f, -1}, {-PI / 4, 0.4f, 1}, {-3 * PI / 4, -0.4f, -1},
      {2 * PI, 0.7f, 1},      {std::numeric_limits<float>::quiet_NaN(), 0.7f, 1},
      {1e30f, 0.4f, 1},  // saturates to the largest octant count, 7 mod 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    EXPECT_FLOAT_EQ(figure_turn(c.facing), c.turn);
    EXPECT_EQ(figure_mirror(c.facing), c.mirror);
  }
}

// The commands of one entry call, and whether it went offscreen.
struct Pass {
  testing_creatures::Drawn drawn;
  // Counts switches of the render target; drawing straight to the screen makes none.
  std::size_t targets = 0;
  bool offscreen() const { return targets > 0; }
};

// Place, size and time are the same for each call, so two passes can be compared vertex by vertex.
Pass draw_pass(const game::Roamer& r) {
  Pass p;
  p.drawn = draw_into_list([&] { draw_pawn(r, 200, 200, 48, 0.5f); });
  for (const shapes::DrawCommand& c : p.drawn.commands) {
    if (c.tag == shapes::TAG_SET_TARGET) ++p.targets;
  }
  return p;
}

// A fading person is drawn straight when opaque and upright, skipped when alpha is 0 or less, and
// otherwise drawn into a texture that is then placed as one quad. The fading flag comes first:
// without it alpha and tip are ignored.
TEST(PawnFading, AlphaAndTipChooseDirectOffscreenOrNothing) {
  const game::Roamer solid = dressed(game::outfits::navy_beard, 0.3f);
  const Pass direct = draw_pass(solid);
  // The direct drawing is the yardstick for each row, so it must have content and no target switch
  // before the rows mean anything.
  ASSERT_FALSE(direct.drawn.vertices.empty());
  ASSERT_FALSE(direct.offscreen());
  struct Case {
    const char* name;
    std::uint32_t fading;
    float alpha, tip;
    enum { Direct, Offscreen, Nothing } expect;
  };
  const Case cases[] = {
      {"not fading, garbage fade values", 0, -3, 9, Case::Direct},
      {"solid and upright", 1, 1, 0, Case::Direct},
      {"above one and upright", 1, 1.5f, 0, Case::Direct},
      {"gone", 1, 0, 1, Case::Nothing},
      {"below zero", 1, -0.5f, 0, Case::Nothing},
      {"half faded", 1, 0.5f, 0, Case::Offscreen},
      {"solid but tipped", 1, 1, 1, Case::Offscreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::Roamer r = solid;
    r.fading = c.fading, r.alpha = c.alpha, r.tip = c.tip;
    const Pass p = draw_pass(r);
    switch (c.expect) {
      case Case::Direct:
        EXPECT_FALSE(p.offscreen());
        // An alpha of 1.5 must give the very same vertices as 1, so it may not brighten the
        // figure.
        EXPECT_TRUE(testing_creatures::same_vertices(p.drawn.vertices, direct.drawn.vertices));
        break;
      case Case::Nothing:
        EXPECT_TRUE(p.drawn.vertices.empty());
        // Commands must be empty too: a vanished person may not even switch the target.
        EXPECT_TRUE(p.drawn.commands.empty());
        break;
      case Case::Offscreen: {
        EXPECT_EQ(p.targets, 2u);  // into the texture and back to the screen
        // The figure, then the quad in premultiplied white of the alpha's byte.
        ASSERT_EQ(p.drawn.vertices.size(), direct.drawn.vertices.size() + 4);
        const shapes::ShapeVertex& corner = p.drawn.vertices.back();
        // The byte is cut, not rounded: 0.5 × 255 = 127.5 gives 127. Red equals alpha because
        // white is already multiplied by it.
        const auto a8 = static_cast<std::uint8_t>(std::min(c.alpha, 1.0f) * 255);
        EXPECT_EQ(corner.r, a8);
        EXPECT_EQ(corner.a, a8);
        break;
      }
    }
  }
}

TEST(PawnFading, ItTipsAwayFromTheSideItFaces) {
  // The quad's top-left corner, turned about the square's centre.
  const auto top_left = [](float facing) {
    game::Roamer r = dressed(game::outfits::navy_beard, facing);
    r.fading = 1, r.alpha = 1, r.tip = 1;
    const Pass p = draw_pass(r);
    // The quad is drawn last, so its four corners end the list, and the first of them is the top
    // left.
    return p.drawn.vertices[p.drawn.vertices.size() - 4];
  };
  // Square side 3.2 × 48 around (200, 200 + 0.3 × 48); facing right it turns by -1.35.
  const float half = 1.6f * 48, cx = 200, cy = 214.4f;
  for (const auto& [facing, theta] : {std::pair{0.0f, -1.35f}, std::pair{PI, 1.35f}}) {
    const shapes::ShapeVertex v = top_left(facing);
    // The corner (-76.8, -76.8) turned by -1.35 becomes about (-91.8, 58.1), so it lands near
    // (108.2, 272.5). The top has swung down to the left, away from the right-facing side.
    EXPECT_NEAR(v.x, cx + (std::cos(theta) * -half - std::sin(theta) * -half), 1e-3f);
    EXPECT_NEAR(v.y, cy + (std::sin(theta) * -half + std::cos(theta) * -half), 1e-3f);
  }
}

TEST(PawnFading, DuringARecordingNothingIsRecordedAndTheRecordingIsMarked) {
  game::Roamer r = dressed(game::outfits::navy_beard);
  r.fading = 1, r.alpha = 0.5f;
  const auto meshes = testing_creatures::record([&] { draw_pawn(r, 100, 100, 48, 0); });
  EXPECT_TRUE(meshes.empty());
  // A recording holds plain meshes, and a textured quad cannot be one of them, so the mark tells
  // the recorder's caller that this picture is incomplete.
  EXPECT_TRUE(shapes::textured_quad_seen());
  // The mark outlives the recording and must be cleared by hand, or a later test would start with
  // it set.
  shapes::textured_quad_seen() = false;
}

TEST(PawnFading, TheTargetSideFollowsSizeAndTheExplicitScale) {
  game::Roamer r = dressed(game::outfits::navy_beard);
  r.fading = 1, r.alpha = 0.5f;
  const auto target_of = [&](float size) {
    const testing_creatures::Drawn d = draw_into_list([&] { draw_pawn(r, 100, 100, size, 0); });
    // The first command of a faded draw is the switch into the texture, so its target shows the
    // chosen size.
    return d.commands.front().set_target.target;
  };
  // 2 × 3.2 × size texels: 40 → 256, 48 → 308 → 512, 400 and 1000 → 2048.
  EXPECT_EQ(target_of(40), shapes::offscreen_target_for_size(256));
  EXPECT_EQ(target_of(48), shapes::offscreen_target_for_size(512));
  EXPECT_EQ(target_of(400), shapes::offscreen_target_for_size(2048));
  EXPECT_EQ(target_of(1000), shapes::offscreen_target_for_size(2048));
  shapes::set_view_scale(shapes::Explicit{2560, 1440, 2});
  // An explicit scale of 2 doubles the 256 texels of size 40.
  EXPECT_EQ(target_of(40), shapes::offscreen_target_for_size(512));
  // The view scale is shared state; leaving it explicit would change the targets in later tests.
  shapes::set_view_scale(shapes::FromScreen{});
}

TEST(NpcPortrait, DressesAPawnFacingTheViewer) {
  const auto portrait = [](std::string_view name, const game::OutfitDef& outfit) {
    return draw_into_list([&] { draw_npc_portrait(name, outfit, 50, 82, 160); });
  };
  // The plain outfit: the same as drawing its still figure by hand.
  game::Roamer plain = dressed(game::outfits::violet_tunic);
  // The name sets the breathing phase, so the pawn drawn by hand needs the portrait's name to
  // match it.
  plain.name = "Odile";
  const auto by_hand = draw_into_list([&] { draw_pawn(plain, 50, 82, 160, 0); });
  EXPECT_TRUE(
      testing_creatures::same_vertices(portrait("Odile", game::outfits::violet_tunic).vertices, by_hand.vertices));
  // The wool robe puts the four apprentice pieces on.
  game::Roamer robed = dressed(game::outfits::wool_robe);
  testing_pawns::wear(robed, game::EquipPart::Head, game::items::apprentice_hat);
  testing_pawns::wear(robed, game::EquipPart::Body, game::items::apprentice_robe);
  testing_pawns::wear(robed, game::EquipPart::Legs, game::items::apprentice_skirt);
  testing_pawns::wear(robed, game::EquipPart::Feet, game::items::apprentice_shoes);
  const auto robed_by_hand = draw_into_list([&] { draw_pawn(robed, 50, 82, 160, 0); });
  EXPECT_TRUE(
      testing_creatures::same_vertices(portrait("", game::outfits::wool_robe).vertices, robed_by_hand.vertices));
  // Special outfits go to their own drawers with the portrait's arguments.
  const auto dormeur = draw_into_list([] { draw_dormeur(1, 50, 82 + 0.46f * 160, 0, 0.4f * 160); });
  // For a portrait size of 160 the figure stands at y = 82 + 73.6 = 155.6 with size 64.
  EXPECT_TRUE(
      testing_creatures::same_vertices(portrait("x", game::outfits::dormeur_landlord).vertices, dormeur.vertices));
  // The goat is placed at y = 130 with size 224, and nullopt means that it has no stride.
  const auto goat = draw_into_list([] { draw_rock_goat(50, 82 + 0.3f * 160, 1, 1.4f * 160, std::nullopt); });
  EXPECT_TRUE(testing_creatures::same_vertices(portrait("x", game::outfits::rock_goat).vertices, goat.vertices));
}

// draw_person takes two sizes. The special figures use the first, 48, and the 999 is there to show
// at once if the pawn size leaks into them.
TEST(ScenePerson, SpecialPeopleTakeTheSceneCallsAndPawnsTheirOwnSize) {
  game::Roamer goat = dressed(game::outfits::rock_goat, PI);
  goat.walking = 1, goat.walk_phase = 0.3f;
  const auto drawn = draw_into_list([&] { draw_person(goat, 100, 100, 48, 999, 2); });
  // Facing PI gives the mirror -1, and the feet are at 100 + 15.36 = 115.36. The walk phase is
  // passed on because the goat is walking.
  const auto direct = draw_into_list([] { draw_rock_goat(100, 100 + 0.32f * 48, -1, 48, 0.3f); });
  EXPECT_TRUE(testing_creatures::same_vertices(drawn.vertices, direct.vertices));
  const game::Roamer gardien = dressed(game::outfits::gardien);
  EXPECT_TRUE(
      testing_creatures::same_vertices(draw_into_list([&] { draw_person(gardien, 10, 20, 48, 999, 0); }).vertices,
                                       draw_into_list([] { draw_gardien(10, 20 + 1.4f * 48, 48); }).vertices));
  // A player is never looked up, whatever its outfit field says.
  game::Roamer player = dressed(game::outfits::gardien);
  // With the kind changed, the gardien outfit no longer picks the special drawer, and the second
  // size, 72, is the one in use.
  player.kind = game::PersonKind::OtherPlayer;
  EXPECT_TRUE(testing_creatures::same_vertices(draw_into_list([&] { draw_person(player, 10, 20, 48, 72, 0); }).vertices,
                                               draw_into_list([&] { draw_pawn(player, 10, 20, 72, 0); }).vertices));
}

}  // namespace
}  // namespace dm::client
