/*
 * Feeds key codes to edit_text_input on fields with different filters, carets and limits, then
 * sends whole forms from new_login_inputs through check_login_form. Text, caret and limit are
 * measured in characters, so the cases mix one-byte and longer UTF-8 characters to catch any
 * counting in bytes. In the form, focus is true for the password field and false for the name
 * field.
 */
#include "client/login/login_form.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

// Numbered from one past 0x10FFFF, the last Unicode code point, so an editing key can share a key
// list with typed characters and never be taken for one.
constexpr std::uint32_t BACKSPACE = 0x110000, DELETE = 0x110001, LEFT = 0x110002, RIGHT = 0x110003,
                        HOME = 0x110004, END = 0x110005, SUBMIT = 0x110006;

TEST(TextInput, EditsCountCharactersAndKeepTheLimit) {
  struct Case {
    const char* name;
    TextInput field;
    std::vector<std::uint32_t> keys;
    std::string text;
    std::uint64_t caret;
  };
  // Field values are text, filter, caret, limit. In the first case 'm' is dropped at 12
  // characters, backspace leaves 11, 'n' fits and 'o' is dropped again. The two-byte case splits
  // its literal so that 'b' is not read as a further hex digit of the escape.
  const Case cases[] = {
      {"full field ignores a 13th, takes one after backspace", {"abcdefghijkl", name_char_ok, 12, 12},
       {'m', BACKSPACE, 'n', 'o'}, "abcdefghijkn", 12},
      {"insert at the caret", {"abcd", printable_char_ok, 2, 64}, {'X'}, "abXcd", 3},
      {"left at 0 and right at the end", {"ab", printable_char_ok, 0, 64}, {LEFT, END, RIGHT}, "ab", 2},
      {"delete at the caret keeps it", {"abc", printable_char_ok, 1, 64}, {DELETE, DELETE, DELETE}, "a", 1},
      {"backspace over a two-byte character", {"a\xC3\xA9" "b", printable_char_ok, 2, 64}, {BACKSPACE}, "ab", 1},
      {"home then type", {"bc", printable_char_ok, 2, 64}, {HOME, 'a'}, "abc", 1},
      {"name field refuses e-acute and space", {"", name_char_ok, 0, 12}, {0xE9, ' ', 'a'}, "a", 1},
      {"password takes e-acute and space", {"", printable_char_ok, 0, 64}, {0xE9, ' '}, "\xC3\xA9 ", 2},
      {"133 and tab refused by both", {"", printable_char_ok, 0, 64}, {133, 9, SUBMIT}, "", 0},
  };
  for (const Case& c : cases) {
    TextInput field = c.field;
    for (std::uint32_t key : c.keys) edit_text_input(field, key);
    EXPECT_EQ(field.text, c.text) << c.name;
    EXPECT_EQ(field.caret, c.caret) << c.name;
  }
}

TEST(LoginForm, NameIsFilteredAndTheFormChecked) {
  // Dropping the two spaces leaves 14 characters, and the limit of 12 then cuts off "78".
  LoginInputs typed = new_login_inputs("Ann Lee 12345678");
  EXPECT_EQ(typed.name_field.text, "AnnLee123456");
  EXPECT_TRUE(typed.focus);
  EXPECT_FALSE(new_login_inputs("").focus);

  struct Case {
    std::string name, password;
    std::optional<std::string> message;
    bool focus;
  };
  const Case cases[] = {
      {"", "pw", "usernames are 1 to 12 letters, digits or underscores", false},
      {"ann", "", "passwords are 1 to 64 characters", true},
      {"ann", "pw", std::nullopt, true},
  };
  for (const Case& c : cases) {
    LoginInputs inputs = new_login_inputs(c.name);
    // A leftover message shows that a passing check clears it and a failing one replaces it.
    inputs.message = "earlier";
    // Through unsigned char, because a negative char would widen to a huge key code.
    for (char ch : c.password) edit_text_input(inputs.password_field, static_cast<unsigned char>(ch));
    const auto credentials = check_login_form(inputs);
    EXPECT_EQ(inputs.message, c.message) << c.name;
    EXPECT_EQ(inputs.focus, c.focus) << c.name;
    EXPECT_EQ(credentials.has_value(), !c.message) << c.name;
    if (credentials) {
      EXPECT_EQ(credentials->password, c.password);
    }
  }
}

TEST(LoginForm, SixtyFourCharactersOfAnyScriptPass) {
  LoginInputs inputs = new_login_inputs("ann");
  // This character takes three bytes in UTF-8, so the 64 that are kept fill 192 bytes; the 65th
  // press is dropped.
  for (int i = 0; i < 65; ++i) edit_text_input(inputs.password_field, 0x3042);
  EXPECT_EQ(character_count(inputs.password_field.text), 64u);
  EXPECT_TRUE(check_login_form(inputs));
}

}  // namespace
}  // namespace dm::client
