#pragma once
// The application as the shell sees it: its records between frames, the
// modes it can be in, building it once at start-up and running one frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/channel.hpp"
#include "client/audio/sound.hpp"
#include "client/input/frame_input.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/inbox.hpp"
#include "client/screen/frame/scripted_actions.hpp"
#include "client/shell/network_settings.hpp"
#include "client/shell/options.hpp"
#include "client/login/login_form.hpp"
#include "client/update/update_check.hpp"
#include "server/status.hpp"

namespace dm::client {

// How long a session in play may wait for the world around the player
// before the login screen gives it up; sectors come within a second or two.
inline constexpr double WORLD_WAIT_LIMIT = 60.0;
// How long a session may wait for the server's welcome, from its start.
inline constexpr double WELCOME_WAIT_LIMIT = 60.0;

// The first screen of an ordinary run, and the screen a session that ended
// returns to.
struct LoginScreen {
  std::optional<LiveSession> pending;  // a session connecting or loading the world
  // The status thread's counts; with "--players-online" a channel whose
  // sender is already gone. Made at most once per screen.
  std::optional<base::Receiver<net::StatusReport>> status;
  std::optional<std::uint32_t> players_online;
  std::shared_ptr<std::atomic<bool>> status_stop;  // present with `status`
  LoginInputs inputs;
  // Since when (the frame clock, seconds) the pending session in play has
  // waited for the world around the player, and how long it may.
  std::optional<double> world_wait_since;
  double world_wait_limit = WORLD_WAIT_LIMIT;
  // The same for the pending session still waiting for its welcome; a place
  // in line is an answer and stops the clock.
  std::optional<double> welcome_wait_since;
  double welcome_wait_limit = WELCOME_WAIT_LIMIT;
};

struct LoginMode {
  LoginScreen screen;
};
// The game: the session that reached the world.
struct GameMode {
  LiveSession session;
  ScreenUi ui;  // the game screen's own state, fresh for each session
};
struct GalleryMode {};
struct GalleryTownMode {};
struct GalleryCountryMode {};
struct GalleryBodiesMode {};
struct GalleryFaunaMode {};
struct GalleryWardrobeMode {};

using AppMode = std::variant<LoginMode, GameMode, GalleryMode, GalleryTownMode, GalleryCountryMode, GalleryBodiesMode,
                             GalleryFaunaMode, GalleryWardrobeMode>;

struct Continue {
  friend bool operator==(const Continue&, const Continue&) = default;
};
struct Quit {
  std::uint8_t code = 0;
  friend bool operator==(const Quit&, const Quit&) = default;
};
struct Capture {
  std::string path;
  std::uint8_t code = 0;
  friend bool operator==(const Capture&, const Capture&) = default;
};
using FrameOutcome = std::variant<Continue, Quit, Capture>;

struct Keep {};
struct Switch {
  AppMode mode;
};
struct Stop {
  FrameOutcome outcome;
};
using NextMode = std::variant<Keep, Switch, Stop>;

// The frame's pointer as the modes use it.
struct PointerState {
  float x = 0, y = 0;  // logical units
  double time = 0;
  float wheel = 0;
  bool right_pressed = false;
  bool left_pressed = false;
  bool left_held = false;
  bool left_released = false;
};

struct App {
  Options options;
  ScriptProgress script;
  std::optional<UpdateRun> update;  // the running update check
  AudioOutputState audio;
  std::optional<SoundPlayer> music;  // the login music while it plays
  AppMode mode;
  std::uint32_t frame_counter = 0;
  bool frame_seen = false;
};

// The login screen's first state from the Options: the name and the password
// typed into their fields, a fixed players-online count when given.
LoginMode new_login_screen(const Options& options, bool update_running);

// Types the password the command line gave into the form's password field,
// in place of what it held; nothing without one. An empty one in the Options
// stands for the one kept at start, typed from where it is kept.
void type_given_password(LoginInputs& inputs, const Options& options);

// One warning for each of the name and the password the command line gave
// that the form's fields change (their filters and limits); the password is
// never shown.
std::vector<std::string> login_filter_warnings(const Options& options);

// Whether no gallery was asked for.
bool first_mode_is_login(const Options& options);

// The first mode: the first gallery asked for, else the login screen.
AppMode first_mode(const Options& options, bool update_running);

// Fonts and glyph atlases ready, the command line read and its warnings
// printed ("fonts cached in {} ms" under "--perf"), the update check started
// (after what an earlier update left is deleted), the first mode chosen.
App build_app();
App build_app_from(std::vector<std::string> args, const ReleaseKey& release_key = net::compiled_in_release_key());

// Releases a mode; a login screen tells its status query to stop first.
void drop_app_mode(AppMode& mode);

// The login screen a session that ended returns to: the player's name from
// the world filled in, the password empty and focused, the reason shown.
LoginMode return_login_screen(const SessionState& state);

// What the game frame reads of the command line.
FrameOptions frame_options(const Options& options);

// One frame of the current mode, its drawing left in the thread's shape list.
FrameOutcome run_app_frame(App& app, const FrameInput& input);

// The time a gallery frame is drawn at: the counted frames / 60 for a
// screenshot, else the input's time since start.
float gallery_time(const App& app, const FrameInput& input);

// The screenshot bookkeeping at the end of every frame.
FrameOutcome screenshot_step(App& app, double time_since_start);

}  // namespace dm::client
