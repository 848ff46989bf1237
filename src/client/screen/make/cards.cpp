/*
 * Measures and paints the recipe cards of the make dialog, and writes the tooltip shown over them.
 * Layout comes first: a recipe, a corner, a width and a number of makes become a RecipeCard of
 * strings and boxes. The drawing then reads that card and adds colours and pictures from the
 * player's experience and pack. The tooltip lays the same card out again to find the input
 * pictures, so its quantity, rect and list mode have to match those the drawing used. Totals too
 * large for 64 bits stop at the maximum instead of wrapping.
 */
#include "client/screen/make/cards.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/text.hpp"
#include "client/screen/make/make_check.hpp"
#include "client/session/requirements.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using palette::bytes;
// Measured at size 13 in recipe_inputs_line and drawn at size 13 in draw_skill_line; the two must
// agree or the text won't fit its boxes.
constexpr std::string_view SEPARATOR = " · ";

// The picture offset is half the picture size, so a chip's picture starts at the chip's left edge:
// 20 wide, centre at 10, label at 23. The vertical values count from the card's top until
// lay_out_card adds y.
constexpr ChipMetrics SHORT_CHIPS{20, 10, 42.714f, 23, 48};
constexpr ChipMetrics TALL_CHIPS{22, 11, 66.786f, 24, 72};

// 9,999 is still written in full; 10,000 is the first count to be shortened.
std::string count_text(std::uint64_t count) {
  return count > 9'999 ? format_compact_amount(count).text : fmt::format("{}", count);
}

std::uint64_t held(const game::Inventory& pack, const game::ItemDef& item) { return game::held_count(pack, item); }

// Works inwards from the right edge: the experience text is measured first and the title gets what
// is left of the line. A tall card puts requirements and inputs on separate lines, while a short
// one shares one line between them.
RecipeCard lay_out_card(float x, float y, float w, const game::RecipeDef& recipe, std::uint64_t n, bool tall) {
  RecipeCard card;
  card.rect = {x, y, w, tall ? MAKE_TALL_CARD_H : MAKE_SHORT_CARD_H};
  card.quantity = n;
  const float right = x + w - 10;
  card.xp_text = recipe_xp_text(recipe.action.xp, n);
  const float tw = text_width(card.xp_text, 12, true);
  card.xp_box = measure_text_line(right - tw, tall ? y + 23 : y + 24, tw, 12, true);
  const float t = tall ? x + 78 : x + 66;
  card.title_box = measure_text_line(t, tall ? y + 24 : y + 25, card.xp_box.x - 8 - t, 15, true);
  const auto k = static_cast<float>(recipe.action.inputs.size());
  // On a short card the requirements leave room for the inputs' narrowest form, k pictures of 20
  // with gaps of 3, after a gap of 14. With two inputs that is 43 + 14, so a card 300 wide leaves
  // 290 - 66 - 57 = 167.
  const float width = tall ? right - t : right - t - 14 - (3 * std::max(k - 1, 0.0f) + 20 * k);
  card.requirements = recipe_inputs_line(recipe, t, tall ? y + 44 : y + 48, width);
  // On a short card the inputs follow the requirements' measured end, so the requirements must be
  // laid out before them.
  const float start = tall ? t : card.requirements.box.x + card.requirements.box.w + 14;
  // A copy, since the card's y is added to it and the constants must stay relative to the top.
  ChipMetrics metrics = tall ? TALL_CHIPS : SHORT_CHIPS;
  metrics.picture_y += y;
  metrics.label_baseline += y;
  card.inputs = recipe_count_lines(recipe, n, start, right, metrics);
  return card;
}

}  // namespace

// A recipe without inputs counts as one make whatever the choice, as nothing in the pack would
// limit the last choice.
std::uint64_t make_quantity(const game::RecipeDef& recipe, std::uint8_t choice, const game::Inventory& pack) {
  if (recipe.action.inputs.empty()) return 1;
  if (choice < 3) return choice == 0 ? 1 : choice == 1 ? 5 : 10;
  // The input that runs out first decides: with 17 held at 5 a make and 4 held at 2 a make, the
  // quotients are 3 and 2, so n is 2. An input count of zero is divided as 1 to avoid dividing by
  // zero.
  std::uint64_t n = std::numeric_limits<std::uint64_t>::max();
  for (const game::ItemStack& input : recipe.action.inputs)
    n = std::min(n, held(pack, *input.item) / std::max<std::uint64_t>(input.count, 1));
  // With too little for a single make the card still shows the cost of one, not of none.
  return std::max<std::uint64_t>(n, 1);
}

// A 32-bit by 64-bit product needs at most 96 bits, so the 128-bit one can't overflow and can be
// compared with the 64-bit maximum before it is narrowed.
std::string recipe_xp_text(std::uint32_t xp, std::uint64_t n) {
  const unsigned __int128 product = static_cast<unsigned __int128>(xp) * n;
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  if (product > max) return format_compact_amount(max).text + " XP";
  const auto total = static_cast<std::uint64_t>(product);
  return (total > 9'999 ? format_compact_amount(total).text : fmt::format("{}", total)) + " XP";
}

// Needs are not merged, so a skill named both by the action and by a further requirement appears
// twice. The action's own need is added unconditionally, so the list is never empty.
std::vector<RecipeNeed> recipe_item_names(const game::RecipeDef& recipe) {
  std::vector<RecipeNeed> out;
  auto add = [&](game::Skill skill, std::uint8_t level) {
    out.push_back({static_cast<std::uint8_t>(skill), level,
                   fmt::format("{} {}", game::skill_def(skill).name, level)});
  };
  add(recipe.action.skill, recipe.action.level);
  for (const game::Requirement& r : recipe.requires_) add(r.skill, r.level);
  return out;
}

// Measures all the needs as full text first, then places them. Shortening is all or nothing: texts
// of 80, 70 and 60 with two separators of 12 come to 234, so in a width of 200 each need becomes
// an icon with its level. A line exactly as wide as the space stays in full.
RequirementLine recipe_inputs_line(const game::RecipeDef& recipe, float x, float baseline, float width) {
  const std::vector<RecipeNeed> needs = recipe_item_names(recipe);
  const float sep = text_width(SEPARATOR, 13, false);
  float full = 0;
  for (const RecipeNeed& need : needs) full += text_width(need.text, 13, false);
  // One separator fewer than needs; the test keeps the unsigned subtraction from wrapping on an
  // empty list.
  full += sep * static_cast<float>(needs.size() > 0 ? needs.size() - 1 : 0);
  RequirementLine line;
  line.compressed = full > width;
  float at = x;
  for (std::size_t i = 0; i < needs.size(); ++i) {
    RequirementPiece piece{.skill = needs[i].skill, .level = needs[i].level};
    piece.compressed = line.compressed;
    if (!line.compressed) {
      if (i > 0) {
        line.separators.push_back(measure_text_line(at, baseline, sep, 13, false));
        at += sep;
      }
      piece.text = needs[i].text;
      const float w = text_width(piece.text, 13, false);
      piece.box = measure_text_line(at, baseline, w, 13, false);
      at += w;
    } else {
      piece.text = fmt::format("{}", needs[i].level);
      // The icon is drawn 12 wide, so its middle is 6 along and the level starts at 13, one unit
      // after it. No separators are stored in this form; the 4 added after each level parts the
      // pieces.
      piece.badge_x = at + 6;
      piece.badge_y = baseline - 4.5f;
      const float w = text_width(piece.text, 11, false);
      piece.box = measure_text_line(at + 13, baseline, w, 11, false);
      at += 13 + w + 4;
    }
    line.pieces.push_back(std::move(piece));
  }
  // Takes off the gap after the last shortened piece, so the box ends at its digits. A short card
  // starts its inputs from that end.
  const float end = line.compressed && !line.pieces.empty() ? at - 4 : at;
  line.box = measure_text_line(x, baseline, end - x, 13, false);
  return line;
}

// Tries the forms from the most to the least telling and keeps the first that fits before right.
// The pictures-only form is the fallback and isn't checked against right.
InputChips recipe_count_lines(const game::RecipeDef& recipe, std::uint64_t n, float start, float right,
                              const ChipMetrics& m) {
  const auto& inputs = recipe.action.inputs;
  InputChips out;
  out.picture_size = m.picture_size;
  auto labelled = [&](ChipForm form) -> bool {
    // The second attempt would otherwise add its chips after those of the first.
    out.chips.clear();
    float left = start;
    bool fits = true;
    for (const game::ItemStack& input : inputs) {
      const std::uint64_t total = base::saturating_mul(n, input.count);
      InputChip chip;
      chip.picture = {left + m.picture_offset, m.picture_y};
      chip.label = form == ChipForm::CountAndName ? fmt::format("{} {}", total, input.item->name) : count_text(total);
      const float box_left = left + m.label_offset;
      // Each label is offered all the space up to right, and fits only if its measured width is
      // within that. One miss fails the whole form, though the loop still runs to the end.
      chip.label_box = measure_text_line(box_left, m.label_baseline, right - box_left, 12, false);
      const float label_w = text_width(chip.label, 12, false);
      fits = fits && label_w <= chip.label_box.w;
      left = box_left + std::min(chip.label_box.w, label_w) + 10;
      out.chips.push_back(std::move(chip));
    }
    out.form = form;
    return fits;
  };
  // The order of the calls is the order of preference, and the chips returned are those of the
  // last call made. A recipe without inputs succeeds at once with no chips.
  if (labelled(ChipForm::CountAndName) || labelled(ChipForm::Count)) return out;
  out.chips.clear();
  // Centres lie one picture and a gap of 3 apart: for size 20, at 10, 33 and 56 past start. The
  // empty labels tell draw_skill_line to write nothing beside each picture.
  for (std::size_t i = 0; i < inputs.size(); ++i)
    out.chips.push_back({{start + m.picture_size / 2 + (m.picture_size + 3) * static_cast<float>(i), m.picture_y}, {}, {}});
  // One label can speak for every picture only if each input takes the same count per make. Ten
  // makes of inputs that take 5 each give "×50".
  const bool same = std::all_of(inputs.begin(), inputs.end(),
                                [&](const game::ItemStack& s) { return s.count == inputs.front().count; });
  if (same && !inputs.empty()) {
    const float last_right = out.chips.back().picture.x + m.picture_size / 2;
    out.shared_label = "×" + count_text(base::saturating_mul(n, inputs.front().count));
    out.shared_box = measure_text_line(last_right + 3, m.label_baseline, right - (last_right + 3), 12, false);
    if (text_width(out.shared_label, 12, false) <= out.shared_box.w) {
      out.form = ChipForm::SharedCount;
      return out;
    }
  }
  // Drops the label that proved too wide; the drawing looks at the shared box only in the
  // shared-count form.
  out.shared_label.clear();
  out.form = ChipForm::PicturesOnly;
  return out;
}

RecipeCard layout_recipe_card(float x, float y, float w, const game::RecipeDef& recipe, std::uint64_t n) {
  return lay_out_card(x, y, w, recipe, n, false);
}
// The compact card is the tall one: it needs less width because the inputs get a line of their own
// under the requirements.
RecipeCard layout_recipe_card_compact(float x, float y, float w, const game::RecipeDef& recipe, std::uint64_t n) {
  return lay_out_card(x, y, w, recipe, n, true);
}

// Chips are matched to the recipe's inputs by index, so card must have been laid out from this
// same recipe and n. The enabled flag dims only the experience and the title; needs and inputs are
// coloured by their own tests, so an enabled card can still show an input in the STOP colour.
void draw_skill_line(const RecipeCard& card, const game::RecipeDef& recipe, std::uint64_t n, bool enabled,
                     const SkillXp& xp, const game::Inventory& pack) {
  draw_text_in_box(card.xp_box, card.xp_text, {enabled ? palette::GOOD : palette::DIM_TEXT, 12, true}, TextAlign::Right);
  if (!recipe.action.outputs.empty() && recipe.action.outputs.front().item)
    draw_text_in_box(card.title_box, recipe.action.outputs.front().item->name, {enabled ? palette::LIGHT_TEXT : palette::PALE_TEXT, 15, true},
                     TextAlign::Left);
  for (const shapes::Rect& sep : card.requirements.separators)
    draw_text_in_box(sep, SEPARATOR, {palette::PALE_TEXT, 13, false}, TextAlign::Left);
  for (const RequirementPiece& piece : card.requirements.pieces) {
    // A skill beyond the end of the experience table counts as having none.
    const std::uint32_t have = piece.skill < xp.size() ? xp[piece.skill] : 0;
    const bool short_of = game::skill_level_for_xp(have) < piece.level;
    if (piece.compressed) draw_skill_icon(piece.skill, piece.badge_x, piece.badge_y, 12);
    draw_text_in_box(piece.box, piece.text, {short_of ? palette::STOP : palette::PALE_TEXT, piece.compressed ? std::uint16_t{11} : std::uint16_t{13}, false},
                     TextAlign::Left);
  }
  const auto& inputs = recipe.action.inputs;
  bool holds_all = true;
  for (std::size_t i = 0; i < inputs.size() && i < card.inputs.chips.size(); ++i) {
    const InputChip& chip = card.inputs.chips[i];
    draw_item_art(item_art_of(*inputs[i].item), chip.picture.x, chip.picture.y, card.inputs.picture_size);
    // Compared with the need for all n makes: 12 held against 10 makes at 2 each is 12 < 20, so
    // the label takes the STOP colour.
    const bool enough = held(pack, *inputs[i].item) >= base::saturating_mul(n, inputs[i].count);
    holds_all = holds_all && enough;
    if (!chip.label.empty())
      draw_text_in_box(chip.label_box, chip.label, {enough ? palette::LIGHT_TEXT : palette::STOP, 12, false}, TextAlign::Left);
  }
  // The single label stands for every input, so one that falls short colours it.
  if (card.inputs.form == ChipForm::SharedCount)
    draw_text_in_box(card.inputs.shared_box, card.inputs.shared_label, {holds_all ? palette::LIGHT_TEXT : palette::STOP, 12, false},
                     TextAlign::Left);
}

// Shows only the first item. The veil of a disabled badge is painted last, so it darkens the
// picture too, and it stays inside the rim.
void draw_skill_badge(const shapes::Rect& r, const std::vector<const game::ItemDef*>& items, bool enabled,
                      float radius) {
  // The body is inset by 1, so its corners are rounded by 1 less to keep the rim even.
  const float inner = std::max(radius - 1, 0.0f);
  shapes::fill_rounded_rect(r, radius, palette::FIELD_RIM);
  shapes::fill_rounded_rect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, inner, palette::PANEL_BODY);
  const float m = std::max(radius, 2.0f);
  shapes::fill_rect(r.x + m, r.y + 1, r.w - 2 * m, 2, palette::SHADOW_STRIP);
  if (!items.empty() && items.front()) draw_item_art(item_art_of(*items.front()), r.x + r.w / 2, r.y + r.h / 2 + r.h / 28, r.w);
  if (!enabled) shapes::fill_rounded_rect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, inner, {0.03f, 0.04f, 0.055f, 0.58f});
}

// Goes from pointer to card, to recipe, to a fresh layout of that card. A pointer on an input
// picture gives just that item's name; elsewhere on the card it gives the product, the reason it
// can't be made and the input counts.
std::vector<TooltipLine> make_tooltip_lines(const MakeLayout& layout, const MakeDialog* dialog, std::uint8_t choice,
                                            const SkillXp& xp, const InventoryView& view, float px, float py) {
  if (!dialog) return {};
  const MakeHit hit = hit_make_dialog(layout, px, py);
  if (hit.tag != MakeHitTag::Card) return {};
  // The hit index counts within the list being shown, which is the picked tile's recipes when
  // tiles are in use. Any other list would name the wrong recipe.
  std::vector<const game::RecipeDef*> shown;
  if (dialog->tiles_in_use) {
    if (dialog->picked) shown = recipes_for_product(*dialog, dialog->picked_tile);
  } else {
    shown = dialog->recipes;
  }
  if (hit.index >= shown.size() || !shown[hit.index]) return {};
  const game::RecipeDef& recipe = *shown[hit.index];
  const auto rect = make_card_rect(layout, hit.index);
  if (!rect) return {};
  const std::uint64_t n = make_quantity(recipe, choice, view.slots);
  // Must choose the card form as the drawing does, or the picture squares tested below would lie
  // elsewhere.
  const RecipeCard card = layout.list_mode == MakeListMode::Rows ? layout_recipe_card(rect->x, rect->y, rect->w, recipe, n)
                                                             : layout_recipe_card_compact(rect->x, rect->y, rect->w, recipe, n);
  const auto& inputs = recipe.action.inputs;
  const float half = card.inputs.picture_size / 2;
  for (std::size_t i = 0; i < card.inputs.chips.size() && i < inputs.size(); ++i) {
    const shapes::Point c = card.inputs.chips[i].picture;
    if (px >= c.x - half && px <= c.x + half && py >= c.y - half && py <= c.y + half) {
      return {{std::string(inputs[i].item->name), palette::LIGHT_TEXT}};
    }
  }
  std::vector<TooltipLine> lines;
  if (!recipe.action.outputs.empty() && recipe.action.outputs.front().item)
    lines.push_back({std::string(recipe.action.outputs.front().item->name), palette::LIGHT_TEXT});
  // This check isn't given n, while the lines after it count for all n makes. A recipe may pass
  // here and still list an input in the STOP colour.
  const MakeOutcome outcome = tally_items(xp, recipe, view.slots, view.worn);
  if (!outcome) lines.push_back({requirement_text(outcome.error()), palette::STOP});
  for (const game::ItemStack& input : inputs) {
    const std::uint64_t needed = base::saturating_mul(n, input.count);
    const std::uint64_t have = held(view.slots, *input.item);
    lines.push_back({fmt::format("{} {} (have {})", needed, input.item->name, have), have < needed ? palette::STOP : palette::PALE_TEXT});
  }
  return lines;
}

void make_tooltip(const MakeLayout& layout, const MakeDialog* dialog, std::uint8_t choice, const SkillXp& xp,
                  const InventoryView& view, float px, float py) {
  const std::vector<TooltipLine> lines = make_tooltip_lines(layout, dialog, choice, xp, view, px, py);
  if (!lines.empty()) draw_tooltip(lines, px, py);
}

}  // namespace dm::client
