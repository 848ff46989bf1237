/*
 * Runs the login screen on the same typed keys in each of four states and checks that only Ready
 * lets them fill and send the form, while shapes are drawn in all of them.
 */
#include "client/login/login_screen.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

TEST(RunLoginScreen, TheFormIsLiveOnlyWhenReady) {
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  const std::vector<std::uint32_t> keys = {'p', 'w', 0x110006};
  using S = LoginDisplay::State;
  for (S state : {S::Checking, S::Downloading, S::Connecting, S::Ready}) {
    SCOPED_TRACE(static_cast<int>(state));
    LoginInputs inputs = new_login_inputs("Ann");
    shapes::clear_shape_list(shapes::shape_list());
    const auto credentials = run_login_screen(inputs, {{state}, std::nullopt, "localhost", keys, 600, 400, true});
    const bool ready = state == S::Ready;
    EXPECT_EQ(credentials.has_value(), ready);
    // One line checks both outcomes: the password sent is "pw" in Ready, and otherwise the field
    // itself has taken nothing typed.
    EXPECT_EQ(credentials ? credentials->password : inputs.password_field.text, ready ? "pw" : "");
    EXPECT_EQ(inputs.password_field.text, ready ? "**" : "") << "the form keeps only stars once it is sent";
    EXPECT_FALSE(shapes::shape_list().commands.empty());  // drawn in every state
  }
}

}  // namespace
}  // namespace dm::client
