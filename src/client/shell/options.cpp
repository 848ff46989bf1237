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

#include "base/numeric.hpp"
#include "base/utf8.hpp"
#include "client/art/creature_kinds.hpp"
#include "client/process/handed_password.hpp"
#include "client/process/kept_arguments.hpp"
#include "client/shell/secret.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "server/settings.hpp"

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

// One option: how it is written, the form of its value (none for a flag),
// one line on what it does, and how it is read. The same rows make the
// reading and the list that "--help" prints.
struct OptionRule {
  std::string_view name;
  std::string_view form;
  std::string_view what;
  Flag flag = nullptr;
  Valued valued = nullptr;
  std::string_view short_name = {};
};

#define FLAG(NAME, FIELD, WHAT) OptionRule{NAME, {}, WHAT, [](Options& o) { o.FIELD = true; }, nullptr}
#define VALUE(NAME, FORM, WHAT, ...) \
  OptionRule{NAME, FORM, WHAT, nullptr, [](Reader& r, std::string_view v) { __VA_ARGS__; }}

const OptionRule SERVER_AND_LOGIN[] = {
    VALUE("--server", "HOST:PORT", "the game server to connect to (the build's own server by default)",
          r.o.server = std::string(v)),
    VALUE("--server-name", "NAME", "the name the server's certificate must carry",
          r.o.server_name = std::string(v)),
    VALUE("--cert", "FILE", "the server certificate to trust (DER), in place of the built-in one",
          r.o.cert = std::string(v); r.o.cert_given = true),
    VALUE("--name", "NAME", "the player's name, filled into the login form", r.o.name = std::string(v)),
    VALUE("--password", "TEXT",
          "the password: a --screenshot run with --name logs in with it at once; a window checks for updates first "
          "and leaves the password field to the player. Other users can read it on the command line: prefer "
          "DUNMARSH_PASSWORD",
          wipe_text(r.o.password); r.o.password.emplace(v)),
};

const OptionRule WINDOW[] = {
    VALUE("--window", "WxH", "the window's size in pixels", {
      r.o.window = parse_window_size(v);
      if (!r.o.window) r.w.push_back(fmt::format("--window takes WxH in pixels, not {}", v));
    }),
    VALUE("--tab", "TAB", "the side tab shown at log-in: inventory, equipment, skills, quests or social",
          r.o.tab = word_of(ascii_lower(v), TAB_WORDS)),
    FLAG("--map", map, "shows the map at log-in"),
    VALUE("--sheet", "SKILL", "opens this skill's sheet at log-in", {
      r.o.sheet.reset();
      for (game::Skill skill : game::all_skills)
        if (game::skill_def(skill).key == v) r.o.sheet = skill;
      if (!r.o.sheet) r.w.push_back(fmt::format("unknown skill {}", v));
    }),
    VALUE("--sheet-tab", "N", "the section of that skill's sheet",
          r.o.sheet_tab = parse_whole_number(v, U64_MAX).value_or(0)),
    VALUE("--open-quest", "KEY", "opens this quest at log-in",
          (r.o.open_quest = std::string(v), r.o.actions.open_quest = r.o.open_quest)),
};

const OptionRule SCREENSHOT_AND_GALLERIES[] = {
    VALUE("--screenshot", "FILE.png", "renders without a window, writes this picture and exits",
          r.o.screenshot = std::string(v)),
    VALUE("--frames", "N", "the frames a screenshot waits before it is taken (10)",
          r.o.frames = static_cast<std::uint32_t>(parse_whole_number(v, U32_MAX).value_or(10))),
    VALUE("--skip", "TICK", "the server tick the world must reach before the frames count",
          r.o.skip = parse_whole_number(v, U64_MAX).value_or(0)),
    VALUE("--span", "F", "the game view's zoom span in a screenshot (25)", r.o.span = parse_decimal(v)),
    VALUE("--players-online", "N", "shows this count of players online and asks the server for none", {
      const auto n = parse_whole_number(v, U32_MAX);
      r.o.players_online = n ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*n)) : std::nullopt;
      if (!n) r.w.push_back(fmt::format("unknown count {}", v));
    }),
    FLAG("--gallery", gallery, "shows the gallery of nodes, stations and items in place of the login screen"),
    FLAG("--gallery-town", gallery_town, "shows the town gallery"),
    FLAG("--gallery-country", gallery_country, "shows the gallery of the lands outside the town"),
    FLAG("--gallery-bodies", gallery_bodies, "shows the gallery of monsters of many parts"),
    FLAG("--gallery-fauna", gallery_fauna, "shows the gallery of creatures"),
    FLAG("--gallery-wardrobe", gallery_wardrobe, "shows the gallery of dressed people"),
};

// Performed by the game screen itself once the game is on screen.
const OptionRule SCRIPTED_ACTIONS[] = {
    VALUE("--walk", "X,Y", "walks to this tile", r.o.actions.walk = parse_tile(v)),
    FLAG("--climb", actions.climb, "takes the nearest passage up or down"),
    VALUE("--drop", "SLOT", "drops the item in this pack slot", r.o.actions.drop = parse_whole_number(v, U64_MAX)),
    VALUE("--gather", "NAME", "gathers from the first resource node of this name",
          r.o.actions.gather = std::string(v)),
    VALUE("--make", "RECIPE", "makes this recipe", {
      r.o.actions.make = game::recipe_by_key(v);
      if (!r.o.actions.make) r.w.push_back(fmt::format("unknown recipe {}", v));
    }),
    VALUE("--wear", "ITEM,ITEM", "wears these items", r.o.actions.wear = item_list(v, r.w)),
    FLAG("--eat", actions.eat, "eats the first food in the pack"),
    FLAG("--grave", actions.grave, "opens the player's own grave"),
    VALUE("--attack", "MONSTER", "attacks the nearest monster of this kind", {
      if (creature_kind_by_name(v) != NO_CREATURE_KIND)
        r.o.actions.attack = std::string(v);
      else
        r.w.push_back(fmt::format("unknown monster {}", v));
    }),
    VALUE("--say", "TEXT", "says this in the chat", r.o.actions.say = std::string(v)),
    VALUE("--type", "TEXT", "types this into the field another action opens", r.o.actions.type_text = std::string(v)),
    VALUE("--search", "TEXT", "searches the open bank or market for this", r.o.actions.search = std::string(v)),
    VALUE("--pick", "ITEM", "offers an amount of this item, the amount typed by --type",
          r.o.actions.pick = item_arg(v, r.w)),
    VALUE("--mouse", "X,Y", "puts the pointer here", r.o.actions.mouse = parse_point(v)),
    FLAG("--right-click", actions.right_click, "clicks the right button at the pointer"),
    VALUE("--drag", "X,Y", "drags from the pointer to here", r.o.actions.drag = parse_point(v)),
    VALUE("--wheel", "F", "turns the wheel by this much", r.o.actions.wheel = parse_decimal(v)),
    VALUE("--after", "MOMENT", "the moment a screenshot waits for: death, meal, shot or said", {
      r.o.actions.after = word_of(v, MOMENT_WORDS);
      if (!r.o.actions.after) r.w.push_back(fmt::format("unknown moment {}", v));
    }),
    VALUE("--open-make", "STATION", "uses the nearest station of this kind", {
      r.o.actions.open_make = game::station_by_key(v);
      if (!r.o.actions.open_make) r.w.push_back(fmt::format("unknown station {}", v));
    }),
    VALUE("--make-bar", "ITEM", "selects this item in the open make dialog", r.o.actions.make_bar = item_arg(v, r.w)),
    FLAG("--trade", actions.trade, "trades with the first person who buys things"),
    VALUE("--trade-with", "NAME", "asks this player to trade", r.o.actions.trade_with = std::string(v)),
    VALUE("--trade-back", "NAME", "asks this player to trade whenever he asks", r.o.actions.trade_back = std::string(v)),
    VALUE("--offer", "ITEM,ITEM", "offers these items in the open sale or trade", r.o.actions.offer = item_list(v, r.w)),
    FLAG("--accept", actions.accept, "accepts the trade"),
    FLAG("--sell", actions.sell, "confirms the sale"),
    FLAG("--bank", actions.bank, "opens the nearest bank"),
    FLAG("--spoils", actions.spoils, "shows the open bank's spoils"),
    FLAG("--market", actions.market, "opens the nearest market"),
    VALUE("--market-item", "ITEM", "shows this item in the open market", r.o.actions.market_item = item_arg(v, r.w)),
    VALUE("--market-tab", "TAB", "the market's page: browse, orders or transactions", {
      r.o.actions.market_tab = word_of(v, MARKET_TAB_WORDS);
      if (!r.o.actions.market_tab) r.w.push_back(fmt::format("unknown market tab {}", v));
    }),
    VALUE("--market-slot", "SLOT", "clicks this pack slot in the open market",
          r.o.actions.market_slot = parse_whole_number(v, U64_MAX)),
    VALUE("--modify", "N", "opens the price editor of the player's own order N",
          r.o.actions.modify = parse_whole_number(v, U64_MAX)),
    VALUE("--chart", "KIND", "the market's chart: price or orders", {
      r.o.actions.chart = word_of(v, CHART_WORDS);
      if (!r.o.actions.chart) r.w.push_back(fmt::format("unknown chart {}", v));
    }),
    VALUE("--order", "SIDE", "the market form's side: sell or buy", {
      r.o.actions.order = word_of(v, ORDER_WORDS);
      if (!r.o.actions.order) r.w.push_back(fmt::format("unknown order side {}", v));
    }),
    VALUE("--talk", "NPC", "talks to the nearest person of this kind", {
      r.o.actions.talk = nullptr;
      for (const game::NpcDef* npc : game::npc_defs())
        if (npc->key == v) {
          r.o.actions.talk = npc;
          break;
        }
      if (!r.o.actions.talk) r.w.push_back(fmt::format("unknown NPC {}", v));
    }),
    VALUE("--pages", "N", "turns this many dialogue pages",
          r.o.actions.pages = parse_whole_number(v, U64_MAX).value_or(0)),
    VALUE("--choose", "N,N", "makes these dialogue choices in turn", {
      if (auto list = parse_number_list(v))
        r.o.actions.choose = std::move(*list);
      else
        r.w.push_back(fmt::format("unknown choices {}", v));
    }),
    VALUE("--answer", "yes/no", "answers the dialogue's question", {
      if (v == "yes")
        r.o.actions.answer = true;
      else if (v == "no")
        r.o.actions.answer = false;
      else {
        r.o.actions.answer.reset();
        r.w.push_back(fmt::format("unknown answer {}", v));
      }
    }),
    VALUE("--message", "NAME:TEXT", "sends this player this message", {
      const std::size_t colon = v.find(':');
      if (colon == std::string_view::npos)
        r.w.push_back(fmt::format("expected NAME:TEXT, got {}", v));
      else
        r.o.actions.message = std::pair{std::string(v.substr(0, colon)), std::string(v.substr(colon + 1))};
    }),
    VALUE("--message-after", "N", "the ticks the message waits",
          r.o.actions.message_after = parse_whole_number(v, U64_MAX).value_or(0)),
    VALUE("--follow", "NAME", "follows this player", r.o.actions.follow = std::string(v)),
    VALUE("--mute", "NAME", "opens the dialog that mutes this player", r.o.actions.mute = std::string(v)),
    VALUE("--unmute", "NAME", "shows this player in the list of the muted", r.o.actions.unmute = std::string(v)),
};

const OptionRule DIAGNOSTICS[] = {
    FLAG("--perf", perf, "prints how long the fonts and the frames take"),
    OptionRule{"--help", {}, "prints this list and exits", [](Options& o) { o.help = true; }, nullptr, "-h"},
};

#undef FLAG
#undef VALUE

struct OptionGroup {
  std::string_view title;
  std::span<const OptionRule> rules;
};
const OptionGroup GROUPS[] = {{"Server and login", SERVER_AND_LOGIN},
                              {"Window", WINDOW},
                              {"Screenshot and galleries", SCREENSHOT_AND_GALLERIES},
                              {"Scripted actions, performed once the game is on screen", SCRIPTED_ACTIONS},
                              {"Diagnostics", DIAGNOSTICS}};

// Every rule, the groups in order.
template <class F>
const OptionRule* find_rule(F&& wanted) {
  for (const OptionGroup& group : GROUPS)
    for (const OptionRule& rule : group.rules)
      if (wanted(rule)) return &rule;
  return nullptr;
}

const OptionRule* rule_of(std::string_view arg) {
  return find_rule([arg](const OptionRule& rule) { return rule.name == arg || (!rule.short_name.empty() && rule.short_name == arg); });
}

// How the reading takes each word, for the values, the warnings and the
// bytes that may be the password. A password must never reach a warning,
// another option's value or the system's copy of the command line.
constexpr std::size_t NOT_SECRET = std::string_view::npos;

bool is_password_rule(const OptionRule& rule) { return rule.name == "--password"; }

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compared in place, without a copy of what may be the password.
bool same_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) { return lower_ascii(a) == b; });
}

bool starts_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  return same_ignoring_ascii_case(text.substr(0, lower.size()), lower);
}

bool holds_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  return std::search(text.begin(), text.end(), lower.begin(), lower.end(),
                     [](char a, char b) { return lower_ascii(a) == b; }) != text.end();
}

// A known option in any letter case, the password's excepted: a word after
// it or after its "=" is no secret.
bool names_open_option(std::string_view word) {
  return find_rule([word](const OptionRule& rule) {
           return !is_password_rule(rule) && same_ignoring_ascii_case(word, rule.name);
         }) != nullptr;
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

// Other systems' option marks; also how a path begins, so they never make a
// word an option.
bool is_slash(char32_t c) { return c == U'/' || c == U'\\'; }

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

// A word that may name the password: after any dashes, slashes, quotes and
// spaces, it holds "pass" in any letter case ("passwd", "/password",
// "--PASS=X", "mypass"), or it is "pw", alone or before "=", ":" or a space.
// No longer list of names can foresee every hand; this rule hides them all.
struct PasswordName {
  std::size_t end = 0;  // where the part a warning may show ends
  bool dashed = false;  // written as an option, with a dash
};

std::optional<PasswordName> password_name(std::string_view word) {
  PasswordName name;
  std::size_t at = 0;
  while (at < word.size()) {
    const base::Utf8Step step = base::utf8_step(word, at);
    if (!step.well_formed || !(is_dash(step.code) || is_slash(step.code) || is_quote_or_space(step.code))) break;
    name.dashed |= is_dash(step.code);
    at += step.length;
  }
  const std::string_view rest = word.substr(at);
  const bool pw = starts_ignoring_ascii_case(rest, "pw") && (rest.size() == 2 || is_separator(rest[2]));
  if (!pw && !holds_ignoring_ascii_case(rest, "pass")) return std::nullopt;
  // Shown: a name the word begins with; anything else of it may be the
  // password itself.
  constexpr std::string_view SHOWN[] = {"password", "passwd", "pass", "pw"};
  const auto shown = std::ranges::find_if(SHOWN, [&](std::string_view n) { return starts_ignoring_ascii_case(rest, n); });
  name.end = at + (shown == std::end(SHOWN) ? 0 : shown->size());
  return name;
}

// An option-like word the reading does not know may be a misspelt password
// option, and the word after it the password; so may any word that names
// the password.
bool may_precede_secret(std::string_view word) {
  if (password_name(word)) return true;
  return word.starts_with('-') && word.find('=') == std::string_view::npos && !names_open_option(word);
}

// Where the part of a word that may be the password begins: after the name
// of the password (and its "=" or ":"), or after the "=" of an option-like
// word.
std::size_t inline_secret_at(std::string_view word) {
  if (const std::optional<PasswordName> name = password_name(word)) {
    const bool separator = name->end > 0 && name->end < word.size() &&
                           (word[name->end] == '=' || word[name->end] == ':');
    return separator ? name->end + 1 : name->end;
  }
  const std::size_t equals = word.find('=');
  if (!word.starts_with('-') || equals == std::string_view::npos || names_open_option(word.substr(0, equals)))
    return NOT_SECRET;
  return equals + 1;
}

struct WordRead {
  const OptionRule* option = nullptr;  // the option the word names or is the value of; none: unknown
  bool is_value = false;
  bool value_missing = false;  // an option with nothing after it
  std::size_t secret_from = NOT_SECRET;
  bool about_password = false;  // the password's value, or hidden as a form of the password
};

// Where a value of another option hides a part: only a value written as the
// password option with more after its name ("--password=…"), and only that
// more; a path that holds "pass" stays as it is.
std::size_t value_secret_at(std::string_view value) {
  const std::optional<PasswordName> name = password_name(value);
  if (!name || !name->dashed || name->end >= value.size()) return NOT_SECRET;
  return inline_secret_at(value);
}

// An option that takes a value takes the next word, whatever it is.
std::vector<WordRead> read_words(std::span<const std::string> args) {
  std::vector<WordRead> words(args.size());
  bool after_maybe_secret = false, after_password_name = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    WordRead& word = words[i];
    word.option = rule_of(args[i]);
    if (!word.option) {
      const bool named = password_name(args[i]).has_value();
      word.secret_from = after_maybe_secret ? 0 : inline_secret_at(args[i]);
      word.about_password = named || (after_maybe_secret && after_password_name);
      after_maybe_secret = may_precede_secret(args[i]);
      after_password_name = named;
      continue;
    }
    after_maybe_secret = after_password_name = false;
    if (word.option->flag) continue;
    if (i + 1 == args.size()) {
      word.value_missing = true;
      continue;
    }
    ++i;
    const bool password = is_password_rule(*word.option);
    const std::size_t secret_from = password ? 0 : value_secret_at(args[i]);
    words[i] = WordRead{word.option, true, false, secret_from, password || secret_from != NOT_SECRET};
    // A value may name the password as an unknown word does: the word after
    // it is hidden the same way.
    after_maybe_secret = may_precede_secret(args[i]);
    after_password_name = password_name(args[i]).has_value();
  }
  return words;
}

// What a warning shows for a secret part.
constexpr std::string_view HIDDEN_MARK = "…";

// A word as a warning shows it: from its secret part on, the mark.
std::string shown_word(std::string_view word, std::size_t secret_from) {
  if (secret_from >= word.size()) return std::string(word);
  return fmt::format("{}{}", word.substr(0, secret_from), HIDDEN_MARK);
}

// The arguments as recorded hold no password: its words are empty and the
// other secret parts "…".
struct RecordedArgs {
  std::mutex lock;
  std::vector<std::string> args;
  std::vector<std::size_t> given_password_words;  // the password's words that held one
  bool password_on_command_line = false;
  bool screenshot_word = false;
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
    if (!word.option) {
      parsed.warnings.push_back(fmt::format("unknown argument {}", shown_word(args[i], word.secret_from)));
    } else if (word.is_value && is_password_rule(*word.option)) {
      word.option->valued(reader, args[i]);
    } else if (word.is_value) {
      // Read as the recorded arguments show it, so that no reading holds a
      // hidden part.
      word.option->valued(reader, shown_word(args[i], word.secret_from));
    } else if (word.option->flag) {
      word.option->flag(parsed.options);
    } else if (word.value_missing) {
      // The last word's value is the empty text, read and warned about as
      // any other value would be.
      word.option->valued(reader, std::string_view());
    }
  }
  return parsed;
}

void forget_password(Options& options) {
  wipe_text(options.password);
  options.password.reset();
}

void record_process_args(int argc, char** argv) {
  std::vector<std::string> args;
  // Room up front: a growing vector would leave copies of short words behind.
  args.reserve(static_cast<std::size_t>(std::max(argc, 1)));
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const std::vector<WordRead> words = read_words(args);
  // Every local user can read the system's copy of the command line: it is
  // overwritten first, before anything else is done with the words.
  bool password_on_command_line = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].secret_from == NOT_SECRET) continue;
    const std::size_t length = std::strlen(argv[i + 1]);
    if (words[i].secret_from < length)
      std::memset(argv[i + 1] + words[i].secret_from, '*', length - words[i].secret_from);
    password_on_command_line |= words[i].about_password && words[i].secret_from < length;
  }
  std::vector<std::size_t> password_words, hidden_words;
  bool password_option = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool password = words[i].option != nullptr && is_password_rule(*words[i].option);
    password_option |= password;
    if (password && words[i].is_value) {
      password_words.push_back(i);
    } else if (words[i].secret_from != NOT_SECRET) {
      // A restart leaves out a hidden value with its option, so that the
      // words after them keep their meaning.
      if (words[i].is_value) hidden_words.push_back(i - 1);
      hidden_words.push_back(i);
    }
  }
  // A restarting program leaves the password's words empty and hands it
  // over; a user may give it the same way, or with no password option at
  // all. The program starting itself again leaves them "…" where they held
  // it, and says so beside them: a "…" the user typed is a password. What
  // the reading takes is kept, once, for the App and a restart.
  std::optional<std::string> handed = take_handed_password();
  const bool marked = take_password_marks();
  std::vector<std::size_t> given_password_words;
  for (std::size_t at : password_words)
    if (!args[at].empty()) given_password_words.push_back(at);
  std::optional<std::string> password;
  if (password_option) {
    // A mark with nothing handed for it stands for no password, as an empty
    // word does. Assigned in place: a temporary copy would leave the
    // password on the stack.
    for (std::size_t at : password_words) {
      const bool mark = marked && args[at] == HIDDEN_MARK;
      if (mark && !handed)
        args[at].clear();
      else if (handed && (mark || args[at].empty()))
        args[at].assign(*handed);
    }
    ParsedOptions parsed = parse_options(args);
    password = std::move(parsed.options.password);
  } else if (handed) {
    password.emplace(*handed);
  }
  // Counted with the handed password in its words, as the words were first
  // given.
  const bool screenshot_word = std::ranges::find(args, "--screenshot") != args.end();
  wipe_text(handed);
  for (std::size_t at : password_words) wipe_text(args[at]);
  // Hidden parts are recorded as a warning shows them, so that reading the
  // record again warns as the first reading did.
  for (std::size_t at : hidden_words) {
    std::string shown = shown_word(args[at], words[at].secret_from);
    wipe_text(args[at]);
    args[at] = std::move(shown);
  }
  keep_process_arguments(args, password_words, hidden_words, std::move(password));
  RecordedArgs& recorded = recorded_args();
  std::lock_guard lock(recorded.lock);
  recorded.args = std::move(args);
  recorded.given_password_words = std::move(given_password_words);
  recorded.password_on_command_line = password_on_command_line;
  recorded.screenshot_word = screenshot_word;
}

std::vector<std::string> collect_args() {
  RecordedArgs& recorded = recorded_args();
  std::lock_guard lock(recorded.lock);
  return recorded.args;
}

std::vector<std::string> args_to_start_again() {
  RecordedArgs& recorded = recorded_args();
  std::lock_guard lock(recorded.lock);
  std::vector<std::string> args = recorded.args;
  for (std::size_t at : recorded.given_password_words) args[at] = HIDDEN_MARK;
  return args;
}

std::optional<std::string> given_password() { return kept_password(); }

bool read_given_password(const std::function<void(std::string_view)>& use) { return read_kept_password(use); }

bool password_on_command_line() {
  RecordedArgs& recorded = recorded_args();
  std::lock_guard lock(recorded.lock);
  return recorded.password_on_command_line;
}

bool screenshot_word_given() {
  RecordedArgs& recorded = recorded_args();
  std::lock_guard lock(recorded.lock);
  return recorded.screenshot_word;
}

std::optional<std::string> screenshot_path_missing(std::span<const std::string> args) {
  const ParsedOptions parsed = parse_options(args);
  if (parsed.options.screenshot && !parsed.options.screenshot->empty()) return std::nullopt;
  const std::vector<WordRead> words = read_words(args);
  bool standing = false;
  const OptionRule* taken_by = nullptr;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--screenshot") continue;
    standing |= !words[i].is_value;
    // The password's word is never named, not even by the option that took it.
    if (words[i].is_value && !is_password_rule(*words[i].option) && !taken_by) taken_by = words[i].option;
  }
  if (!standing && taken_by)
    return fmt::format("--screenshot is read as the value of {}, so no screenshot path is given", taken_by->name);
  return "--screenshot is missing its value";
}

bool help_asked(std::span<const std::string> args) { return parse_options(args).options.help; }

std::vector<std::string_view> option_names() {
  std::vector<std::string_view> names;
  for (const OptionGroup& group : GROUPS)
    for (const OptionRule& rule : group.rules) {
      names.push_back(rule.name);
      if (!rule.short_name.empty()) names.push_back(rule.short_name);
    }
  return names;
}

namespace {

// How an option is written in the lists: its names and its value's form.
std::string option_usage(const OptionRule& rule) {
  std::string usage(rule.name);
  if (!rule.short_name.empty()) usage = fmt::format("{}, {}", rule.short_name, rule.name);
  if (!rule.form.empty()) usage += fmt::format(" {}", rule.form);
  return usage;
}

}  // namespace

std::string options_help() {
  std::size_t width = 0;
  for (const OptionGroup& group : GROUPS)
    for (const OptionRule& rule : group.rules) width = std::max(width, option_usage(rule).size());
  std::string text =
      "Usage: dunmarsh [OPTION]...\n"
      "Each option that takes a value takes the word after it, whatever it looks like.\n"
      "DUNMARSH_PASSWORD in the environment gives the password without putting it on\n"
      "the command line.\n";
  for (const OptionGroup& group : GROUPS) {
    text += fmt::format("\n{}:\n", group.title);
    for (const OptionRule& rule : group.rules) text += fmt::format("  {:<{}}  {}\n", option_usage(rule), width, rule.what);
  }
  return text;
}

std::string options_table() {
  std::string text;
  for (const OptionGroup& group : GROUPS) {
    if (!text.empty()) text += "\n";
    text += fmt::format("{}:\n\n| Option | What it does |\n|---|---|\n", group.title);
    for (const OptionRule& rule : group.rules) text += fmt::format("| `{}` | {} |\n", option_usage(rule), rule.what);
  }
  return text;
}

}  // namespace dm::client
