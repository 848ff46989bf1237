/*
 * Feeds command lines to the option reading and checks the fields they set, the warnings they give
 * and the places where a password could show. Some tests call parse_options with a plain list; the
 * RecordProcessArgs tests first pass a writable argv, and at times environment variables, to
 * record_process_args, then read the result back through collect_args, given_password and
 * restart_command. What is recorded belongs to the process, so that fixture clears it after a
 * test. The remaining tests hold the help text and the README to the option names, try forms of
 * numbers and sizes, and log in to a test server with given names.
 */
#include "client/shell/options.hpp"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "client/process/handed_password.hpp"
#include "client/process/kept_arguments.hpp"
#include "client/login/name_characters.hpp"
#include "client/shell/app.hpp"
#include "client/update/restart.hpp"
#include "game/content/registry.hpp"
#include "protocol/messages/client_message.hpp"
#include "support/test_server.hpp"

namespace dm::client {
namespace {

using Args = std::vector<std::string>;
using Warnings = std::vector<std::string>;

// One table: arguments in, the fields they leave and the warnings, in order.
TEST(ParseOptions, ArgumentsSetFieldsAndWarnInOrder) {
  // A row passes when its warnings match exactly, in number, order and wording, and its predicate
  // holds. A row with an empty warning list therefore also claims that the reading stayed silent,
  // as for "--frames five", which falls back to 10 without a word.
  struct Case {
    Args args;
    Warnings warnings;
    std::function<bool(const Options&)> holds;
  };
  // Rows compare item pointers, so an option has to yield the registry's own definition. The null
  // checks below matter for that: were iron_bar null, "pick == iron_bar" would hold even if --pick
  // had read nothing.
  const game::ItemDef* bronze_bar = game::item_by_key("bronze_bar");
  const game::ItemDef* iron_bar = game::item_by_key("iron_bar");
  ASSERT_NE(bronze_bar, nullptr);
  ASSERT_NE(iron_bar, nullptr);
  // Rows that repeat an option show what a bad second value does to a good first one, and this
  // differs by option. "--frames 3 --frames 4294967296" goes back to the default 10, since the
  // number is one more than 32 bits hold, and --window, --tab, --after, --answer and --talk are
  // left unset. --attack, --message and --choose keep the first value: "--choose 4 --choose 1,,3"
  // still leaves {4}.
  const Case cases[] = {
      {{}, {}, [](const Options& o) {
         return o.server == "localhost:10003" && o.server_name == "localhost" && o.frames == 10 && !o.cert &&
                !o.cert_given && !o.name && o.skip == 0 && !o.window;
       }},
      {{"--Server", "x"}, {"unknown argument --Server", "unknown argument x"},
       [](const Options& o) { return o.server == "localhost:10003"; }},
      // An option that takes a value takes the next word, whatever it looks
      // like, a known option's name too.
      {{"--server", "--gallery"}, {}, [](const Options& o) { return o.server == "--gallery" && !o.gallery; }},
      {{"--say", "--x", "--window", "--perf"}, {"--window takes WxH in pixels, not --perf"},
       [](const Options& o) { return o.actions.say == "--x" && !o.window && !o.perf; }},
      {{"--server", "--name", "Ann"}, {"unknown argument Ann"},
       [](const Options& o) { return o.server == "--name" && !o.name; }},
      {{"--window", "--screenshot", "x.png"},
       {"--window takes WxH in pixels, not --screenshot", "unknown argument x.png"},
       [](const Options& o) { return !o.window && !o.screenshot; }},
      {{"--screenshot", "--frames", "3"}, {"unknown argument 3"},
       [](const Options& o) { return o.screenshot == "--frames" && o.frames == 10; }},
      {{"--name", "--screenshot"}, {}, [](const Options& o) { return o.name == "--screenshot" && !o.screenshot; }},
      {{"--cert", "c.der"}, {}, [](const Options& o) { return o.cert == "c.der" && o.cert_given; }},
      {{"--frames", "+5"}, {}, [](const Options& o) { return o.frames == 5; }},
      {{"--frames", "-5"}, {}, [](const Options& o) { return o.frames == 10; }},
      {{"--frames", "five"}, {}, [](const Options& o) { return o.frames == 10; }},
      {{"--frames", "3", "--frames", "4294967296"}, {}, [](const Options& o) { return o.frames == 10; }},
      {{"--frames", "4294967295"}, {}, [](const Options& o) { return o.frames == 4294967295u; }},
      {{"--players-online", "7x"}, {"unknown count 7x"}, [](const Options& o) { return !o.players_online; }},
      {{"--players-online", "0"}, {}, [](const Options& o) { return o.players_online == 0u; }},
      // The last word's value is the empty text, read as any other value:
      // it warns only where a value that does not read warns.
      {{"--name"}, {}, [](const Options& o) { return o.name == ""; }},
      {{"--server"}, {}, [](const Options& o) { return o.server == ""; }},
      {{"--frames", "3", "--frames"}, {}, [](const Options& o) { return o.frames == 10; }},
      {{"--mouse", "1,2", "--mouse"}, {}, [](const Options& o) { return !o.actions.mouse; }},
      {{"--tab", "social", "--tab"}, {}, [](const Options& o) { return !o.tab; }},
      {{"--gallery", "--window"}, {"--window takes WxH in pixels, not "},
       [](const Options& o) { return o.gallery && !o.window; }},
      {{"--attack", "chicken", "--attack"}, {"unknown monster "},
       [](const Options& o) { return o.actions.attack == "chicken"; }},
      {{"--message", "a:b", "--message"}, {"expected NAME:TEXT, got "},
       [](const Options& o) { return o.actions.message == std::pair<std::string, std::string>{"a", "b"}; }},
      {{"--players-online"}, {"unknown count "}, [](const Options& o) { return !o.players_online; }},
      {{"--wear"}, {"unknown item "}, [](const Options& o) { return o.actions.wear.empty(); }},
      {{"--screenshot"}, {}, [](const Options& o) { return o.screenshot == ""; }},
      {{"--window", "1600x900"}, {}, [](const Options& o) { return o.window == WindowSize{1600, 900}; }},
      {{"--window", "0x900"}, {"--window takes WxH in pixels, not 0x900"},
       [](const Options& o) { return !o.window; }},
      {{"--window", "1600x900", "--window", "abc"}, {"--window takes WxH in pixels, not abc"},
       [](const Options& o) { return !o.window; }},
      {{"--wear", "bronze_bar,nothing,,iron_bar"}, {"unknown item nothing", "unknown item "},
       [&](const Options& o) {
         // The list is cut at its commas into four pieces: "bronze_bar", "nothing", an empty one
         // and "iron_bar". The two known pieces stay in the order given, and the other two each
         // warn, the empty one with nothing after "unknown item ".
         return o.actions.wear == std::vector<const game::ItemDef*>{bronze_bar, iron_bar};
       }},
      {{"--wear", "iron_bar", "--wear", "bronze_bar"}, {},
       [&](const Options& o) { return o.actions.wear == std::vector<const game::ItemDef*>{bronze_bar}; }},
      {{"--offer", " iron_bar"}, {"unknown item  iron_bar"}, [](const Options& o) { return o.actions.offer.empty(); }},
      {{"--pick", "iron_bar", "--make-bar", "x"}, {"unknown item x"},
       [&](const Options& o) { return o.actions.pick == iron_bar && o.actions.make_bar == nullptr; }},
      {{"--walk", "12,7"}, {}, [](const Options& o) { return o.actions.walk == std::pair<std::uint16_t, std::uint16_t>{12, 7}; }},
      {{"--walk", " 12 , 7 "}, {}, [](const Options& o) { return o.actions.walk == std::pair<std::uint16_t, std::uint16_t>{12, 7}; }},
      {{"--walk", "12"}, {}, [](const Options& o) { return !o.actions.walk; }},
      {{"--walk", "70000,1"}, {}, [](const Options& o) { return !o.actions.walk; }},
      {{"--tab", "Quests"}, {}, [](const Options& o) { return o.tab == SideTab::Quests; }},
      {{"--tab", "quest"}, {}, [](const Options& o) { return !o.tab; }},
      {{"--after", "meal", "--after", "noon"}, {"unknown moment noon"}, [](const Options& o) { return !o.actions.after; }},
      {{"--after", "Meal"}, {"unknown moment Meal"}, [](const Options& o) { return !o.actions.after; }},
      {{"--attack", "chicken", "--attack", "nothing"}, {"unknown monster nothing"},
       [](const Options& o) { return o.actions.attack == "chicken"; }},
      {{"--message", "friend:hello: there"}, {},
       [](const Options& o) { return o.actions.message == std::pair<std::string, std::string>{"friend", "hello: there"}; }},
      {{"--message", "a:b", "--message", "hello"}, {"expected NAME:TEXT, got hello"},
       [](const Options& o) { return o.actions.message == std::pair<std::string, std::string>{"a", "b"}; }},
      {{"--choose", "1, 2,3"}, {}, [](const Options& o) { return o.actions.choose == std::vector<std::uint64_t>{1, 2, 3}; }},
      {{"--choose", "4", "--choose", "1,,3"}, {"unknown choices 1,,3"},
       [](const Options& o) { return o.actions.choose == std::vector<std::uint64_t>{4}; }},
      {{"--answer", "yes", "--answer", "Yes"}, {"unknown answer Yes"}, [](const Options& o) { return !o.actions.answer; }},
      {{"--answer", "no"}, {}, [](const Options& o) { return o.actions.answer == false; }},
      {{"--sheet", "mining", "--sheet-tab", "1"}, {},
       [](const Options& o) { return o.sheet == game::Skill::Mining && o.sheet_tab == 1; }},
      {{"--sheet", "Mining"}, {"unknown skill Mining"}, [](const Options& o) { return !o.sheet; }},
      {{"--talk", "banker", "--talk", "nobody"}, {"unknown NPC nobody"}, [](const Options& o) { return o.actions.talk == nullptr; }},
      {{"--talk", "banker"}, {}, [](const Options& o) { return o.actions.talk && o.actions.talk->key == "banker"; }},
      {{"--make", "no_recipe"}, {"unknown recipe no_recipe"}, [](const Options& o) { return !o.actions.make; }},
      {{"--open-make", "no_station"}, {"unknown station no_station"}, [](const Options& o) { return !o.actions.open_make; }},
      {{"--market-tab", "orders", "--chart", "price", "--order", "buy"}, {},
       [](const Options& o) {
         return o.actions.market_tab == MarketTab::Orders && o.actions.chart == ChartKind::Price &&
                o.actions.order == OrderSide::Buy;
       }},
      {{"--market-tab", "x", "--chart", "y", "--order", "z"},
       {"unknown market tab x", "unknown chart y", "unknown order side z"}, [](const Options&) { return true; }},
      {{"--span", "12.5", "--wheel", "-3e0"}, {},
       [](const Options& o) { return o.span == 12.5f && o.actions.wheel == -3.0f; }},
      {{"--span", "nan", "--wheel", "inf"}, {}, [](const Options& o) { return !o.span && !o.actions.wheel; }},
      {{"--mouse", "100,50", "--drag", "1,x"}, {},
       [](const Options& o) { return o.actions.mouse == PointValue{100, 50} && !o.actions.drag; }},
      {{"--drop", "+3", "--modify", "-1", "--market-slot", ""}, {},
       [](const Options& o) { return o.actions.drop == 3u && !o.actions.modify && !o.actions.market_slot; }},
      {{"--gallery-town", "--gallery-fauna", "--perf", "--map", "--climb", "--bank"}, {},
       [](const Options& o) {
         // Names that begin alike must not set each other's fields: --gallery-town and
         // --gallery-fauna are given here, and gallery itself has to stay false.
         return o.gallery_town && o.gallery_fauna && !o.gallery && o.perf && o.map && o.actions.climb && o.actions.bank;
       }},
      {{"--screenshot", "out.png", "--skip", "18446744073709551615"}, {},
       [](const Options& o) { return o.screenshot == "out.png" && o.skip == 18446744073709551615u; }},
      {{"--password", "hunter2", "--password"}, {}, [](const Options& o) { return o.password == ""; }},
      // A path is no option, whatever it holds.
      {{"--screenshot", "/tmp/Passwords/x.png", "--frames", "2"}, {},
       [](const Options& o) { return o.screenshot == "/tmp/Passwords/x.png" && o.frames == 2; }},
      {{"--help"}, {}, [](const Options& o) { return o.help; }},
      {{"-h", "--perf"}, {}, [](const Options& o) { return o.help && o.perf; }},
      // "-h" and "--help" ask for the list only where they stand as options.
      {{"--name", "-h"}, {}, [](const Options& o) { return !o.help && o.name == "-h"; }},
      {{"--say", "--help", "-H"}, {"unknown argument -H"},
       [](const Options& o) { return !o.help && o.actions.say == "--help"; }},
  };
  // The checks in the loop are EXPECTs, so a failing row does not hide the ones after it. A
  // predicate can only report true or false, which is why the joined arguments are printed to tell
  // which row failed.
  for (const Case& c : cases) {
    const ParsedOptions parsed = parse_options(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(parsed.warnings, c.warnings) << shown;
    EXPECT_TRUE(c.holds(parsed.options)) << shown;
  }
}

// Traced in pairs: the first --password takes "--window", --name takes "ann" and the second
// --password takes "--tab", which replaces the first. No word is left over, so window stays unset
// and nothing warns.
TEST(ParseOptions, PasswordIsTakenWhateverItLooksLikeAndNeverWarned) {
  const Args args = {"--password", "--window", "--name", "ann", "--password", "--tab"};
  const ParsedOptions parsed = parse_options(args);
  EXPECT_EQ(parsed.options.password, "--tab");
  EXPECT_EQ(parsed.options.name, "ann");
  EXPECT_FALSE(parsed.options.window);
  EXPECT_TRUE(parsed.warnings.empty());
}

// The password, or a word that may be it, never reaches a warning or another
// option's value; the rest is still shown as it was written.
TEST(ParseOptions, WarningsNeverShowThePassword) {
  // The text is unlike any option name or other argument in the rows, so finding it in a warning
  // can only mean that the password got through.
  const std::string secret = "Hunter2Secret";
  struct Case {
    Args args;
    Warnings warnings;
    std::function<bool(const Options&)> holds;
  };
  // Holds for the rows where the password stands in a form the reading does not accept, such as
  // "--password=Hunter2Secret": the word is hidden as if it held the password, yet the option
  // stays unset.
  const auto no_password = [](const Options& o) { return !o.password; };
  const auto password_read = [&](const Options& o) { return o.password == secret; };
  // How much of a word survives depends on how well its name is recognised.
  // "--PASSWORD=Hunter2Secret" keeps its name and becomes "--PASSWORD=…", while the misspelt
  // "--pasword=Hunter2Secret" is replaced whole by "…". Hiding stops after one word: in "-password
  // Hunter2Secret x" the "x" is shown again. The last row shows that an unknown word with no
  // likeness to the password, "--server=localhost:1", is shown in full with its value.
  const Case cases[] = {
      {{"--password=" + secret}, {"unknown argument --password=…"}, no_password},
      {{"--PASSWORD=" + secret, "--pasword=" + secret}, {"unknown argument --PASSWORD=…", "unknown argument …"},
       no_password},
      {{"--pasword", secret}, {"unknown argument --pasword", "unknown argument …"}, no_password},
      {{"--Password", secret, "--perf"}, {"unknown argument --Password", "unknown argument …"},
       [](const Options& o) { return !o.password && o.perf; }},
      {{"-password", secret, "x"}, {"unknown argument -password", "unknown argument …", "unknown argument x"},
       no_password},
      // A value that names the password hides the word after it, and what
      // follows its name, as an unknown word that names it does.
      {{"--name", "--password", secret}, {"unknown argument …"},
       [](const Options& o) { return o.name == "--password" && !o.password; }},
      {{"--screenshot", "--password", secret}, {"unknown argument …"},
       [](const Options& o) { return o.screenshot == "--password" && !o.password; }},
      {{"--screenshot", "--password=" + secret}, {},
       [](const Options& o) { return o.screenshot == "--password=…" && !o.password; }},
      {{"--name", "-pw:" + secret, "x"}, {"unknown argument …"}, [](const Options& o) { return o.name == "-pw:…"; }},
      {{"--name", "--pasword", secret}, {"unknown argument …"}, [](const Options& o) { return o.name == "--pasword"; }},
      {{"--password", "--password", secret}, {"unknown argument …"},
       [](const Options& o) { return o.password == "--password"; }},
      {{"--password", secret, "extra"}, {"unknown argument extra"}, password_read},
      {{"--server=localhost:1", "--Server", "x"},
       {"unknown argument --server=localhost:1", "unknown argument --Server", "unknown argument x"}, no_password},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parse_options(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(parsed.warnings, c.warnings) << shown;
    EXPECT_TRUE(c.holds(parsed.options)) << shown;
    // Stands apart from the comparison with the expected warnings, so a row whose expected text
    // itself held the secret by mistake would still fail.
    for (const std::string& warning : parsed.warnings) EXPECT_EQ(warning.find(secret), std::string::npos) << shown;
  }
}

// A command line as the system hands it over: words the program may write.
struct ProcessArgv {
  // Owns the characters, one buffer for each word with its closing zero. The pointers in argv lead
  // into these buffers, so a copy of the object would have an argv that still points at the words
  // of the original.
  std::vector<std::vector<char>> words;
  std::vector<char*> argv;

  // The "+ 1" takes the closing zero along, so "ann" fills four characters and an empty argument
  // one. The null pointer at the end closes the array as the system's own argv does, and argc()
  // does not count it: three words give argc 3 and four pointers.
  explicit ProcessArgv(const Args& args) {
    for (const std::string& a : args) words.emplace_back(a.c_str(), a.c_str() + a.size() + 1);
    for (std::vector<char>& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words.size()); }
  // Reads the words back from the buffers, after the code under test may have written to them.
  // Each is read up to its first zero, so a word blanked with zeros would come back shorter than
  // it was given.
  Args now() const {
    Args out;
    for (const std::vector<char>& w : words) out.emplace_back(w.data());
    return out;
  }
};

// Each test leaves the process's recorded arguments empty again.
class RecordProcessArgs : public testing::Test {
 protected:
  // The variables have to go before the recording below. record_process_args takes a password from
  // PASSWORD_VARIABLE even when the command line has no password option, so one left behind by a
  // test that stopped at an ASSERT would be kept for the next test.
  void TearDown() override {
    ::unsetenv(PASSWORD_VARIABLE);
    ::unsetenv(PASSWORD_MARKS_VARIABLE);
    ProcessArgv none({"dunmarsh"});
    record_process_args(none.argc(), none.argv.data());
  }
};

// Gives the secret in three places: as the value of --password (word 4), inside a misspelt option
// (word 5) and after a misspelt option (word 7). All three must vanish from argv, but only the
// first is a password the program may use.
TEST_F(RecordProcessArgs, OverwritesThePasswordInTheSystemsCopyAndKeepsItForTheReading) {
  const std::string secret = "Hunter2Secret";
  const Args given = {"dunmarsh", "--name", "ann", "--password", secret, "--pasword=" + secret, "--pasword", secret};
  ProcessArgv process(given);
  record_process_args(process.argc(), process.argv.data());

  const Args now = process.now();
  ASSERT_EQ(now.size(), given.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i].find(secret), std::string::npos) << now[i];
    // The words are overwritten where they stand, with neither their number nor their length
    // changed; now() would show a cut word as a smaller size.
    EXPECT_EQ(now[i].size(), given[i].size()) << "each word keeps its place";
  }
  EXPECT_EQ(Args(now.begin(), now.begin() + 4), Args(given.begin(), given.begin() + 4));
  // Only what follows the "=" is starred, one star for each of the 13 characters of
  // "Hunter2Secret", so the option's name can still be read.
  EXPECT_EQ(now[5], "--pasword=*************");

  // The recorded and the kept arguments hold no password; the one copy is
  // the kept password.
  EXPECT_EQ(collect_args(), (Args{"--name", "ann", "--password", "", "--pasword=…", "--pasword", "…"}));
  // The two lists hide the same words differently. collect_args puts "…" where something was
  // hidden and keeps the name in "--pasword=…", so that a warning can show it; process_arguments
  // leaves those words empty. The value of --password is empty in both.
  EXPECT_EQ(process_arguments(), (Args{"--name", "ann", "--password", "", "", "--pasword", ""}));
  EXPECT_EQ(given_password(), secret);
  EXPECT_TRUE(password_on_command_line());
}

// The words reading "…" are filled only when the program that started this
// one says it marked them so; a "…" typed is the password.
TEST_F(RecordProcessArgs, AHandedOverPasswordFillsTheEmptyPasswordWordsAndLeavesTheEnvironment) {
  // `given` starts with the program name and `recorded` does not, because collect_args leaves it
  // out. `marked` sets PASSWORD_MARKS_VARIABLE for the row, and `handed` is the text of
  // PASSWORD_VARIABLE, with null for a row that does not set it.
  struct Case {
    Args given;
    Args recorded;
    bool marked = false;
    const char* handed = "Hunter2Secret";
  };
  struct Given {
    std::optional<std::string> password;
    bool on_command_line;
  };
  // The last password option decides. "--password typed --password" gives the empty password,
  // because a missing word is not filled from the variable as an empty word is. In "--password …
  // --password" with an empty last word and no marks, the handed password fills that last word,
  // yet the unmarked "…" before it counts as typed, so on_command_line is true. A marked "…" with
  // nothing handed over reads as empty. A path holding "pass" stays as it was and does not keep
  // the handed password from counting.
  const std::pair<Case, Given> cases[] = {
      {{{"dunmarsh", "--name", "ann", "--password", ""}, {"--name", "ann", "--password", ""}}, {"Hunter2Secret", false}},
      {{{"dunmarsh", "--password", "", "--password", ""}, {"--password", "", "--password", ""}}, {"Hunter2Secret", false}},
      {{{"dunmarsh", "--password", "typed"}, {"--password", ""}}, {"typed", true}},
      {{{"dunmarsh", "--password", "typed", "--password"}, {"--password", "", "--password"}}, {"", true}},
      {{{"dunmarsh", "--say", "", "--password"}, {"--say", "", "--password"}}, {"", false}},
      {{{"dunmarsh", "--screenshot", "/tmp/pass/x.png"}, {"--screenshot", "/tmp/pass/x.png"}}, {"Hunter2Secret", false}},
      {{{"dunmarsh", "--password", "\u2026"}, {"--password", ""}}, {"\u2026", true}},
      {{{"dunmarsh", "--password", "\u2026", "--password", ""}, {"--password", "", "--password", ""}},
       {"Hunter2Secret", true}},
      {{{"dunmarsh", "--password", "\u2026"}, {"--password", ""}, true}, {"Hunter2Secret", true}},
      {{{"dunmarsh", "--password", "\u2026", "--name", "ann"}, {"--password", "", "--name", "ann"}, true, nullptr},
       {"", true}},
      {{{"dunmarsh", "--password", "", "--password", "\u2026"}, {"--password", "", "--password", ""}, true},
       {"Hunter2Secret", true}},
  };
  for (const auto& [c, want] : cases) {
    SCOPED_TRACE(fmt::format("{}{}", fmt::join(c.given, " "), c.marked ? ", marked" : ""));
    if (c.handed != nullptr) {
      ASSERT_EQ(::setenv(PASSWORD_VARIABLE, c.handed, 1), 0);
    }
    if (c.marked) {
      ASSERT_EQ(::setenv(PASSWORD_MARKS_VARIABLE, "1", 1), 0);
    }
    ProcessArgv process(c.given);
    // Has to come after both variables are set, since it reads them in this call, and before the
    // checks below, which look at what it recorded and what it left in the environment.
    record_process_args(process.argc(), process.argv.data());
    EXPECT_EQ(collect_args(), c.recorded);
    EXPECT_EQ(given_password(), want.password) << "the password the reading takes";
    EXPECT_EQ(password_on_command_line(), want.on_command_line);
    // Both variables must be gone once the recording is done. The table relies on it too: a row
    // that hands nothing over or sets no marks would otherwise meet the values of the row before
    // it.
    EXPECT_EQ(std::getenv(PASSWORD_VARIABLE), nullptr) << "a program this one starts inherits no password";
    EXPECT_EQ(std::getenv(PASSWORD_MARKS_VARIABLE), nullptr) << "nor the marks";
  }
}

// Every form a hand may give the password option in: the word hides what
// follows its name and the word after it, in the warnings, in the system's
// copy of the command line and on the command line of a restart.
TEST_F(RecordProcessArgs, EveryFormOfThePasswordOptionHidesThePassword) {
  const std::string secret = "Hunter2Secret";
  struct Case {
    Args given;  // after the program name
    Warnings warnings;
    Args restart;  // the arguments a restart passes on
  };
  // The restart column follows from how a word was hidden. A word that is itself a password form
  // is dropped together with the word after it, so "pw Hunter2Secret" leaves nothing, while
  // "--pasword", which holds neither "pass" nor "pw", stays and loses only the word after it. A
  // proper --password stays with an empty word, the form that a handed-over password fills in the
  // new program.
  const Case cases[] = {
      {{"\u2014password", secret}, {"unknown argument \u2014password", "unknown argument …"}, {}},
      {{"\u2013password", secret, "--perf"}, {"unknown argument \u2013password", "unknown argument …"}, {"--perf"}},
      {{"password", secret}, {"unknown argument password", "unknown argument …"}, {}},
      {{"Password:" + secret}, {"unknown argument Password:…"}, {}},
      {{"--password:" + secret}, {"unknown argument --password:…"}, {}},
      {{"--password " + secret}, {"unknown argument --password…"}, {}},
      {{"\"--password " + secret + "\""}, {"unknown argument \"--password…"}, {}},
      {{"--password=" + secret, "--name", "ann"}, {"unknown argument --password=…"}, {"--name", "ann"}},
      {{"--password=Other", secret}, {"unknown argument --password=…", "unknown argument …"}, {}},
      {{"--pasword", secret}, {"unknown argument --pasword", "unknown argument …"}, {"--pasword"}},
      // Taken as another option's value, a form of the password hides the
      // same; a restart leaves out a hidden value with its option.
      {{"--name", "--password:" + secret, "--perf"}, {}, {"--perf"}},
      {{"--name", "--password", secret, "--perf"}, {"unknown argument …"}, {"--name", "--password", "--perf"}},
      {{"--name", "ann", "--password", secret}, {}, {"--name", "ann", "--password", ""}},
      // Any unknown word holding "pass", or "pw", after dashes, slashes or
      // quotes, hides itself and the word after it.
      {{"pass", secret}, {"unknown argument pass", "unknown argument …"}, {}},
      {{"passwd", secret, "--perf"}, {"unknown argument passwd", "unknown argument …"}, {"--perf"}},
      {{"/password", secret}, {"unknown argument /password", "unknown argument …"}, {}},
      {{"pw", secret}, {"unknown argument pw", "unknown argument …"}, {}},
      {{"--PW=" + secret}, {"unknown argument --PW=…"}, {}},
      {{"-Pass:" + secret}, {"unknown argument -Pass:…"}, {}},
      {{"'--passHunter2Secret'"}, {"unknown argument '--pass…"}, {}},
      {{"--user-pass", secret}, {"unknown argument --…", "unknown argument …"}, {}},
      {{"\\Passwort", secret}, {"unknown argument \\Pass…", "unknown argument …"}, {}},
      {{"--name", "ann", "pw", secret, "--window", "800x600"}, {"unknown argument pw", "unknown argument …"},
       {"--name", "ann", "--window", "800x600"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.given) shown += a + " ";
    SCOPED_TRACE(shown);
    // The first word is taken as the program name and is not read as an option, so it has to be
    // put in front of the row's arguments.
    Args given = {"dunmarsh"};
    given.insert(given.end(), c.given.begin(), c.given.end());
    ProcessArgv process(given);
    record_process_args(process.argc(), process.argv.data());

    // Looks for "Hunter2" and not for the whole secret, so a password that was only partly
    // overwritten is caught as well.
    for (const std::string& word : process.now()) EXPECT_EQ(word.find("Hunter2"), std::string::npos) << word;
    // Parses the recorded words, not the row's own, as these are what the reading gets after a
    // real start. The secret is already out of them, and the warnings have to come out the same as
    // if the original words had been parsed.
    const ParsedOptions parsed = parse_options(collect_args());
    EXPECT_EQ(parsed.warnings, c.warnings);
    const auto restart = restart_command();
    ASSERT_TRUE(restart.has_value());
    EXPECT_EQ(restart->arguments, c.restart);
    for (const std::string& word : restart->arguments) EXPECT_EQ(word.find("Hunter2"), std::string::npos) << word;
    // A restart passes the password beside the arguments, not among them. Where no password was
    // read the optional is empty, and the restart then carries an empty text.
    EXPECT_EQ(restart->password, given_password().value_or(""));
    // A misspelt option is hidden with its word, but not known as the password.
    EXPECT_EQ(password_on_command_line(), c.given[0] != "--pasword") << "a password form others could read";
  }
}

// Records twice in one process: first with no password option, where the variable supplies the
// password, then with one, where "typed" must win over the variable that was set again. The second
// recording replaces the first, so nothing is reset in between.
TEST_F(RecordProcessArgs, ThePasswordMayComeFromTheEnvironmentAlone) {
  ASSERT_EQ(::setenv(PASSWORD_VARIABLE, "Hunter2Secret", 1), 0);
  ProcessArgv process({"dunmarsh", "--name", "ann"});
  record_process_args(process.argc(), process.argv.data());
  EXPECT_EQ(collect_args(), (Args{"--name", "ann"}));
  EXPECT_EQ(given_password(), "Hunter2Secret");
  // Tells where the password came from and not whether there is one: given_password() has a value
  // here, but other users of the machine could not have read it from the command line.
  EXPECT_FALSE(password_on_command_line());
  EXPECT_EQ(std::getenv(PASSWORD_VARIABLE), nullptr);
  const auto restart = restart_command();
  ASSERT_TRUE(restart.has_value());
  EXPECT_EQ(restart->arguments, (Args{"--name", "ann"})) << "the password stays off the new command line";
  EXPECT_EQ(restart->password, "Hunter2Secret");

  // A password option on the command line is the one that counts.
  ASSERT_EQ(::setenv(PASSWORD_VARIABLE, "Hunter2Secret", 1), 0);
  ProcessArgv given({"dunmarsh", "--password", "typed"});
  record_process_args(given.argc(), given.argv.data());
  EXPECT_EQ(given_password(), "typed");
  EXPECT_EQ(restart_command()->password, "typed");
}

// The list "--help" prints is the reading's own table: every name it shows
// is read, and every name read is shown, once, with its line.
TEST(OptionList, HelpShowsEveryOptionTheReadingKnows) {
  // These names come from the reading and `shown` is gathered from the printed text alone, so
  // comparing the two catches a name missing on either side.
  const std::vector<std::string_view> names = option_names();
  const std::string help = options_help();
  std::vector<std::string> shown;
  std::size_t at = 0;
  // An option's line starts with a line break, two spaces and a dash. Adding 3 puts `at` on the
  // dash; the break that ends the line is not passed, so it can begin the next match. Headings and
  // other lines do not fit the pattern and are skipped.
  while ((at = help.find("\n  -", at)) != std::string::npos) {
    at += 3;
    const std::size_t end = help.find('\n', at);
    const std::string line = help.substr(at, end - at);
    // "NAME[, NAME][ FORM]  what it does"
    const std::size_t gap = line.find("  ");
    // Two spaces in a row divide the names from the description, so names and value forms may hold
    // single spaces only. Were the gap missing, the substr below would take the whole line as
    // names.
    ASSERT_NE(gap, std::string::npos) << line;
    EXPECT_NE(line.find_first_not_of(' ', gap), std::string::npos) << "a line of what it does: " << line;
    std::string usage = line.substr(0, gap);
    // Splits at commas and spaces and keeps the words that start with a dash. For "-h, --help" the
    // first word ends at 2, the next starts at 4 and, with no separator after it, ends at the
    // size, 10. For "--server HOST:PORT" only "--server" is kept, since the value form has no
    // dash.
    for (std::size_t from = 0; from < usage.size();) {
      std::size_t stop = usage.find_first_of(", ", from);
      if (stop == std::string::npos) stop = usage.size();
      const std::string word = usage.substr(from, stop - from);
      if (word.starts_with('-')) shown.push_back(word);
      from = usage.find_first_not_of(", ", stop);
      if (from == std::string::npos) break;
    }
  }
  std::vector<std::string> known(names.begin(), names.end());
  // Takes its list by value, so sorting leaves the caller's list in its own order. Sorting both
  // sides makes the comparison blind to order but not to repeats: a name shown twice makes the
  // lists differ.
  auto by_name = [](std::vector<std::string> v) {
    std::ranges::sort(v);
    return v;
  };
  const std::vector<std::string> sorted = by_name(known);
  EXPECT_EQ(by_name(shown), sorted);
  // In a sorted list equal names stand side by side, so looking at neighbours is enough. As the
  // shown names equal this list, the help repeats none either.
  EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end()) << "no name twice";
  // Each name is given alone, so an option that needs a value reads the empty text and may warn
  // about that, as --wear does with "unknown item ". Only "unknown argument" would mean that the
  // name itself is not known.
  for (std::string_view name : names) {
    const ParsedOptions parsed = parse_options(Args{std::string(name)});
    for (const std::string& warning : parsed.warnings)
      EXPECT_FALSE(warning.starts_with("unknown argument")) << warning;
  }
  EXPECT_TRUE(help.starts_with("Usage: dunmarsh [OPTION]...\n"));
  for (const std::string_view group : {"\nServer and login:\n", "\nWindow:\n", "\nScreenshot and galleries:\n",
                                       "\nScripted actions, performed once the game is on screen:\n",
                                       "\nDiagnostics:\n"})
    EXPECT_NE(help.find(group), std::string::npos) << group;
  EXPECT_NE(help.find("\n  -h, --help "), std::string::npos);
  EXPECT_NE(help.find("\n  --server HOST:PORT "), std::string::npos);
}

// The README's option tables are the same rows, so the two cannot drift.
TEST(OptionList, TheReadmeShowsTheSameTables) {
  // The README is looked for under DUNMARSH_SOURCE_DIR or, where that is not set, in the directory
  // the test runs in. If it cannot be opened, the test fails at the ASSERT instead of comparing
  // with an empty text.
  const char* root = std::getenv("DUNMARSH_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/README.md");
  ASSERT_TRUE(in) << "README.md";
  const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string tables = options_table();
  // Searches for the tables as one piece of text, so a changed word, space or order of rows in the
  // README fails. The message prints the expected text, ready to be pasted in.
  EXPECT_NE(readme.find(tables), std::string::npos) << "the README's option tables should read:\n" << tables;
  for (std::string_view name : option_names()) {
    // A name stands either first in its cell, right after the backquote, or second, after a comma
    // and a space, as --help does after -h.
    const bool listed = tables.find(fmt::format("`{}", name)) != std::string::npos ||
                        tables.find(fmt::format(", {}", name)) != std::string::npos;
    EXPECT_TRUE(listed) << name;
  }
}

// Every text goes through both parsers, so a row also shows that the form of one is refused by the
// other: "1600" is a decimal but no size, "1600x900" a size but no decimal.
TEST(ParseValues, FormsOfNumbersSizesAndPoints) {
  struct Case {
    std::string_view text;
    std::optional<WindowSize> size;
    std::optional<float> decimal;
  };
  // White space is trimmed around the numbers of a size but refused in a decimal, as " 1" shows.
  // 2147483647 is the largest signed 32-bit number, and one more is refused. For decimals, 1e39
  // lies beyond the largest float and is refused, while 1e-50 is too small for one and becomes 0.
  // Some literals are split in two because a hex escape takes in all the hex digits after it:
  // written in one piece, "\xa0" would swallow the "1600".
  const Case cases[] = {
      {"1600x900", WindowSize{1600, 900}, std::nullopt},
      {" 1600 X +900\u3000", WindowSize{1600, 900}, std::nullopt},
      {"\u00a01600x900\u2028", WindowSize{1600, 900}, std::nullopt},
      // An overlong form of white space is none, at any length, nor is a cut
      // sequence; the first white space of two and of three bytes is.
      {"\xc0\xa0" "1600x900", std::nullopt, std::nullopt},
      {"\xe0\x80\xa0" "1600x900", std::nullopt, std::nullopt},
      {"1600x900\xe0\x82\x85", std::nullopt, std::nullopt},
      {"\xf0\x80\x80\xa0" "1600x900", std::nullopt, std::nullopt},
      {"1600x900\xf0\x83\x80\x80", std::nullopt, std::nullopt},
      {"\xc2\x85" "1600x900\xc2\x85", WindowSize{1600, 900}, std::nullopt},
      {"\xe1\x9a\x80" "1600x900\xe1\x9a\x80", WindowSize{1600, 900}, std::nullopt},
      {"1600x900\xe3\x80", std::nullopt, std::nullopt},
      {"1600x-900", std::nullopt, std::nullopt},
      {"2147483647x1", WindowSize{2147483647, 1}, std::nullopt},
      {"2147483648x1", std::nullopt, std::nullopt},
      {"1600", std::nullopt, 1600.0f},
      {"x", std::nullopt, std::nullopt},
      {"-0.5", std::nullopt, -0.5f},
      {".5", std::nullopt, 0.5f},
      {"5.", std::nullopt, 5.0f},
      {"1e3", std::nullopt, 1000.0f},
      {"1e", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"infinity", std::nullopt, std::nullopt},
      {"NaN", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"1e39", std::nullopt, std::nullopt},
      {"1e-50", std::nullopt, 0.0f},
      {"-1e-400", std::nullopt, -0.0f},
      {"1e400", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_window_size(c.text), c.size) << c.text;
    EXPECT_EQ(parse_decimal(c.text), c.decimal) << c.text;
  }
}

// Every character a name may hold at each end of its ranges, and those just
// outside them, given with --name alone and after "ann" to a screenshot run
// with a password, which logs in at once: a character a name may hold is in
// the form's name field and in the login the server receives, unwarned; any
// other is dropped with a warning that says what the name became, and a
// name left empty is not sent.
TEST(GivenName, TheLoginAtOnceTakesExactlyTheCharactersANameMayHold) {
  // Made for "localhost", the name the app is told to expect with --server-name, and written to a
  // file below because --cert takes a path.
  const test::TestCertificate cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  const std::string cert_file = dir.write("cert.der", cert.der).string();
  test::ServerScript script;
  script.session = {test::step::AwaitEnd{}};
  // One server serves all the rounds, so its record grows from round to round and still holds the
  // logins of earlier names.
  test::TestServer server(script, cert);
  for (const testing_names::NameCharacter& character : testing_names::NAME_CHARACTERS) {
    const std::string one(character.text);
    const bool held = character.held;
    for (const std::string& given : {one, "ann" + one}) {
      SCOPED_TRACE(given);
      // Cuts off the bytes of the character, which may be more than one. With a refused character
      // of two bytes, "ann" plus it is 5 bytes and 5 - 2 leaves "ann"; given alone, it leaves the
      // empty name.
      const std::string name = held ? given : given.substr(0, given.size() - one.size());
      // The login as the client should write it, byte for byte. Comparing whole frames checks the
      // password along with the name.
      protocol::Bytes log_in;
      ASSERT_TRUE(protocol::write_client_message(
          protocol::client_message::LogIn{name, protocol::SecretText("secret12")}, log_in));
      const auto logins_of_name = [&log_in](const test::ServerRecord& r) {
        return std::count(r.session_frames.begin(), r.session_frames.end(), log_in);
      };
      // Counted before the app starts because the same login can recur: every refused character
      // after "ann" leads to a login of "ann". Only a count higher than this one shows that the
      // present round sent its own.
      const auto before = logins_of_name(server.record());

      // Opened just before the app is built and read right after, so the text compared is what the
      // building printed. An accepted name must print nothing at all.
      testing::internal::CaptureStderr();
      App app = build_app_from({"--server", server.address(), "--server-name", "localhost", "--cert", cert_file,
                                "--screenshot", (dir.path() / "shot.png").string(), "--name", given, "--password",
                                "secret12"});
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                held ? "" : fmt::format("warning: --name is taken as \"{}\": a name keeps only its first 12 "
                                        "letters, digits and underscores\n",
                                        name));
      // std::get throws if the app is in another mode, which fails the test here. The reference
      // leads into app.mode, so it must not be used once drop_app_mode has run.
      LoginScreen& screen = std::get<LoginMode>(app.mode).screen;
      EXPECT_EQ(screen.inputs.name_field.text, name);
      // A login is under way exactly when a name is left. An empty one starts none, and the form
      // shows the rule for names instead.
      EXPECT_EQ(screen.pending.has_value(), !name.empty());
      if (name.empty()) {
        EXPECT_EQ(screen.inputs.message, "usernames are 1 to 12 letters, digits or underscores");
      } else if (screen.pending) {
        // The login travels over a connection and may not have arrived yet, so the test waits for
        // the record to change instead of reading it once. The session fault is printed to tell a
        // failed connection from a wrong name.
        EXPECT_TRUE(server.wait_for([&](const test::ServerRecord& r) { return logins_of_name(r) > before; }))
            << "the server received no login of " << name << ": " << server.record().session_fault;
      }
      drop_app_mode(app.mode);
    }
  }
}

}  // namespace
}  // namespace dm::client
