/*
 * Feeds events one at a time into an InputAccumulator through apply_input_event and checks what
 * take_frame_input hands out. Taking a frame resets what belongs to that frame alone, such as
 * strokes, wheel travel, pressed and released flags and the close request, while held keys, held
 * buttons and the pointer position carry over to the next. The last tests pass a frame to
 * typed_keys, which turns its strokes into character codes and edit key codes. Table cases each
 * start with a fresh accumulator, so no state leaks between them.
 */
#include "client/input/frame_input.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

// The two flags at the end are pressed and repeat. Without a text argument the key types nothing,
// as with modifiers and arrows.
KeyboardEvent press(KeyId key, LogicalKey logical, std::optional<std::string> text = std::nullopt) {
  return {key, std::move(logical), std::move(text), true, false};
}
// Carries no text, and by default no label either.
KeyboardEvent release(KeyId key, LogicalKey logical = std::monostate{}) {
  return {key, std::move(logical), std::nullopt, false, false};
}

// For tests that do not look at time or window size. It changes the accumulator, so calling it
// twice gives two successive frames, not the same one again.
FrameInput next_frame(InputAccumulator& input) { return take_frame_input(input, 1.0, 1.0f / 60, 1280, 720); }

TEST(FrameInput, ButtonFlagsDescribeTheFrameAndHeldFlagsThePresent) {
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    bool pressed, held, released;
  };
  // A click that begins and ends between two frames must not be lost: pressed and released both
  // report it although held is already false. Losing focus while the button is down counts as
  // letting go, so it sets released too. A release with no press before it reports nothing.
  const Case cases[] = {
      {"click between frames", {MouseButtonChanged{MouseButton::Left, true}, MouseButtonChanged{MouseButton::Left, false}},
       true, false, true},
      {"release without a press", {MouseButtonChanged{MouseButton::Left, false}}, false, false, false},
      {"still down", {MouseButtonChanged{MouseButton::Left, true}}, true, true, false},
      {"focus lost while down", {MouseButtonChanged{MouseButton::Left, true}, FocusChanged{false}}, true, false, true},
      {"focus gained changes nothing", {MouseButtonChanged{MouseButton::Left, true}, FocusChanged{true}}, true, true,
       false},
      {"middle button ignored", {MouseButtonChanged{MouseButton::Other, true}}, false, false, false},
  };
  for (const Case& c : cases) {
    InputAccumulator input;
    for (const InputEvent& e : c.events) apply_input_event(input, e);
    const FrameInput first = next_frame(input);
    EXPECT_EQ(first.left_pressed, c.pressed) << c.name;
    EXPECT_EQ(first.left_held, c.held) << c.name;
    EXPECT_EQ(first.left_released, c.released) << c.name;
    EXPECT_FALSE(first.right_pressed) << c.name;
    // No event arrives in between, so the pressed and released flags must be gone while held keeps
    // its value.
    const FrameInput second = next_frame(input);
    EXPECT_FALSE(second.left_pressed) << c.name;
    EXPECT_FALSE(second.left_released) << c.name;
    EXPECT_EQ(second.left_held, c.held) << c.name;
  }
}

TEST(FrameInput, RightButtonHasFlagsOfItsOwn) {
  InputAccumulator input;
  apply_input_event(input, MouseButtonChanged{MouseButton::Right, true});
  const FrameInput frame = next_frame(input);
  EXPECT_TRUE(frame.right_pressed);
  EXPECT_TRUE(frame.right_held);
  EXPECT_FALSE(frame.left_held);
}

TEST(FrameInput, StrokesCarryTextAndLabel) {
  struct Case {
    const char* name;
    std::vector<KeyboardEvent> before;  // keys held first
    KeyboardEvent event;
    // nullopt, not an empty string, when no printable character is left.
    std::optional<std::string> text;
    // The label comes from the logical key in lower case, so Shift with A types "A" but is
    // labelled "a". Lower case can be longer than its source: U+0130 becomes "i" followed by
    // U+0307. The space bar gets one and the same label whether it arrives as a named key or as
    // the character " ".
    std::optional<KeyLabel> label;
  };
  // Control suppresses the text, except together with AltRight, because AltGr can be reported as
  // Control plus Alt. Removed characters include U+F704, from the private range macOS uses for
  // function keys. Malformed UTF-8 becomes U+FFFD: the cut sequence E2 82 gives one, but ED A0 80
  // C0 A0 gives five, one per byte, as neither ED A0 nor C0 can begin a valid character. The
  // literal "\x82" "a" is split because a hex escape would otherwise swallow the a.
  const Case cases[] = {
      {"Control with C", {press(KeyId::ControlLeft, std::monostate{})}, press(KeyId::KeyC, std::string("c"), "c"),
       std::nullopt, KeyLabel::of_text("c")},
      {"Shift with A", {press(KeyId::ShiftLeft, std::monostate{})}, press(KeyId::KeyA, std::string("A"), "A"), "A",
       KeyLabel::of_text("a")},
      {"AltGr types the layout's character",
       {press(KeyId::ControlLeft, std::monostate{}), press(KeyId::AltRight, std::monostate{})},
       press(KeyId::KeyE, std::string("\u20ac"), "\u20ac"), "\u20ac", KeyLabel::of_text("\u20ac")},
      {"space bar as a named key", {}, press(KeyId::Space, NamedKey::Space, " "), " ", KeyLabel::of_named(NamedKey::Space)},
      {"space bar as a character", {}, press(KeyId::Space, std::string(" "), " "), " ",
       KeyLabel::of_named(NamedKey::Space)},
      {"unlabelled key", {}, press(KeyId::Other, std::monostate{}), std::nullopt, std::nullopt},
      {"control characters removed", {}, press(KeyId::KeyQ, std::string("q"), "\x01q\x7f\u0085\uf704"), "q",
       KeyLabel::of_text("q")},
      {"only control characters", {}, press(KeyId::Enter, NamedKey::Enter, "\r"), std::nullopt,
       KeyLabel::of_named(NamedKey::Enter)},
      {"a release types nothing", {}, {KeyId::KeyA, std::string("a"), "a", false, false}, std::nullopt,
       KeyLabel::of_text("a")},
      {"Unicode lower case", {}, press(KeyId::Other, std::string("\u00c4\u0416"), "\u00c4"), "\u00c4",
       KeyLabel::of_text("\u00e4\u0436")},
      {"lower case that grows", {}, press(KeyId::KeyI, std::string("\u0130")), std::nullopt,
       KeyLabel::of_text("i\u0307")},
      {"malformed text", {}, press(KeyId::Other, std::monostate{}, "\xff"), "\ufffd", std::nullopt},
      {"a cut sequence types one U+FFFD", {}, press(KeyId::Other, std::monostate{}, "\xe2\x82" "a"), "\ufffd" "a",
       std::nullopt},
      {"surrogate and overlong forms type U+FFFD", {}, press(KeyId::Other, std::monostate{}, "\xed\xa0\x80\xc0\xa0"),
       "\ufffd\ufffd\ufffd\ufffd\ufffd", std::nullopt},
  };
  for (const Case& c : cases) {
    InputAccumulator input;
    for (const KeyboardEvent& e : c.before) apply_input_event(input, e);
    apply_input_event(input, c.event);
    // The keys held first leave strokes as well, so the last stroke is the one of the tested
    // event.
    const KeyStroke& stroke = input.strokes.back();
    EXPECT_EQ(stroke.text, c.text) << c.name;
    EXPECT_EQ(stroke.label, c.label) << c.name;
    EXPECT_EQ(stroke.key, c.event.key) << c.name;
  }
}

TEST(FrameInput, HeldKeysAreASetOfPlaces) {
  InputAccumulator input;
  apply_input_event(input, press(KeyId::Other, std::monostate{}));
  apply_input_event(input, press(KeyId::Other, std::monostate{}));  // another unnamed key
  apply_input_event(input, press(KeyId::KeyW, std::string("w")));
  // Both presses of Other share one entry, leaving Other and KeyW.
  EXPECT_EQ(input.held_keys.size(), 2u);
  // A single release clears the shared entry, whichever unnamed key it came from.
  apply_input_event(input, release(KeyId::Other));
  EXPECT_FALSE(input.held_keys.contains(KeyId::Other));
  EXPECT_TRUE(input.held_keys.contains(KeyId::KeyW));
  EXPECT_EQ(input.strokes.size(), 4u);  // every press and release is kept

  const FrameInput frame = next_frame(input);
  EXPECT_TRUE(frame.held_keys.contains(KeyId::KeyW));
  // The frame receives its own copy of the held keys. The accumulator keeps its set, or a key held
  // across frames would seem to be let go.
  EXPECT_TRUE(input.held_keys.contains(KeyId::KeyW));
  EXPECT_TRUE(input.strokes.empty());

  apply_input_event(input, FocusChanged{false});
  EXPECT_TRUE(input.held_keys.empty());
  EXPECT_TRUE(input.strokes.empty());  // no strokes for keys let go by losing focus
}

TEST(FrameInput, ModifiersComeFromFlagsOrHeldKeys) {
  InputAccumulator input;
  apply_input_event(input, press(KeyId::ShiftLeft, std::monostate{}));  // the layer's state lags
  EXPECT_EQ(modifiers_held(input), (Modifiers{true, false, false, false}));
  apply_input_event(input, ModifiersChanged{false, false, true, true});
  // A modifier counts as held if either source says so. Shift, the first field, stays true
  // although the flags deny it, because ShiftLeft is still among the held keys.
  EXPECT_EQ(modifiers_held(input), (Modifiers{true, false, true, true}));
  apply_input_event(input, press(KeyId::ControlRight, std::monostate{}));
  const FrameInput frame = next_frame(input);
  EXPECT_TRUE(frame.shift);
  EXPECT_TRUE(frame.control);
  // Both sources must be cleared: the flags set by ModifiersChanged would otherwise keep two
  // modifiers held after the keys are gone.
  apply_input_event(input, FocusChanged{false});
  EXPECT_EQ(modifiers_held(input), Modifiers{});
}

TEST(FrameInput, WheelPointerAndCloseAreHandedOver) {
  InputAccumulator input;
  // Pixels are converted to lines at 40 to a line, and both events add up: 120 / 40 - 0.5 = 2.5.
  apply_input_event(input, WheelMoved{WheelMoved::Unit::Pixels, 120});
  apply_input_event(input, WheelMoved{WheelMoved::Unit::Lines, -0.5f});
  // Both coordinates are exact in float, so the plain comparison below is enough.
  apply_input_event(input, PointerMoved{10.5, 20.25});
  apply_input_event(input, CloseRequested{});
  const FrameInput frame = take_frame_input(input, 3.5, 0.02f, 800, 600);
  EXPECT_EQ(frame.wheel, 2.5f);
  EXPECT_EQ(frame.pointer, (PointerPosition{10.5f, 20.25f}));
  EXPECT_TRUE(frame.close_requested);
  EXPECT_EQ(frame.time, 3.5);
  EXPECT_EQ(frame.frame_time, 0.02f);
  EXPECT_EQ(frame.width, 800.0f);
  EXPECT_EQ(frame.height, 600.0f);
  const FrameInput next = next_frame(input);
  // Wheel travel belongs to one frame; left in place, a single turn would scroll again each frame.
  EXPECT_EQ(next.wheel, 0.0f);
  EXPECT_FALSE(next.close_requested);
  EXPECT_EQ(next.pointer, frame.pointer);  // the pointer stays where it was
}

TEST(TypedKeys, CharactersThenEditKeysOfPresses) {
  struct Case {
    const char* name;
    std::vector<KeyboardEvent> events;
    // Character codes are whole Unicode code points, so U+1F600 is one entry, not two UTF-16
    // halves or four UTF-8 bytes.
    std::vector<std::uint32_t> typed;
  };
  // Works on a copy, so the event passed in keeps its own flag.
  auto repeat = [](KeyboardEvent e) {
    e.repeat = true;
    return e;
  };
  // Space yields two entries, its character and then KEY_SPACE. Backspace and Enter yield only
  // their edit code, since "\b" and "\r" are control characters and drop out of the text. Releases
  // add nothing. Held arrows, Delete and letters count again with each repeat, but repeats of
  // Enter, Escape and Tab are dropped, so keeping Enter down does not submit twice.
  const Case cases[] = {
      {"letters and backspace",
       {press(KeyId::KeyH, std::string("h"), "h"), release(KeyId::KeyH), press(KeyId::KeyI, std::string("i"), "i"),
        press(KeyId::Backspace, NamedKey::Backspace, "\b")},
       {'h', 'i', KEY_BACKSPACE}},
      {"space types its character and its edit key", {press(KeyId::Space, NamedKey::Space, " ")}, {' ', KEY_SPACE}},
      {"keypad enter submits", {press(KeyId::NumpadEnter, NamedKey::Enter, "\r")}, {KEY_SUBMIT}},
      {"repeats of editing keys count",
       {press(KeyId::ArrowLeft, NamedKey::ArrowLeft), repeat(press(KeyId::ArrowLeft, NamedKey::ArrowLeft)),
        repeat(press(KeyId::Delete, NamedKey::Delete))},
       {KEY_LEFT, KEY_LEFT, KEY_DELETE}},
      {"repeats of enter, escape and tab do not",
       {repeat(press(KeyId::Enter, NamedKey::Enter)), repeat(press(KeyId::Escape, NamedKey::Escape)),
        repeat(press(KeyId::Tab, NamedKey::Tab)), repeat(press(KeyId::KeyA, std::string("a"), "a"))},
       {'a'}},
      {"home, end and right", {press(KeyId::Home, NamedKey::Home), press(KeyId::End, NamedKey::End),
                               press(KeyId::ArrowRight, NamedKey::ArrowRight)},
       {KEY_HOME, KEY_END, KEY_RIGHT}},
      {"arrow up and page keys are not edit keys",
       {press(KeyId::ArrowUp, NamedKey::ArrowUp), press(KeyId::PageDown, NamedKey::PageDown)}, {}},
      {"characters beyond the basic plane", {press(KeyId::Other, std::string("\U0001F600"), "\U0001F600")},
       {0x1F600}},
  };
  for (const Case& c : cases) {
    InputAccumulator input;
    for (const KeyboardEvent& e : c.events) apply_input_event(input, e);
    EXPECT_EQ(typed_keys(next_frame(input)), c.typed) << c.name;
  }
}

TEST(TypedKeys, KeyRepeatGivesOneStrokePerRepetition) {
  InputAccumulator input;
  KeyboardEvent held = press(KeyId::KeyZ, std::string("z"), "z");
  apply_input_event(input, held);
  // From here on the same event stands for the key being kept down rather than pressed anew.
  held.repeat = true;
  apply_input_event(input, held);
  apply_input_event(input, held);
  apply_input_event(input, release(KeyId::KeyZ, std::string("z")));
  const FrameInput frame = next_frame(input);
  // One press, two repeats and one release.
  ASSERT_EQ(frame.strokes.size(), 4u);
  EXPECT_TRUE(frame.strokes[1].repeat);
  EXPECT_FALSE(frame.strokes[3].pressed);
  // The release is a stroke too but types nothing, so four strokes give three characters.
  EXPECT_EQ(typed_keys(frame), (std::vector<std::uint32_t>{'z', 'z', 'z'}));
}

}  // namespace
}  // namespace dm::client
