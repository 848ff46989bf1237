/*
 * Paints the open quest dialogue: the frame, the speaker's portrait and name, the wrapped text,
 * and the buttons the page calls for. The speaker is worked out from the dialogue and the world,
 * and the button rectangles come from the dialogue's input code, so drawing and hit test agree.
 * The wrapped rows are kept in the dialogue's shown_rows from frame to frame and cut again only
 * when the text or its length changes. Later fills cover earlier ones, so the drawing order
 * matters.
 */
#include "client/screen/quests/draw_dialogue.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <variant>

#include "client/art/pawns/persons.hpp"
#include "client/art/peoples/gardien/gardien.hpp"
#include "client/art/peoples/goat.hpp"
#include "client/art/peoples/judge.hpp"
#include "client/art/peoples/mine_talkers.hpp"
#include "client/art/text.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/quests/dialogue_input.hpp"
#include "client/session/quest_book.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/wrap.hpp"
#include "game/content/tables.hpp"
#include "game/figures.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

namespace {

using palette::bytes;

// The width of the text column on a panel 1000 wide, 1000 - 334. Wrapping uses this fixed width
// even when the panel's own column differs.
constexpr float TEXT_WIDTH = 666;

constexpr shapes::Colour PLAYER_NAME = bytes(185, 212, 255);

// Builds a figure for the own player just for this picture. The world must be present, which holds
// because dialogue_speaker names the player only when there is one.
void draw_player_portrait(const SessionState& state, float x, float y) {
  const WorldMirror& world = *state.world;
  game::Roamer figure;
  figure.kind = game::PersonKind::OwnPlayer;
  figure.activity = game::FigureActivity::None;
  figure.name = world.header.own_name;
  figure.fight_pose = game::FIGHT_POSE_NONE;
  figure.facing = std::numbers::pi_v<float> / 2;
  // Without an inventory view the figure keeps its default worn items, and without an own entry
  // among the header's players its default cape.
  if (const std::optional<InventoryView> view = current_view_copy(state)) figure.worn = view->worn;
  const auto own = std::ranges::find(world.header.players, world.own_player, &HeaderPlayer::id);
  if (own != world.header.players.end()) figure.cape = own->sway;
  draw_pawn(figure, x + 65, y + 98, 160, 0);
}

// The special people stand in the well each at their own place and size.
void draw_person_portrait(const game::NpcDef& person, const game::OutfitDef& outfit, float x, float y) {
  const std::optional<SpecialFigure> special = special_figure_of(outfit);
  // Ordinary people and the Dormeur share the placement used for the player's own figure.
  if (!special || special->kind == FigureKind::Dormeur) {
    draw_npc_portrait(person.name, outfit, x + 65, y + 98, 160);
    return;
  }
  // The offsets count from the panel's corner, not the well's; the middle of the well is at 65,
  // 66.
  switch (special->kind) {
    case FigureKind::SleepingJudge: draw_sleeping_judge(x + 113.96f, y + 76.08f, 72, 0); return;
    case FigureKind::RockGoat: draw_rock_goat(x + 42.2f, y + 183.8f, 1.0f, 190, std::nullopt); return;
    case FigureKind::Gardien: draw_gardien(x + 65, y + 224.1f, 62); return;
    case FigureKind::MineTalker:
      draw_mine_talker(static_cast<MineTalkerVariant>(special->variant), x + 65, y + 66, 90, 0);
      return;
    // Already drawn above; the case is here so that the switch names this kind too.
    case FigureKind::Dormeur: return;
  }
}

void draw_speaker(const shapes::Rect& panel, const SessionState& state, const DialogueState& dialogue) {
  const float x = panel.x, y = panel.y;
  const shapes::Rect well{x + 16, y + 17, 98, 98};
  shapes::fill_rounded_rect(well, 7, palette::with_alpha(palette::GOLD_SHADE, 0.14f));
  const DialogueSpeaker speaker = dialogue_speaker(state, dialogue);
  // Without a speaker the empty well stays and no name is drawn. Past this line a speaker who is
  // not the player has a person, which the name below relies on.
  if (!speaker.player && speaker.person == nullptr) return;
  // The clip keeps the figure inside the well. The earlier clip has to come back before the name
  // is drawn, or the name and the rest of the panel would be cut to the well.
  const shapes::ClipRect before = shapes::clip_rect_slot();
  shapes::set_clip_rect({1, well});
  if (speaker.player) draw_player_portrait(state, x, y);
  else if (speaker.outfit != nullptr) draw_person_portrait(*speaker.person, *speaker.outfit, x, y);
  shapes::set_clip_rect(before);
  const float column = std::max(0.0f, panel.w - 334);
  const std::string_view name = speaker.player ? std::string_view(state.world->header.own_name) : speaker.person->name;
  draw_text_in_box({x + 129, y + 16, column, 20}, name, {speaker.player ? PLAYER_NAME : palette::PERSON_NAME, 15, true},
                   TextAlign::Left);
}

// At most three lines: what does not fit in two joins the third.
std::vector<std::string> page_lines(std::string_view text) {
  std::vector<std::string> lines = wrap_text(text, 15, false, TEXT_WIDTH);
  if (lines.size() > 3) {
    // Five wrapped rows become three, the last holding the third, fourth and fifth with spaces
    // between. It may then be wider than the column, which the layout in dialogue_text_rows deals
    // with.
    for (std::size_t i = 3; i < lines.size(); ++i) lines[2] += " " + lines[i];
    lines.resize(3);
  }
  return lines;
}

}  // namespace

// Returns rows that live in the dialogue, so the reference lasts no longer than the record, and a
// call with another text replaces its contents.
const WrappedRows& dialogue_text_rows(const DialogueState& dialogue, std::string_view text) {
  DialogueRows& kept = dialogue.shown_rows;
  // The address, the length and the width decide whether the kept rows still serve; the letters
  // themselves are not compared.
  if (kept.text == text.data() && kept.rows.cut_at(TEXT_WIDTH, text.size())) return kept.rows;
  std::vector<std::string> lines = page_lines(text);
  // Each row is stored as the text the box layout gives back for one row of the column, so this
  // work is not repeated while the rows are kept.
  for (std::string& line : lines)
    line = std::string(layout_text_in_box({0, 0, TEXT_WIDTH, 21}, line, 15, false, TextAlign::Left).text.view());
  kept.rows.keep(lines, TEXT_WIDTH, text.size());
  kept.text = text.data();
  return kept.rows;
}

namespace {

// A rounded outline as one open polyline: four quarter arcs of five points, then the first again.
void stroke_key_cap(const shapes::Rect& r, const shapes::Colour& colour) {
  const float radius = std::min(r.w / 2, 4.0f);
  // The centres run clockwise from the top right and must stay in step with the start angles
  // below.
  const std::array<shapes::Point, 4> centres = {shapes::Point{r.x + r.w - radius, r.y + radius},
                                                {r.x + r.w - radius, r.y + r.h - radius},
                                                {r.x + radius, r.y + r.h - radius},
                                                {r.x + radius, r.y + radius}};
  std::vector<shapes::Point> points;
  for (std::size_t c = 0; c < 4; ++c) {
    // With y growing downwards, -pi/2 points up. The first arc runs from the top edge to the right
    // edge in four steps of pi/8, and each later arc starts a quarter turn on. The straight sides
    // come from joining one arc's end to the next one's start.
    const float start = -std::numbers::pi_v<float> / 2 + static_cast<float>(c) * std::numbers::pi_v<float> / 2;
    for (int k = 0; k < 5; ++k) {
      const float a = start + static_cast<float>(k) * std::numbers::pi_v<float> / 8;
      points.push_back({centres[c].x + radius * std::cos(a), centres[c].y + radius * std::sin(a)});
    }
  }
  points.push_back(points.front());
  stroke_polyline(points, 1, colour);
}

void draw_continue(const shapes::Rect& panel, bool last, shapes::Point pointer) {
  const shapes::Rect b = dialogue_no_rect(panel);
  // Drawn without a label, because the word and the key cap are placed together by hand below.
  draw_button(b, "", true, pointer.x, pointer.y, 14);
  const std::string_view label = last ? "Close" : "Continue";
  const float lw = text_width(label, 14, true);
  const float cw = text_width("Space", 11, true) + 12;
  // Centres the word, a gap of 8 and the cap as one group in the button's 176. A word 60 wide and
  // a cap of 44 leave 64, so the group starts 32 in.
  const float sx = b.x + std::round((176 - lw - 8 - cw) / 2);
  draw_text_in_box({sx, b.y, lw, 31}, label, {palette::DARK_BUTTON_TEXT, 14, true}, TextAlign::Left);
  const shapes::Rect cap{sx + lw + 8, std::floor(b.y + 7.5f), cw, 16};
  stroke_key_cap(cap, palette::with_alpha(palette::DARK_BUTTON_TEXT, 0.45f));
  draw_text_in_box(cap, "Space", {palette::with_alpha(palette::DARK_BUTTON_TEXT, 0.75f), 11, true}, TextAlign::Centre);
}

void draw_answers(const shapes::Rect& panel, std::span<const ViewAnswer> answers, shapes::Point pointer) {
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const shapes::Rect a = dialogue_choice_rect(panel, i);
    // A marked answer is painted dimmer, yet it still lights up under the pointer, and the hit
    // test still accepts a press on it.
    if (answers[i].mark) {
      shapes::fill_rounded_rect(a, 7, palette::RIM_DARK);
      const bool over = point_in_rect(a, pointer.x, pointer.y);
      // One unit smaller on each side, so the dark fill beneath shows as a rim.
      shapes::fill_rounded_rect({a.x + 1, a.y + 1, a.w - 2, 30}, 6, over ? palette::FACE_HOVER : palette::FACE);
      draw_text_in_box({a.x + 10, a.y, std::max(0.0f, a.w - 20), 32}, answers[i].text, {palette::DIM_TEXT, 14, true},
                       TextAlign::Centre);
    } else {
      draw_flat_button(a, answers[i].text, true, pointer.x, pointer.y, 14);
    }
  }
}

}  // namespace

// A message is spoken by the player, then a named override wins, and only then is the subject
// looked up among the world's people. An empty result means nobody can be shown, as when the
// subject is not in the world's list.
DialogueSpeaker dialogue_speaker(const SessionState& state, const DialogueState& dialogue) {
  if (!state.world) return {};
  if (dialogue.message) return {true, nullptr, nullptr};
  if (const game::NpcDef* named = dialogue_speaker_override(dialogue)) return {false, named, named->outfit};
  const auto found = std::ranges::find(state.world->npcs, dialogue.subject, &NpcEntry::id);
  if (found == state.world->npcs.end() || found->npc == nullptr) return {};
  return {false, found->npc, found->look};
}

void draw_quest_dialogue(const shapes::Rect& panel, const SessionState& state, shapes::Point pointer) {
  if (!state.open_dialog || state.open_dialog->mode == DialogueMode::Closed) return;
  const DialogueState& dialogue = *state.open_dialog;
  const float x = panel.x, y = panel.y, w = panel.w, h = panel.h;

  shapes::fill_rect(x, y, w, h, palette::RIM_DARK);
  shapes::fill_rect(x + 1, y + 1, w - 2, h - 2, bytes(27, 30, 35));
  shapes::fill_rect(x + 1, y + 1, w - 2, 1, palette::RULE);
  shapes::fill_rect(x + 1, y + 1, w - 2, 1, palette::GOLD_SHADE);
  // The rim is 100 square and the body over it 98, leaving a border of 1; the speaker goes on top,
  // so it is drawn after both.
  shapes::fill_rounded_rect({x + 15, y + 16, 100, 100}, 8, palette::FIELD_RIM);
  shapes::fill_rounded_rect({x + 16, y + 17, 98, 98}, 7, palette::PANEL_BODY);
  shapes::fill_rect(x + 23, y + 17, 84, 2, palette::SHADOW_STRIP);
  draw_speaker(panel, state, dialogue);

  const DialogueView page = dialogue_page(dialogue);
  const std::string_view text = std::visit([](const auto& p) { return p.text; }, page);
  const float column = std::max(0.0f, w - 334);
  const WrappedRows& lines = dialogue_text_rows(dialogue, text);
  // Rows are 21 apart from 39 down, so three of them start at 39, 60 and 81, below the name, which
  // ends at 36.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    draw_text_in_box({x + 129, y + 39 + 21 * static_cast<float>(i), column, 21}, lines[i],
                     {palette::LIGHT_TEXT, 15, false}, TextAlign::Left);
  }

  // The kind of page picks the buttons, matching hit_quest_dialogue: a line page has only the
  // continue button, and a question may show answers beside its yes and no.
  if (const auto* line = std::get_if<dialogue_view::Line>(&page)) {
    draw_continue(panel, line->last, pointer);
  } else if (const auto* with = std::get_if<dialogue_view::WithAnswers>(&page)) {
    draw_answers(panel, with->answers, pointer);
  } else if (const auto* question = std::get_if<dialogue_view::WithFollowUp>(&page)) {
    draw_answers(panel, question->answers, pointer);
    draw_button(dialogue_yes_rect(panel), question->first, true, pointer.x, pointer.y, 14);
    draw_flat_button(dialogue_no_rect(panel), question->second, true, pointer.x, pointer.y, 14);
  }
}

}  // namespace dm::client
