#include "client/shell/options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "client/art/creature_kinds.hpp"
#include "client/shell/secret.hpp"
#include "client/update/restart.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "server/settings.hpp"
#include "base/numeric.hpp"

namespace dm::client {

Options::Options() {
  net::ServerSettings settings = net::default_server_settings();
  server = std::move(settings.address);
  server_name = std::move(settings.server_name);
}

Options::~Options() { wipe_text(password); }

namespace {

std::optional<std::int32_t> parse_signed32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

template <class E, std::size_t N>
std::optional<E> word_of(std::string_view text, const std::pair<std::string_view, E> (&words)[N]) {
  for (const auto& [word, value] : words)
    if (word == text) return value;
  return std::nullopt;
}

const std::pair<std::string_view, SideTab> TAB_WORDS[] = {{"inventory", SideTab::Inventory},
                                                          {"equipment", SideTab::Equipment},
                                                          {"skills", SideTab::Skills},
                                                          {"quests", SideTab::Quests},
                                                          {"social", SideTab::Social}};
const std::pair<std::string_view, Moment> MOMENT_WORDS[] = {
    {"death", Moment::Death}, {"meal", Moment::Meal}, {"shot", Moment::Shot}, {"said", Moment::Said}};
const std::pair<std::string_view, MarketTab> MARKET_TAB_WORDS[] = {
    {"browse", MarketTab::Browse}, {"orders", MarketTab::Orders}, {"transactions", MarketTab::Transactions}};
const std::pair<std::string_view, ChartKind> CHART_WORDS[] = {{"price", ChartKind::Price},
                                                              {"orders", ChartKind::Orders}};
const std::pair<std::string_view, OrderSide> ORDER_WORDS[] = {{"sell", OrderSide::Sell}, {"buy", OrderSide::Buy}};

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The known items of a comma-separated list, each unknown piece warned about.
std::vector<const game::ItemDef*> item_list(std::string_view text, std::vector<std::string>& warnings) {
  std::vector<const game::ItemDef*> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                      : comma - start);
    if (const game::ItemDef* item = game::item_by_key(piece))
      items.push_back(item);
    else
      warnings.push_back(fmt::format("unknown item {}", piece));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

const game::ItemDef* item_arg(std::string_view text, std::vector<std::string>& warnings) {
  const game::ItemDef* item = game::item_by_key(text);
  if (!item) warnings.push_back(fmt::format("unknown item {}", text));
  return item;
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> parse_tile(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = parse_whole_number(trim_white_space(text.substr(0, comma)), 0xFFFF);
  const auto y = parse_whole_number(trim_white_space(text.substr(comma + 1)), 0xFFFF);
  if (!x || !y) return std::nullopt;
  return std::pair{static_cast<std::uint16_t>(*x), static_cast<std::uint16_t>(*y)};
}

using base::U64_MAX;
constexpr std::uint64_t U32_MAX = std::numeric_limits<std::uint32_t>::max();

struct Reader {
  Options& o;
  std::vector<std::string>& w;
};

using Flag = void (*)(Options&);
using Valued = void (*)(Reader&, std::string_view);

struct OptionRule {
  std::string_view name;
  Flag flag = nullptr;
  Valued valued = nullptr;
};

#define FLAG(NAME, FIELD) OptionRule{NAME, [](Options& o) { o.FIELD = true; }, nullptr}
#define VALUE(NAME, ...) OptionRule{NAME, nullptr, [](Reader& r, std::string_view v) { __VA_ARGS__; }}

const OptionRule RULES[] = {
    // Connection and start-up.
    VALUE("--server", r.o.server = std::string(v)),
    VALUE("--server-name", r.o.server_name = std::string(v)),
    VALUE("--cert", r.o.cert = std::string(v); r.o.cert_given = true),
    VALUE("--name", r.o.name = std::string(v)),
    VALUE("--password", wipe_text(r.o.password); r.o.password = std::string(v)),
    VALUE("--players-online", {
      const auto n = parse_whole_number(v, U32_MAX);
      r.o.players_online = n ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*n)) : std::nullopt;
      if (!n) r.w.push_back(fmt::format("unknown count {}", v));
    }),
    // Display and capture.
    VALUE("--window", {
      r.o.window = parse_window_size(v);
      if (!r.o.window) r.w.push_back(fmt::format("--window takes WxH in pixels, not {}", v));
    }),
    VALUE("--screenshot", r.o.screenshot = std::string(v)),
    VALUE("--frames", r.o.frames = static_cast<std::uint32_t>(parse_whole_number(v, U32_MAX).value_or(10))),
    FLAG("--perf", perf),
    VALUE("--span", r.o.span = parse_decimal(v)),
    VALUE("--skip", r.o.skip = parse_whole_number(v, U64_MAX).value_or(0)),
    FLAG("--gallery", gallery),
    FLAG("--gallery-town", gallery_town),
    FLAG("--gallery-country", gallery_country),
    FLAG("--gallery-bodies", gallery_bodies),
    FLAG("--gallery-fauna", gallery_fauna),
    FLAG("--gallery-wardrobe", gallery_wardrobe),
    // Game screen settings applied at log-in.
    VALUE("--tab", r.o.tab = word_of(ascii_lower(v), TAB_WORDS)),
    FLAG("--map", map),
    VALUE("--sheet", {
      r.o.sheet.reset();
      for (game::Skill skill : game::all_skills)
        if (game::skill_def(skill).key == v) r.o.sheet = skill;
      if (!r.o.sheet) r.w.push_back(fmt::format("unknown skill {}", v));
    }),
    VALUE("--sheet-tab", r.o.sheet_tab = parse_whole_number(v, U64_MAX).value_or(0)),
    VALUE("--open-quest", (r.o.open_quest = std::string(v), r.o.actions.open_quest = r.o.open_quest)),
    // Scripted actions, world and pack.
    VALUE("--walk", r.o.actions.walk = parse_tile(v)),
    FLAG("--climb", actions.climb),
    VALUE("--drop", r.o.actions.drop = parse_whole_number(v, U64_MAX)),
    VALUE("--gather", r.o.actions.gather = std::string(v)),
    VALUE("--make", {
      r.o.actions.make = game::recipe_by_key(v);
      if (!r.o.actions.make) r.w.push_back(fmt::format("unknown recipe {}", v));
    }),
    VALUE("--wear", r.o.actions.wear = item_list(v, r.w)),
    FLAG("--eat", actions.eat),
    FLAG("--grave", actions.grave),
    VALUE("--attack", {
      if (creature_kind_by_name(v) != NO_CREATURE_KIND)
        r.o.actions.attack = std::string(v);
      else
        r.w.push_back(fmt::format("unknown monster {}", v));
    }),
    VALUE("--say", r.o.actions.say = std::string(v)),
    VALUE("--type", r.o.actions.type_text = std::string(v)),
    VALUE("--search", r.o.actions.search = std::string(v)),
    VALUE("--pick", r.o.actions.pick = item_arg(v, r.w)),
    VALUE("--mouse", r.o.actions.mouse = parse_point(v)),
    FLAG("--right-click", actions.right_click),
    VALUE("--drag", r.o.actions.drag = parse_point(v)),
    VALUE("--wheel", r.o.actions.wheel = parse_decimal(v)),
    VALUE("--after", {
      r.o.actions.after = word_of(v, MOMENT_WORDS);
      if (!r.o.actions.after) r.w.push_back(fmt::format("unknown moment {}", v));
    }),
    // Scripted actions, panels and market.
    VALUE("--open-make", {
      r.o.actions.open_make = game::station_by_key(v);
      if (!r.o.actions.open_make) r.w.push_back(fmt::format("unknown station {}", v));
    }),
    VALUE("--make-bar", r.o.actions.make_bar = item_arg(v, r.w)),
    FLAG("--trade", actions.trade),
    VALUE("--trade-with", r.o.actions.trade_with = std::string(v)),
    VALUE("--trade-back", r.o.actions.trade_back = std::string(v)),
    VALUE("--offer", r.o.actions.offer = item_list(v, r.w)),
    FLAG("--accept", actions.accept),
    FLAG("--sell", actions.sell),
    FLAG("--bank", actions.bank),
    FLAG("--spoils", actions.spoils),
    FLAG("--market", actions.market),
    VALUE("--market-item", r.o.actions.market_item = item_arg(v, r.w)),
    VALUE("--market-tab", {
      r.o.actions.market_tab = word_of(v, MARKET_TAB_WORDS);
      if (!r.o.actions.market_tab) r.w.push_back(fmt::format("unknown market tab {}", v));
    }),
    VALUE("--market-slot", r.o.actions.market_slot = parse_whole_number(v, U64_MAX)),
    VALUE("--modify", r.o.actions.modify = parse_whole_number(v, U64_MAX)),
    VALUE("--chart", {
      r.o.actions.chart = word_of(v, CHART_WORDS);
      if (!r.o.actions.chart) r.w.push_back(fmt::format("unknown chart {}", v));
    }),
    VALUE("--order", {
      r.o.actions.order = word_of(v, ORDER_WORDS);
      if (!r.o.actions.order) r.w.push_back(fmt::format("unknown order side {}", v));
    }),
    // Scripted actions, people and messages.
    VALUE("--talk", {
      r.o.actions.talk = nullptr;
      for (const game::NpcDef* npc : game::npc_defs())
        if (npc->key == v) {
          r.o.actions.talk = npc;
          break;
        }
      if (!r.o.actions.talk) r.w.push_back(fmt::format("unknown NPC {}", v));
    }),
    VALUE("--pages", r.o.actions.pages = parse_whole_number(v, U64_MAX).value_or(0)),
    VALUE("--choose", {
      if (auto list = parse_number_list(v))
        r.o.actions.choose = std::move(*list);
      else
        r.w.push_back(fmt::format("unknown choices {}", v));
    }),
    VALUE("--answer", {
      if (v == "yes")
        r.o.actions.answer = true;
      else if (v == "no")
        r.o.actions.answer = false;
      else {
        r.o.actions.answer.reset();
        r.w.push_back(fmt::format("unknown answer {}", v));
      }
    }),
    VALUE("--message", {
      const std::size_t colon = v.find(':');
      if (colon == std::string_view::npos)
        r.w.push_back(fmt::format("expected NAME:TEXT, got {}", v));
      else
        r.o.actions.message = std::pair{std::string(v.substr(0, colon)), std::string(v.substr(colon + 1))};
    }),
    VALUE("--message-after", r.o.actions.message_after = parse_whole_number(v, U64_MAX).value_or(0)),
    VALUE("--follow", r.o.actions.follow = std::string(v)),
    VALUE("--mute", r.o.actions.mute = std::string(v)),
    VALUE("--unmute", r.o.actions.unmute = std::string(v)),
};

#undef FLAG
#undef VALUE

const OptionRule* rule_of(std::string_view arg) {
  for (const OptionRule& rule : RULES)
    if (rule.name == arg) return &rule;
  return nullptr;
}

// How the reading takes each word, for the values, the warnings and the
// bytes that may be the password. A password must never reach a warning,
// another option's value or the system's copy of the command line.
constexpr std::size_t NOT_SECRET = std::string_view::npos;

bool is_password_rule(const OptionRule& rule) { return rule.name == "--password"; }

// Compared in place, without a copy of what may be the password.
bool same_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

// A known option in any letter case, the password's excepted: a word after
// it or after its "=" is no secret.
bool names_open_option(std::string_view word) {
  for (const OptionRule& rule : RULES)
    if (!is_password_rule(rule) && same_ignoring_ascii_case(word, rule.name)) return true;
  return false;
}

// Dashes of any typography, which a hand or a word processor may put for
// "--".
bool is_dash(char32_t c) {
  switch (c) {
    case U'-': case U'\u2010': case U'\u2011': case U'\u2012': case U'\u2013': case U'\u2014': case U'\u2015':
    case U'\u2212': case U'\uFE58': case U'\uFE63': case U'\uFF0D':
      return true;
    default:
      return false;
  }
}

// Quotes and spaces left around an option's name that was quoted with its
// value.
bool is_quote_or_space(char32_t c) {
  switch (c) {
    case U'"': case U'\'': case U'\u2018': case U'\u2019': case U'\u201C': case U'\u201D': case U'\u00AB':
    case U'\u00BB': case U' ': case U'\t':
      return true;
    default:
      return false;
  }
}

bool is_separator(char c) { return c == '=' || c == ':' || c == ' ' || c == '\t'; }

// A word that names the password option in another form than the option
// itself: "password" in any letter case after dashes of any kind, quotes and
// spaces ("\u2014password", "--password:X", "--password X" as one word,
// "--PASSWORD=X"), or without a dash alone or before "=", ":" or a space
// ("password", "password:X").
struct PasswordName {
  std::size_t end = 0;  // where the name ends
  bool dashed = false;  // written as an option
};

std::optional<PasswordName> password_name(std::string_view word) {
  PasswordName name;
  std::size_t at = 0;
  while (at < word.size()) {
    const base::Utf8Step step = base::utf8_step(word, at);
    if (!step.well_formed || !(is_dash(step.code) || is_quote_or_space(step.code))) break;
    name.dashed |= is_dash(step.code);
    at += step.length;
  }
  constexpr std::string_view NAME = "password";
  if (!same_ignoring_ascii_case(word.substr(at, NAME.size()), NAME)) return std::nullopt;
  name.end = at + NAME.size();
  if (!name.dashed && name.end < word.size() && !is_separator(word[name.end])) return std::nullopt;
  return name;
}

// An option-like word the reading does not know may be a misspelt password
// option, and the word after it the password; so may any word that names
// the password option.
bool may_precede_secret(std::string_view word) {
  if (password_name(word)) return true;
  return word.starts_with('-') && word.find('=') == std::string_view::npos && !names_open_option(word);
}

// Where the part of a word that may be the password begins: after the name
// of the password option (and its "=" or ":"), or after the "=" of an
// option-like word.
std::size_t inline_secret_at(std::string_view word) {
  if (const std::optional<PasswordName> name = password_name(word)) {
    const bool separator = name->end < word.size() && (word[name->end] == '=' || word[name->end] == ':');
    return separator ? name->end + 1 : name->end;
  }
  const std::size_t equals = word.find('=');
  if (!word.starts_with('-') || equals == std::string_view::npos || names_open_option(word.substr(0, equals)))
    return NOT_SECRET;
  return equals + 1;
}

// Only the password takes any word as its value: another option does not
// take a known option's name, nor a word written as the password option
// with more after its name ("--password=…").
bool takes_as_value(const OptionRule& rule, std::string_view word) {
  if (is_password_rule(rule)) return true;
  const std::optional<PasswordName> name = password_name(word);
  return !rule_of(word) && !(name && name->dashed && name->end < word.size());
}

struct WordRead {
  const OptionRule* option = nullptr;  // the option the word names or is the value of; none: unknown
  bool is_value = false;
  bool value_missing = false;  // an option followed by another option
  std::size_t secret_from = NOT_SECRET;
};

std::vector<WordRead> read_words(std::span<const std::string> args) {
  std::vector<WordRead> words(args.size());
  bool after_maybe_secret = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    WordRead& word = words[i];
    word.option = rule_of(args[i]);
    if (!word.option) {
      word.secret_from = after_maybe_secret ? 0 : inline_secret_at(args[i]);
      after_maybe_secret = may_precede_secret(args[i]);
      continue;
    }
    after_maybe_secret = false;
    if (word.option->flag || i + 1 == args.size()) continue;
    if (!takes_as_value(*word.option, args[i + 1])) {
      word.value_missing = true;
      continue;
    }
    ++i;
    words[i] = WordRead{word.option, true, false, is_password_rule(*word.option) ? 0 : NOT_SECRET};
    after_maybe_secret = may_precede_secret(args[i]);
  }
  return words;
}

// A word as a warning shows it: from its secret part on, "…".
std::string shown_word(std::string_view word, std::size_t secret_from) {
  if (secret_from >= word.size()) return std::string(word);
  return fmt::format("{}…", word.substr(0, secret_from));
}

struct RecordedArgs {
  std::mutex lock;
  std::vector<std::string> args;
  std::optional<std::string> environment_password;
};
RecordedArgs& recorded_args() {
  static RecordedArgs recorded;
  return recorded;
}

}  // namespace

std::optional<std::uint64_t> parse_whole_number(std::string_view text, std::uint64_t max) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<float> parse_decimal(std::string_view text) {
  // Checked by hand first: the library reader also takes "nan", "inf" and hex.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t number_start = at;
  auto digits = [&] {
    const std::size_t from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - from;
  };
  std::size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  float value = 0;
  const char* first = text.data() + number_start;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) {
    // Too small for an f32 reads as its nearest f32 (0 or a subnormal); too
    // large does not read.
    double wide = 0;
    const auto wide_read = std::from_chars(first, last, wide);
    if (wide_read.ec == std::errc{}) {
      if (!(std::fabs(wide) < 1.0)) return std::nullopt;
      value = static_cast<float>(wide);
    } else {
      const std::size_t e = text.find_first_of("eE");
      if (e == std::string_view::npos || text.substr(e + 1).find('-') == std::string_view::npos) return std::nullopt;
      value = 0;
    }
  } else if (error != std::errc{} || end != last || !std::isfinite(value)) {
    return std::nullopt;
  }
  return text[0] == '-' ? -value : value;
}

std::optional<WindowSize> parse_window_size(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = parse_signed32(trim_white_space(text.substr(0, x)));
  const auto height = parse_signed32(trim_white_space(text.substr(x + 1)));
  if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return WindowSize{*width, *height};
}

std::optional<PointValue> parse_point(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = parse_decimal(trim_white_space(text.substr(0, comma)));
  const auto y = parse_decimal(trim_white_space(text.substr(comma + 1)));
  if (!x || !y) return std::nullopt;
  return PointValue{*x, *y};
}

std::optional<std::vector<std::uint64_t>> parse_number_list(std::string_view text) {
  std::vector<std::uint64_t> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const auto piece = trim_white_space(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    const auto value = parse_whole_number(piece, U64_MAX);
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

ParsedOptions parse_options(std::span<const std::string> args) {
  ParsedOptions parsed;
  Reader reader{parsed.options, parsed.warnings};
  const std::vector<WordRead> words = read_words(args);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const WordRead& word = words[i];
    if (!word.option)
      parsed.warnings.push_back(fmt::format("unknown argument {}", shown_word(args[i], word.secret_from)));
    else if (word.is_value)
      word.option->valued(reader, args[i]);
    else if (word.option->flag)
      word.option->flag(parsed.options);
    else if (word.value_missing)
      parsed.warnings.push_back(fmt::format("{} is missing its value", word.option->name));
    else if (i + 1 == args.size())
      word.option->valued(reader, std::string_view());
  }
  return parsed;
}

void record_process_args(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const std::vector<WordRead> words = read_words(args);
  // Every local user can read the system's copy of the command line: it is
  // overwritten first, before anything else is done with the words.
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].secret_from == NOT_SECRET) continue;
    char* word = argv[i + 1];
    const std::size_t length = std::strlen(word);
    if (words[i].secret_from < length) std::memset(word + words[i].secret_from, '*', length - words[i].secret_from);
  }
  std::vector<std::size_t> password_words, hidden_words;
  bool password_option = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool password = words[i].option != nullptr && is_password_rule(*words[i].option);
    password_option |= password;
    if (password && words[i].is_value)
      password_words.push_back(i);
    else if (words[i].secret_from != NOT_SECRET)
      hidden_words.push_back(i);
  }
  // A restarting program leaves the password's words empty and hands it
  // over; a user may give it the same way, with no password option at all.
  std::optional<std::string> from_environment;
  if (std::optional<std::string> handed = take_handed_password()) {
    for (std::size_t at : password_words)
      if (args[at].empty()) args[at] = *handed;
    if (!password_option) from_environment = std::move(handed);
    wipe_text(handed);
  }
  keep_process_arguments(args, std::move(password_words), std::move(hidden_words), from_environment.value_or(""));
  RecordedArgs& recorded = recorded_args();
  std::lock_guard lock(recorded.lock);
  for (std::string& arg : recorded.args) wipe_text(arg);
  wipe_text(recorded.environment_password);
  recorded.args = std::move(args);
  recorded.environment_password = std::move(from_environment);
}

std::vector<std::string> collect_args() {
  RecordedArgs& recorded = recorded_args();
  std::lock_guard lock(recorded.lock);
  return recorded.args;
}

std::optional<std::string> environment_password() {
  RecordedArgs& recorded = recorded_args();
  std::lock_guard lock(recorded.lock);
  return recorded.environment_password;
}

bool screenshot_path_given(std::span<const std::string> args) {
  const ParsedOptions parsed = parse_options(args);
  return parsed.options.screenshot && !parsed.options.screenshot->empty();
}

}  // namespace dm::client
