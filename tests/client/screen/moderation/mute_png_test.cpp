// The mute and unmute dialogs through the real renderer, headless; written
// to DUNMARSH_SCREENSHOT_DIR when set, for a person to look at.
#include <gtest/gtest.h>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/screen/moderation/draw_mute.hpp"
#include "client/session/moderation.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using gpu::testing::pixel_at;
using gpu::testing::pixel_bytes;

// Drawing and pixel lookups both go through this one call, so the tests sample where the dialog
// was really drawn.
ScreenLayout layout_of(const SessionState& s) {
  return layout_screen(s, screen_regions(1280, 720, SideTab::Inventory), PanelPlaces{}, {0, 0, 1280, 720});
}

// One renderer for every picture of the suite, so each keeps the glyphs the
// first was sent.
class Pictures : public ::testing::Test {
 public:
  // The renderer is created once before the first test of the suite and released after the last,
  // not once per test.
  static void SetUpTestSuite() { renderer = gpu::testing::headless_renderer(1280, 720); }
  static void TearDownTestSuite() { renderer.reset(); }
  static inline std::unique_ptr<gpu::Renderer> renderer;
};

// Draws both dialogs from one state and returns the picture, or nothing when no renderer could be
// made; the tests then fail on their first assertion.
std::optional<gpu::CapturedFrame> draw_dialogs(const SessionState& s) {
  // The clock is fixed, so two pictures differ through their state and not through time.
  shapes::set_frame_clock(0.25, {});
  if (!Pictures::renderer) return std::nullopt;
  return gpu::testing::render_shapes_on(*Pictures::renderer, 1280, 720, [&] {
    update_glyph_atlases(1280, 720);
    const ScreenLayout layout = layout_of(s);
    draw_mute_dialog(s, layout.block<PanelKind::MuteDialog>(), -1, -1);
    draw_unmute_dialog(s, layout.block<PanelKind::UnmuteDialog>(), -1, -1);
  });
}

// Builds the state of an open mute dialog. The request is opened first, because opening would wipe
// the choice and the texts set after it. Preset 1 is set even for typed weeks, so a button that
// looked only at the preset would wrongly be enabled.
SessionState muting(MuteDurationKind choice, std::string weeks, std::string reason) {
  SessionState s = new_session_state();
  s.moderation.request = MuteRequest::Mute;
  s.moderation.request_name = *player_name("Bob");
  open_mute_dialog(s.moderation);
  s.moderation.choice = choice;
  s.moderation.preset = 1;
  s.moderation.weeks_field.text = std::move(weeks);
  s.moderation.reason_field.text = std::move(reason);
  s.moderation.focus = MuteFocus::Reason;
  return s;
}

// Both dialogs in one suite: the glyphs are sent to the suite's renderer once.
class MuteDialogPicture : public Pictures {};

TEST_F(MuteDialogPicture, TheMuteButtonAndTheWeeksTextFollowTheEntries) {
  struct Case {
    const char* name;
    SessionState state;
    bool enabled;
  };
  // Only the first case has both a valid duration and a valid reason. Each of the others breaks
  // exactly one of the two.
  Case cases[] = {
      {"a preset and a reason", muting(MuteDurationKind::Preset, "", "Spamming the square."), true},
      {"custom with no weeks", muting(MuteDurationKind::TypedWeeks, "", "Spamming the square."), false},
      {"521 weeks", muting(MuteDurationKind::TypedWeeks, "521", "Spamming the square."), false},
      {"a reason of spaces", muting(MuteDurationKind::Preset, "", "   "), false},
  };
  // Filled as the loop runs, so that an enabled button can be compared with a disabled one at the
  // end.
  std::optional<Pixel> on, off;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<gpu::CapturedFrame> frame = draw_dialogs(c.state);
    ASSERT_TRUE(frame);
    if (std::string_view(c.name) == "521 weeks") gpu::testing::save_if_asked(*frame, "mute_dialog.png");
    // Copied by value, since the layout it comes from is a temporary that is gone after this line.
    const MuteDialogLayout b = *layout_of(c.state).block<PanelKind::MuteDialog>();
    // Six pixels in from the corner lies on the button's fill, clear of its edge.
    const Pixel button = pixel_at(*frame, b.mute.x + 6, b.mute.y + 6);
    (c.enabled ? on : off) = button;
    if (c.enabled) {
      EXPECT_EQ(button, pixel_bytes(palette::GOLD));
    }
    if (std::string_view(c.name) == "custom with no weeks") {
      // Chosen: the custom cell's gold rim.
      EXPECT_EQ(pixel_at(*frame, b.durations[7].x + 0.5f, b.durations[7].y + b.durations[7].h / 2),
                pixel_bytes({0.6118f, 0.52f, 0.2337f, 1}));
    }
  }
  // Both must have been seen, or the comparison below would read an empty optional.
  ASSERT_TRUE(on && off);
  EXPECT_NE(*on, *off);
}

TEST_F(MuteDialogPicture, TheUnmuteDialogIsDrawnOnlyForAPlayerStillMuted) {
  SessionState s = new_session_state();
  protocol::ModerationBoard board;
  // The list spells the player Bob and the request bob; the dialog must still find the entry when
  // it is drawn.
  board.mutes = {protocol::MuteEntry{"Bob", std::nullopt, "Spamming the square with gold-selling links."}};
  set_muted_list(s.moderation, board);
  s.moderation.request = MuteRequest::Unmute;
  s.moderation.request_name = *player_name("bob");
  open_mute_dialog(s.moderation);
  ASSERT_TRUE(s.moderation.unmute_field);
  // A valid reason is needed for the button to be gold, which is the colour checked below.
  s.moderation.unmute_field->text = "Served his time.";
  std::optional<gpu::CapturedFrame> shown = draw_dialogs(s);
  ASSERT_TRUE(shown);
  gpu::testing::save_if_asked(*shown, "unmute_dialog.png");
  const UnmuteDialogLayout b = *layout_of(s).block<PanelKind::UnmuteDialog>();
  EXPECT_EQ(pixel_at(*shown, b.unmute.x + 6, b.unmute.y + 6), pixel_bytes(palette::GOLD));

  // The same record once the player is no longer on the list.
  s.moderation.muted_entries.clear();
  // Only the list was emptied and the unmute field is still set, so the dialog must vanish because
  // its player is no longer found on the list.
  std::optional<gpu::CapturedFrame> gone = draw_dialogs(s);
  ASSERT_TRUE(gone);
  // The button's place is taken from the first picture.
  EXPECT_NE(pixel_at(*gone, b.unmute.x + 6, b.unmute.y + 6), pixel_bytes(palette::GOLD));
}

}  // namespace
}  // namespace dm::client
