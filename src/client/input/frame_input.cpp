/*
 * Turns window events into one input snapshot a frame. apply_input_event sends each event to the
 * matching overload of Apply, which updates the InputAccumulator; take_frame_input copies that
 * into a FrameInput and clears what belongs to a single frame. typed_keys then reads the
 * snapshot's strokes as characters and edit codes. Events must be applied in the order they
 * arrive, because a press's text depends on the modifiers held at that moment.
 */
#include "client/input/frame_input.hpp"
#include "base/utf8.hpp"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <utility>

namespace dm::client {
namespace {

// Covers the ASCII controls, DEL with the C1 controls, and the private-use range in which macOS
// reports arrow and function keys as characters. Without the last, an arrow press could type a
// stray glyph.
bool is_control(std::uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xF700 && c <= 0xF8FF);
}

using base::append_utf8;
// The window layer's texts are read lossily: an ill-formed subpart types U+FFFD.
using base::decode_utf8_lossy;

// Unicode lower case through the C library's UTF-8 character tables, which
// hold the single-character mappings; the one mapping that grows (capital I
// with dot above) is added by hand.
void append_lower(std::string& out, std::uint32_t c) {
  // Made once and kept for the life of the program. Passing it to towlower_l leaves the
  // process-wide locale alone.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (c == 0x130) {
    append_utf8(out, 'i');
    append_utf8(out, 0x307);
    return;
  }
  std::uint32_t lower = c;
  // Without that locale only A to Z are lowered: 0x41 becomes 0x61, while an accented capital
  // stays as it is.
  if (utf8 != static_cast<locale_t>(nullptr)) {
    lower = static_cast<std::uint32_t>(towlower_l(static_cast<wint_t>(c), utf8));
  } else if (c >= 'A' && c <= 'Z') {
    lower = c + ('a' - 'A');
  }
  append_utf8(out, lower);
}

// Text made only of controls counts as no text: a carriage return from Enter gives nullopt, and
// the key acts through edit_key instead.
std::optional<std::string> typed_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string kept;
  for (std::uint32_t c : decode_utf8_lossy(*text)) {
    if (!is_control(c)) append_utf8(kept, c);
  }
  if (kept.empty()) return std::nullopt;
  return kept;
}

// True when either key is down; serves the left and right key of one modifier.
bool held(const InputAccumulator& input, KeyId a, KeyId b) {
  return input.held_keys.contains(a) || input.held_keys.contains(b);
}

struct EditKey {
  std::uint32_t code;
  bool repeats;
};

// Every KeyId is listed and there is no default, so a compiler's switch warning can point out a
// newly added key. Keys marked false act on the first press and not on automatic repeats.
std::optional<EditKey> edit_key(KeyId key) {
  switch (key) {
    case KeyId::Backspace: return EditKey{KEY_BACKSPACE, true};
    case KeyId::Delete: return EditKey{KEY_DELETE, true};
    case KeyId::ArrowLeft: return EditKey{KEY_LEFT, true};
    case KeyId::ArrowRight: return EditKey{KEY_RIGHT, true};
    case KeyId::Home: return EditKey{KEY_HOME, true};
    case KeyId::End: return EditKey{KEY_END, true};
    case KeyId::Enter:
    case KeyId::NumpadEnter: return EditKey{KEY_SUBMIT, false};
    case KeyId::Escape: return EditKey{KEY_CANCEL, false};
    case KeyId::Tab: return EditKey{KEY_SWITCH, false};
    case KeyId::Space: return EditKey{KEY_SPACE, false};
    case KeyId::KeyA: case KeyId::KeyB: case KeyId::KeyC: case KeyId::KeyD: case KeyId::KeyE: case KeyId::KeyF:
    case KeyId::KeyG: case KeyId::KeyH: case KeyId::KeyI: case KeyId::KeyJ: case KeyId::KeyK: case KeyId::KeyL:
    case KeyId::KeyM: case KeyId::KeyN: case KeyId::KeyO: case KeyId::KeyP: case KeyId::KeyQ: case KeyId::KeyR:
    case KeyId::KeyS: case KeyId::KeyT: case KeyId::KeyU: case KeyId::KeyV: case KeyId::KeyW: case KeyId::KeyX:
    case KeyId::KeyY: case KeyId::KeyZ: case KeyId::Digit0: case KeyId::Digit1: case KeyId::Digit2:
    case KeyId::Digit3: case KeyId::Digit4: case KeyId::Digit5: case KeyId::Digit6: case KeyId::Digit7:
    case KeyId::Digit8: case KeyId::Digit9: case KeyId::Numpad0: case KeyId::Numpad1: case KeyId::Numpad2:
    case KeyId::Numpad3: case KeyId::Numpad4: case KeyId::Numpad5: case KeyId::Numpad6: case KeyId::Numpad7:
    case KeyId::Numpad8: case KeyId::Numpad9: case KeyId::ArrowUp: case KeyId::ArrowDown: case KeyId::PageUp:
    case KeyId::PageDown: case KeyId::BracketLeft: case KeyId::BracketRight: case KeyId::Slash:
    case KeyId::ShiftLeft: case KeyId::ShiftRight: case KeyId::ControlLeft: case KeyId::ControlRight:
    case KeyId::AltLeft: case KeyId::AltRight: case KeyId::MetaLeft: case KeyId::MetaRight: case KeyId::Other:
      break;
  }
  return std::nullopt;
}

// Held must be copied before it is cleared, or losing focus in mid-drag would end it with no
// release reported.
void release_buttons(InputAccumulator& input) {
  input.left_released = input.left_held;
  input.left_held = false;
  input.right_released = input.right_held;
  input.right_held = false;
}

// One overload per InputEvent alternative; std::visit does not compile if one is missing.
struct Apply {
  InputAccumulator& input;

  void operator()(const KeyboardEvent& e) const {
    // Read before this key joins held_keys, so it reflects the state before the event. Control+C
    // keeps its key and its label "c" but gets no text, so it can serve as a shortcut without
    // typing.
    const Modifiers mods = modifiers_held(input);
    KeyStroke stroke;
    stroke.key = e.key;
    stroke.label = key_label(e.logical);
    // Control alone types nothing; Control with Alt (AltGr) types the layout's character.
    if (e.pressed && !(mods.control && !mods.alt)) stroke.text = typed_text(e.text);
    if (e.pressed) {
      input.held_keys.insert(e.key);
    } else {
      input.held_keys.erase(e.key);
    }
    stroke.repeat = e.repeat;
    stroke.pressed = e.pressed;
    input.strokes.push_back(std::move(stroke));
  }
  void operator()(const ModifiersChanged& e) const {
    input.shift = e.shift;
    input.control = e.control;
    input.alt = e.alt;
    input.logo = e.logo;
  }
  void operator()(const PointerMoved& e) const {
    input.pointer = {static_cast<float>(e.x), static_cast<float>(e.y)};
  }
  void operator()(const WheelMoved& e) const {
    // Adds up over the frame, counting 40 pixels as one line: 120 pixels make 3 lines.
    input.wheel += e.unit == WheelMoved::Unit::Lines ? e.vertical : e.vertical / 40.0f;
  }
  void operator()(const MouseButtonChanged& e) const {
    bool* pressed = nullptr;
    bool* released = nullptr;
    bool* is_held = nullptr;
    if (e.button == MouseButton::Left) {
      pressed = &input.left_pressed, released = &input.left_released, is_held = &input.left_held;
    } else if (e.button == MouseButton::Right) {
      pressed = &input.right_pressed, released = &input.right_released, is_held = &input.right_held;
    } else {
      return;
    }
    // A press and release within one frame leave both pressed and released set with held false, so
    // a quick click is still seen.
    if (e.pressed) {
      *pressed = true;
      *is_held = true;
    } else {
      *released = *is_held;
      *is_held = false;
    }
  }
  // Key releases made in another window may never arrive here, so keys would stay held. Modifier
  // flags and held_keys are both cleared, as modifiers_held accepts either. No release strokes are
  // queued for the dropped keys.
  void operator()(const FocusChanged& e) const {
    if (e.focused) return;
    input.held_keys.clear();
    release_buttons(input);
    input.shift = input.control = input.alt = input.logo = false;
  }
  void operator()(const CloseRequested&) const { input.close_requested = true; }
};

}  // namespace

// Lower case makes a letter's label the same with and without Shift: "A" and "a" both give "a". A
// space sent as a character becomes the named Space, so both forms compare equal. A key without a
// label gives nullopt.
std::optional<KeyLabel> key_label(const LogicalKey& key) {
  if (const auto* named = std::get_if<NamedKey>(&key)) return KeyLabel::of_named(*named);
  if (const auto* characters = std::get_if<std::string>(&key)) {
    if (*characters == " ") return KeyLabel::of_named(NamedKey::Space);
    std::string lower;
    for (std::uint32_t c : decode_utf8_lossy(*characters)) append_lower(lower, c);
    return KeyLabel::of_text(std::move(lower));
  }
  return std::nullopt;
}

void apply_input_event(InputAccumulator& input, const InputEvent& event) { std::visit(Apply{input}, event); }

// Either source is enough, so a modifier counts whether its key event or its flag change arrives
// first, and it ends only when both are gone.
Modifiers modifiers_held(const InputAccumulator& input) {
  return {
      input.shift || held(input, KeyId::ShiftLeft, KeyId::ShiftRight),
      input.control || held(input, KeyId::ControlLeft, KeyId::ControlRight),
      input.alt || held(input, KeyId::AltLeft, KeyId::AltRight),
      input.logo || held(input, KeyId::MetaLeft, KeyId::MetaRight),
  };
}

// Call once a frame: a second call finds no strokes, wheel or button edges. A button pressed in
// frame 1 and released in frame 3 shows pressed in 1, held in 1 and 2, and released in 3.
FrameInput take_frame_input(InputAccumulator& input, double time, float frame_time, float width, float height) {
  FrameInput out;
  // Strokes are moved out and leave an empty list, whereas held_keys is copied because it must
  // last into the next frame.
  out.strokes = std::exchange(input.strokes, {});
  out.held_keys = input.held_keys;
  out.pointer = input.pointer;
  out.wheel = std::exchange(input.wheel, 0.0f);
  out.left_pressed = input.left_pressed;
  out.left_held = input.left_held;
  out.left_released = input.left_released;
  out.right_pressed = input.right_pressed;
  out.right_held = input.right_held;
  out.right_released = input.right_released;
  input.left_pressed = input.left_released = false;
  input.right_pressed = input.right_released = false;
  const Modifiers mods = modifiers_held(input);
  out.shift = mods.shift;
  out.control = mods.control;
  out.alt = mods.alt;
  out.logo = mods.logo;
  out.close_requested = std::exchange(input.close_requested, false);
  out.time = time;
  out.frame_time = frame_time;
  out.width = width;
  out.height = height;
  return out;
}

// One stroke can give both text and an edit code, text first: a fresh Space press gives 0x20 and
// then KEY_SPACE, its repeats only 0x20. Holding Backspace gives KEY_BACKSPACE for each repeat,
// holding Enter a single KEY_SUBMIT. Releases give nothing.
std::vector<std::uint32_t> typed_keys(const FrameInput& input) {
  std::vector<std::uint32_t> out;
  for (const KeyStroke& stroke : input.strokes) {
    if (!stroke.pressed) continue;
    if (stroke.text) {
      for (std::uint32_t c : decode_utf8_lossy(*stroke.text)) {
        if (!is_control(c)) out.push_back(c);
      }
    }
    if (const std::optional<EditKey> edit = edit_key(stroke.key); edit && (edit->repeats || !stroke.repeat)) {
      out.push_back(edit->code);
    }
  }
  return out;
}

}  // namespace dm::client
