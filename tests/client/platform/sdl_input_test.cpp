#include "client/platform/sdl_input.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dm::client
