#pragma once
// The panel box with its close button and grip, the labelled box with its
// switch or stop mark, and the two-count bar.
#include <cstdint>
#include <string_view>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The x at which the panel's title must end, clear of the grip.
float panel_title_limit(const PanelFrame& frame);

// Returns panel_title_limit(frame). The rim colour's alpha is not used.
float draw_panel_frame(const PanelFrame& frame, const shapes::Colour& rim, bool with_rule, float rule_y,
                       float pointer_x, float pointer_y);

// What a labelled box draws before its label.
enum class LabelMark : std::uint8_t { SwitchOff = 0, SwitchOn = 1, None = 2, Stop = 4 };

// Returns the right edge of the label.
float draw_labelled_box(const shapes::Rect& rect, std::string_view text, LabelMark mark, bool enabled,
                        float pointer_x, float pointer_y);

// The For/Against bar: grey without counts, the first count's share green.
void draw_vote_bar(const shapes::Rect& rect, std::uint32_t first, std::uint32_t second);

}  // namespace dm::client
