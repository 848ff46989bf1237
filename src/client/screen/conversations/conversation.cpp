#include "client/screen/conversations/conversation.hpp"

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/art/text.hpp"
#include "client/widgets/wrapped.hpp"

namespace dm::client {

namespace {

std::string_view skip_white_space(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = at;
    if (!is_white_space(next_code_point(text, next))) break;
    at = next;
  }
  return text.substr(at);
}

}  // namespace

std::vector<ConversationLine> conversation_lines(const PlayerName& other,
                                                 const std::deque<ConversationMessage>& messages, float width) {
  std::vector<ConversationLine> out;
  for (const ConversationMessage& message : messages) {
    if (const auto* note = std::get_if<conversation_message::Notice>(&message)) {
      for (std::string& line : wrap_message(note->text, width)) out.push_back({std::nullopt, std::move(line), true});
      continue;
    }
    const auto* said_message = std::get_if<conversation_message::Said>(&message);
    if (said_message == nullptr) continue;  // a silent entry shows nothing
    const auto& said = *said_message;
    const std::string speaker = said.own ? std::string("You") : player_name_text(other);
    const std::string label = fmt::format("{}:", speaker);
    std::vector<std::string> lines = wrap_message(fmt::format("{}: {}", speaker, said.text), width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i != 0) {
        out.push_back({std::nullopt, std::move(lines[i]), false});
        continue;
      }
      std::string text = lines[i].starts_with(label) ? std::string(skip_white_space(std::string_view(lines[i]).substr(label.size())))
                                                     : std::move(lines[i]);
      out.push_back({label, std::move(text), false});
    }
  }
  return out;
}

}  // namespace dm::client
