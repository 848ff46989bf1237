/*
 * Paints the login screen back to front: backdrop, veil, panel, form, progress, status, player
 * count and server pill, where later shapes cover earlier ones. The display state decides whether
 * the form is live, whether the progress bar shows and where the status text comes from. Small
 * pure functions supply the layout and the wording, and the wrapped status lines are kept per
 * thread between frames. Positions inside the panel are offsets from its top left corner.
 */
#include "client/login/login_draw.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>

#include "client/text/amount.hpp"
#include "client/art/text.hpp"
#include "client/login/login_backdrop.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/text_field.hpp"
#include "client/widgets/wrap.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {

using palette::bytes;

constexpr std::string_view TITLE = "Dunmarsh Online";
constexpr std::string_view HINT = "New name? Your account is created on first login.";

// The lamp beside the server line; no widget shares its green.
constexpr shapes::Colour ONLINE_DOT = bytes(108, 201, 90);

// Whether the two digits at `at` read a number within low..high.
bool two_digits_in(std::string_view text, std::size_t at, unsigned low, unsigned high) {
  // The caller guarantees that both positions exist and hold decimal digits; nothing is checked
  // here.
  const unsigned value = static_cast<unsigned>(text[at] - '0') * 10 + static_cast<unsigned>(text[at + 1] - '0');
  return value >= low && value <= high;
}

// The status lines of the text shown last, so that a text is cut into lines
// once while it shows, not every frame. A message (shown capitalised) is
// known by its mark, so a long one is not read whole each frame either; the
// screen's own texts are short and compared.
const std::vector<std::string>& kept_status_lines(std::string_view text, std::optional<std::uint64_t> message_mark) {
  // A message is kept by its mark alone, with the text left empty; other texts have no mark and
  // are kept by their content.
  struct Kept {
    std::string text;
    std::optional<std::uint64_t> message_mark;
    std::vector<std::string> lines;
  };
  // One entry per thread. The returned reference stays good only until a call with a different
  // text or mark replaces the entry.
  thread_local std::optional<Kept> kept;
  const bool message = message_mark.has_value();
  // Going from a message to a plain text, or back, changes the mark between set and unset, so the
  // lines are cut again.
  if (!kept || kept->message_mark != message_mark || (!message && kept->text != text))
    kept = Kept{message ? std::string() : std::string(text), message_mark,
                status_lines(message ? capitalize_first(text) : std::string(text))};
  return kept->lines;
}

}  // namespace

LoginLayout login_layout(float width, float height) {
  // The panel is centred on whole units: 1920 by 1080 puts it at 750, 340. On a screen smaller
  // than the panel the clamp keeps its top left corner visible and lets the rest run over.
  const float x0 = std::floor(std::max((width - 420) / 2, 0.0f));
  const float y0 = std::floor(std::max((height - 400) / 2, 0.0f));
  return {{x0, y0, 420, 400},
          {x0 + 30, y0 + 106, 360, 32},
          {x0 + 30, y0 + 172, 360, 32},
          {x0 + 30, y0 + 226, 360, 38},
          {x0 + 30, y0 + 268, 360, 6}};
}

std::string version_text(std::uint64_t version) {
  const std::string digits = fmt::format("{}", version);
  // The length is tested first, so the digit positions read after it always exist. The seconds
  // must be in range too, though they are not shown.
  if (digits.size() == 14 && two_digits_in(digits, 4, 1, 12) && two_digits_in(digits, 6, 1, 31) &&
      two_digits_in(digits, 8, 0, 23) && two_digits_in(digits, 10, 0, 59) && two_digits_in(digits, 12, 0, 59))
    return fmt::format("{}-{}-{} {}:{}", digits.substr(0, 4), digits.substr(4, 2), digits.substr(6, 2),
                       digits.substr(8, 2), digits.substr(10, 2));
  return digits;
}

std::uint32_t download_percent(std::uint64_t received, std::uint64_t total) {
  // 128 bits keep the product from overflowing for any 64-bit count. The division rounds down, so
  // 2 of 3 gives 66, and 0 of 0 gives 0.
  const unsigned __int128 percent =
      static_cast<unsigned __int128>(received) * 100 / std::max<std::uint64_t>(total, 1);
  return static_cast<std::uint32_t>(std::min<unsigned __int128>(percent, 100));
}

std::string status_text(const LoginDisplay& display, std::string_view server) {
  switch (display.state) {
    case LoginDisplay::State::Connecting: return fmt::format("Connecting to {}...", server);
    case LoginDisplay::State::WaitingInLine: return fmt::format("Waiting in line: {}", display.place);
    case LoginDisplay::State::Checking: return "Checking for updates...";
    case LoginDisplay::State::Downloading:
      return fmt::format("Updating to {}... {}%", version_text(display.version),
                         download_percent(display.received, display.total));
    case LoginDisplay::State::Installing: return "Installing the update...";
    // Ready has no wording of its own and falls through to the empty string.
    case LoginDisplay::State::Ready: break;
  }
  return {};
}

std::vector<std::string> status_lines(std::string_view text) {
  // Size, weight and width here match those the status lines are drawn with; change them together.
  std::vector<std::string> lines = wrap_text(text, 14, false, 360);
  // Surplus lines are joined to the third with spaces, so no line is dropped: five lines become
  // the first, the second, and the third to fifth as one.
  if (lines.size() > 3) {
    std::string third = lines[2];
    for (std::size_t i = 3; i < lines.size(); ++i) third += " " + lines[i];
    lines.resize(2);
    lines.push_back(std::move(third));
  }
  return lines;
}

std::string players_online_text(std::uint32_t count) {
  return count == 1 ? std::string("1 player online") : fmt::format("{} players online", count);
}

void draw_login_screen(const LoginPicture& picture) {
  const shapes::FrameView view = shapes::current_view();
  const float W = view.logical_width(), H = view.logical_height();
  const LoginLayout layout = login_layout(W, H);
  const float x0 = layout.panel.x, y0 = layout.panel.y;
  const bool ready = picture.display.state == LoginDisplay::State::Ready;

  // The clear has to come first, since it would wipe out anything pushed before it.
  shapes::push_clear(shapes::shape_list(), {0.04f, 0.05f, 0.07f, 1.0f});
  draw_login_backdrop(W, H, view.scale, static_cast<float>(shapes::access_frame_clock().time));
  shapes::fill_rect(0, 0, W, H, palette::VEIL);

  shapes::fill_rounded_rect({x0 + 4, y0 + 6, 420, 400}, 14, palette::SHADOW_STRIP);
  shapes::fill_rounded_rect({x0 - 1, y0 - 1, 422, 402}, 13, palette::RIM_DARK);
  shapes::fill_rounded_rect({x0, y0, 420, 400}, 12, palette::FRAME);
  shapes::fill_rect(x0 + 12, y0, 396, 1, palette::RULE);

  draw_text_in_box(measure_text_line(x0 + 16, y0 + 56, 388, 40, true), TITLE, {palette::GOLD, 40, true},
                   TextAlign::Centre);
  for (const auto& [label, field] : {std::pair{std::string_view("Name"), layout.name_field},
                                     std::pair{std::string_view("Password"), layout.password_field}})
    draw_text_in_box(measure_text_line(field.x, field.y - 8, field.w, 14, true), label, {palette::PALE_TEXT, 14, true},
                     TextAlign::Left);

  // Stands in when the picture carries no inputs, so the code below needs no null checks.
  static const LoginInputs empty_inputs;
  const LoginInputs& inputs = picture.inputs != nullptr ? *picture.inputs : empty_inputs;
  // Focus false means the name field and true the password field; neither is drawn as focused
  // unless the state is Ready.
  draw_text_field(layout.name_field, inputs.name_field.text, inputs.name_field.caret, ready && !inputs.focus, 16);
  // Only the stars reach the drawing code. There is one for each character, so the caret index
  // fits the masked text as well.
  const std::string masked = mask_password(inputs.password_field.text);
  draw_text_field(layout.password_field, masked, inputs.password_field.caret, ready && inputs.focus, 16);
  draw_button(layout.button, "Log in", ready, picture.pointer_x, picture.pointer_y, 16);

  if (picture.display.state == LoginDisplay::State::Downloading) {
    const shapes::Rect bar = layout.progress_bar;
    const float radius = bar.h / 2;
    shapes::fill_rounded_rect(bar, radius, palette::FIELD_RIM);
    // Inset by one unit on each side, which leaves the first shape showing as a rim.
    shapes::fill_rounded_rect({bar.x + 1, bar.y + 1, bar.w - 2, bar.h - 2}, std::max(radius - 1, 0.0f),
                              palette::PANEL_BODY);
    // 360 is the bar's full width from the layout, so 50 percent fills 180 units.
    const float filled =
        static_cast<float>(download_percent(picture.display.received, picture.display.total)) * 360.0f / 100.0f;
    // A fill narrower than the bar's height of 6 could not hold both round ends: 1 percent (3.6
    // units) draws nothing, 2 percent (7.2) is the first to show.
    if (filled >= bar.h) shapes::fill_rounded_rect({bar.x, bar.y, filled, bar.h}, radius, palette::GOLD);
  }

  // Declared outside the branches because the view taken below may point into it until the lines
  // are cut.
  std::string status;
  shapes::Colour status_colour = palette::PALE_TEXT;
  if (ready) {
    status_colour = palette::STOP;
  } else {
    status = status_text(picture.display, picture.server);
  }
  // A form message is shown only in Ready; without one the line is empty. In other states the
  // message waits unseen.
  const std::string_view said = ready && inputs.message ? std::string_view(*inputs.message) : std::string_view(status);
  // The mark is passed in Ready even when there is no message, since an emptied line has a mark of
  // its own as well.
  const std::vector<std::string>& lines =
      kept_status_lines(said, ready ? std::optional<std::uint64_t>(inputs.message.mark()) : std::nullopt);
  // Lines step by 19 units, at offsets 292, 311 and 330, so the limit of three ends above the
  // player count at 352.
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_text_in_box(measure_text_line(x0 + 30, y0 + 292 + 19 * static_cast<float>(i), 360, 14, false), lines[i],
                     {status_colour, 14, false}, TextAlign::Left);

  if (picture.players_online) {
    const std::string text = players_online_text(*picture.players_online);
    const shapes::Rect box = measure_text_line(x0 + 30, y0 + 352, 360, 13, false);
    const float tw = text_width(text, 13, false);
    // Centres the dot and the text as one group, with 14 units for the dot and its gap. Text 100
    // wide makes a group of 114, starting 123 units into the 360 wide box. The cap on the text
    // width keeps the start from leaving the box.
    const float left = box.x + box.w / 2 - (std::min(box.w - 14, tw) + 14) / 2;
    shapes::fill_regular_polygon(left + 3.5f, box.y + box.h / 2 + 1, 8, 3.5f, ONLINE_DOT);
    draw_text_in_box({left + 14, box.y, box.x + box.w - left - 14, box.h}, text, {palette::PALE_TEXT, 13, false},
                     TextAlign::Left);
  }

  draw_text_in_box(measure_text_line(x0 + 16, y0 + 378, 388, 13, false), HINT, {palette::PALE_TEXT, 13, false},
                   TextAlign::Centre);

  const std::string server = fmt::format("Server  {}", picture.server);
  // The text gets 11 units of room on each side, and the cap leaves at least 2 units between the
  // pill and the screen's edges.
  const float pw = std::min(text_width(server, 13, false) + 22, W - 4);
  const shapes::Rect pill{W / 2 - pw / 2, H - 40, pw, 24};
  shapes::fill_rounded_rect(pill, 12, palette::FIELD_RIM);
  shapes::fill_rounded_rect({pill.x + 1, pill.y + 1, pw - 2, 22}, 11, palette::PANEL_BODY);
  draw_text_in_box({pill.x + 11, pill.y, pw - 22, 24}, server, {palette::PALE_TEXT, 13, false}, TextAlign::Centre);
}

}  // namespace dm::client
