#pragma once
// The command line, the program's only configuration: every option it knows
// and the values they set. Problems never stop the program; they become
// warning texts that start-up prints.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/session/side_tab.hpp"
#include "client/text/text_entry.hpp"  // trim_white_space
#include "client/screen/frame/scripted_actions.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

struct WindowSize {
  std::int32_t width = 0, height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

struct Options {
  std::string server;       // host with an optional ":" and port; the build's server by default
  std::string server_name;  // the name the server's certificate must carry
  std::optional<std::string> cert;
  bool cert_given = false;
  std::optional<std::string> name;
  std::optional<std::string> password;  // a secret: never printed; wiped when the Options go
  std::optional<std::uint32_t> players_online;
  std::optional<WindowSize> window;
  std::optional<std::string> screenshot;
  std::uint32_t frames = 10;
  bool perf = false;
  std::optional<float> span;
  std::uint64_t skip = 0;
  bool gallery = false, gallery_town = false, gallery_country = false, gallery_bodies = false,
       gallery_fauna = false, gallery_wardrobe = false;
  std::optional<SideTab> tab;
  bool map = false;
  std::optional<game::Skill> sheet;
  std::uint64_t sheet_tab = 0;
  std::optional<std::string> open_quest;
  ScriptedActions actions;
  bool help = false;  // print the option list and start nothing

  Options();
  Options(const Options&) = default;
  Options(Options&&) noexcept = default;
  Options& operator=(const Options&) = default;
  Options& operator=(Options&&) noexcept = default;
  ~Options();
};

struct ParsedOptions {
  Options options;
  std::vector<std::string> warnings;  // in the order found
};

ParsedOptions parse_options(std::span<const std::string> args);

// "WxH": two signed 32-bit numbers around the first 'x' or 'X', each trimmed,
// both above 0.
std::optional<WindowSize> parse_window_size(std::string_view text);
// "X,Y" split at the first ",", each part trimmed and read as a decimal number.
std::optional<PointValue> parse_point(std::string_view text);
// Whole numbers separated by ",", each trimmed; any bad or empty piece fails.
std::optional<std::vector<std::uint64_t>> parse_number_list(std::string_view text);
// A whole number: digits with an optional leading "+", within the type's range.
std::optional<std::uint64_t> parse_whole_number(std::string_view text, std::uint64_t max);
// The usual floating-point text (sign, digits, point, exponent) as f32; no
// infinities, no NaN, nothing out of the f32 range.
std::optional<float> parse_decimal(std::string_view text);

// The process arguments after the program name; main records them once,
// before it does anything else. Recording overwrites in `argv` the password
// and every part a warning hides (any word that may name the password, in
// whatever form, and the word after it), so that the system's copy of the
// command line no longer shows them; takes the password from the
// environment variable a restart or the user hands it over in: into the
// password words left empty, into those that read "…" only when the program
// that started this one says it marked them so (a typed "…" is a password),
// or as the password itself when the command line has no password option;
// and keeps the password the reading
// takes once, in guarded memory, for the App and a restart.
void record_process_args(int argc, char** argv);
// The recorded arguments: the password's words empty, the other hidden parts
// "…".
std::vector<std::string> collect_args();
// The recorded arguments as the program hands them on when it starts itself
// again: each password word that held a password hidden as the other hidden
// parts are, so that the new start fills the handed password in and warns as
// this one would have.
std::vector<std::string> args_to_start_again();
// The password given at start, on the command line or in the environment: a
// copy of the kept one, for the caller to wipe.
std::optional<std::string> given_password();
// Hands the password given at start to `use` where it is kept, with no copy;
// false when none was given.
bool read_given_password(const std::function<void(std::string_view)>& use);
// Whether the command line held a password (which other users could read
// there before the program hid it).
bool password_on_command_line();
inline constexpr char PASSWORD_ON_COMMAND_LINE[] =
    "the password on the command line can be read there by other users of this machine; give it in the "
    "environment variable DUNMARSH_PASSWORD instead to keep it off the command line";

// Wipes the password the Options hold, once it is used.
void forget_password(Options& options);

// Whether one of the recorded arguments, as given, is "--screenshot": the
// program entry's own look at the words, which counts a password's word too.
bool screenshot_word_given();
// Nothing when the arguments give "--screenshot" a path to write; else why
// they give none.
std::optional<std::string> screenshot_path_missing(std::span<const std::string> args);
// Whether the arguments ask for the option list: "--help" or "-h" where it
// stands as an option, not as another's value.
bool help_asked(std::span<const std::string> args);

// Every option name the reading knows, in the order of the list.
std::vector<std::string_view> option_names();
// The option list, grouped, one line an option: what "--help" prints.
std::string options_help();
// The same list as Markdown tables, one a group, as the README shows it.
std::string options_table();

}  // namespace dm::client
