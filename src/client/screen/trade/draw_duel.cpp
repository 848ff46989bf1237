/*
 * Draws the duel window while the stakes are being settled: two columns of gear and pack, the risk
 * marks, who has accepted, the banner and the buttons. The player's column is built from the
 * current inventory view and the opponent's from the stake held in the session state; both become
 * a DuelSide and go through the same draw_side. Positions come from the layout, and one hit test
 * on the pointer decides which cell is lit in either column. Nothing here changes the session.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "client/art/text.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/trade/windows.hpp"
#include "client/widgets/text_box.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/inset.hpp"
#include "client/widgets/item_cell.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "game/state/inventory.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

namespace {

using palette::bytes;

constexpr shapes::Colour DUEL_RED = bytes(255, 107, 94);
// The three colours for an opponent's level, chosen by duel_level_colour.
constexpr shapes::Colour LEVEL_NOT_ABOVE = bytes(246, 214, 107);
constexpr shapes::Colour LEVEL_A_LITTLE_ABOVE = bytes(255, 154, 60);
constexpr shapes::Colour LEVEL_WELL_ABOVE = bytes(255, 92, 74);
constexpr shapes::Colour BANNER_AT_RISK{0.2193f, 0.1330f, 0.1380f, 1};
constexpr shapes::Colour TICK_WHITE = bytes(255, 255, 255);
constexpr float OPPONENT_MARK_OPACITY = 0.55f;

// Scales the colour's own alpha and does not replace it: 0.5 at an opacity of 0.55 becomes 0.275.
shapes::Colour faded(shapes::Colour c, float opacity) { return palette::with_alpha(c, c.a * opacity); }

// One column: a name and level line, the worn row, the pack grid.
struct DuelSide {
  // The name and the pack are borrowed, so what they point to has to outlive the draw_side call.
  // The worn piles are held by value and start empty.
  std::string_view name;
  shapes::Colour name_colour;
  shapes::Colour level_colour;
  std::uint8_t level = 0;
  std::array<game::ItemStack, DUEL_GEAR_SLOTS> worn{};
  std::span<const game::ItemStack> pack;
};

void draw_side(const DuelLayout& layout, float sx, const DuelSide& side, const DuelHit& hit, bool mine) {
  const float y = layout.frame.rect.y;
  const std::string level = fmt::format("Level {}", static_cast<unsigned>(side.level));
  // Capped at the column's 300, so the level's left edge never passes sx.
  const float level_left = sx + 300 - std::min(text_width(level, 11, false), 300.0f);
  draw_text_in_box({sx, y + 54, 300, 16}, level, {side.level_colour, 11, false}, TextAlign::Right);
  // The name gets what the level leaves, less a gap of 12: a level text 50 wide leaves 238. The
  // width stops at 0 when nothing is left.
  draw_text_in_box({sx, y + 54, std::max(level_left - 12 - sx, 0.0f), 16}, side.name, {side.name_colour, 11, false},
                   TextAlign::Left);
  // The hit covers the whole window, so its side must match this column. The gear flag then
  // separates the worn row from the grid, as both number their cells from 0.
  const bool over_side = hit.tag == DuelHit::Tag::Cell && hit.mine == mine;
  for (std::uint64_t k = 0; k < DUEL_GEAR_SLOTS; ++k) {
    const game::ItemStack& pile = side.worn[k];
    draw_item_chip(duel_gear_slot(layout, sx, k), pile.item, pile.count, over_side && hit.gear && hit.index == k);
  }
  for (std::uint64_t i = 0; i < DUEL_PACK_CELLS; ++i) {
    // Cells beyond the end of the pack are drawn as empty piles, and piles beyond DUEL_PACK_CELLS
    // are not shown.
    const game::ItemStack pile = i < side.pack.size() ? side.pack[i] : game::ItemStack{};
    draw_item_chip(duel_pack_cell(layout, sx, i), pile.item, pile.count, over_side && !hit.gear && hit.index == i);
  }
}

// The opponent's mark has the same shape as the player's but every layer is faded to 0.55.
void draw_risk_mark(const shapes::Rect& box, bool set, bool mine) {
  const float opacity = mine ? 1.0f : OPPONENT_MARK_OPACITY;
  if (set) {
    shapes::fill_rounded_rect(box, 4, faded(palette::STOP, opacity));
    shapes::fill_rounded_rect(inset(box, 1), 3, faded(DUEL_RED, opacity));
    const float bx = box.x, by = box.y;
    // These offsets are fixed and do not scale with the box. They reach 14 across and 12.5 down,
    // which fits the 18 by 18 box used for the opponent.
    const std::array<shapes::Point, 3> tick{{{bx + 4, by + 9}, {bx + 7.5f, by + 12.5f}, {bx + 14, by + 5}}};
    shapes::stroke_polyline(tick, 2.2f, faded(TICK_WHITE, opacity));
    return;
  }
  shapes::fill_rounded_rect(box, 4, faded(mine ? palette::DIM_TEXT : palette::FIELD_RIM, opacity));
  shapes::fill_rounded_rect(inset(box, 1), 3, faded(palette::PANEL_BODY, opacity));
}

void draw_risk_banner(const shapes::Rect& b, bool at_risk) {
  shapes::fill_rounded_rect(b, 6, at_risk ? DUEL_RED : palette::FIELD_RIM);
  shapes::fill_rounded_rect(inset(b, 1), 5, at_risk ? BANNER_AT_RISK : palette::PANEL_BODY);
  const std::string_view text = at_risk ? "Items at risk! The loser's pack and gear go to the winner." : "No items at risk.";
  draw_text_in_box(text_box(b.x + 10, b.y + b.h / 2 + 5, b.w - 20, 14, true), text,
                   {at_risk ? DUEL_RED : palette::PALE_TEXT, 14, true}, TextAlign::Centre);
}

}  // namespace

// The first test also keeps the difference below it positive. Against a level of 40, an opponent
// at 40 or lower is not above, 41 to 44 is a little above, and 45 or more is well above.
shapes::Colour duel_level_colour(std::uint8_t mine, std::uint8_t theirs) {
  if (theirs <= mine) return LEVEL_NOT_ABOVE;
  return theirs - mine >= 5 ? LEVEL_WELL_ABOVE : LEVEL_A_LITTLE_ABOVE;
}

void draw_duel_window(const DuelLayout& layout, const SessionState& state, shapes::Point pointer) {
  // Both the window and the opponent's stake are dereferenced straight after this, so the check
  // has to stay first. A window whose timer is set is not drawn here either.
  if (!state.duel_window || state.duel_window->timer || !state.duel_window->their_stake) return;
  const DuelWindow& duel = *state.duel_window;
  const DuelStake& stake = *duel.their_stake;
  const std::optional<InventoryView> view = current_view_copy(state);
  const shapes::Rect& r = layout.frame.rect;
  const float x = r.x, y = r.y, w = r.w;

  // The returned limit is the right bound for the title, and the opponent's name below is given
  // only the width up to it.
  const float limit = draw_panel_frame(layout.frame, DUEL_RED, true, y + 44, pointer.x, pointer.y);
  // Every line that holds the name is narrower than the window.
  const std::string_view name = text_that_can_show(duel.name, w, 11);
  // The lead-in box is exactly as wide as its text, and the returned end places the name 6 further
  // on, so changing the words moves the name with them.
  const float lead_end = draw_text_in_box(text_box(x + 16, y + 28, text_width("Duel with", 13, false), 13, false),
                                          "Duel with", {palette::PALE_TEXT, 13, false}, TextAlign::Left);
  draw_text_in_box(text_box(lead_end + 6, y + 28, limit - (lead_end + 6), 16, true), name,
                   {palette::OTHER_PLAYER_NAME, 16, true}, TextAlign::Left);

  const DuelHit hit = hit_duel_window(layout, pointer.x, pointer.y);
  DuelSide own{"You", palette::PALE_TEXT, palette::PALE_TEXT, duel.level_mine, {}, {}};
  std::vector<game::ItemStack> own_pack;
  // Without a view the player's column is still drawn, with empty cells.
  if (view) {
    for (std::size_t k = 0; k < DUEL_GEAR_SLOTS; ++k)
      if (const game::ItemDef* item = view->worn.worn[k])
        own.worn[k] = {item, k == game::AMMO_SLOT ? view->worn.ammo_count : 1};
    // own.pack only points into this vector, so it must live until draw_side has run.
    own_pack.reserve(view->slots.size());
    // Empty slots are kept as empty piles, so that a cell's index stays the same as its pack slot.
    for (const auto& slot : view->slots) own_pack.push_back(slot.value_or(game::ItemStack{}));
  }
  // Set only once the vector is full, since growing it could move the piles and leave the span
  // pointing at old memory.
  own.pack = own_pack;
  DuelSide theirs{name, palette::OTHER_PLAYER_NAME, duel_level_colour(duel.level_mine, duel.level_theirs), duel.level_theirs,
                  {}, stake.pack};
  // Copies no more than the smaller of the two sizes; gear slots the stake does not fill stay
  // empty.
  std::copy_n(stake.worn.begin(), std::min<std::size_t>(stake.worn.size(), DUEL_GEAR_SLOTS), theirs.worn.begin());

  // The columns start 324 apart: 300 of content and a gap of 24.
  const std::array<float, 2> columns{x + 16, x + 340};
  draw_side(layout, columns[0], own, hit, true);
  draw_side(layout, columns[1], theirs, hit, false);

  const float check_y = layout.risk.y;
  draw_risk_mark(layout.risk, duel.risk_mine, true);
  // The layout holds only the player's own box; the opponent's is placed here at the same height,
  // at the start of the second column.
  draw_risk_mark({columns[1], check_y, 18, 18}, duel.risk_theirs, false);
  draw_text_in_box({columns[0] + 28, check_y - 3, 272, 24}, "Put my items at risk", {palette::LIGHT_TEXT, 14, false},
                   TextAlign::Left);
  draw_text_in_box({columns[1] + 28, check_y - 3, 272, 24}, "Items at risk", {palette::PALE_TEXT, 14, false},
                   TextAlign::Left);

  draw_accept_state({columns[0], y + 352, 300, 22}, "You accepted", duel.accepted_mine);
  draw_accept_state({columns[1], y + 352, 300, 22}, fmt::format("{} accepted", name), duel.accepted_theirs);
  shapes::fill_rect(x + 16, y + 380, w - 32, 1, palette::FIELD_RIM);

  // Both sides must have set their mark. With just one set, the banner still says that no items
  // are at risk.
  draw_risk_banner(layout.banner, duel.risk_mine && duel.risk_theirs);

  // Once the player has accepted, the badge takes the button's place whatever the countdown says.
  // Before that, the button appears only when the countdown has reached 0, and until then the
  // waiting form shows it.
  if (duel.accepted_mine) draw_accepted_badge(layout.accept, false);
  else if (duel.accept_countdown <= 0) draw_button(layout.accept, "Accept", true, pointer.x, pointer.y, 16);
  else draw_waiting_accept(layout.accept, duel.accept_countdown);
  draw_labelled_box(layout.decline, "Decline", LabelMark::None, true, pointer.x, pointer.y);
}

}  // namespace dm::client
