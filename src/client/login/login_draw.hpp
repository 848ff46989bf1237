#pragma once
// What the login screen shows: the panel with the title, the form, the
// update's progress, the status line, the players online and the server.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/login/login_form.hpp"

namespace dm::client {

// Where the screen stands this frame; only Ready leaves the form live.
struct LoginDisplay {
  enum class State : std::uint8_t { Connecting, WaitingInLine, Checking, Downloading, Installing, Ready };
  State state = State::Ready;
  std::uint32_t place = 0;  // WaitingInLine
  std::uint64_t version = 0, received = 0, total = 0;  // Downloading
};

// The panel and its controls for a logical screen of width × height.
LoginLayout login_layout(float width, float height);

// A release version of 14 digits that reads as a date and time is shown as
// "yyyy-mm-dd hh:mm"; any other as its decimal number.
std::string version_text(std::uint64_t version);

// received × 100 / total in whole percent, at most 100; a total of 0 counts as 1.
std::uint32_t download_percent(std::uint64_t received, std::uint64_t total);

// The status line of a state other than Ready.
std::string status_text(const LoginDisplay& display, std::string_view server);

// The status text cut into at most three lines of the panel's width.
std::vector<std::string> status_lines(std::string_view text);

// "1 player online", "{} players online".
std::string players_online_text(std::uint32_t count);

struct LoginPicture {
  LoginDisplay display;
  const LoginInputs* inputs = nullptr;
  std::optional<std::uint32_t> players_online;
  std::string_view server;  // the server address of the options
  float pointer_x = 0, pointer_y = 0;  // logical units
};

// Draws the whole screen into the thread's shape list.
void draw_login_screen(const LoginPicture& picture);

}  // namespace dm::client
