#pragma once
// SDL's keyboard, pointer, wheel, button, focus and close events as the
// shell's input events.
#include <SDL.h>

#include <optional>
#include <vector>

#include "client/input/frame_input.hpp"

namespace dm::client {

// The physical key of a scancode; Other for keys outside the program's table.
KeyId key_id_of(SDL_Scancode scancode);

// The logical key of a key code under the current layout.
LogicalKey logical_key_of(SDL_Keycode keycode);

// Turns one batch of SDL events into input events. SDL reports the text a
// key types in a separate event right after the key's press; it is joined
// to that press. Text with no press before it (an input method's) becomes a
// press of an unknown key carrying the text.
class SdlInputTranslator {
 public:
  // Appends the input events of `event` (none for events of other kinds).
  void translate(const SDL_Event& event, std::vector<InputEvent>& out);
  // Hands over a press still waiting for its text.
  void flush(std::vector<InputEvent>& out);

 private:
  std::optional<KeyboardEvent> waiting_;
};

}  // namespace dm::client
