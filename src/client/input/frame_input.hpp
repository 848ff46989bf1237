#pragma once
// What the player does between two frames, gathered from window events into
// an accumulator and handed over once a frame as a FrameInput. Knows nothing
// of the window layer: that layer turns its events into InputEvents.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/siphash.hpp"

namespace dm::client {

// A physical key (its place on the keyboard, whatever the layout), named
// after the keyboard-event code of that place. Other is every other key.
enum class KeyId : std::uint8_t {
  KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
  KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
  NumpadEnter, Enter, Escape, Backspace, Tab, Space, Delete,
  ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Home, End, PageUp, PageDown,
  BracketLeft, BracketRight, Slash,
  ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, AltRight, MetaLeft, MetaRight,
  Other,
};
static_assert(static_cast<int>(KeyId::Other) == 72);

// The window layer's named keys that carry a label, with their label codes.
enum class NamedKey : std::uint8_t {
  Enter, Escape, Backspace, Tab, Space, Delete,
  ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Home, End, PageUp, PageDown,
};

// The logical key the window layer reports: a key without a label (other
// named keys such as Shift or F1, dead keys, unidentified keys), a labelled
// named key, or a character key with its characters.
using LogicalKey = std::variant<std::monostate, NamedKey, std::string>;

// A key's meaning under the current layout: Named(n) or Text (lower case).
struct KeyLabel {
  enum class Kind : std::uint8_t { Named, Text };
  Kind kind = Kind::Named;
  std::uint8_t named = 0;
  std::string text;

  static KeyLabel of_named(NamedKey key) { return {Kind::Named, static_cast<std::uint8_t>(key), {}}; }
  static KeyLabel of_text(std::string text) { return {Kind::Text, 0, std::move(text)}; }
  friend bool operator==(const KeyLabel&, const KeyLabel&) = default;
};

std::optional<KeyLabel> key_label(const LogicalKey& key);

// One press, automatic repeat or release.
struct KeyStroke {
  std::optional<std::string> text;  // what the press types
  std::optional<KeyLabel> label;
  bool repeat = false;
  bool pressed = false;  // press or repeat; false for a release
  KeyId key = KeyId::Other;
};

using HeldKeys = base::HashSet<KeyId>;

struct PointerPosition {
  float x = 0;
  float y = 0;
  friend bool operator==(const PointerPosition&, const PointerPosition&) = default;
};

struct InputAccumulator {
  std::vector<KeyStroke> strokes;  // oldest first
  HeldKeys held_keys;
  PointerPosition pointer;  // window pixels
  bool shift = false, control = false, alt = false, logo = false;
  float wheel = 0;  // lines, positive away from the player
  bool left_pressed = false, left_released = false, left_held = false;
  bool right_pressed = false, right_released = false, right_held = false;
  bool close_requested = false;
};

struct FrameInput {
  std::vector<KeyStroke> strokes;
  HeldKeys held_keys;
  double time = 0;  // seconds since the shell started
  float width = 0, height = 0;
  PointerPosition pointer;
  bool shift = false, control = false, alt = false, logo = false;
  float frame_time = 0;
  float wheel = 0;
  bool left_pressed = false, left_held = false, left_released = false;
  bool right_pressed = false, right_held = false, right_released = false;
  bool close_requested = false;
};

// The events the window layer passes on.
struct KeyboardEvent {
  KeyId key = KeyId::Other;
  LogicalKey logical;
  std::optional<std::string> text;  // UTF-8
  bool pressed = false;
  bool repeat = false;
};
struct ModifiersChanged {
  bool shift = false, control = false, alt = false, logo = false;
};
struct PointerMoved {
  double x = 0, y = 0;
};
struct WheelMoved {
  enum class Unit : std::uint8_t { Lines, Pixels };
  Unit unit = Unit::Lines;
  float vertical = 0;  // horizontal movement is not kept
};
enum class MouseButton : std::uint8_t { Left, Right, Other };
struct MouseButtonChanged {
  MouseButton button = MouseButton::Left;
  bool pressed = false;
};
struct FocusChanged {
  bool focused = false;
};
struct CloseRequested {};

using InputEvent =
    std::variant<KeyboardEvent, ModifiersChanged, PointerMoved, WheelMoved, MouseButtonChanged, FocusChanged, CloseRequested>;

void apply_input_event(InputAccumulator& input, const InputEvent& event);

struct Modifiers {
  bool shift = false, control = false, alt = false, logo = false;
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// The accumulator's flags, or one of each modifier's two keys held.
Modifiers modifiers_held(const InputAccumulator& input);

// Hands over what happened since the last frame and keeps what is still so.
FrameInput take_frame_input(InputAccumulator& input, double time, float frame_time, float width, float height);

// Edit keys, above the Unicode range.
inline constexpr std::uint32_t KEY_BACKSPACE = 0x110000;
inline constexpr std::uint32_t KEY_DELETE = 0x110001;
inline constexpr std::uint32_t KEY_LEFT = 0x110002;
inline constexpr std::uint32_t KEY_RIGHT = 0x110003;
inline constexpr std::uint32_t KEY_HOME = 0x110004;
inline constexpr std::uint32_t KEY_END = 0x110005;
inline constexpr std::uint32_t KEY_SUBMIT = 0x110006;
inline constexpr std::uint32_t KEY_CANCEL = 0x110007;
inline constexpr std::uint32_t KEY_SWITCH = 0x110008;
inline constexpr std::uint32_t KEY_SPACE = 0x110009;

// The frame's typed characters and edit keys, in stroke order.
std::vector<std::uint32_t> typed_keys(const FrameInput& input);

}  // namespace dm::client
