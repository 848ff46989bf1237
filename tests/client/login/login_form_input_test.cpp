#include "client/login/login_form_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/login/login_draw.hpp"
#include "client/login/name_characters.hpp"
#include "client/input/frame_input.hpp"

namespace dm::client {
namespace {

std::vector<std::uint32_t> typed(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint32_t> operator+(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(HandleLoginInput, KeysAndClicksOfOneFrame) {
  const LoginLayout layout = login_layout(1280, 720);
  const float bx = layout.button.x + 5, by = layout.button.y + 5;
  struct Case {
    std::string name;
    std::string start_name;
    std::vector<std::uint32_t> keys;
    bool click;
    float x, y;
    bool credentials;
    std::string name_text, password_text;
    bool focus;
    std::optional<std::string> message;
  };
  const std::vector<Case> cases = {
      {"typing goes to the focused password", "Ann", typed("pw"), false, 0, 0, false, "Ann", "pw", true, {}},
      {"switch moves the focus", "Ann", std::vector<std::uint32_t>{KEY_SWITCH} + typed("x"), false, 0, 0, false,
       "Annx", "", false, {}},
      {"Enter with a good form starts at once; later keys are not handled", "Ann",
       typed("pw") + std::vector<std::uint32_t>{KEY_SUBMIT} + typed("zz"), true, bx, by, true, "Ann", "pw", true,
       {}},
      {"Enter with a bad form goes on with the next key", "",
       std::vector<std::uint32_t>{KEY_SUBMIT} + typed("Bo"), false, 0, 0, false, "Bo", "", false,
       "usernames are 1 to 12 letters, digits or underscores"},
      {"cancel does nothing", "Ann", {KEY_CANCEL}, false, 0, 0, false, "Ann", "", true, {}},
      {"a click on the button after typing", "Ann", typed("pw"), true, bx, by, true, "Ann", "pw", true, {}},
      {"a click on the name field takes the focus", "Ann", {}, true, layout.name_field.x + 1,
       layout.name_field.y + 1, false, "Ann", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoginInputs inputs = new_login_inputs(c.start_name);
    const auto credentials = handle_login_input(inputs, c.keys, layout, c.click, c.x, c.y);
    EXPECT_EQ(credentials.has_value(), c.credentials);
    if (credentials) {
      EXPECT_EQ(credentials->password, c.password_text);
    }
    EXPECT_EQ(inputs.name_field.text, c.name_text);
    // A form that sent its credentials keeps only the stars it shows.
    EXPECT_EQ(inputs.password_field.text, credentials ? mask_password(c.password_text) : c.password_text);
    EXPECT_EQ(inputs.focus, c.focus);
    EXPECT_EQ(inputs.message, c.message);
  }
}

TEST(SetLoginMessage, EmptiesThePasswordAndMovesTheFocus) {
  for (const std::string name : {"Ann", ""}) {
    LoginInputs inputs = new_login_inputs(name);
    inputs.password_field.text = "secret";
    inputs.password_field.caret = 6;
    inputs.focus = name.empty();
    set_login_message(inputs, "update failed: gone");
    EXPECT_EQ(inputs.message, "update failed: gone");
    EXPECT_EQ(inputs.password_field.text, "");
    EXPECT_EQ(inputs.password_field.caret, 0u);
    EXPECT_EQ(inputs.focus, !name.empty()) << name;
  }
}

// Every character a name may hold at each end of its ranges, and those just
// outside them, each pressed as the player types it into the empty name
// field, alone and at both ends of "ann"; then Tab, a password and Enter. A
// character a name may hold stays in the field and goes in the login; any
// other is dropped where it was typed, and a name left empty is refused.
TEST(HandleLoginInput, TheNameFieldTakesExactlyTheCharactersANameMayHold) {
  const LoginLayout layout = login_layout(1280, 720);
  // One press for each text, as the frame reads the presses.
  const auto pressing = [](const std::vector<std::string>& texts) {
    FrameInput input;
    for (const std::string& t : texts) input.strokes.push_back(KeyStroke{t, KeyLabel::of_text(t), false, true});
    return typed_keys(input);
  };
  const std::vector<std::uint32_t> then_log_in =
      std::vector<std::uint32_t>{KEY_SWITCH} + typed("pw") + std::vector<std::uint32_t>{KEY_SUBMIT};
  for (const testing_names::NameCharacter& character : testing_names::NAME_CHARACTERS) {
    const std::string one(character.text);
    const bool held = character.held;
    SCOPED_TRACE(one);
    const std::string around = held ? one + "ann" + one : "ann";
    struct Typed {
      std::vector<std::string> presses;
      std::string name;  // the field's text, and the login's name when there is one
    };
    for (const Typed& t : {Typed{{one}, held ? one : ""},
                           Typed{{one, "a", "n", "n", one}, around}}) {
      LoginInputs inputs = new_login_inputs("");
      const auto credentials = handle_login_input(inputs, pressing(t.presses) + then_log_in, layout, false, 0, 0);
      EXPECT_EQ(inputs.name_field.text, t.name);
      EXPECT_EQ(credentials.has_value(), !t.name.empty()) << t.name;
      if (credentials) {
        EXPECT_EQ(credentials->name, t.name);
        EXPECT_EQ(inputs.message, std::nullopt);
      } else {
        EXPECT_EQ(inputs.message, "usernames are 1 to 12 letters, digits or underscores");
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
