#pragma once
// Measuring and drawing text in the two compiled-in fonts. Texts are UTF-8;
// every character outside the 206-character repertoire (and every byte that
// is not valid UTF-8) is measured and drawn as "?". Logical units, y down.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/art/fonts.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The colour comes first, so a style can stand where only a colour is read.
struct TextStyle {
  shapes::Colour colour;
  std::uint16_t size = 13;
  bool bold = false;
};

// Any value other than Left and Centre aligns right.
enum class TextAlign : std::uint8_t { Left = 0, Centre = 1, Right = 2 };

// A text that is either the caller's (borrowed) or a copy made for it.
class FoldedText {
 public:
  explicit FoldedText(std::string_view borrowed) : text_(borrowed) {}
  explicit FoldedText(std::string owned) : text_(std::move(owned)) {}
  std::string_view view() const {
    return std::visit([](const auto& t) { return std::string_view(t); }, text_);
  }
  bool owned() const { return std::holds_alternative<std::string>(text_); }

 private:
  std::variant<std::string_view, std::string> text_;
};

struct TextLayout {
  FoldedText text{std::string_view()};  // the folded input, or a shortened copy ending in "…"
  float x = 0, top = 0, width = 0, line_height = 0;
  float pen_x = 0, baseline = 0;
  bool shortened = false;
};

struct TextPen {
  const CompiledFont* font = nullptr;
  std::optional<char32_t> previous;
  float pen = 0;
  std::uint16_t size = 0;
  const FontSizeTable* table = nullptr;  // the font's table for `size`, when it has one
};

struct GlyphStep {
  char32_t character = 0;
  float pen_before = 0;
  float kerning = 0;
  float advance = 0;
  float right_edge = 0;
};

// The next code point of UTF-8 text from `at` (advanced past it), read
// lossily: an ill-formed subpart gives U+FFFD and is passed over whole.
char32_t next_code_point(std::string_view text, std::size_t& at);

// How many characters next_code_point has read on this thread: what the
// text a frame shows costs it, whatever the characters.
[[nodiscard]] std::uint64_t text_characters_read();

// Whether a character is in the repertoire.
bool in_repertoire(char32_t c);

// The text itself when every character is in the repertoire, else a copy with
// each other character replaced by "?".
FoldedText fold_to_repertoire(std::string_view text);

TextPen start_text_pen(std::uint16_t size, bool bold);
// Measures one character and advances the pen.
GlyphStep glyph_metrics(TextPen& pen, char32_t character);

// (ascent, descent) at a size: the table's for a tabled size, else scaled from
// the font's horizontal header.
LineMetrics text_line_metrics(std::uint16_t size, bool bold);

float text_width(std::string_view text, std::uint16_t size, bool bold);

// A text measured as it grows: after each character added, `width()` is what
// text_width gives for all the characters added so far, so a caller growing
// a line measures each character once instead of the whole line again.
struct TextMeasure {
  TextPen pen;
  float reach = 0;  // the furthest right edge met

  void add(char32_t character);
  void add_text(std::string_view text);
  [[nodiscard]] float width() const;
};
[[nodiscard]] TextMeasure start_text_measure(std::uint16_t size, bool bold);
shapes::Rect measure_text_line(float x, float baseline, float width, std::uint16_t size, bool bold);
TextLayout layout_text_in_box(const shapes::Rect& rect, std::string_view text, std::uint16_t size, bool bold,
                              TextAlign align);

// The start of a text beyond which no line of at most `width` units, at
// `size` or a larger tabled size in either font, shows any of it, wherever
// in the line the text begins: a line made around a long text each frame is
// made from this start, so that it costs what shows. Short texts are whole.
[[nodiscard]] std::string_view text_that_can_show(std::string_view text, float width, std::uint16_t size);

// A one-line text measured once by whoever keeps it: its folded form, its
// width, and where the pen stands every so many characters, so that drawing
// it reads only the part of it that falls between two x.
struct MeasuredLine {
  std::string folded;
  std::uint16_t size = 0;
  bool bold = false;
  float width = 0;  // text_width of the text
  struct Mark {
    std::size_t at = 0;  // a character's start in `folded`
    TextPen pen;         // the pen before it
  };
  std::vector<Mark> marks;  // the first at 0
};
[[nodiscard]] MeasuredLine measure_line(std::string_view text, std::uint16_t size, bool bold);
// As draw_text_in_box of the line's text, but of a text that fits its box
// only the characters that reach into left..right are drawn.
float draw_measured_line_in_box(const shapes::Rect& rect, const MeasuredLine& line, const shapes::Colour& colour,
                                TextAlign align, float left, float right);

// Lays out, draws, and returns the right edge of the drawn text.
float draw_text_in_box(const shapes::Rect& rect, std::string_view text, const TextStyle& style, TextAlign align);
// Folds, snaps the start to a device pixel and draws.
void draw_text_at(std::string_view text, float x, float baseline, std::uint16_t size, bool bold,
                  const shapes::Colour& colour);
// Draws already folded text exactly where asked.
void draw_text_run(std::string_view text, float x, float baseline, std::uint16_t size, bool bold,
                   const shapes::Colour& colour);
// Centred in the box, with an outline at least one device pixel wide.
void draw_outlined_text(const shapes::Rect& rect, std::string_view text, const TextStyle& style,
                        const shapes::Colour& outline, float outline_width);

}  // namespace dm::client
