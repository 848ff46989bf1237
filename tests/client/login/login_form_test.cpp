/*
 * Takes the login form from single keys up to mouse clicks. edit_text_input changes one field,
 * new_login_inputs builds the pair of fields, check_login_form judges them, and run_login_form
 * turns a click into a focus change, a caret position or that same check. The check writes into
 * the form: a refusal sets message and focus, while a pass clears the message and swaps the
 * password for stars, so the cases start from a fresh form. Many tests assign field text directly
 * to reach states that typing cannot.
 */
#include "client/login/login_form.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/art/text.hpp"
#include "client/input/frame_input.hpp"

namespace dm::client {
namespace {

// One field before and after a run of keys. Both carets and the limit count characters, not bytes.
struct EditCase {
  std::string name;
  std::string text;
  std::uint64_t caret;
  CharFilter filter;
  std::uint64_t limit;
  std::vector<std::uint32_t> keys;
  std::string expected_text;
  std::uint64_t expected_caret;
};

TEST(EditTextInput, KeysOnFields) {
  const std::string twelve = "abcdefghijkl";
  // In the mixed-script case the caret stands after the second character. Backspace removes that
  // one (caret 1), 'z' goes in (caret 2), right moves to 3, and delete finds nothing there.
  // KEY_SPACE is a key code that edits nothing; the character ' ' is what inserts a space.
  const std::vector<EditCase> cases = {
      {"typing inserts at the caret", "abcd", 2, name_char_ok, 12, {'X'}, "abXcd", 3},
      {"a full field ignores a character", twelve, 12, name_char_ok, 12, {'m'}, twelve, 12},
      {"backspace makes room for one more", twelve, 12, name_char_ok, 12, {KEY_BACKSPACE, 'm', 'n'},
       "abcdefghijkm", 12},
      {"backspace at the start does nothing", "ab", 0, name_char_ok, 12, {KEY_BACKSPACE}, "ab", 0},
      {"delete removes after the caret", "abc", 1, name_char_ok, 12, {KEY_DELETE}, "ac", 1},
      {"delete at the end does nothing", "abc", 3, name_char_ok, 12, {KEY_DELETE}, "abc", 3},
      {"left stops at 0", "ab", 0, name_char_ok, 12, {KEY_LEFT}, "ab", 0},
      {"right stops at the end", "ab", 2, name_char_ok, 12, {KEY_RIGHT}, "ab", 2},
      {"home and end", "abc", 1, name_char_ok, 12, {KEY_HOME, 'x', KEY_END, 'y'}, "xabcy", 5},
      {"submit, cancel, switch and space edit nothing", "ab", 1, printable_char_ok, 64,
       {KEY_SUBMIT, KEY_CANCEL, KEY_SWITCH, KEY_SPACE}, "ab", 1},
      {"the name field refuses e acute and space", "", 0, name_char_ok, 12, {U'\u00e9', ' '}, "", 0},
      {"the password field takes e acute and space", "", 0, printable_char_ok, 64, {U'\u00e9', ' '},
       "\u00e9 ", 2},
      {"character 133 is refused by both", "", 0, printable_char_ok, 64, {133}, "", 0},
      {"tab is refused by both", "", 0, printable_char_ok, 64, {9}, "", 0},
      {"a surrogate half is no character", "", 0, printable_char_ok, 64, {0xD800}, "", 0},
      {"a filter that allows control characters still gets none", "", 0, [](char32_t) { return true; }, 64,
       {9, 127, 'a'}, "a", 1},
      {"positions count characters, not bytes", "\u00e9\u4e2d\U0001F600", 2, printable_char_ok, 64,
       {KEY_BACKSPACE, 'z', KEY_RIGHT, KEY_DELETE}, "\u00e9z\U0001F600", 3},
      {"a caret beyond the text is pulled back", "ab", 9, printable_char_ok, 64, {'c'}, "abc", 3},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // TextInput takes the filter before the caret, whereas EditCase lists the caret first.
    TextInput field{c.text, c.filter, c.caret, c.limit};
    for (std::uint32_t key : c.keys) edit_text_input(field, key);
    EXPECT_EQ(field.text, c.expected_text);
    EXPECT_EQ(field.caret, c.expected_caret);
  }
}

TEST(EditTextInput, APasswordOfAnyScriptFillsItsLimit) {
  LoginInputs inputs = new_login_inputs("");
  // 32 characters of four bytes and 32 of two make 192 bytes, so a limit counted in bytes would
  // stop far too early.
  for (int i = 0; i < 64; ++i) edit_text_input(inputs.password_field, i % 2 ? U'\u0416' : U'\U0001F600');
  edit_text_input(inputs.password_field, 'x');  // the 65th
  EXPECT_EQ(character_count(inputs.password_field.text), 64u);
  // The check needs a valid name as well; without one it would refuse the form before the password
  // mattered.
  inputs.name_field.text = "Ann";
  EXPECT_TRUE(check_login_form(inputs).has_value());
}

TEST(NewLoginInputs, NameThroughTheFilterAndFocus) {
  struct Case {
    std::string name, field;
    bool focus;
  };
  // When the filter leaves nothing of a name, as with two accented letters, the form behaves as if
  // none was given and the focus stays on the name field.
  const std::vector<Case> cases = {
      {"Ann Lee 12345678", "AnnLee123456", true},
      {"", "", false},
      {"\u00e9\u00e9", "", false},
      {"a\xff" "b", "ab", true},  // a byte that is no character is refused like any other
  };
  for (const Case& c : cases) {
    const LoginInputs inputs = new_login_inputs(c.name);
    EXPECT_EQ(inputs.name_field.text, c.field) << c.name;
    // The caret ends up behind the kept text, ready for more typing.
    EXPECT_EQ(inputs.name_field.caret, character_count(c.field)) << c.name;
    EXPECT_EQ(inputs.focus, c.focus) << c.name;
    EXPECT_TRUE(inputs.password_field.text.empty());
    EXPECT_FALSE(inputs.message.has_value());
  }
}

TEST(CheckLoginForm, RulesAndTheirMessages) {
  struct Case {
    std::string name, password;
    bool passes;
    std::string message;
    bool focus;
  };
  const std::string name_rule = "usernames are 1 to 12 letters, digits or underscores";
  const std::string password_rule = "passwords are 1 to 64 characters";
  // With both fields empty the name's message wins, so the name is judged first. The focus goes to
  // the field at fault: false for the name, true for the password. In passing cases the focus
  // value is not compared.
  const std::vector<Case> cases = {
      {"", "secret", false, name_rule, false},
      {"", "", false, name_rule, false},
      {"Ann", "", false, password_rule, true},
      {"Ann", std::string(65, 'p'), false, password_rule, true},
      {"abcdefghijklm", "x", false, name_rule, false},  // set directly, past the field's limit
      {"Ann Lee", "x", false, name_rule, false},
      {"Ann_Lee_9", "x", true, "", false},
      {"Ann", "\u00e9t\U0001F600 ", true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + "/" + c.password);
    LoginInputs inputs = new_login_inputs("");
    // Assigned past the filter and limit, to show that the check applies the rules itself and does
    // not rely on the typing.
    inputs.name_field.text = c.name;
    inputs.password_field.text = c.password;
    inputs.message = "old";
    // Starts on the wrong field, so a refusal has to move it.
    inputs.focus = !c.focus;
    const auto credentials = check_login_form(inputs);
    // Fatal, because the passing branch dereferences the credentials.
    ASSERT_EQ(credentials.has_value(), c.passes);
    if (c.passes) {
      EXPECT_EQ(credentials->name, c.name);
      EXPECT_EQ(credentials->password, c.password);
      EXPECT_FALSE(inputs.message.has_value());
      EXPECT_EQ(inputs.name_field.text, c.name);
      // The password has left the form: it keeps the stars it shows, one a character.
      EXPECT_EQ(inputs.password_field.text, std::string(character_count(c.password), '*'));
    } else {
      EXPECT_EQ(inputs.message, c.message);
      EXPECT_EQ(inputs.focus, c.focus);
    }
  }
}

TEST(MaskPassword, OneStarPerCharacter) {
  EXPECT_EQ(mask_password(""), "");
  // Three characters in 1 + 2 + 4 = 7 bytes give three stars.
  EXPECT_EQ(mask_password("a\u00e9\U0001F600"), "***");
}

// Builds the boxes from the panel's corner: panel, name field, password field, button and a strip
// 6 high. With (430, 160) the name field is at (460, 266) and the button at (460, 386), as in the
// real layout at 1280 by 720.
LoginLayout layout_at(float x0, float y0) {
  return {{x0, y0, 420, 400},
          {x0 + 30, y0 + 106, 360, 32},
          {x0 + 30, y0 + 172, 360, 32},
          {x0 + 30, y0 + 226, 360, 38},
          {x0 + 30, y0 + 268, 360, 6}};
}

TEST(RunLoginForm, ClicksOnFieldsButtonAndElsewhere) {
  const LoginLayout layout = layout_at(430, 160);
  // The password is hit-tested as the stars on screen, so the caret cases are measured in star
  // widths, at the field's text size.
  const float star = text_width("*", 16, false);
  // Panel x, plus 30 to the field, plus 10 to where its text begins.
  const float box_x = 430 + 30 + 10;
  struct Case {
    std::string name;
    float x, y;
    bool focus;
    std::uint64_t name_caret, password_caret;
    bool credentials;
  };
  // Name "Ann" (caret 3), password "secret" (caret 6), focus on the password.
  const std::vector<Case> cases = {
      {"left edge of the name field", 460, 266 + 16, false, 0, 6, false},
      {"right edge of the name field counts as inside", 460 + 360, 282, false, 3, 6, false},
      {"bottom edge of the name field", 470, 266 + 32, false, 0, 6, false},
      {"between the fields", 600, 320, true, 3, 6, false},
      {"password field by the masked text", box_x + 2 * star + 0.4f * star, 348, true, 3, 2, false},
      {"password field past its end", 800, 348, true, 3, 6, false},
      {"the button checks the form", 600, 400, true, 3, 6, true},
      {"the panel outside the controls", 440, 170, true, 3, 6, false},
  };
  // The password click lies 2.4 stars into the text, nearer to the gap after the second star than
  // to the third, so the caret goes to 2. The click at x = 460 is left of the text and gives 0.
  // Box edges belong to the box, and a click outside the fields and button leaves focus and carets
  // alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoginInputs inputs = new_login_inputs("Ann");
    inputs.password_field.text = "secret";
    inputs.password_field.caret = 6;
    const auto credentials = run_login_form(layout, inputs, c.x, c.y);
    EXPECT_EQ(credentials.has_value(), c.credentials);
    EXPECT_EQ(inputs.focus, c.focus);
    EXPECT_EQ(inputs.name_field.caret, c.name_caret);
    // Holds after the button case too: six stars replace "secret", so a caret of 6 still fits.
    EXPECT_EQ(inputs.password_field.caret, c.password_caret);
  }
}

TEST(RunLoginForm, TheButtonReportsTheFormsRefusal) {
  LoginInputs inputs = new_login_inputs("");
  inputs.password_field.text = "secret";
  // Set on the password so that the refusal visibly moves it to the empty name field.
  inputs.focus = true;
  // With the panel at the origin the button spans x 30 to 390 and y 226 to 264, so (100, 240) hits
  // it.
  EXPECT_FALSE(run_login_form(layout_at(0, 0), inputs, 100, 240).has_value());
  EXPECT_EQ(inputs.message, "usernames are 1 to 12 letters, digits or underscores");
  EXPECT_FALSE(inputs.focus);
}

}  // namespace
}  // namespace dm::client
