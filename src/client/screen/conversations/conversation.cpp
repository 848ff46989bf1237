/*
 * Flattens a conversation's messages into one indexed run of wrapped rows. The constructor has the
 * rows of each notice and said message ready for the width and adds up their number. Indexing then
 * walks the messages and reads those stored rows without wrapping. The message deque must outlive
 * the object and keep its rows at that width meanwhile.
 */
#include "client/screen/conversations/conversation.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "client/art/text.hpp"
#include "client/session/social/name.hpp"
#include "client/text/amount.hpp"
#include "client/widgets/wrapped.hpp"

namespace dm::client {

namespace {

// The position moves only past a whole white-space character, so the cut never splits a UTF-8
// sequence.
std::string_view skip_white_space(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = at;
    if (!base::is_white_space(next_code_point(text, next))) break;
    at = next;
  }
  return text.substr(at);
}

constexpr std::string_view OWN_LABEL = "You:";

// The message's kept rows at the width, made again when they are not its.
const WrappedRows* kept_rows(const ConversationMessage& message, std::string_view other, float width) {
  if (const auto* note = std::get_if<conversation_message::Notice>(&message)) {
    if (!note->rows.cut_at(width, note->text.size()))
      note->rows.keep(wrap_message(note->text, width), width, note->text.size());
    return &note->rows;
  }
  const auto* said = std::get_if<conversation_message::Said>(&message);
  if (said == nullptr) return nullptr;  // a silent entry shows nothing
  // The rows are those of "{speaker}: {text}", the label's colon included.
  const std::string_view label = said->own ? OWN_LABEL : other;
  // Counts label, joining space and text: "You:" with "hello" gives 4 + 1 + 5 = 10.
  const std::size_t bytes = label.size() + 1 + said->text.size();
  if (!said->rows.cut_at(width, bytes))
    said->rows.keep(wrap_message(fmt::format("{} {}", label, said->text), width), width, bytes);
  return &said->rows;
}

}  // namespace

ConversationRows::ConversationRows(const PlayerName& other, const std::deque<ConversationMessage>& messages,
                                   float width)
    : messages_(&messages), other_(fmt::format("{}:", player_name_view(other))) {
  for (const ConversationMessage& message : messages)
    if (const WrappedRows* rows = kept_rows(message, other_, width)) count_ += rows->size();
}

// Lowers i by the rows of each message passed: after a message of 2 rows, i = 3 becomes row 1 of
// the next. An index past the last row gives an empty row.
ConversationRow ConversationRows::operator[](std::size_t i) const {
  for (const ConversationMessage& message : *messages_) {
    if (const auto* note = std::get_if<conversation_message::Notice>(&message)) {
      if (i < note->rows.size()) return {{}, note->rows[i], true};
      i -= note->rows.size();
      continue;
    }
    const auto* said = std::get_if<conversation_message::Said>(&message);
    if (said == nullptr) continue;
    if (i >= said->rows.size()) {
      i -= said->rows.size();
      continue;
    }
    if (i != 0) return {{}, said->rows[i], false};
    // The label is drawn apart; a first row broken inside it keeps its text whole.
    const std::string_view label = said->own ? OWN_LABEL : std::string_view(other_);
    const std::string_view row = said->rows[0];
    // The space after the label goes too, since the caller sets its own gap.
    return {label, row.starts_with(label) ? skip_white_space(row.substr(label.size())) : row, false};
  }
  return {};
}

}  // namespace dm::client
