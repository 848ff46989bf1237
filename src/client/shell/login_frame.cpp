#include "client/shell/login_frame.hpp"

#include <memory>
#include <utility>

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "client/login/login_form_input.hpp"
#include "client/login/login_draw.hpp"
#include "client/session/mirror/levels.hpp"
#include "client/shell/session_start.hpp"
#include "client/update/restart.hpp"
#include "protocol/wire/frame.hpp"
#include "shapes/frame.hpp"

namespace dm::client {

namespace {

namespace progress = net::update_progress;

// Takes the check's waiting progress; an ending releases the check. An
// installed update restarts the program, which ends this run.
std::optional<NextMode> follow_update(App& app, LoginScreen& screen) {
  if (!app.update) return std::nullopt;
  for (net::UpdateProgress& value : app.update->progress.drain()) app.update->latest = std::move(value);
  const net::UpdateProgress& latest = app.update->latest;
  if (std::holds_alternative<progress::Installed>(latest)) {
    const auto restarted = restart_program(app.update->program_path);
    if (restarted) return NextMode{Stop{Quit{0}}};
    set_login_message(screen.inputs,
                      fmt::format("Update installed, but can't restart ({}): start the game again", restarted.error()));
    app.update.reset();
  } else if (std::holds_alternative<progress::NoUpdate>(latest)) {
    app.update.reset();
  } else if (const auto* failed = std::get_if<progress::Failed>(&latest)) {
    set_login_message(screen.inputs, failed->text);
    app.update.reset();
  }
  return std::nullopt;
}

// Once per screen, while no check runs and no screenshot is asked for.
void start_status_poll(const App& app, LoginScreen& screen) {
  if (screen.status || app.update || app.options.screenshot) return;
  net::StatusPoll poll = net::start_status_thread(copy_server_settings(app.options));
  screen.status = std::move(poll.reports);
  screen.status_stop = std::move(poll.stop);
  screen.players_online = std::nullopt;
}

// Whether the header puts the player on the shown level's number but outside
// its rectangle, where no sector can ever arrive.
bool player_outside_level(const WorldMirror& world) {
  const std::optional<Tile> tile = own_tile(world);
  const game::MapLevel& level = world.current_level.level;
  if (!tile || tile->level != level.level) return false;
  const std::int64_t x = std::int64_t{tile->x} - std::int64_t{level.origin_sector_x} * 64;
  const std::int64_t y = std::int64_t{tile->y} - std::int64_t{level.origin_sector_y} * 64;
  return x < 0 || y < 0 || x >= level.width || y >= level.height;
}

// Whether the clock that started at `since` (started now when none runs)
// has passed `limit`.
bool waited_past(std::optional<double>& since, double now, double limit) {
  if (!since) since = now;
  return now - *since > limit;
}

// A session that connects but is never let in ends once the screen's limit
// has passed.
void end_a_welcome_that_never_comes(LoginScreen& screen, double now) {
  SessionState& state = screen.pending->state;
  if (!std::holds_alternative<session_phase::Connecting>(state.phase)) {
    screen.welcome_wait_since.reset();
    return;
  }
  if (waited_past(screen.welcome_wait_since, now, screen.welcome_wait_limit))
    note_session_end(state, fmt::format("{}{} s", WELCOME_NEVER_CAME, screen.welcome_wait_limit));
}

// A session in play whose world around the player cannot come, or has not
// come within the screen's limit, ends with the reason.
void end_a_world_that_never_comes(LoginScreen& screen, double now) {
  SessionState& state = screen.pending->state;
  if (!std::holds_alternative<session_phase::Playing>(state.phase)) return;
  if (state.world && player_outside_level(*state.world)) {
    const protocol::FrameError outside{.kind = protocol::FrameError::Kind::Malformed,
                                       .detail = std::string(PLAYER_OUTSIDE_LEVEL)};
    note_session_end(state, fmt::format("Disconnected: {}", protocol::text(outside)));
    return;
  }
  if (state.world && sectors_loaded_around_player(*state.world)) return;
  if (waited_past(screen.world_wait_since, now, screen.world_wait_limit))
    note_session_end(state, fmt::format("{}{} s", WORLD_NEVER_CAME, screen.world_wait_limit));
}

// The pending session goes (released, or moved out before), and its clocks
// with it.
void drop_pending(LoginScreen& screen) {
  screen.pending.reset();
  screen.world_wait_since.reset();
  screen.welcome_wait_since.reset();
}

// The pending session's inbox applied; the session leaves the screen once
// the world around the player is loaded, or goes when it ended.
std::optional<NextMode> follow_session(App& app, LoginScreen& screen, LoginDisplay& display, double now) {
  if (!screen.pending) return std::nullopt;
  LiveSession& session = *screen.pending;
  std::vector<protocol::InboxItem> items = drain_session_inbox(session.inbox);
  for (protocol::InboxItem& item : items) apply_inbox_item(session.state, std::move(item));
  discard_inbox_items(items);
  end_a_welcome_that_never_comes(screen, now);
  end_a_world_that_never_comes(screen, now);
  SessionState& state = session.state;
  if (std::holds_alternative<session_phase::Connecting>(state.phase)) {
    display.state = LoginDisplay::State::Connecting;
  } else if (const auto* line = std::get_if<session_phase::WaitingInLine>(&state.phase)) {
    display.state = LoginDisplay::State::WaitingInLine;
    display.place = line->place;
  } else if (std::holds_alternative<session_phase::Playing>(state.phase)) {
    display.state = LoginDisplay::State::Connecting;
    if (state.world && sectors_loaded_around_player(*state.world)) {
      NextMode next = Switch{GameMode{std::move(session), ScreenUi{}}};
      drop_pending(screen);
      return next;
    }
  } else if (const auto* ended = std::get_if<session_phase::Ended>(&state.phase)) {
    set_login_message(screen.inputs, ended->reason);
    if (state.refused_for_version) {
      if (std::optional<net::UpdateCheck> check = prepare_update_check(app.options)) {
        app.update = start_update_check(std::move(*check));
        display = update_display(app.update);
      }
    }
    drop_pending(screen);
  }
  return std::nullopt;
}

}  // namespace

LoginDisplay update_display(const std::optional<UpdateRun>& update) {
  LoginDisplay display;
  if (!update) return display;
  std::visit(
      base::overloaded{
        [&display](const progress::Checking&) {
          display.state = LoginDisplay::State::Checking;
        },
        [&display](const progress::Downloading& value) {
          display.state = LoginDisplay::State::Downloading;
          display.version = value.version;
          display.received = value.received;
          display.total = value.total;
        },
        [&display](const progress::Installing&) {
          display.state = LoginDisplay::State::Installing;
        },
        [](const base::one_of<progress::Installed, progress::NoUpdate, progress::Failed> auto&) {},
      },
      update->latest);
  return display;
}

NextMode run_login_frame(App& app, LoginScreen& screen, std::span<const std::uint32_t> keys,
                         const PointerState& pointer) {
  if (auto stop = follow_update(app, screen)) return std::move(*stop);
  start_status_poll(app, screen);
  LoginDisplay display = update_display(app.update);
  // The form takes the frame's keys and click only while nothing else holds
  // the screen: keys typed while a session is pending, also in the frame in
  // which it ends, are dropped.
  if (display.state == LoginDisplay::State::Ready && !screen.pending) {
    const LoginLayout layout =
        login_layout(shapes::current_view().logical_width(), shapes::current_view().logical_height());
    if (std::optional<Credentials> credentials =
            handle_login_input(screen.inputs, keys, layout, pointer.left_pressed, pointer.x, pointer.y)) {
      screen.pending.emplace(start_session(app.options, std::move(*credentials)));
      forget_password(app.options);
    }
  }
  // A session started above is drawn connecting in this very frame.
  std::optional<NextMode> next = follow_session(app, screen, display, pointer.time);
  if (screen.status) {
    for (const net::StatusReport& report : screen.status->drain()) screen.players_online = report.players;
  }
  draw_login_screen({display, &screen.inputs, screen.players_online, app.options.server, pointer.x, pointer.y});
  return next ? std::move(*next) : NextMode{Keep{}};
}

}  // namespace dm::client
