// A text from the server far longer than any place shows, in each place a
// game frame shows one and on the login screen: of ordinary words, of
// U+00AD (no width, no picture) and of U+200B (drawn as "?"). A frame
// after the first reads and allocates about what it does with 4 KiB of
// the same text. A text as long as the server may lawfully send, with a
// long run of U+00AD, looks in each place as its words alone do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "client/login/login_draw.hpp"
#include "client/login/login_form.hpp"
#include "client/login/login_form_input.hpp"
#include "client/screen/book/suggestion_lines.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/screen/offscreen.hpp"
#include "client/session/moderation.hpp"
#include "client/session/town_book.hpp"
#include "client/session/updates/link_answers.hpp"
#include "screen_inputs.hpp"
#include "server_text_kinds.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"
#include "support/counting_new/counting_new.hpp"

namespace dm::client {
namespace {

using testing_screen::same_pixels;
using testing_texts::server_text_of;
using testing_texts::TEXT_KINDS;
using testing_texts::TextKind;

// The Town Book open with one suggestion from the server, cut into its
// lines on arrival as the frame cuts it.
void put_suggestion(SessionState& s, const std::string& text, const std::string& signer) {
  install_suggestion_wrap(&wrap_suggestion);
  open_town_book(s);
  apply_link_update(s, protocol::TownBook{protocol::BookPages{
                           {protocol::SuggestionPage{1, text, signer, false, {0, 0}, std::nullopt}}, false}});
}

void put_signed_suggestion(SessionState& s, const std::string& text) { put_suggestion(s, text, "Ann"); }

// The Town Book open on its Write page, with one own suggestion waiting.
void put_own_suggestion(SessionState& s, const std::string& text) {
  open_town_book(s);
  apply_link_update(s, protocol::TownBook{protocol::BookLines{{protocol::SuggestionLine{1, text, false, {0, std::nullopt}}}}});
  s.town_book.write_page = true;
}

// The conversations panel open on a private message from Bob.
void put_whisper(SessionState& s, const std::string& text) {
  apply_link_update(s, protocol::Friends{protocol::Whispered{"Bob", "Bob", text}});
  s.conversations.panel_open = true;
  s.conversations.shown = *player_name("Bob");
}

// The unmute dialog open on Bob, muted for that reason.
void put_mute_reason(SessionState& s, const std::string& text) {
  protocol::ModerationBoard board;
  board.mutes = {protocol::MuteEntry{"Bob", std::nullopt, text}};
  set_muted_list(s.moderation, board);
  s.moderation.request = MuteRequest::Unmute;
  s.moderation.request_name = *player_name("Bob");
  open_mute_dialog(s.moderation);
}

struct TextPlace {
  const char* name;
  std::function<void(SessionState&, const std::string&)> put;
};

const TextPlace TEXT_PLACES[] = {
    {"the top bar's label and the trade window, a trade partner's name",
     [](SessionState& s, const std::string& text) {
       protocol::TradeOffer offer;
       offer.name = text;
       offer.trade_number = 7;
       s.current_trade_offer = offer;
     }},
    {"the top bar, the session's end reason",
     [](SessionState& s, const std::string& text) { s.phase = session_phase::Ended{text}; }},
    {"the log, a chat speaker's name",
     [](SessionState& s, const std::string& text) {
       apply_link_update(s, protocol::Chat{protocol::ChatLine{.speaker = testing_frame::OWN, .name = text,
                                                              .text = "well met"}});
     }},
    {"the log's chat line and the world's speech bubble, what a player said",
     [](SessionState& s, const std::string& text) {
       apply_link_update(s, protocol::Chat{protocol::ChatLine{.speaker = testing_frame::OWN, .name = "Ada",
                                                              .text = text}});
     }},
    {"the Town Book's list, a suggestion's lines", &put_signed_suggestion},
    {"the Town Book's list, a suggestion's signer",
     [](SessionState& s, const std::string& text) { put_suggestion(s, "A ferry over the marsh.", text); }},
    {"the conversations panel, a private message", &put_whisper},
    {"the friends tab, a friend's name",
     [](SessionState& s, const std::string& text) {
       apply_link_update(s, protocol::Friends{protocol::FriendList{{{text}, {"Bob"}}}});
       s.side_tab = SideTab::Social;
     }},
    {"the unmute dialog, the mute's reason", &put_mute_reason},
};

struct TextFrameCost {
  std::uint64_t characters = 0;
  std::size_t bytes = 0;
};

// What a frame after the first costs: the characters the texts read and the
// bytes allocated.
template <class Frame>
TextFrameCost cost_of_a_later_frame(Frame frame) {
  frame();
  TextFrameCost cost;
  const std::uint64_t before = text_characters_read();
  cost.bytes = testing_alloc::allocations_of(frame).bytes;
  cost.characters = text_characters_read() - before;
  return cost;
}

// A frame after the first with the text in its place.
TextFrameCost text_frame_cost(const TextPlace& place, const std::string& text) {
  SessionState s = testing_frame::played_session(100);
  place.put(s, text);
  const ScreenUi ui;
  const auto frame = [&] {
    shapes::clear_shape_list(shapes::shape_list());
    GameScreenInputs in = testing_screen::inputs_for(s, ui, {0, 0});
    in.regions = screen_regions(1280, 720, s.side_tab);  // the side tab a place shows in
    draw_game_screen(s, in);
  };
  return cost_of_a_later_frame(frame);
}

TEST(ServerTexts, AFrameCostsWhatCanShowWhateverTheCharacters) {
  std::thread([&] {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    for (const TextKind kind : TEXT_KINDS) {
      const std::string long_text = server_text_of(kind, std::size_t{4} << 20);
      const std::string short_text = server_text_of(kind, std::size_t{4} << 10);
      for (const TextPlace& place : TEXT_PLACES) {
        SCOPED_TRACE(::testing::Message() << place.name << ", kind " << static_cast<int>(kind));
        const TextFrameCost short_cost = text_frame_cost(place, short_text);
        const TextFrameCost long_cost = text_frame_cost(place, long_text);
        EXPECT_LT(long_cost.characters, short_cost.characters + 4096);
        EXPECT_LT(long_cost.bytes, short_cost.bytes + (std::size_t{64} << 10));
      }
    }
    (void)shapes::take_texture_requests();
  }).join();
}

// The login screen, after a session that ended for a reason the server
// gave, as the shell sets it.
void draw_login_after_kick(const std::string& reason) {
  SessionState s = testing_frame::played_session(100);
  apply_link_update(s, protocol::Kicked{reason});
  LoginInputs inputs = new_login_inputs("Ann");
  set_login_message(inputs, std::get<session_phase::Ended>(s.phase).reason);
  draw_login_screen({{LoginDisplay::State::Ready}, &inputs, 12, "localhost:10003", 0, 0});
}
TEST(ServerTexts, TheLoginScreenCostsWhatCanShowOfAReasonWhateverTheCharacters) {
  std::thread([&] {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    const auto cost = [](const std::string& reason) {
      LoginInputs inputs = new_login_inputs("Ann");
      set_login_message(inputs, "kicked: " + reason);
      const auto frame = [&] {
        shapes::clear_shape_list(shapes::shape_list());
        draw_login_screen({{LoginDisplay::State::Ready}, &inputs, 12, "localhost:10003", 0, 0});
      };
      return cost_of_a_later_frame(frame);
    };
    for (const TextKind kind : TEXT_KINDS) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind));
      const TextFrameCost short_cost = cost(server_text_of(kind, std::size_t{4} << 10));
      const TextFrameCost long_cost = cost(server_text_of(kind, std::size_t{4} << 20));
      EXPECT_LT(long_cost.characters, short_cost.characters + 4096);
      EXPECT_LT(long_cost.bytes, short_cost.bytes + (std::size_t{64} << 10));
    }
    (void)shapes::take_texture_requests();
  }).join();
}


// A frame of the game screen with the text in its place.
void draw_frame_with(const TextPlace& place, const std::string& text) {
  SessionState s = testing_frame::played_session(100);
  place.put(s, text);
  const ScreenUi ui;
  GameScreenInputs in = testing_screen::inputs_for(s, ui, {0, 0});
  in.regions = screen_regions(1280, 720, s.side_tab);
  draw_game_screen(s, in);
}

// Places that show a text the server may send with any characters: at most
// 256 of a chat line or a whisper, 1,000 of a suggestion; a reason has no
// bound.
const TextPlace LEGAL_TEXT_PLACES[] = {
    {"the log, a chat line from a player out of sight",
     [](SessionState& s, const std::string& text) {
       apply_link_update(s, protocol::Chat{protocol::ChatLine{.speaker = {9, 9}, .name = "Bob", .text = text}});
     }},
    {"the top bar and the log, a kick's reason",
     [](SessionState& s, const std::string& text) { apply_link_update(s, protocol::Kicked{text}); }},
    {"the conversations panel, a private message", &put_whisper},
    {"the Town Book's list, a suggestion's lines", &put_signed_suggestion},
    {"the Town Book's Write page, an own suggestion's row", &put_own_suggestion},
    {"the unmute dialog, the mute's reason", &put_mute_reason},
};

// 200 soft hyphens between the words or before them draw nothing: the
// place shows the words whole, as it does without them.
TEST(ServerTexts, ALongRunWithoutWidthInALegalTextLooksAsTheWordsAlone) {
  const std::string run = server_text_of(TextKind::SoftHyphens, 400);
  const std::string words = "hithere";
  const std::pair<std::string, const char*> texts[] = {{"hi" + run + "there", "between"}, {run + words, "first"}};
  const auto pictures_alike = [&](const std::function<void(const std::string&)>& draw, const std::string& text) {
    testing_screen::Offscreen alone;
    draw(words);
    const gpu::CapturedFrame want = alone.take("run_of_hyphens_words.png");
    testing_screen::Offscreen with_run;
    draw(text);
    return same_pixels(with_run.take("run_of_hyphens_text.png"), want);
  };
  for (const auto& [text, where] : texts) {
    for (const TextPlace& place : LEGAL_TEXT_PLACES) {
      SCOPED_TRACE(::testing::Message() << place.name << ", the run " << where);
      EXPECT_TRUE(pictures_alike([&](const std::string& t) { draw_frame_with(place, t); }, text));
    }
    SCOPED_TRACE(::testing::Message() << "the login screen, a kick's reason, the run " << where);
    EXPECT_TRUE(pictures_alike(&draw_login_after_kick, text));
  }
}

}  // namespace
}  // namespace dm::client
