/*
 * Checks which part of a panel, dialog, map or heads-up row a pointer position falls on, and also
 * the hours a mute choice comes to and the geometry of the equipment figure. The panel tests build
 * a frame with frame_at, add part boxes by hand and compare the hit functions' answers at chosen
 * points. Those points sit on edges, in gaps and where parts overlap, because there the order of
 * the checks and the inclusive bounds decide the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/side/equipment.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/screen/moderation/mute_layout.hpp"
#include "client/screen/amount/picker.hpp"
#include "client/widgets/stacking.hpp"
#include "client/screen/world/xp_marks.hpp"

namespace dm::client {
namespace {

const shapes::Rect SCREEN{0, 0, 1280, 720};

// Gives the screen area, the panel, a 28-square close button 8 in from the top right corner, and a
// 44-high title bar. The bar runs under the close button, so a point on both must come out as the
// button. For frame_at(100, 100, 302, 200) the button spans x 366 to 394 and y 108 to 136.
PanelFrame frame_at(float x, float y, float w, float h) {
  return {SCREEN, {x, y, w, h}, {x + w - 36, y + 8, 28, 28}, {x, y, w, 44}};
}

TEST(PointerForPanel, PanelsInFrontCoverThoseBehind) {
  const std::vector<OpenPanel> open{
      {PanelKind::Bank, frame_at(100, 100, 600, 470)},
      {PanelKind::Market, frame_at(50, 50, 900, 600)},
  };
  struct Case {
    std::string name;
    PanelKind kind;
    float x, y;
    shapes::Point seen;
  };
  // An earlier entry in the open list is in front, so the bank covers the market and not the other
  // way round. A covered panel is given FAR_POINTER in place of the real position. The bank ends
  // at (700, 570), and that corner still counts as covered. A kind missing from the list has no
  // place in the order, so any open panel under the pointer covers it.
  const std::vector<Case> cases = {
      {"the market under the bank", PanelKind::Market, 300, 300, FAR_POINTER},
      {"the market on the bank's edge", PanelKind::Market, 700, 570, FAR_POINTER},
      {"the market beside the bank", PanelKind::Market, 800, 300, {800, 300}},
      {"the bank in front", PanelKind::Bank, 300, 300, {300, 300}},
      {"a kind not open: every panel counts", PanelKind::Grave, 800, 300, FAR_POINTER},
      {"a kind not open, over none", PanelKind::Grave, 1000, 700, {1000, 700}},
  };
  for (const Case& c : cases) EXPECT_EQ(pointer_for_panel(open, c.kind, c.x, c.y), c.seen) << c.name;
}

TEST(HitAmountPicker, PartsInOrderAndTheStepRow) {
  PanelFrame frame = frame_at(100, 100, 302, 200);
  const shapes::Rect number_field{116, 160, 270, 10};
  const shapes::Rect confirm{116, 250, 270, 30};
  using Kind = PickerHit::Kind;
  // Buttons 50 wide at x + 16, + 71, + 126, + 181, + 236.
  const std::vector<float> lefts{116, 171, 226, 281, 336};
  for (int k = 0; k < 5; ++k) {
    const shapes::Rect b = picker_step_button(frame.rect, k);
    EXPECT_FLOAT_EQ(b.x, lefts[static_cast<std::size_t>(k)]);
    EXPECT_FLOAT_EQ(b.w, 50);
  }
  struct Case {
    std::string name;
    float x, y;
    PickerHit hit;
  };
  // Edges belong to the button they bound: 331 is 281 + 50, the right edge of the fourth. The
  // first button ends at 166 and the second starts at 171, so 168 falls on neither. A Step hit
  // carries the signed change, while the fifth button has a kind of its own.
  const std::vector<Case> cases = {
      {"close", 380, 110, {Kind::Close}},
      {"title bar", 150, 110, {Kind::TitleBar}},
      {"number field", 200, 165, {Kind::NumberField}},
      {"-10 on its left edge", 116, 230, {Kind::Step, -10}},
      {"-1", 171, 220, {Kind::Step, -1}},
      {"+1 on its bottom edge", 250, 246, {Kind::Step, 1}},
      {"+10 on its right edge", 331, 230, {Kind::Step, 10}},
      {"largest", 350, 230, {Kind::Largest}},
      {"between two buttons", 168, 230, {Kind::Inside}},
      {"confirm", 200, 260, {Kind::Confirm}},
      {"outside", 50, 50, {Kind::Outside}},
  };
  for (const Case& c : cases) EXPECT_EQ(hit_amount_picker(frame, number_field, confirm, c.x, c.y), c.hit) << c.name;
  // A close button outside the frame's screen area counts as outside.
  frame.area = {0, 0, 370, 720};
  // Here x 380 is on the close button, 366 to 394, but past the area's right edge at 370, so the
  // area has to win over the parts.
  EXPECT_EQ(hit_amount_picker(frame, number_field, confirm, 380, 110), PickerHit{Kind::Outside});
}

TEST(HitMuteDialog, ConfirmCancelFieldsThenDurations) {
  const PanelFrame frame = frame_at(100, 100, 460, 360);
  MuteDialogBoxes boxes;
  // The seven presets fill a grid of four columns, 105 apart, and two rows, 36 apart. Index 6
  // gives column 2, row 1, a box starting at (326, 216), which the point (330, 220) hits. The
  // typed weeks take the free eighth cell.
  for (std::size_t i = 0; i < 7; ++i)
    boxes.durations[i] = {116 + 105.0f * static_cast<float>(i % 4), 180 + 36.0f * static_cast<float>(i / 4), 101, 32};
  boxes.typed_weeks = {116 + 315, 216, 101, 32};
  boxes.reason = {116, 280, 420, 34};
  boxes.confirm = {300, 400, 120, 38};
  boxes.cancel = {430, 400, 100, 38};
  using Kind = MuteDialogHit::Kind;
  EXPECT_EQ(hit_mute_dialog(frame, boxes, 120, 185), (MuteDialogHit{Kind::Duration, 0}));
  EXPECT_EQ(hit_mute_dialog(frame, boxes, 330, 220), (MuteDialogHit{Kind::Duration, 6}));
  EXPECT_EQ(hit_mute_dialog(frame, boxes, 440, 220), (MuteDialogHit{Kind::TypedWeeks}));
  EXPECT_EQ(hit_mute_dialog(frame, boxes, 200, 290), (MuteDialogHit{Kind::Reason}));
  EXPECT_EQ(hit_mute_dialog(frame, boxes, 420, 410), (MuteDialogHit{Kind::Confirm}));  // on both edges
  EXPECT_EQ(hit_mute_dialog(frame, boxes, 200, 420), (MuteDialogHit{Kind::Inside}));
  EXPECT_EQ(hit_unmute_dialog(frame, boxes.reason, boxes.confirm, boxes.cancel, 420, 410), UnmuteDialogHit::Unmute);
  EXPECT_EQ(hit_unmute_dialog(frame, boxes.reason, boxes.confirm, boxes.cancel, 10, 10), UnmuteDialogHit::Outside);
}

TEST(MuteDurationHours, PresetsAndTypedWeeks) {
  using mute_choice::Preset;
  using mute_choice::TypedWeeks;
  using mute_hours::ForLife;
  using mute_hours::Hours;
  using mute_hours::Invalid;
  struct Case {
    std::string name;
    MuteDurationChoice choice;
    MuteHours hours;
  };
  // A typed week counts 168 hours, so 3 gives 504 and 520, the largest accepted, gives 87,360. One
  // leading plus is allowed; a zero, a minus or a trailing blank makes the choice Invalid. The
  // twenty-digit number must be refused, not wrap round to a count that would pass.
  const std::vector<Case> cases = {
      {"24 hours", Preset{0}, Hours{24}},
      {"3 months", Preset{5}, Hours{2160}},
      {"for life", Preset{6}, ForLife{}},
      {"no such preset", Preset{7}, Invalid{}},
      {"+3", TypedWeeks{"+3"}, Hours{504}},
      {"520", TypedWeeks{"520"}, Hours{87'360}},
      {"0", TypedWeeks{"0"}, Invalid{}},
      {"521", TypedWeeks{"521"}, Invalid{}},
      {"-3", TypedWeeks{"-3"}, Invalid{}},
      {"a lone plus", TypedWeeks{"+"}, Invalid{}},
      {"empty", TypedWeeks{""}, Invalid{}},
      {"a blank", TypedWeeks{"3 "}, Invalid{}},
      {"past 32 bits", TypedWeeks{"99999999999999999999"}, Invalid{}},
      {"nothing chosen", mute_choice::Nothing{}, Invalid{}},
  };
  for (const Case& c : cases) EXPECT_EQ(mute_duration_hours(c.choice), c.hours) << c.name;
}

TEST(HitMap, LayerButtonsByDetail) {
  const PanelFrame frame = frame_at(100, 100, 800, 500);
  MapPanelBoxes boxes;
  boxes.top_bar = shapes::Rect{110, 150, 700, 40};
  boxes.button9 = {820, 150, 30, 30};
  boxes.button10 = {860, 150, 30, 30};
  const auto at_button = [&](std::uint8_t k) {
    const shapes::Rect b = map_layer_button(*boxes.top_bar, k);
    return hit_map(frame, boxes, b.x + 13, b.y + 13);
  };
  struct Case {
    std::uint8_t detail;
    std::uint8_t buttons;
  };
  // The second number is how many layer buttons answer at that detail. They appear in index order:
  // at 35, buttons 0 to 3 hit and the places of 4 to 6 count as plain panel. The details 29 and
  // 30, and 59 and 60, pin a threshold from both sides.
  for (const Case& c : std::vector<Case>{{29, 0}, {30, 3}, {35, 4}, {40, 5}, {50, 6}, {59, 6}, {60, 7}}) {
    SCOPED_TRACE(static_cast<int>(c.detail));
    boxes.detail = c.detail;
    for (std::uint8_t k = 0; k < 7; ++k) EXPECT_EQ(at_button(k), k < c.buttons ? map_layer_hit(k) : MapHit::Inside);
  }
  EXPECT_EQ(map_layer_button(*boxes.top_bar, 2), (shapes::Rect{178, 157, 26, 26}));
  EXPECT_EQ(hit_map(frame, boxes, 830, 160), MapHit::Button9);
  EXPECT_EQ(hit_map(frame, boxes, 870, 160), MapHit::Button10);
  EXPECT_EQ(hit_map(frame, boxes, 870, 300), MapHit::Inside);
  boxes.search = shapes::Rect{500, 156, 210, 28};
  EXPECT_EQ(hit_map(frame, boxes, 600, 170), MapHit::Search);
  EXPECT_EQ(hit_map(frame, boxes, 10, 10), MapHit::Outside);
  EXPECT_EQ(hit_map(frame, boxes, 870, 110), MapHit::Close);
}

TEST(HitXpMarks, CirclesOfSeventeenAndAHalf) {
  const std::vector<XpMark> marks{
      {.slot = 0, .skill = 3},
      {.slot = 1, .skill = 5},
      {.slot = 2, .skill = 7, .levelled_up = LevelledUp::NotShown},
  };
  // Centres at x = 1280 - 119.5 - 55 slot, y = 44.5 (83.5 once the first quest is done).
  const SessionState held = new_session_state();  // no quest book yet: the first quest holds the row up
  SessionState done = new_session_state();
  // Even an empty quest book lowers the row, by 39. That is more than the 17.5 radius, so the old
  // centre no longer hits.
  done.quest_book.emplace();
  struct Case {
    std::string name;
    bool done;
    float x, y;
    std::uint8_t skill;
  };
  // A distance of exactly 17.5 still counts. Neighbouring centres are 55 apart, so x 1133 is 27.5
  // from both and hits neither. The mark in slot 2 is NotShown and gives no hit even on its
  // centre.
  const std::vector<Case> cases = {
      {"on a centre", false, 1160.5f, 44.5f, 3},
      {"exactly 17.5 away", false, 1160.5f + 17.5f, 44.5f, 3},
      {"just past 17.5", false, 1160.5f, 44.5f + 17.6f, NO_XP_MARK},
      {"halfway between two marks", false, 1133, 44.5f, NO_XP_MARK},
      {"the next slot", false, 1105.5f, 44.5f, 5},
      {"a mark not shown", false, 1050.5f, 44.5f, NO_XP_MARK},
      {"lower once the first quest is done", true, 1160.5f, 83.5f, 3},
      {"not at the old height then", true, 1160.5f, 44.5f, NO_XP_MARK},
  };
  for (const Case& c : cases) {
    HeadsUpLayout hud = lay_out_heads_up(c.done ? done : held, {0, 0, 1280, 720});
    hud.xp_marks = marks;
    EXPECT_EQ(hit_xp_marks(hud, c.x, c.y), c.skill) << c.name;
  }
  const std::vector<OpenPanel> open{{PanelKind::Map, frame_at(1100, 0, 180, 100)}};
  // The map panel starts at x 1100, so it hides the mark at 1160 and leaves the one at 1000.
  EXPECT_EQ(mask_xp_mark(3, open, 1160, 44), NO_XP_MARK);
  EXPECT_EQ(mask_xp_mark(3, open, 1000, 44), 3);
  EXPECT_EQ(mask_xp_mark(NO_XP_MARK, {}, 1000, 44), NO_XP_MARK);
}

TEST(LayoutEquipment, AFigureOfSlotsAndTheStatRows) {
  const EquipmentLayout layout = layout_equipment(1000, 100, 280);
  EXPECT_EQ(layout.slots[2], (shapes::Rect{1112, 134, 56, 56}));  // head
  const shapes::Rect& feet = layout.slots[6];
  EXPECT_FLOAT_EQ(feet.x + 28, 1140);
  EXPECT_FLOAT_EQ(feet.y + 28, 360);
  EXPECT_FLOAT_EQ(layout.stat_rows.front().label.y, 423);
  EXPECT_FLOAT_EQ(layout.stat_rows.back().value.y + layout.stat_rows.back().value.h, 553);
  EXPECT_FLOAT_EQ(layout.divider_y, 406);
  // Lines join slot centres.
  const auto centre = [&](std::size_t i) { return shapes::Point{layout.slots[i].x + 28, layout.slots[i].y + 28}; };
  const std::vector<std::pair<std::size_t, std::size_t>> joins{{2, 3}, {0, 1}, {3, 4}, {4, 6}, {0, 5}};
  for (std::size_t i = 0; i < joins.size(); ++i) {
    const EquipmentLine& line = layout.lines[i];
    EXPECT_EQ((shapes::Point{line.x1, line.y1}), centre(joins[i].first)) << i;
    EXPECT_EQ((shapes::Point{line.x2, line.y2}), centre(joins[i].second)) << i;
  }
  // No two slots overlap.
  for (std::size_t i = 0; i < 8; ++i)
    for (std::size_t j = i + 1; j < 8; ++j) {
      const shapes::Rect &a = layout.slots[i], &b = layout.slots[j];
      // The comparisons are strict, so slots that merely touch would fail too.
      const bool apart = a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
      EXPECT_TRUE(apart) << i << " " << j;
    }
}

}  // namespace
}  // namespace dm::client
