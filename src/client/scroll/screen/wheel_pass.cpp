#include "client/scroll/screen/wheel_pass.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "client/scroll/wheel.hpp"
#include "client/social/log_view.hpp"
#include "shapes/frame.hpp"

namespace dm::client {

namespace {

bool inside(const shapes::Rect& r, float x, float y) { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; }

bool over_context_menu(const ScreenUi& ui, float x, float y) {
  return ui.context_menu && inside({ui.context_menu->x, ui.context_menu->y, ui.context_menu->width,
                                    ui.context_menu->height},
                                   x, y);
}

std::optional<PanelKind> front_panel_at(std::span<const OpenPanel> open, float x, float y) {
  for (const OpenPanel& panel : open)
    if (inside(panel.frame.rect, x, y)) return panel.kind;
  return std::nullopt;
}

// The pointer is over the open amount picker, mute dialog or unmute dialog.
bool over_modal_dialog(const ScreenLayout& layout, float x, float y) {
  return (layout.amount_picker && inside(layout.amount_picker->frame.rect, x, y)) ||
         (layout.mute && inside(layout.mute->frame.rect, x, y)) ||
         (layout.unmute && inside(layout.unmute->frame.rect, x, y));
}

}  // namespace

void handle_wheel(SessionState& state, ScreenUi& ui, const ScreenRegions& regions, const ScreenLayout& layout,
                  const PointerInput& pointer) {
  const float px = pointer.x;
  const float py = pointer.y;
  const float wheel = std::isfinite(pointer.wheel) ? pointer.wheel : 0.0f;
  const bool turned = wheel != 0;
  const std::vector<OpenPanel> open = open_panel_frames(layout);
  const std::optional<PanelKind> front = front_panel_at(open, px, py);
  const bool covered = over_modal_dialog(layout, px, py);

  // 1. The world's tile size.
  if (turned && inside(regions.world_view, px, py) && !over_context_menu(ui, px, py) && !front) {
    const float scale = shapes::current_view().scale;
    state.zoom = world_zoom(state.zoom, wheel, scale > 0 ? std::optional<float>(scale) : std::nullopt,
                            regions.world_view.w, regions.world_view.h);
  }

  // 2. The map panel's zoom about the pointer.
  if (turned && layout.map && !over_context_menu(ui, px, py) && front == PanelKind::Map &&
      inside(layout.map->map_view, px, py)) {
    const MapView before{layout.map->view.centre.x, layout.map->view.centre.y, layout.map->view.zoom};
    const MapView after = zoom_map_view(before, layout.map->map_view, px, py, wheel, std::nullopt);
    ui.places.map_centre = shapes::Point{after.x, after.y};
    ui.places.map_scale = after.scale;
  }

  // 3. The log: whole lines back from the newest; off the log it returns
  // to the newest line unless a menu is open.
  if (inside(regions.chat_panel, px, py)) {
    const bool dialogue = state.open_dialog && state.open_dialog->mode != DIALOGUE_CLOSED;
    if (turned && !front && !dialogue) {
      std::vector<std::string_view> texts;
      texts.reserve(state.log.lines.size());
      for (const LogLine& line : state.log.lines) texts.push_back(line.text);
      const std::uint64_t total = log_line_count({regions.chat_panel.y, regions.chat_panel.w, regions.chat_line.y}, texts);
      float remainder = 0;  // the log keeps whole notches only
      scroll_log_lines(wheel, remainder, state.log.scroll, total);
    }
  } else if (!ui.context_menu) {
    state.log.scroll = 0;
  }

  // 4. The bank grid, kept within its content every frame.
  if (layout.bank && state.bank_panel) {
    const float limit = std::max(0.0f, layout.bank->content_height - layout.bank->grid.h);
    float& scroll = state.bank_panel->scroll;
    scroll = std::isnan(scroll) ? limit : std::min(scroll, limit);
    if (turned && inside(layout.bank->grid, px, py) && !covered) {
      float remainder = 0;
      scroll_whole_steps(-wheel, remainder, scroll, limit, 54);
    }
  }

  // 8. The side panel's lists.
  const shapes::Rect& side = regions.side_panel;
  switch (regions.side_tab) {
    case 2:
      if (state.skill_sheet) {
        SkillSheet& sheet = *state.skill_sheet;
        const float rows_height = std::max(0.0f, side.h - 28);
        const float limit = skill_sheet_scroll_limit(sheet, rows_height);
        sheet.scroll = std::clamp(std::isnan(sheet.scroll) ? limit : sheet.scroll, 0.0f, limit);
        if (turned && inside({side.x, side.y + 28, side.w, rows_height}, px, py))
          scroll_whole_steps(-wheel, sheet.wheel_remainder, sheet.scroll, limit, 48);
      }
      break;
    case 4: {
      const float limit = friends_scroll_limit(state.friends, side.h);
      state.friends_scroll = std::isnan(state.friends_scroll) ? limit : std::min(state.friends_scroll, limit);
      const shapes::Rect view{side.x, side.y + 78, side.w, std::max(0.0f, side.h - 90)};
      if (turned && inside(view, px, py))
        scroll_whole_steps(-wheel, state.friends_wheel_remainder, state.friends_scroll, limit, 30);
      break;
    }
    default: break;
  }
}

}  // namespace dm::client
