/*
 * Turns SDL's events into the shell's input events, naming each key twice: by its place on the
 * keyboard and by what the layout puts there. A key press is not passed on at once but held in
 * waiting_, since its text may come in the next event. That next event either completes the press
 * or, being of another kind, pushes it out first, so the order of input is kept. After a batch the
 * caller has to flush, or a last press stays held until more input comes.
 */
#include "client/platform/sdl_input.hpp"
#include "base/utf8.hpp"

#include <string>

namespace dm::client {

// Letters and digits are mapped by distance, so KeyId must keep A to Z, Digit1 to 9 and Numpad1 to
// 9 each in unbroken order: the scancode of C lies 2 past A and gives KeyA + 2.
KeyId key_id_of(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<KeyId>(static_cast<int>(KeyId::KeyA) + (scancode - SDL_SCANCODE_A));
  // SDL orders the digit row 1..9 then 0, the keypad the same way.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<KeyId>(static_cast<int>(KeyId::Digit1) + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_0) return KeyId::Digit0;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return static_cast<KeyId>(static_cast<int>(KeyId::Numpad1) + (scancode - SDL_SCANCODE_KP_1));
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return KeyId::Numpad0;
    case SDL_SCANCODE_KP_ENTER: return KeyId::NumpadEnter;
    case SDL_SCANCODE_RETURN: return KeyId::Enter;
    case SDL_SCANCODE_ESCAPE: return KeyId::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyId::Backspace;
    case SDL_SCANCODE_TAB: return KeyId::Tab;
    case SDL_SCANCODE_SPACE: return KeyId::Space;
    case SDL_SCANCODE_DELETE: return KeyId::Delete;
    case SDL_SCANCODE_LEFT: return KeyId::ArrowLeft;
    case SDL_SCANCODE_RIGHT: return KeyId::ArrowRight;
    case SDL_SCANCODE_UP: return KeyId::ArrowUp;
    case SDL_SCANCODE_DOWN: return KeyId::ArrowDown;
    case SDL_SCANCODE_HOME: return KeyId::Home;
    case SDL_SCANCODE_END: return KeyId::End;
    case SDL_SCANCODE_PAGEUP: return KeyId::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyId::PageDown;
    case SDL_SCANCODE_LEFTBRACKET: return KeyId::BracketLeft;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyId::BracketRight;
    case SDL_SCANCODE_SLASH: return KeyId::Slash;
    case SDL_SCANCODE_LSHIFT: return KeyId::ShiftLeft;
    case SDL_SCANCODE_RSHIFT: return KeyId::ShiftRight;
    case SDL_SCANCODE_LCTRL: return KeyId::ControlLeft;
    case SDL_SCANCODE_RCTRL: return KeyId::ControlRight;
    case SDL_SCANCODE_LALT: return KeyId::AltLeft;
    case SDL_SCANCODE_RALT: return KeyId::AltRight;
    case SDL_SCANCODE_LGUI: return KeyId::MetaLeft;
    case SDL_SCANCODE_RGUI: return KeyId::MetaRight;
    default: return KeyId::Other;
  }
}

namespace {

using base::append_utf8;

// The modifier state the event carries, taken when the event was made.
ModifiersChanged modifiers_of(std::uint16_t mods) {
  // Each mask covers the left and the right key, so either one sets its flag.
  return {(mods & KMOD_SHIFT) != 0, (mods & KMOD_CTRL) != 0, (mods & KMOD_ALT) != 0, (mods & KMOD_GUI) != 0};
}

}  // namespace

// Named keys are matched first, and both Enter keys give the same one. A printable key gives its
// character without Shift: Shift+A is still "a" here, and the typed "A" comes with the text event.
LogicalKey logical_key_of(SDL_Keycode keycode) {
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return NamedKey::Enter;
    case SDLK_ESCAPE: return NamedKey::Escape;
    case SDLK_BACKSPACE: return NamedKey::Backspace;
    case SDLK_TAB: return NamedKey::Tab;
    case SDLK_SPACE: return NamedKey::Space;
    case SDLK_DELETE: return NamedKey::Delete;
    case SDLK_LEFT: return NamedKey::ArrowLeft;
    case SDLK_RIGHT: return NamedKey::ArrowRight;
    case SDLK_UP: return NamedKey::ArrowUp;
    case SDLK_DOWN: return NamedKey::ArrowDown;
    case SDLK_HOME: return NamedKey::Home;
    case SDLK_END: return NamedKey::End;
    case SDLK_PAGEUP: return NamedKey::PageUp;
    case SDLK_PAGEDOWN: return NamedKey::PageDown;
    default: break;
  }
  // Key codes without the scancode bit are the characters the keys carry.
  if (keycode > 0x20 && (keycode & SDLK_SCANCODE_MASK) == 0 && keycode != SDLK_DELETE && keycode <= 0x10FFFF &&
      !(keycode >= 0xD800 && keycode <= 0xDFFF)) {
    // Surrogates and values above 0x10FFFF were kept out, as they have no UTF-8 form; 0xE9 passes
    // and becomes the bytes C3 A9.
    std::string text;
    append_utf8(text, static_cast<char32_t>(keycode));
    return text;
  }
  // Keypad digits and function keys end here, as their codes carry the scancode bit.
  return std::monostate{};
}

void SdlInputTranslator::flush(std::vector<InputEvent>& out) {
  if (waiting_) out.emplace_back(std::move(*waiting_));
  // Moving the value out leaves the optional filled, so without the reset the same press would go
  // out again.
  waiting_.reset();
}

void SdlInputTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  if (event.type == SDL_TEXTINPUT) {
    // A press takes one text at most: the flush empties waiting_, so a second text in a row goes
    // out as a key of its own.
    if (waiting_ && !waiting_->text) {
      waiting_->text = std::string(event.text.text);
      flush(out);
    } else {
      flush(out);
      out.emplace_back(KeyboardEvent{KeyId::Other, std::monostate{}, std::string(event.text.text), true, false});
      // The release follows at once, as SDL will send none for this text and the key would seem
      // held down.
      out.emplace_back(KeyboardEvent{KeyId::Other, std::monostate{}, std::nullopt, false, false});
    }
    return;
  }
  flush(out);
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool pressed = event.type == SDL_KEYDOWN;
      KeyboardEvent key{key_id_of(event.key.keysym.scancode), logical_key_of(event.key.keysym.sym), std::nullopt,
                        pressed, pressed && event.key.repeat != 0};
      // The modifiers go out before the key they belong to, also when the press itself is held
      // back.
      out.emplace_back(modifiers_of(event.key.keysym.mod));
      if (pressed)
        waiting_ = std::move(key);
      else
        out.emplace_back(std::move(key));
      break;
    }
    case SDL_MOUSEMOTION: out.emplace_back(PointerMoved{double(event.motion.x), double(event.motion.y)}); break;
    case SDL_MOUSEWHEEL: {
      float lines = event.wheel.preciseY;
      // A flipped wheel reports the opposite sign, so -1.5 becomes 1.5 and both settings scroll
      // alike.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
      out.emplace_back(WheelMoved{WheelMoved::Unit::Lines, lines});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const MouseButton button = event.button.button == SDL_BUTTON_LEFT    ? MouseButton::Left
                                 : event.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                                                           : MouseButton::Other;
      out.emplace_back(MouseButtonChanged{button, event.type == SDL_MOUSEBUTTONDOWN});
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.emplace_back(FocusChanged{false});
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.emplace_back(FocusChanged{true});
      // Closing the last window makes SDL send a quit as well by default, so one close can give
      // two requests.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.emplace_back(CloseRequested{});
      break;
    case SDL_QUIT: out.emplace_back(CloseRequested{}); break;
    default: break;
  }
}

}  // namespace dm::client
