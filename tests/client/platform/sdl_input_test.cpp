#include "client/platform/sdl_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/login/login_draw.hpp"
#include "client/login/login_form_input.hpp"
#include "client/screen/log/chat_line.hpp"
#include "client/screen/typing_fixture.hpp"

namespace dm::client {
namespace {

TEST(SdlInput, PhysicalKeysFollowTheirPlaceNotSdlsOrder) {
  const std::pair<SDL_Scancode, KeyId> cases[] = {
      {SDL_SCANCODE_A, KeyId::KeyA},         {SDL_SCANCODE_Z, KeyId::KeyZ},
      {SDL_SCANCODE_0, KeyId::Digit0},       {SDL_SCANCODE_1, KeyId::Digit1},
      {SDL_SCANCODE_9, KeyId::Digit9},       {SDL_SCANCODE_KP_0, KeyId::Numpad0},
      {SDL_SCANCODE_KP_9, KeyId::Numpad9},   {SDL_SCANCODE_KP_ENTER, KeyId::NumpadEnter},
      {SDL_SCANCODE_RETURN, KeyId::Enter},   {SDL_SCANCODE_SLASH, KeyId::Slash},
      {SDL_SCANCODE_RGUI, KeyId::MetaRight}, {SDL_SCANCODE_GRAVE, KeyId::Other},
      {SDL_SCANCODE_F1, KeyId::Other},       {SDL_SCANCODE_KP_PERIOD, KeyId::Other},
  };
  for (const auto& [scancode, key] : cases) EXPECT_EQ(key_id_of(scancode), key) << scancode;
}

TEST(SdlInput, LogicalKeysAreNamedKeysOrCharacters) {
  EXPECT_EQ(logical_key_of(SDLK_KP_ENTER), LogicalKey{NamedKey::Enter});
  EXPECT_EQ(logical_key_of(SDLK_SPACE), LogicalKey{NamedKey::Space});
  EXPECT_EQ(logical_key_of(SDLK_a), LogicalKey{std::string("a")});
  EXPECT_EQ(logical_key_of(0xE9), LogicalKey{std::string("\xC3\xA9")});
  EXPECT_EQ(logical_key_of(SDLK_LSHIFT), LogicalKey{std::monostate{}});
  EXPECT_EQ(logical_key_of(SDLK_F1), LogicalKey{std::monostate{}});
}

SDL_Event key_event(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event text_event(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  return e;
}

TEST(SdlInput, TypedTextJoinsThePressBeforeIt) {
  SdlInputTranslator translator;
  std::vector<InputEvent> events;
  translator.translate(key_event(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), events);
  translator.translate(text_event("A"), events);
  translator.translate(key_event(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), events);
  translator.translate(key_event(SDL_KEYUP, SDL_SCANCODE_C, SDLK_c), events);
  translator.translate(text_event("\xC3\xA9"), events);  // an input method's text with no press of its own
  translator.flush(events);

  InputAccumulator input;
  for (const InputEvent& e : events) apply_input_event(input, e);
  const FrameInput frame = take_frame_input(input, 0, 0, 1, 1);
  ASSERT_EQ(frame.strokes.size(), 5u);
  EXPECT_EQ(frame.strokes[0].text, "A");
  EXPECT_EQ(frame.strokes[0].label, KeyLabel::of_text("a"));
  EXPECT_EQ(frame.strokes[1].text, std::nullopt);  // Control with C types nothing
  EXPECT_EQ(frame.strokes[1].key, KeyId::KeyC);
  EXPECT_FALSE(frame.strokes[2].pressed);
  EXPECT_EQ(frame.strokes[3].text, "\xC3\xA9");
  EXPECT_FALSE(frame.strokes[4].pressed);
  EXPECT_EQ(typed_keys(frame), (std::vector<std::uint32_t>{'A', 0xE9}));
}

// Each text as the window hands it over with no press of its own, through
// the accumulator to the frame's typed keys.
std::vector<std::uint32_t> typed_through_window(std::string_view text) {
  SdlInputTranslator translator;
  std::vector<InputEvent> events;
  translator.translate(text_event(std::string(text).c_str()), events);
  translator.flush(events);
  InputAccumulator input;
  for (const InputEvent& e : events) apply_input_event(input, e);
  return typed_keys(take_frame_input(input, 0, 0, 1, 1));
}

// Typed text reaches a field only as the characters it encodes: a sequence
// that is not the shortest form of a scalar value types U+FFFD for each
// maximal ill-formed part, never the character it would spell, so an
// overlong letter stays out of the name and an overlong control character
// or "/" out of every field; the first form of each length goes in.
TEST(SdlInput, TypedTextReachesTheFieldsOnlyAsWellFormedCharacters) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::string printable;   // the password and chat fields, which take any printable character
    std::string name_field;  // which takes ASCII letters, digits and "_"
  };
  const std::string R = "\uFFFD", R2 = R + R, R3 = R2 + R, R4 = R3 + R;
  const std::vector<Case> cases = {
      {"'/' in two bytes", "\xC0\xAF", R2, ""},
      {"'A' in two bytes", "\xC1\x81", R2, ""},
      {"a tab in two bytes", "\xC0\x89", R2, ""},
      {"U+007F in two bytes, the last overlong one", "\xC1\xBF", R2, ""},
      {"'/' in three bytes", "\xE0\x80\xAF", R3, ""},
      {"'A' in three bytes", "\xE0\x81\x81", R3, ""},
      {"a line feed in three bytes", "\xE0\x80\x8A", R3, ""},
      {"U+07FF in three bytes, the last overlong one", "\xE0\x9F\xBF", R3, ""},
      {"'/' in four bytes", "\xF0\x80\x80\xAF", R4, ""},
      {"'A' in four bytes", "\xF0\x80\x81\x81", R4, ""},
      {"U+FFFF in four bytes, the last overlong one", "\xF0\x8F\xBF\xBF", R4, ""},
      {"U+0080, the first of two bytes (a control character)", "\xC2\x80", "", ""},
      {"U+00A0", "\xC2\xA0", "\xC2\xA0", ""},
      {"U+0800, the first of three bytes", "\xE0\xA0\x80", "\xE0\xA0\x80", ""},
      {"U+10000, the first of four bytes", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80", ""},
      {"U+D7FF, before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF", ""},
      {"U+D800, the first surrogate", "\xED\xA0\x80", R3, ""},
      {"U+DFFF, the last surrogate", "\xED\xBF\xBF", R3, ""},
      {"U+E000, after the surrogates", "\xEE\x80\x80", "\xEE\x80\x80", ""},
      {"U+10FFFF, the last", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", ""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", R4, ""},
      {"lead byte F5", "\xF5\x80\x80\x80", R4, ""},
      {"letters around an overlong one", "a\xC1\x81" "b", "a" + R2 + "b", "ab"},
  };
  const LoginLayout layout = login_layout(1280, 720);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> keys = typed_through_window(c.bytes);
    LoginInputs name_focused = new_login_inputs("");
    (void)handle_login_input(name_focused, keys, layout, false, 0, 0);
    EXPECT_EQ(name_focused.name_field.text, c.name_field);
    LoginInputs password_focused = new_login_inputs("Ann");
    (void)handle_login_input(password_focused, keys, layout, false, 0, 0);
    EXPECT_EQ(password_focused.password_field.text, c.printable);
    SessionState state = testing_typing::playing();
    EXPECT_FALSE(chat_entry(state, keys).has_value());
    EXPECT_EQ(state.chat_input.text, c.printable);
  }
}

}  // namespace
}  // namespace dm::client
