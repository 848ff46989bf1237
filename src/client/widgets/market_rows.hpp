#pragma once
// The market's rows and fields: the cost box of a breakdown, a label and
// its value on one baseline, the coin picture with a compact count, the
// search field and the order form's amount field.
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/art/text.hpp"
#include "client/session/market/price.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The lines in the box, a rule, then the final row in the caller's colour.
void draw_coin_row(const shapes::Rect& box, const CostBreakdown& breakdown, const shapes::Colour& final_colour);

// The label left, the value right; at least 12 units between them.
void draw_label_value(float x, float width, float baseline, std::string_view label, std::string_view value,
                      bool emphasis, const shapes::Colour& value_colour);

// A coin and the compact amount, or an em dash when `show` is clear; the
// drawn text's right edge.
float draw_item_count(bool show, std::uint64_t amount, float x, float baseline, float right, const TextStyle& style);

// `caret` is a byte offset into the text.
void draw_search_field(const shapes::Rect& field, std::string_view text, std::uint64_t caret,
                       std::string_view placeholder, bool focused);

// Salmon while the text is no amount; a number the program wrote shows as
// selected instead of with a caret.
void draw_amount_field(const shapes::Rect& field, const MarketTextField& text, bool focused,
                       std::optional<std::string_view> unit);

}  // namespace dm::client
