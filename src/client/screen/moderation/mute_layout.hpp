#pragma once
// The mute and unmute dialogs: hit tests, the duration rule and the reason
// field.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct MuteDialogHit {
  enum class Kind : std::uint8_t {
    Close = 0,
    TitleBar = 1,
    Duration = 2,  // with its index 0..6
    TypedWeeks = 3,
    Reason = 4,
    Confirm = 5,
    Cancel = 6,
    Inside = 7,
    Outside = 8,
  };
  Kind kind = Kind::Outside;
  std::uint8_t index = 0;
  friend bool operator==(const MuteDialogHit&, const MuteDialogHit&) = default;
};

struct MuteDialogBoxes {
  std::array<shapes::Rect, 7> durations;
  shapes::Rect typed_weeks, reason, confirm, cancel;
};

MuteDialogHit hit_mute_dialog(const PanelFrame& frame, const MuteDialogBoxes& boxes, float x, float y);

enum class UnmuteDialogHit : std::uint8_t { Close = 0, TitleBar = 1, Reason = 2, Unmute = 3, Cancel = 4, Inside = 5, Outside = 6 };

UnmuteDialogHit hit_unmute_dialog(const PanelFrame& frame, const shapes::Rect& reason, const shapes::Rect& unmute,
                                  const shapes::Rect& cancel, float x, float y);

struct MutePreset {
  std::string_view label;
  std::uint32_t hours;  // 0 for life
};
inline constexpr std::array<MutePreset, 7> MUTE_PRESETS{{
    {"24 hours", 24},
    {"48 hours", 48},
    {"72 hours", 72},
    {"1 week", 168},
    {"1 month", 720},
    {"3 months", 2160},
    {"For life", 0},
}};

namespace mute_choice {
struct Preset {
  std::uint8_t index = 0;
};
struct TypedWeeks {
  std::string text;
};
struct Nothing {};
}  // namespace mute_choice
using MuteDurationChoice = std::variant<mute_choice::Preset, mute_choice::TypedWeeks, mute_choice::Nothing>;

namespace mute_hours {
struct ForLife {
  friend bool operator==(const ForLife&, const ForLife&) = default;
};
struct Hours {
  std::uint32_t hours = 0;
  friend bool operator==(const Hours&, const Hours&) = default;
};
struct Invalid {
  friend bool operator==(const Invalid&, const Invalid&) = default;
};
}  // namespace mute_hours
using MuteHours = std::variant<mute_hours::ForLife, mute_hours::Hours, mute_hours::Invalid>;

// Typed weeks must be an optional "+" and 1 to 520 in digits.
MuteHours mute_duration_hours(const MuteDurationChoice& choice);

struct ReasonFieldLayout {
  shapes::Rect label, count, field;
};

// The "REASON" label, the "{} / 100" byte count, the field, and the hint
// while the field is neither focused nor filled.
void draw_reason_field(const ReasonFieldLayout& layout, std::string_view text, std::uint64_t caret, bool focused,
                       std::string_view hint);

}  // namespace dm::client
