/*
 * Builds the application from the command line and runs it frame by frame. Start-up prepares the
 * fonts, parses the options, may start an update check and picks the first mode. Each frame then
 * sets up the shared drawing context, turns the input into logical units and runs the current
 * mode. A mode never replaces itself: it returns Keep, Switch or Stop, and run_app_frame acts on
 * that once the mode's code has returned. The given password passes through here briefly, so the
 * order of reading, typing and forgetting it matters.
 */
#include "client/shell/app.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"
#include "client/art/fonts.hpp"
#include "client/art/glyphs.hpp"
#include "client/art/world/labels.hpp"
#include "client/gallery/bodies.hpp"
#include "client/gallery/country.hpp"
#include "client/gallery/fauna.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/town.hpp"
#include "client/gallery/wardrobe.hpp"
#include "client/login/login_form_input.hpp"
#include "client/shell/login_frame.hpp"
#include "client/shell/script_progress.hpp"
#include "client/shell/session_start.hpp"
#include "client/shell/secret.hpp"
#include "shapes/clip.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

namespace {

constexpr double SCREENSHOT_TIME_OUT = 90.0;

// Types a text into a field character by character, read lossily: an
// ill-formed subpart types U+FFFD, so no byte sequence can reach the field
// as an edit key or a surrogate.
void type_text(TextInput& field, std::string_view text) {
  // The decoder moves `at` past what it read, so the loop has no step of its own.
  for (std::size_t at = 0; at < text.size();) edit_text_input(field, base::next_utf8_lossy(text, at));
}

// One frame of the gallery the mode names.
void run_gallery_frame(const AppMode& mode, float t) {
  std::visit(
      base::overloaded{
        [t](const GalleryMode&) { run_gallery_screen(t); },
        [t](const GalleryTownMode&) { run_town_gallery(t); },
        [t](const GalleryCountryMode&) { run_country_gallery(t); },
        [t](const GalleryBodiesMode&) { run_bodies_gallery(t); },
        [t](const GalleryFaunaMode&) { run_fauna_gallery(t); },
        [t](const GalleryWardrobeMode&) { run_wardrobe_gallery(t); },
        [](const base::one_of<LoginMode, GameMode> auto&) {},
      },
      mode);
}

// What a screenshot run that timed out was still waiting for.
std::string pending_name(const App& app) {
  if (!std::holds_alternative<GameMode>(app.mode)) return "the game";
  return app.script.pending_option.empty() ? std::string("--frames") : app.script.pending_option;
}

bool is_gallery(const AppMode& mode) {
  return !std::holds_alternative<LoginMode>(mode) && !std::holds_alternative<GameMode>(mode);
}

// `game` lives inside app.mode, so a session that ended is answered with a Switch for the caller
// to carry out; assigning the mode here would destroy the objects still in use.
NextMode run_game_mode(App& app, GameMode& game, std::span<const std::uint32_t> keys, const PointerState& p,
                       float frame_time) {
  LiveSession& session = game.session;
  ScriptProgress& script = app.script;
  const PointerInput pointer{p.x, p.y, p.time, p.wheel, p.right_pressed, p.left_pressed, p.left_held,
                             p.left_released};
  run_game_frame(session.inbox, session.requests, session.state, game.ui, frame_options(app.options),
                 FrameScript{script.attack_pointer, script.done.say, script.done.right_click, script.done.drag, &script,
                             &app.options.actions},
                 keys, pointer, frame_time);
  if (std::holds_alternative<session_phase::Ended>(session.state.phase))
    return Switch{return_login_screen(session.state)};
  return Keep{};
}

// The effects the session queued; a screenshot run stays silent.
void play_session_sounds(App& app) {
  auto* game = std::get_if<GameMode>(&app.mode);
  if (game == nullptr) return;
  // The queue is emptied before the screenshot test, so a silent run doesn't pile up effects.
  const std::uint64_t due = std::exchange(game->session.state.trapdoor_sounds_due, 0);
  if (due != 0 && !app.options.screenshot) (void)play_effects(app.audio, due);
}

}  // namespace

namespace {

// Hands the given password to `use`: the Options' own, else (an empty one)
// the kept one where it is kept, so that the App makes no copy of its own.
void read_given(const Options& options, const std::function<void(std::string_view)>& use) {
  if (!options.password) return;
  // A password in the Options wins. For an empty one the kept password is tried first, and only
  // when that read reports false does `use` get the empty text.
  if (!options.password->empty() || !read_given_password(use)) use(*options.password);
}

}  // namespace

void type_given_password(LoginInputs& inputs, const Options& options) {
  if (!options.password) return;
  // The old text is wiped and the caret set to 0 before typing, since the caret must not point
  // into text that is gone.
  wipe_text(inputs.password_field.text);
  inputs.password_field.caret = 0;
  read_given(options, [&inputs](std::string_view given) { type_text(inputs.password_field, given); });
}

// Finds out what the fields change by typing into a throwaway form and comparing, so the filter
// rules are not repeated here. It must run before forget_password, or there is no password left to
// compare.
std::vector<std::string> login_filter_warnings(const Options& options) {
  std::vector<std::string> warnings;
  LoginInputs inputs = new_login_inputs(options.name.value_or(""));
  if (options.name && inputs.name_field.text != *options.name)
    warnings.push_back(fmt::format("--name is taken as \"{}\": a name keeps only its first {} letters, digits and "
                                   "underscores",
                                   inputs.name_field.text, NAME_LIMIT));
  bool changed = false;
  // Only a flag leaves the callback, which keeps the password itself out of the warning.
  read_given(options, [&inputs, &changed](std::string_view given) {
    type_text(inputs.password_field, given);
    changed = inputs.password_field.text != given;
  });
  if (changed)
    warnings.push_back(fmt::format("--password is not taken as given: the password keeps only its first {} "
                                   "printable characters, and bytes that are no UTF-8 are replaced",
                                   PASSWORD_LIMIT));
  return warnings;
}

LoginMode new_login_screen(const Options& options, bool update_running) {
  // The values are positional: pending, status, players_online, status_stop, inputs. The wait
  // clocks and limits after them keep their defaults, so a field added before `inputs` shifts this
  // list and the one in return_login_screen.
  LoginMode mode{
      LoginScreen{std::nullopt, std::nullopt, std::nullopt, nullptr, new_login_inputs(options.name.value_or(""))}};
  LoginScreen& screen = mode.screen;
  // The given password serves only a login at once: while an update check
  // runs, the player types it once the check has ended.
  if (options.name && options.password && !update_running) {
    type_given_password(screen.inputs, options);
    // When the form refuses the credentials, no session starts and the filled-in form stays for
    // the player.
    if (auto credentials = check_login_form(screen.inputs))
      screen.pending.emplace(start_session(options, std::move(*credentials)));
  }
  if (options.players_online) {
    // A channel whose sender is gone: nothing arrives, and no poll starts.
    screen.status = base::make_channel<net::StatusReport>().second;
    screen.players_online = options.players_online;
    screen.status_stop = std::make_shared<std::atomic<bool>>(true);
  }
  return mode;
}

// Must name the same galleries as first_mode: build_app_from relies on it to give the login field
// warnings only when the login screen comes first.
bool first_mode_is_login(const Options& options) {
  return !(options.gallery || options.gallery_town || options.gallery_country || options.gallery_bodies ||
           options.gallery_fauna || options.gallery_wardrobe);
}

AppMode first_mode(const Options& options, bool update_running) {
  // The order decides when several galleries are asked for: with both gallery and gallery_town
  // set, GalleryMode wins.
  if (options.gallery) return GalleryMode{};
  if (options.gallery_town) return GalleryTownMode{};
  if (options.gallery_country) return GalleryCountryMode{};
  if (options.gallery_bodies) return GalleryBodiesMode{};
  if (options.gallery_fauna) return GalleryFaunaMode{};
  if (options.gallery_wardrobe) return GalleryWardrobeMode{};
  return new_login_screen(options, update_running);
}

App build_app() { return build_app_from(collect_args()); }

App build_app_from(std::vector<std::string> args, const ReleaseKey& release_key) {
  const auto t0 = std::chrono::steady_clock::now();
  load_fonts();
  // Before the session thread makes the names it receives.
  measure_names_for_labels();
  const shapes::ScreenSize size = shapes::access_screen_size();
  update_glyph_atlases(size.width, size.height);
  // Measured before the options are parsed, when it is not yet known whether "--perf" wants the
  // figure.
  const auto font_time = std::max(std::chrono::steady_clock::now() - t0, std::chrono::steady_clock::duration::zero());

  ParsedOptions parsed = parse_options(args);
  // The arguments may contain the password, so their texts are wiped as soon as parsing is done.
  for (std::string& arg : args) wipe_text(arg);
  // An empty password stands for the one kept at start, which the login
  // form reads where it is kept: the App holds no copy of it.
  if (!parsed.options.password && read_given_password([](std::string_view) {})) parsed.options.password.emplace();
  if (first_mode_is_login(parsed.options)) {
    for (std::string& warning : login_filter_warnings(parsed.options)) parsed.warnings.push_back(std::move(warning));
  }
  for (const std::string& warning : parsed.warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
  std::fflush(stderr);
  if (parsed.options.perf) {
    const double ms = std::chrono::duration<double, std::milli>(font_time).count();
    std::fputs(fmt::format("fonts cached in {} ms\n", static_cast<long long>(std::round(ms))).c_str(), stdout);
    std::fflush(stdout);
  }
  std::optional<UpdateRun> update;
  // Comes before the first mode is chosen, because a running check keeps new_login_screen from
  // logging in at once. The leftovers go before the check is moved into its run, while its program
  // path can still be read.
  if (std::optional<net::UpdateCheck> check = prepare_update_check(parsed.options, release_key)) {
    remove_update_leftovers(check->program_path);
    update = start_update_check(std::move(*check));
  }
  AppMode mode = first_mode(parsed.options, update.has_value());
  // Only the first mode uses the given password: the App keeps no copy of it.
  forget_password(parsed.options);
  return App{std::move(parsed.options), ScriptProgress{}, std::move(update), AudioOutputState{},
             std::nullopt, std::move(mode), 0, false};
}

void drop_app_mode(AppMode& mode) {
  // The stop flag is set before this screen lets go of it and of the receiver, so whoever shares
  // the flag can still see the request. Other modes need no such signal and are simply destroyed
  // when replaced.
  if (auto* login = std::get_if<LoginMode>(&mode)) {
    if (login->screen.status_stop) login->screen.status_stop->store(true);
    login->screen.status_stop.reset();
    login->screen.status.reset();
    login->screen.pending.reset();
  }
}

float gallery_time(const App& app, const FrameInput& input) {
  // A screenshot shows the same moment whatever the machine's speed.
  if (app.options.screenshot) return static_cast<float>(app.frame_counter) / 60.0f;
  return static_cast<float>(input.time);
}

LoginMode return_login_screen(const SessionState& state) {
  // A session that ended before any world came leaves the name field empty.
  const std::string name = state.world ? std::string(state.world->header.own_name.text()) : std::string();
  LoginMode mode{LoginScreen{std::nullopt, std::nullopt, std::nullopt, nullptr, new_login_inputs(name)}};
  if (const auto* ended = std::get_if<session_phase::Ended>(&state.phase))
    set_login_message(mode.screen.inputs, ended->reason);
  return mode;
}

FrameOptions frame_options(const Options& options) {
  FrameOptions out;
  const ScriptedActions& actions = options.actions;
  out.say = actions.say;
  out.attack = actions.attack;
  out.screenshot = options.screenshot;
  out.span = options.span;
  if (actions.mouse) out.mouse = std::array{actions.mouse->x, actions.mouse->y};
  if (actions.drag) out.drag = std::array{actions.drag->x, actions.drag->y};
  out.right_click = actions.right_click;
  out.bank = actions.bank;
  out.server = options.server;
  return out;
}

// Counts only frames worth showing: a game once its scripted scene is ready, a gallery at once, a
// login screen while no session is pending. A session still connecting therefore can't use up the
// frames before the capture.
FrameOutcome screenshot_step(App& app, double time_since_start) {
  if (const auto* game = std::get_if<GameMode>(&app.mode)) {
    if (scripted_scene_ready(app.script, app.options, game->session.state)) app.frame_counter += 1;
  } else if (is_gallery(app.mode)) {
    app.frame_counter += 1;
  } else if (const auto* login = std::get_if<LoginMode>(&app.mode); login && !login->screen.pending) {
    app.frame_counter += 1;
  }
  if (!app.options.screenshot) return Continue{};
  // With 3 frames asked for, the third counted frame is the one captured, with exit code 0.
  if (app.frame_counter >= app.options.frames) return Capture{*app.options.screenshot, 0};
  // The time limit holds only until the first counted frame. Past it the picture is still taken,
  // showing where the run got stuck, but with code 2.
  if (app.frame_counter == 0 && time_since_start > SCREENSHOT_TIME_OUT) {
    std::fputs(fmt::format("error: after {} s, the screenshot still waits for {}\n",
                           static_cast<int>(SCREENSHOT_TIME_OUT), pending_name(app))
                   .c_str(),
               stderr);
    return Capture{*app.options.screenshot, 2};
  }
  return Continue{};
}

FrameOutcome run_app_frame(App& app, const FrameInput& input) {
  // The frame context every reader sees until the next frame.
  shapes::set_screen_size(input.width, input.height);
  shapes::set_frame_clock(input.time, shapes::Point{input.pointer.x, input.pointer.y});
  const shapes::ScreenSize size = shapes::access_screen_size();
  const float s = shapes::ui_scale(size.width, size.height);
  shapes::set_view_scale(shapes::Explicit{size.width, size.height, s});
  update_glyph_atlases(size.width, size.height);

  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  // Rendered through the resolving upload, so replays may refer to stored meshes.
  list.allow_references = true;
  // The target is measured in logical units: a window 1600 wide at scale 2 gives a target 800
  // wide.
  shapes::push_set_target(list, 0, 0, shapes::Rect{0, 0, size.width / s, size.height / s});
  shapes::set_clip_rect(shapes::ClipRect{});

  // Tested after the shape list is cleared and before any mode runs, so a closing frame leaves no
  // mode's drawing behind.
  if (input.close_requested) return Quit{0};
  // The login music, from the second frame on and never for a screenshot.
  if (!app.options.screenshot && app.frame_seen) {
    if (std::holds_alternative<LoginMode>(app.mode)) {
      start_login_music(app.audio, app.music);
    } else {
      // Runs before the mode does, so after a switch away from the login screen the music is
      // released on the next frame.
      app.music.reset();
    }
  }
  app.frame_seen = true;

  std::vector<std::uint32_t> keys = typed_keys(input);
  PointerState pointer;
  const shapes::Point window_pointer = shapes::access_frame_clock().pointer;
  // Window pixels become logical units: 300 at scale 1.5 is 200. A scripted mouse position
  // replaces the result undivided, as it is already logical.
  pointer.x = window_pointer.x / s;
  pointer.y = window_pointer.y / s;
  if (const auto& mouse = app.options.actions.mouse) {
    pointer.x = mouse->x;
    pointer.y = mouse->y;
  }
  pointer.time = input.time;
  pointer.wheel = input.wheel;
  pointer.right_pressed = input.right_pressed;
  pointer.left_pressed = input.left_pressed;
  // A scripted drag counts as the left button held in every frame.
  pointer.left_held = input.left_held || app.options.actions.drag.has_value();
  pointer.left_released = input.left_released;

  NextMode next = Keep{};
  if (auto* login = std::get_if<LoginMode>(&app.mode)) {
    next = run_login_frame(app, login->screen, keys, pointer);
  } else if (auto* game = std::get_if<GameMode>(&app.mode)) {
    next = run_game_mode(app, *game, keys, pointer, input.frame_time);
  } else {
    run_gallery_frame(app.mode, gallery_time(app, input));
  }
  keys.clear();

  // Stopping skips the sounds and the screenshot count, and leaves the mode in place.
  if (auto* stop = std::get_if<Stop>(&next)) return std::move(stop->outcome);
  if (auto* change = std::get_if<Switch>(&next)) {
    // The old mode is dropped before it is overwritten, so a login screen's status query is told
    // to stop. A session entering the game is unharmed, as it was already moved into `change`.
    drop_app_mode(app.mode);
    app.mode = std::move(change->mode);
  }
  // Looks at the mode after a switch: effects queued while the world loaded play in the frame that
  // enters the game, and those of a session just left go with it.
  play_session_sounds(app);
  return screenshot_step(app, input.time);
}

}  // namespace dm::client
