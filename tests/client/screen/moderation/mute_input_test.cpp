/*
 * Drives the mute and unmute dialogs without drawing them, through the moderation state they
 * share. A request names a player, open_mute_dialog takes that request and opens the matching
 * dialog, and keys or presses then fill it in. A confirmation that passes the checks adds an order
 * to the list and closes the dialog; a refused one changes nothing. Because opening resets the
 * entries, the tests set choices and texts only after it.
 */
#include "client/screen/moderation/mute_input.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/input/frame_input.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/session/moderation.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/social.hpp"

namespace dm::client {
namespace {

namespace mo = protocol::mute_order;

// Dereferences the result unchecked, so the text must be a valid name.
PlayerName name_of(std::string_view text) { return *player_name(text); }

// Going through unsigned char keeps a byte above 127 from turning into a huge key value where char
// is signed.
std::vector<std::uint32_t> keys_of(std::string_view text) {
  std::vector<std::uint32_t> keys;
  for (const char c : text) keys.push_back(static_cast<unsigned char>(c));
  return keys;
}

// This only leaves the request waiting; the dialog stays shut until open_mute_dialog is called.
Moderation with_mute_request(std::string_view name) {
  Moderation m;
  m.request = MuteRequest::Mute;
  m.request_name = name_of(name);
  return m;
}

// A board that names one moderator and one muted player, so a test can replace the whole list by
// passing another name.
protocol::ModerationBoard board_muting(std::string_view name) {
  protocol::ModerationBoard board;
  board.names = {"Keeper"};
  board.mutes = {protocol::MuteEntry{std::string(name), 1794849600, "Spamming the square."}};
  return board;
}

TEST(MuteDialog, ConfirmSendsOnlyAValidDurationWithAValidReason) {
  struct Case {
    const char* name;
    MuteDurationKind choice;
    std::uint8_t preset;
    std::string weeks;
    std::string reason;
    std::optional<protocol::MuteOrder> sent;
  };
  // An order carries hours: 520 weeks are 520 * 168 = 87360, and 12 weeks are 2016. Weeks from 1
  // to 520 are accepted, and a duration of nullopt means for life. The reason is trimmed first, so
  // spaces alone count as no reason. The case with nothing chosen still holds preset 3, which must
  // not be used.
  const std::vector<Case> cases = {
      {"520 weeks", MuteDurationKind::TypedWeeks, 0, "520", "spam", mo::Mute{"Bob", 87360, "spam"}},
      {"+12 weeks", MuteDurationKind::TypedWeeks, 0, "+12", "spam", mo::Mute{"Bob", 2016, "spam"}},
      {"521 weeks", MuteDurationKind::TypedWeeks, 0, "521", "spam", std::nullopt},
      {"0 weeks", MuteDurationKind::TypedWeeks, 0, "0", "spam", std::nullopt},
      {"no weeks typed", MuteDurationKind::TypedWeeks, 0, "", "spam", std::nullopt},
      {"no duration chosen", MuteDurationKind::Nothing, 3, "", "spam", std::nullopt},
      {"For life", MuteDurationKind::Preset, 6, "", "spam", mo::Mute{"Bob", std::nullopt, "spam"}},
      {"1 week, trimmed reason", MuteDurationKind::Preset, 3, "", "  gold links \t", mo::Mute{"Bob", 168, "gold links"}},
      {"spaces only", MuteDurationKind::Preset, 0, "", "    ", std::nullopt},
      {"101 bytes", MuteDurationKind::Preset, 0, "", std::string(101, 'r'), std::nullopt},
      {"a letter past plain ASCII", MuteDurationKind::Preset, 0, "", "caf\xC3\xA9", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Moderation m = with_mute_request("Bob");
    open_mute_dialog(m);
    // These come after opening, which would otherwise reset the choice and empty the texts.
    m.choice = c.choice;
    m.preset = c.preset;
    m.weeks_field.text = c.weeks;
    m.reason_field.text = c.reason;
    confirm_mute(m);
    if (c.sent) {
      EXPECT_EQ(m.orders, std::vector<protocol::MuteOrder>{*c.sent});
      EXPECT_FALSE(m.mute_dialog_open);
      EXPECT_EQ(m.reason_field.text, "") << "the texts are dropped";
    } else {
      EXPECT_TRUE(m.orders.empty());
      EXPECT_TRUE(m.mute_dialog_open) << "a refused confirmation leaves the dialog";
      EXPECT_EQ(m.reason_field.text, c.reason);
    }
  }
}

TEST(MuteDialog, OpeningKeepsThePresetButAsksForANewChoice) {
  Moderation m = with_mute_request("Bob");
  // Leftovers from an earlier use: the preset should survive the opening, while the weeks text and
  // the open unmute field should not.
  m.preset = 4;
  m.unmute_field = printable_entry(100);
  m.weeks_field.text = "12";
  open_mute_dialog(m);
  EXPECT_TRUE(m.mute_dialog_open);
  EXPECT_FALSE(m.unmute_field) << "opening one dialog closes the other";
  EXPECT_EQ(m.choice, MuteDurationKind::Nothing);
  EXPECT_EQ(m.preset, 4);
  EXPECT_EQ(m.weeks_field.text, "");
  EXPECT_EQ(m.focus, MuteFocus::Neither);
  EXPECT_EQ(m.request, MuteRequest::None);
  EXPECT_EQ(m.mute_target, name_of("Bob"));
  // With no request waiting, a second call leaves the open dialog as it is.
  open_mute_dialog(m);  // the request was taken
  EXPECT_TRUE(m.mute_dialog_open);
}

TEST(MuteDialog, TypedKeysGoToTheFocusedFieldThroughItsRule) {
  struct Case {
    const char* name;
    MuteFocus focus;
    std::vector<std::uint32_t> keys;
    std::string weeks, reason;
  };
  // From 1a2+34 the letter and the sign are dropped, then the fourth digit, which leaves 123. In
  // the reason 0xE9 is dropped but the spaces on both sides of it stay, hence two in a row.
  const std::vector<Case> cases = {
      {"weeks: digits only, three at most", MuteFocus::Weeks, keys_of("1a2+34"), "123", ""},
      {"reason: plain ASCII", MuteFocus::Reason, {'n', 'o', ' ', 0xE9, ' ', 'o', 'k'}, "", "no  ok"},
      {"no field: dropped", MuteFocus::Neither, keys_of("abc"), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState s = new_session_state();
    s.moderation = with_mute_request("Bob");
    open_mute_dialog(s.moderation);
    s.moderation.focus = c.focus;
    type_into_mute_dialog(s, c.keys);
    EXPECT_EQ(s.moderation.weeks_field.text, c.weeks);
    EXPECT_EQ(s.moderation.reason_field.text, c.reason);
  }
}

TEST(MuteDialog, SubmitConfirmsEvenWithNoFieldFocusedAndCancelCloses) {
  SessionState s = new_session_state();
  s.moderation = with_mute_request("Bob");
  open_mute_dialog(s.moderation);
  s.moderation.choice = MuteDurationKind::Preset;
  s.moderation.preset = 1;
  s.moderation.reason_field.text = "spam";
  // The x has no field to go to and is lost, the submit key sends the order, and the y arrives
  // after the dialog has closed. The reason therefore stays spam.
  type_into_mute_dialog(s, std::vector<std::uint32_t>{'x', KEY_SUBMIT, 'y'});
  EXPECT_EQ(s.moderation.orders, (std::vector<protocol::MuteOrder>{mo::Mute{"Bob", 48, "spam"}}));

  // The first opening used up the request, so a new one is needed to open the dialog again.
  s.moderation.request = MuteRequest::Mute;
  open_mute_dialog(s.moderation);
  s.moderation.focus = MuteFocus::Reason;
  // Cancel drops the a already typed, and the b after it reaches no field, so the reason ends
  // empty and no second order is added.
  type_into_mute_dialog(s, std::vector<std::uint32_t>{'a', KEY_CANCEL, 'b'});
  EXPECT_FALSE(s.moderation.mute_dialog_open);
  EXPECT_EQ(s.moderation.reason_field.text, "");
  EXPECT_EQ(s.moderation.orders.size(), 1u);
}

TEST(UnmuteDialog, OpensOnlyForAMutedPlayerMatchedIgnoringCase) {
  Moderation m;
  set_muted_list(m, board_muting("BOB"));
  m.request = MuteRequest::Unmute;
  m.request_name = name_of("carl");
  open_mute_dialog(m);
  EXPECT_FALSE(m.unmute_field) << "not muted: nothing opens";
  EXPECT_EQ(m.request, MuteRequest::None) << "and the request is forgotten";

  // Set by hand to show that opening the unmute dialog closes the mute dialog.
  m.mute_dialog_open = true;
  m.request = MuteRequest::Unmute;
  m.request_name = name_of("bob");
  open_mute_dialog(m);
  ASSERT_TRUE(m.unmute_field);
  EXPECT_FALSE(m.mute_dialog_open);

  // Typing works on a whole session, so the prepared moderation state is copied into one.
  SessionState s = new_session_state();
  s.moderation = m;
  // The outer spaces are accepted while typing and trimmed only when the order is made.
  type_into_mute_dialog(s, keys_of("  a mistake "));
  type_into_mute_dialog(s, std::vector<std::uint32_t>{KEY_SUBMIT});
  EXPECT_EQ(s.moderation.orders, (std::vector<protocol::MuteOrder>{mo::Unmute{"bob", "a mistake"}}))
      << "the name as it was asked";
  EXPECT_FALSE(s.moderation.unmute_field);
}

TEST(UnmuteDialog, ANewListWithoutItsPlayerClosesIt) {
  Moderation m;
  set_muted_list(m, board_muting("Bob"));
  m.request = MuteRequest::Unmute;
  m.request_name = name_of("Bob");
  open_mute_dialog(m);
  // The same player in other letters keeps the dialog open, and the stored list takes the new
  // spelling.
  set_muted_list(m, board_muting("bob"));
  EXPECT_TRUE(m.unmute_field) << "still muted, in other letters";
  EXPECT_EQ(m.muted, std::vector<std::string>{"bob"});
  set_muted_list(m, board_muting("Ann"));
  EXPECT_FALSE(m.unmute_field);
  EXPECT_EQ(m.moderators, std::vector<std::string>{"Keeper"});
}

TEST(UnmuteDialog, AHeldNameLongerThanItsBytesNamesNoOne) {
  // The length byte can come from the server; past twelve it is no name.
  PlayerName broken = name_of("Bobbybobbyxy");
  // The text fills all twelve bytes, so a length of 13 would read past them. Such a name gives an
  // empty text and matches no entry, even though the list holds the same twelve letters.
  broken.length = 13;
  EXPECT_EQ(held_name_text(broken), "");
  Moderation m;
  set_muted_list(m, board_muting("Bobbybobbyxy"));
  EXPECT_EQ(find_muted(m, broken), nullptr);
  m.request = MuteRequest::Unmute;
  m.request_name = broken;
  open_mute_dialog(m);
  EXPECT_FALSE(m.unmute_field);
}

TEST(Moderator, LosingTheFlagEmptiesTheListsAndClosesBothDialogs) {
  Moderation m;
  set_muted_list(m, board_muting("Bob"));
  m.request = MuteRequest::Unmute;
  m.request_name = name_of("Bob");
  open_mute_dialog(m);
  // A second request is left waiting here, to show that losing the flag drops it too.
  m.request = MuteRequest::Mute;
  (void)set_moderator(m, false);
  EXPECT_FALSE(m.unmute_field);
  EXPECT_FALSE(m.mute_dialog_open);
  EXPECT_TRUE(m.muted_entries.empty());
  EXPECT_TRUE(m.muted.empty());
  EXPECT_EQ(m.request, MuteRequest::None);
}

TEST(MuteDialogPresses, EachPartOfTheDialog) {
  SessionState s = new_session_state();
  s.moderation = with_mute_request("Bob");
  open_mute_dialog(s.moderation);
  // The layout is made with the dialog already open, because its block is dereferenced on the next
  // line. That reference points into the layout, which has to live as long as the test.
  const ScreenLayout layout = layout_screen(s, screen_regions(1280, 720, SideTab::Inventory), PanelPlaces{}, {0, 0, 1280, 720});
  const MuteDialogLayout& b = *layout.block<PanelKind::MuteDialog>();
  Moderation& m = s.moderation;
  // Presses the centre of a rectangle, moved sideways by dx.
  const auto at = [&](const shapes::Rect& r, float dx = 0) { press_mute_dialog(m, b, r.x + r.w / 2 + dx, r.y + r.h / 2); };

  // The index of a duration cell is also the number of its preset; cell 7 is the custom one, with
  // the weeks field inside it.
  at(b.durations[5]);
  EXPECT_EQ(m.choice, MuteDurationKind::Preset);
  EXPECT_EQ(m.preset, 5);
  at(b.durations[7], 46);  // the custom cell, right of its field
  EXPECT_EQ(m.choice, MuteDurationKind::TypedWeeks);
  EXPECT_EQ(m.focus, MuteFocus::Weeks);
  m.weeks_field.text = "12";
  // Starting at 0 makes the move visible: a press near the field's right edge lies past the text
  // and puts the caret at its end.
  m.weeks_field.caret = 0;
  press_mute_dialog(m, b, b.weeks_field.x + b.weeks_field.w - 2, b.weeks_field.y + 5);
  EXPECT_EQ(m.weeks_field.caret, 2u) << "a press in the field puts the caret";
  m.reason_field.text = "spam";
  at(b.reason_field, b.reason_field.w / 2 - 2);
  EXPECT_EQ(m.focus, MuteFocus::Reason);
  EXPECT_EQ(m.reason_field.caret, 4u);
  // Choosing a preset takes the focus off the fields, and the 12 still in the weeks field no
  // longer counts. Preset 1 sends 48 hours.
  at(b.durations[1]);
  EXPECT_EQ(m.focus, MuteFocus::Neither);
  at(b.mute);
  EXPECT_EQ(m.orders, (std::vector<protocol::MuteOrder>{mo::Mute{"Bob", 48, "spam"}}));
  EXPECT_FALSE(m.mute_dialog_open);

  m.request = MuteRequest::Mute;
  open_mute_dialog(m);
  press_mute_dialog(m, b, b.frame.rect.x - 10, b.frame.rect.y);  // outside
  EXPECT_FALSE(m.mute_dialog_open);
}

}  // namespace
}  // namespace dm::client
