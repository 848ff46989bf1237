/*
 * Plays scripted pointer frames against the panel input handler and checks what they leave in the
 * session state, the screen's own state and the returned messages. A fixture holds both states,
 * and the layout is worked out from them anew for each frame, so a step aims at where a panel
 * stands at that moment. A table row sets up a fresh fixture, runs its steps in order and compares
 * the outcome with what it expects. One test instead sweeps a grid of single presses and sorts
 * what changed into groups, so that a press reaching two handlers shows up.
 */
#include "client/screen/frame/pointer_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/pointer_fixture.hpp"
#include "client/screen/grave/grave.hpp"
#include "client/screen/make/make_layout.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/screen/side/equipment.hpp"
#include "client/screen/amount/picker.hpp"
#include "client/widgets/button.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
using Messages = std::vector<protocol::ClientMessage>;

using testing_pointer::H;
using testing_pointer::SCREEN;
using testing_pointer::W;

// Regions and layout are not stored but worked out on each call, so they follow a panel that an
// earlier step opened, dragged or resized.
struct Fixture {
  SessionState state = new_session_state();
  ScreenUi ui;

  // The open side tab goes into the regions, so ask for them again after a switch of tab; a copy
  // from before may be out of date.
  ScreenRegions regions() const { return screen_regions(W, H, state.side_tab); }
  ScreenLayout layout() const { return layout_screen(state, regions(), ui.places, SCREEN); }
};

// Gives a playing state with a world, a pack and a bank tab. It opens no panel itself; a row's
// setup does that.
Fixture playing_screen() {
  Fixture f;
  f.state.phase = session_phase::Playing{};
  f.state.world.emplace();
  InventoryView view;
  view.slots.assign(28, std::nullopt);
  view.slots[0] = game::ItemStack{&items::knife, 1};
  // A pile of 3 in slot 5 lets the tests tell a chosen amount of 5 from the whole pile.
  view.slots[5] = game::ItemStack{&items::logs, 3};
  // There is one tab, so tab 0 is the one shown, and a tab started from a pile would be tab 1.
  view.bank = {{{&items::logs, 30}, {&items::sinew, 12}}};
  f.state.inventory_view.view = std::move(view);
  return f;
}

// One frame's pointer: where it is and what the buttons did.
enum class Button { Move, Press, Hold, Release, Right };
// The place is a function and not a pair of numbers, because the layout it aims at does not exist
// until the frame runs, and an earlier step may have moved the panel.
struct Step {
  using At = std::function<shapes::Point(const ScreenLayout&, const ScreenRegions&)>;
  Button button;
  At at;
};

// Lays out the screen, turns the step into a point on that layout and hands both to the handler,
// so aim and hit test agree. The result holds the messages given back by the frame; item moves go
// to the state's queue and must be read there.
Messages run_frame(Fixture& f, const Step& step) {
  const ScreenLayout layout = f.layout();
  const shapes::Point p = step.at(layout, f.regions());
  // Starts with no button down or changed, so Move is a frame with the button up.
  PointerInput pointer{p.x, p.y, 0.0, 0.0f, false, false, false, false};
  switch (step.button) {
    case Button::Move: break;
    // A new press is both pressed and held. Hold alone is a later frame of the same press, which
    // is how a script makes a drag.
    case Button::Press: pointer.left_pressed = pointer.left_held = true; break;
    case Button::Hold: pointer.left_held = true; break;
    // Held stays false here: the button is already up in the frame that reports the release.
    case Button::Release: pointer.left_released = true; break;
    case Button::Right: pointer.right_pressed = true; break;
  }
  // The empty optional is the world tile under the pointer, so presses made this way have no
  // ground to walk to. press_once passes a tile for that.
  return handle_panel_input(f.state, f.ui, f.regions(), SCREEN, layout, std::nullopt, 0, pointer);
}

auto fixed(float x, float y) {
  return [x, y](const ScreenLayout&, const ScreenRegions&) { return shapes::Point{x, y}; };
}
// The bank must be open when the step runs, since its block is read without a check. The point
// lies dx from the bar's left end and 5 px below its top.
auto bank_title(float dx) {
  return [dx](const ScreenLayout& l, const ScreenRegions&) {
    const shapes::Rect& bar = l.block<PanelKind::Bank>()->frame.title_bar;
    return shapes::Point{bar.x + dx, bar.y + 5};
  };
}
// Takes a plain function pointer, so a lambda given here must capture nothing. The panel it reads
// must be open by the time the step runs.
auto centre_of(shapes::Rect (*pick)(const ScreenLayout&)) {
  return [pick](const ScreenLayout& l, const ScreenRegions&) {
    const shapes::Rect r = pick(l);
    return shapes::Point{r.x + r.w / 2, r.y + r.h / 2};
  };
}
auto map_switch() {
  return [](const ScreenLayout&, const ScreenRegions& r) {
    // Measured from the right edge and the top of the world view, 29 px each way, so the point
    // follows the view if its size changes.
    return shapes::Point{r.world_view.x + r.world_view.w - 29, r.world_view.y + 29};
  };
}
// The centre of pack slot i on the inventory tab.
auto pack_slot(std::uint64_t i, float dx = 0) {
  return [i, dx](const ScreenLayout&, const ScreenRegions& r) {
    // Four columns, 60 px apart, with 28 px from a slot's corner to its centre. Slot 5 is column 1
    // of row 1, so its centre lies 100 px right of and 114 px below the side panel's corner. dx
    // shifts the point sideways, to try the slack before a drag.
    return shapes::Point{r.side_panel.x + 12 + static_cast<float>(i % 4) * 60 + 28 + dx,
                         r.side_panel.y + 26 + static_cast<float>(i / 4) * 60 + 28};
  };
}

// The centre of worn slot `part` on the equipment tab.
auto worn_slot(std::uint8_t part) {
  return [part](const ScreenLayout&, const ScreenRegions& r) {
    // The boxes come from the equipment layout itself, so a change there needs no change here.
    // part indexes them and must be in range.
    const shapes::Rect box = layout_equipment(r.side_panel.x, r.side_panel.y, r.side_panel.w).slots[part];
    return shapes::Point{box.x + box.w / 2, box.y + box.h / 2};
  };
}
// A point of the bank's grid away from its piles.
auto bank_grid() {
  return [](const ScreenLayout& l, const ScreenRegions&) {
    const shapes::Rect g = l.block<PanelKind::Bank>()->grid;
    // The lower right corner stays free as long as the piles do not fill the grid; a test with far
    // more piles would need another point.
    return shapes::Point{g.x + g.w - 6, g.y + g.h - 6};
  };
}

ContextMenu examine_menu() {
  ContextMenu menu;
  // Examine comes first because the tests press the upper row and look for the log line it writes.
  menu.rows = {MenuEntry{menu_option::Examine{examine_target::Coins{25}}, {}},
               MenuEntry{menu_option::Cancel{}, {}}};
  menu.x = 400;
  menu.y = 300;
  menu.width = 160;
  // 24 above the rows, two rows of 22 and 4 below make 72. With the top at 300 the first row runs
  // from 324 to 346 and the second from 346 to 368, and the presses on the menu rely on this.
  // Another row needs the 2 changed as well.
  menu.height = 24 + 2 * 22 + 4;
  return menu;
}

// What a sequence leaves behind, as far as these rows look.
struct Seen {
  bool menu = false;
  bool bank = false;
  bool mute = false;
  std::optional<shapes::Point> bank_at;
  std::optional<PanelSize> map_size;
  std::optional<PanelSize> conversations_size;
  PressState pack = PressState::None;
  std::uint8_t map_open = 0;
  // Kept in order, so switching on and then off differs from the reverse.
  std::vector<protocol::RoundOrder> rounds;
  std::string prompt;
  // Summed over the steps. A row that leaves it at 0 states that no frame returned a message.
  std::size_t messages = 0;
  std::vector<std::string> log;
  std::optional<std::uint64_t> held;  // the pack slot held for use
  std::vector<protocol::ItemAction> queued;
  // Compares member by member, so a new member joins the check by itself, but seen() has to fill
  // it in or both sides just hold the default.
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Lets a failed comparison print both sides in words. Rounds and queued moves appear as counts, so
// two values that print alike can still differ in what those lists hold.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  // The plus before map_open turns the one-byte number into an int; without it the stream would
  // write a character.
  os << "menu " << s.menu << " bank " << s.bank << " mute " << s.mute << " pack " << static_cast<int>(s.pack)
     << " map " << +s.map_open << " rounds " << s.rounds.size() << " prompt '" << s.prompt << "' messages "
     << s.messages;
  if (s.bank_at) os << " bank at " << s.bank_at->x << "," << s.bank_at->y;
  if (s.map_size) os << " map size " << s.map_size->w << "x" << s.map_size->h;
  if (s.conversations_size)
    os << " conversations size " << s.conversations_size->w << "x" << s.conversations_size->h;
  for (const std::string& line : s.log) os << " log '" << line << "'";
  if (s.held) os << " held " << *s.held;
  os << " queued " << s.queued.size();
  return os;
}

// Copies the values out of the fixture, so a snapshot taken before the steps stays as it was while
// they run.
Seen seen(const Fixture& f, std::size_t messages) {
  Seen s;
  s.menu = f.ui.context_menu.has_value();
  s.bank = f.state.bank_panel.has_value();
  s.mute = f.state.moderation.mute_dialog_open;
  s.bank_at = f.ui.places.positions[static_cast<std::size_t>(PanelKind::Bank)];
  s.map_size = f.ui.places.map_size;
  s.conversations_size = f.ui.places.conversations_size;
  s.pack = f.ui.pack_press.state;
  s.map_open = f.state.map_open;
  s.rounds = f.state.map_sketches.map_requests;
  s.prompt = f.state.amount_prompt.text;
  s.messages = messages;
  for (const LogLine& line : f.state.log.lines) s.log.push_back(line.text);
  // Keeps the slot number and drops the item stored beside it.
  if (f.state.selected_pack_slot) s.held = f.state.selected_pack_slot->first;
  s.queued = f.state.item_actions.to_send;
  return s;
}

struct Sequence {
  const char* name;
  std::function<void(Fixture&)> setup;
  std::vector<Step> steps;
  std::function<void(const Fixture&, Seen&)> expect;  // fills in what differs from the setup's state
};

// Puts a new panel in place, so a setup that changes the panel's own members must do so after this
// call.
void open_bank(Fixture& f) { f.state.bank_panel.emplace(); }

TEST(HandlePanelInput, ScriptedPointerSequences) {
  const Sequence sequences[] = {
      {"a left press with the menu open closes it and reaches no panel, even outside the menu",
       [](Fixture& f) {
         open_bank(f);
         // The step presses the bank's close button, so a press that went through the menu would
         // close the bank too.
         f.ui.context_menu = examine_menu();
       },
       {{Button::Press, centre_of([](const ScreenLayout& l) { return l.block<PanelKind::Bank>()->frame.close; })}},
       [](const Fixture&, Seen& s) { s.bank = true; }},
      {"a press on a menu row carries out its option and closes the menu",
       [](Fixture& f) { f.ui.context_menu = examine_menu(); },
       {{Button::Press, fixed(450, 300 + 24 + 5)}},
       [](const Fixture& f, Seen& s) {
         // The log is taken from the result, so the comparison leaves its wording open, and the
         // count of one is what this row pins.
         s.log.clear();
         for (const LogLine& line : f.state.log.lines) s.log.push_back(line.text);
         EXPECT_EQ(s.log.size(), 1u);
       }},
      {"a press on the border of two menu rows carries out the upper, the row shown lit",
       [](Fixture& f) { f.ui.context_menu = examine_menu(); },
       {{Button::Press, fixed(450, 300 + 24 + 22)}},
       [](const Fixture& f, Seen& s) {
         // The press at y 346 is where Examine's row ends and Cancel's begins; the line in the log
         // shows that Examine was carried out.
         s.log.clear();
         for (const LogLine& line : f.state.log.lines) s.log.push_back(line.text);
         EXPECT_EQ(s.log.size(), 1u);
       }},
      {"the bank dragged by its title stops with its whole box on screen",
       open_bank,
       {{Button::Press, bank_title(40)}, {Button::Hold, fixed(W + 300, H + 300)}, {Button::Move, fixed(W + 400, H + 400)}},
       [](const Fixture& f, Seen& s) {
         s.bank = true;
         const ScreenLayout l = f.layout();
         const shapes::Rect& bank = l.block<PanelKind::Bank>()->frame.rect;
         // The pointer went 300 px past both edges, so the panel rests with its right and lower
         // edges on the screen's. On 1280 by 720 a panel of 500 by 400 would stop at 780, 320.
         s.bank_at = shapes::Point{W - bank.w, H - bank.h};
       }},
      {"the bank's close button closes it",
       open_bank,
       {{Button::Press, centre_of([](const ScreenLayout& l) { return l.block<PanelKind::Bank>()->frame.close; })}},
       [](const Fixture&, Seen&) {}},
      {"with the mute dialog open a press on another panel only closes the dialog",
       [](Fixture& f) {
         open_bank(f);
         // The step aims at the bank's close button, so the bank still being open shows that the
         // dialog took the press.
         f.state.moderation.mute_dialog_open = true;
       },
       {{Button::Press, centre_of([](const ScreenLayout& l) { return l.block<PanelKind::Bank>()->frame.close; })}},
       [](const Fixture&, Seen& s) { s.bank = true; }},
      {"the amount picker's step turns an unreadable amount into 1 first",
       [](Fixture& f) {
         open_bank(f);
         f.state.amount_prompt = AmountPrompt{AmountPromptKind::Withdraw, "zz", 0, 12};
       },
       {{Button::Press, [](const ScreenLayout& l, const ScreenRegions&) {
          const shapes::Rect b = picker_step_button(l.block<PanelKind::AmountPicker>()->frame.rect, 2);
          return shapes::Point{b.x + b.w / 2, b.y + b.h / 2};
        }}},
       [](const Fixture&, Seen& s) {
         s.bank = true;
         // The text "zz" counts as 1, and the step then brings it to 2.
         s.prompt = "2";
       }},
      {"a right press while a pack item is pressed cancels the press and opens no menu",
       [](Fixture&) {},
       {{Button::Press, pack_slot(5)}, {Button::Right, pack_slot(5)}},
       [](const Fixture&, Seen&) {}},
      {"a pack press becomes a drag past 4 px",
       [](Fixture&) {},
       {{Button::Press, pack_slot(0)}, {Button::Hold, pack_slot(0, 4)}},
       [](const Fixture&, Seen& s) { s.pack = PressState::Pressed; }},
      {"a pack press past 4 px drags",
       [](Fixture&) {},
       {{Button::Press, pack_slot(0)}, {Button::Hold, pack_slot(0, 4.5f)}},
       [](const Fixture&, Seen& s) { s.pack = PressState::Dragging; }},
      {"a pack pile pressed and released where it lay is a click on its slot",
       [](Fixture&) {},
       {{Button::Press, pack_slot(0)}, {Button::Release, pack_slot(0)}},
       [](const Fixture&, Seen& s) { s.held = 0; }},
      {"with the bank open that click deposits by the bank's quantity choice",
       [](Fixture& f) {
         open_bank(f);
         f.state.bank_click_amount = BankQuantity::Five;
       },
       {{Button::Press, pack_slot(5)}, {Button::Release, pack_slot(5)}},
       [](const Fixture&, Seen& s) {
         s.bank = true;
         // The amount is the choice itself and is not cut to the pile: slot 5 holds 3 logs and the
         // move still asks for 5.
         s.queued = {protocol::item_action::BankMove{game::bank_move::Deposit{5, &items::logs, 5, 0}}};
       }},
      {"a pack pile dragged onto the bank's grid goes whole into the tab the grid shows",
       open_bank,
       {{Button::Press, pack_slot(5)}, {Button::Hold, bank_grid()}, {Button::Release, bank_grid()}},
       [](const Fixture&, Seen& s) {
         s.bank = true;
         // A drag asks for the size of the pile, 3, where the click above asked for the chosen 5.
         s.queued = {protocol::item_action::BankMove{game::bank_move::Deposit{5, &items::logs, 3, 0}}};
       }},
      {"a pile dragged away and back onto its own slot does nothing",
       [](Fixture&) {},
       {{Button::Press, pack_slot(0)}, {Button::Hold, pack_slot(0, 5)}, {Button::Hold, pack_slot(0)},
        {Button::Release, pack_slot(0)}},
       [](const Fixture&, Seen&) {}},
      {"a press on an empty pack slot lets go of the item held for use at once",
       [](Fixture& f) { f.state.selected_pack_slot = {0, &items::knife}; },
       {{Button::Press, pack_slot(1)}},
       [](const Fixture&, Seen& s) { s.held.reset(); }},
      {"a worn item dragged onto the bank's grid goes into the tab the grid shows",
       [](Fixture& f) {
         open_bank(f);
         f.state.side_tab = SideTab::Equipment;
         f.state.inventory_view.view->worn.worn[2] = &items::leather_cowl;
       },
       {{Button::Press, worn_slot(2)}, {Button::Hold, bank_grid()}, {Button::Release, bank_grid()}},
       [](const Fixture&, Seen& s) {
         s.bank = true;
         // The first number is the worn part the drag began on, 2, and the last is the tab shown,
         // 0.
         s.queued = {protocol::item_action::BankMove{game::bank_move::DepositWornItem{2, &items::leather_cowl, 0}}};
       }},
      {"the map switch pressed twice opens then closes the map",
       [](Fixture& f) { f.state.quest_book.emplace(); },
       {{Button::Press, map_switch()}, {Button::Release, map_switch()}, {Button::Press, map_switch()}},
       [](const Fixture&, Seen& s) {
         // One request for each press, in order. map_open ends as it began, so it needs no line
         // here.
         s.rounds = {protocol::round_order::RoundsOn{}, protocol::round_order::RoundsOff{}};
       }},
      {"the map is never resized below its least size",
       [](Fixture& f) { f.state.map_open = true; },
       {{Button::Press, centre_of([](const ScreenLayout& l) { return l.block<PanelKind::Map>()->resize_grip; })},
        {Button::Hold, fixed(0, 0)},
        {Button::Move, fixed(0, 0)}},
       [](const Fixture&, Seen& s) {
         s.map_open = true;
         // Pulling the grip to the screen's origin asks for far less than the least size, so the
         // result is the limit itself.
         s.map_size = PanelSize{360, 260};
       }},
      {"the conversations are never resized below their own least size, kept apart from the map's",
       [](Fixture& f) {
         f.state.conversations.panel_open = true;
         f.state.conversations.open.emplace_back();
       },
       {{Button::Press,
         centre_of([](const ScreenLayout& l) { return l.block<PanelKind::Conversations>()->resize_grip; })},
        {Button::Hold, fixed(0, 0)},
        {Button::Move, fixed(0, 0)}},
       [](const Fixture&, Seen& s) { s.conversations_size = PanelSize{300, 220}; }},
  };
  for (const Sequence& q : sequences) {
    Fixture f = playing_screen();
    q.setup(f);
    // Taken after the setup, so what the setup changed counts as the starting state and not as a
    // result.
    const Seen before = seen(f, 0);
    std::size_t messages = 0;
    for (const Step& step : q.steps) messages += run_frame(f, step).size();
    Seen expected = before;
    // The menu, the bank, the mute dialog and the pack press are expected closed or over unless
    // the row says otherwise, so a row whose bank stays open must set it back to true. The other
    // members keep their value from before the steps.
    expected.menu = false;
    expected.bank = false;
    expected.mute = false;
    expected.pack = PressState::None;
    // Comes after the resets so that the row has the last word. It sees the finished fixture, from
    // which some rows read the log or the layout.
    q.expect(f, expected);
    EXPECT_EQ(seen(f, messages), expected) << q.name;
  }
}


// The centre of the bank's pile j in its first block, and the new-tab button.
auto bank_pile(std::uint64_t j, float dx = 0) {
  // j counts from 0 within block 0, and dx shifts the point sideways, so that a press can be moved
  // off its starting point without naming a target.
  return [j, dx](const ScreenLayout& l, const ScreenRegions&) {
    const shapes::Rect c = bank_cell(*l.block<PanelKind::Bank>(), 0, j);
    return shapes::Point{c.x + c.w / 2 + dx, c.y + c.h / 2};
  };
}
auto bank_new_tab() {
  return centre_of([](const ScreenLayout& l) { return l.block<PanelKind::Bank>()->new_tab; });
}

// The bank open over logs 30, coins 500, a knife and a cowl in its one tab,
// its quantity choice set.
std::function<void(Fixture&)> bank_with(BankQuantity choice, SideTab tab = SideTab::Inventory) {
  // Both choices are captured by value, because the setup runs after this function has returned.
  return [choice, tab](Fixture& f) {
    open_bank(f);
    f.state.bank_click_amount = choice;
    f.state.side_tab = tab;
    // The order fixes the pile numbers the cases use: logs 0, coins 1, knife 2, cowl 3. With four
    // piles in tab 0, the place after the last is 4.
    f.state.inventory_view.view->bank = {
        {{&items::logs, 30}, {&items::coins, 500}, {&items::knife, 1}, {&items::leather_cowl, 1}}};
  };
}

// A pile of the bank's pressed, dragged past the press's slack and let go.
std::vector<Step> bank_drag(std::uint64_t pile, const Step::At& onto) {
  // The 12 px hold comes first so that the press is a drag whatever the target. Without it,
  // letting go on the same pile would be a click and would withdraw.
  return {{Button::Press, bank_pile(pile)}, {Button::Hold, bank_pile(pile, 12)}, {Button::Hold, onto},
          {Button::Release, onto}};
}

TEST(HandlePanelInput, ABankPileLetGoQueuesTheBanksOwnMove) {
  namespace bm = game::bank_move;
  using ia = protocol::item_action::BankMove;
  struct Case {
    const char* name;
    std::function<void(Fixture&)> setup;
    std::vector<Step> steps;
    std::vector<protocol::ItemAction> queued;
    // A case that leaves this out checks that no amount is asked.
    AmountPromptKind prompt = AmountPromptKind::None;
  };
  // A point away from the targets, for the case in which a let-go must queue nothing.
  const auto world = fixed(100, 100);
  // A withdrawal names item, amount and pack slot; a click gives no slot. A move in the bank names
  // item, tab and place: onto pile 1 is tab 0, place 1; onto the new-tab button is tab 1, place 0;
  // onto tab 0's own button is tab 0, place 4, behind its four piles. All is passed on as
  // ALL_OF_IT and not as the 500 coins counted, while logs, which do not stack, give 1 under any
  // choice tried here.
  const Case cases[] = {
      {"onto an empty pack slot with 1 chosen withdraws one into it", bank_with(BankQuantity::One),
       bank_drag(0, pack_slot(9)), {ia{bm::Withdraw{&items::logs, 1, 9}}}},
      {"onto a pack slot with 10 chosen withdraws ten into it", bank_with(BankQuantity::Ten),
       bank_drag(1, pack_slot(9)), {ia{bm::Withdraw{&items::coins, 10, 9}}}},
      {"onto a pack slot with All chosen withdraws all into it", bank_with(BankQuantity::All),
       bank_drag(1, pack_slot(9)), {ia{bm::Withdraw{&items::coins, ALL_OF_IT, 9}}}},
      {"onto a pack slot with X (asked) chosen asks the amount first", bank_with(BankQuantity::Asked),
       bank_drag(1, pack_slot(9)), {}, AmountPromptKind::WithdrawIntoSlot},
      {"a pile that never stacks withdraws one whatever the choice", bank_with(BankQuantity::All),
       bank_drag(0, pack_slot(9)), {ia{bm::Withdraw{&items::logs, 1, 9}}}},
      {"onto a taken pack slot withdraws into that slot", bank_with(BankQuantity::Five),
       bank_drag(1, pack_slot(5)), {ia{bm::Withdraw{&items::coins, 5, 5}}}},
      {"onto the worn slot it fits is worn from the shown tab", bank_with(BankQuantity::One, SideTab::Equipment),
       bank_drag(3, worn_slot(2)), {ia{bm::WearFromBank{&items::leather_cowl, 0}}}},
      {"onto a worn slot it does not fit does nothing", bank_with(BankQuantity::One, SideTab::Equipment),
       bank_drag(3, worn_slot(3)), {}},
      {"within the bank onto another pile moves it to that pile's place", bank_with(BankQuantity::One),
       bank_drag(0, bank_pile(1)), {ia{bm::MoveInBank{&items::logs, 0, 1}}}},
      {"onto the new-tab button starts a tab with it", bank_with(BankQuantity::One),
       bank_drag(1, bank_new_tab()), {ia{bm::MoveInBank{&items::coins, 1, 0}}}},
      {"onto its tab's button moves it to that tab's end", bank_with(BankQuantity::One),
       bank_drag(1, centre_of([](const ScreenLayout& l) { return l.block<PanelKind::Bank>()->tabs[0]; })),
       {ia{bm::MoveInBank{&items::coins, 0, 4}}}},
      {"back onto its own pile stays where it is", bank_with(BankQuantity::One),
       bank_drag(0, bank_pile(0)), {}},
      {"onto the bank's empty grid moves nothing", bank_with(BankQuantity::One), bank_drag(0, bank_grid()), {}},
      {"onto nothing that takes a pile does nothing", bank_with(BankQuantity::One), bank_drag(0, world), {}},
      {"pressed and let go where it lay withdraws by the quantity choice", bank_with(BankQuantity::Five),
       {{Button::Press, bank_pile(1)}, {Button::Release, bank_pile(1)}},
       {ia{bm::Withdraw{&items::coins, 5, std::nullopt}}}},
      {"pressed and let go with All chosen withdraws it all", bank_with(BankQuantity::All),
       {{Button::Press, bank_pile(1)}, {Button::Release, bank_pile(1)}},
       {ia{bm::Withdraw{&items::coins, ALL_OF_IT, std::nullopt}}}},
      {"pressed and let go with X (asked) chosen asks the amount", bank_with(BankQuantity::Asked),
       {{Button::Press, bank_pile(1)}, {Button::Release, bank_pile(1)}}, {}, AmountPromptKind::Withdraw},
  };
  for (const Case& c : cases) {
    Fixture f = playing_screen();
    c.setup(f);
    std::size_t messages = 0;
    for (const Step& step : c.steps) messages += run_frame(f, step).size();
    // The whole queue is compared, so a move queued twice fails as surely as a missing one.
    EXPECT_EQ(f.state.item_actions.to_send, c.queued) << c.name;
    EXPECT_EQ(f.state.amount_prompt.kind, c.prompt) << c.name;
    // Moves wait in the queue; no frame of the drag or click returns a message for them.
    EXPECT_EQ(messages, 0u) << c.name;
    // The press must be over wherever the pile was let go, or the next frame would carry on with
    // it.
    EXPECT_EQ(f.ui.panel_press.state, PressState::None) << c.name;
  }
}

TEST(HandlePanelInput, APackSlotsMenuOffersWhatTheWindowItServesTakes) {
  namespace mo = menu_option;
  const game::ItemDef* logs = &items::logs;
  const auto trade = [](Fixture& f) { f.state.trade_window.emplace(); };
  const auto sell = [](Fixture& f) { f.state.npc_trade_panel.emplace(); };
  // The 5 in each offer is the pack slot. The last number picks one of the four choices, 0 to 3,
  // and is not an amount.
  const std::vector<MenuOption> offers{mo::Offer{logs, 5, 0}, mo::Offer{logs, 5, 1}, mo::Offer{logs, 5, 2},
                                       mo::Offer{logs, 5, 3}, mo::OfferX{logs, 5},   mo::Examine{item_examine(logs, 3)},
                                       mo::Cancel{}};
  // Here the last number is an amount, so the second entry is slot 5 with amount 5. The entries
  // for 5 and 10 are offered although the slot holds 3.
  const std::vector<MenuOption> deposits{mo::DepositN{logs, 5, 1},  mo::DepositN{logs, 5, 5},
                                         mo::DepositN{logs, 5, 10}, mo::DepositX{logs, 5},
                                         mo::DepositN{logs, 5, ALL_OF_IT}, mo::Examine{item_examine(logs, 3)},
                                         mo::Cancel{}};
  struct Case {
    const char* name;
    std::function<void(Fixture&)> setup;
    std::vector<MenuOption> options;
  };
  // The last two rows open a second window over the bank and fix which one the menu serves: no
  // deposit may appear in either.
  const Case cases[] = {
      {"the bank: deposit 1, 5, 10, X or all", open_bank, deposits},
      {"the trade window: offer by the four choices or X", trade, offers},
      {"the sell window to no buyer: only examine", sell, {mo::Examine{item_examine(logs, 3)}, mo::Cancel{}}},
      {"the trade window before the bank", [&](Fixture& f) { open_bank(f); trade(f); }, offers},
      {"the sell window before the bank",
       [&](Fixture& f) {
         open_bank(f);
         sell(f);
       },
       {mo::Examine{item_examine(logs, 3)}, mo::Cancel{}}},
  };
  for (const Case& c : cases) {
    Fixture f = playing_screen();
    c.setup(f);
    EXPECT_TRUE(run_frame(f, {Button::Right, pack_slot(5)}).empty()) << c.name;
    // Ends the test before the rows of a missing menu would be read, so the cases after a failure
    // here do not run.
    ASSERT_TRUE(f.ui.context_menu.has_value()) << c.name;
    std::vector<MenuOption> shown;
    for (const MenuEntry& row : f.ui.context_menu->rows) shown.push_back(row.option);
    // Order counts as well as content, since the player sees the rows in this order.
    EXPECT_EQ(shown, c.options) << c.name;
    EXPECT_TRUE(f.state.item_actions.to_send.empty()) << c.name;
  }
}

// Which parts of the screen a press changed.
struct Touched {
  bool window = false;   // a panel's or window's own state, or an item move
  bool behind = false;   // the map switch, the side panel, the chat line, the pack and worn presses
  bool gesture = false;  // a title drag, a resize, a bank pile press
  bool request = false;  // a request to send
  // From 0 to 4 groups. Two or more mean that a single press had an effect in more than one place.
  int count() const { return int{window} + int{behind} + int{gesture} + int{request}; }
  friend bool operator==(const Touched&, const Touched&) = default;
};

// What counts as a window's own state, taken before and after a press and compared. The map's open
// flag is not here but in BehindState.
struct WindowState {
  bool bank, trade, duel, sell, mute;
  std::uint64_t tab;
  std::uint8_t loot, focus;
  BankQuantity amount;
  AmountPromptKind prompt;
  float scroll;
  std::size_t moves;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};
WindowState window_state(const SessionState& s) {
  // A closed bank reads as a default panel, so its tab, view, focus and scroll still have values
  // to compare.
  const BankPanel none;
  const BankPanel& b = s.bank_panel ? *s.bank_panel : none;
  // Filled by position. Several neighbours share a type, so a swapped pair would still compile;
  // keep this in step with the order of the members.
  return {s.bank_panel.has_value(), s.current_trade_offer.has_value(), s.duel_window.has_value(),
          s.npc_trade_panel.has_value(), s.moderation.mute_dialog_open, b.tab, b.loot_view, b.search_focus,
          s.bank_click_amount, s.amount_prompt.kind, b.scroll, s.item_actions.to_send.size()};
}

struct BehindState {
  bool map_open;
  SideTab side_tab;
  protocol::ChatScope chat_scope;
  std::uint64_t caret;
  std::size_t rounds;
  PressState pack, worn;
  friend bool operator==(const BehindState&, const BehindState&) = default;
};
// Takes the whole fixture because the pack and worn presses belong to the screen's own state and
// not to the session's. The values are filled by position here too.
BehindState behind_state(const Fixture& f) {
  return {f.state.map_open, f.state.side_tab, f.state.chat_scope, f.state.chat_input.caret,
          f.state.map_sketches.map_requests.size(), f.ui.pack_press.state, f.ui.worn_press.state};
}

// Makes one left press on a newly opened screen and sorts its effects into groups by comparing
// snapshots from before and after. It starts from a new fixture each time, so the result depends
// on the setup and the point alone.
Touched press_once(const std::function<void(Fixture&)>& open_screen, float x, float y) {
  Fixture f = playing_screen();
  f.state.chat_input.text = "hello there";
  // With the caret in the middle of the text, a press on the chat line shows itself by moving it
  // away from 3.
  f.state.chat_input.caret = 3;
  open_screen(f);
  // Both snapshots come after open_screen, or opening the windows would count as an effect of the
  // press.
  const WindowState windows = window_state(f.state);
  const BehindState behind = behind_state(f);
  const ScreenLayout layout = f.layout();
  const PointerInput pointer{x, y, 0.0, 0.0f, false, true, true, false};
  // As the frame finds it: a tile only in the world view and off the panels.
  std::optional<game::Tile> tile;
  const OpenPanels open = open_panel_frames(layout);
  const bool on_panel = std::any_of(open.begin(), open.end(), [&](const OpenPanel& o) { return over_panel(o.frame, x, y); });
  // The tile's own numbers do not matter here; it has to be present for a press on the open world
  // to become a walk.
  if (!on_panel && point_in_rect(f.regions().world_view, x, y)) tile = game::Tile{12, 9, 0};
  const Messages out = handle_panel_input(f.state, f.ui, f.regions(), SCREEN, layout, tile, 0, pointer);
  Touched t;
  t.request = !out.empty();
  // A walk away closes every window on its own way, telling the server of
  // the trade and the duel.
  const WindowState after = window_state(f.state);
  // Without this a walk would count twice, as a request and as a window change. It holds when the
  // bank, trade, duel and sell windows are all closed afterwards; a request that leaves one of
  // them open still has its window changes counted.
  const bool walked_away = t.request && !after.bank && !after.trade && !after.duel && !after.sell;
  t.window = !(after == windows) && !walked_away;
  t.behind = !(behind_state(f) == behind);
  // The fixture is new, so a gesture found here was begun by this press. Panning the map is not
  // among the gestures counted.
  t.gesture = f.ui.title_drag.kind.has_value() || f.ui.resize.kind.has_value() ||
              f.ui.panel_press.state != PressState::None;
  return t;
}

TEST(HandlePanelInput, NoPressOnAnOpenPanelReachesTwoHandlers) {
  const std::pair<const char*, std::function<void(Fixture&)>> screens[] = {
      {"bank", open_bank},
      {"trade", [](Fixture& f) {
         f.state.current_trade_offer.emplace();
         f.state.current_trade_offer->your_offer = {{&items::knife, 1}};
       }},
      {"duel", [](Fixture& f) { f.state.duel_window.emplace(); }},
      {"sell", [](Fixture& f) { f.state.npc_trade_panel = NpcTradePanel{{{&items::logs, 3}}, 4, nullptr}; }},
      {"map", [](Fixture& f) { f.state.map_open = true; }},
      {"amount picker", [](Fixture& f) {
         open_bank(f);
         f.state.amount_prompt = AmountPrompt{AmountPromptKind::Withdraw, "4", 0, 12};
       }},
      {"everything at once", [](Fixture& f) {
         open_bank(f);
         // With the windows lying over each other, a press handled by the front one must not reach
         // those below it as well.
         f.state.current_trade_offer.emplace();
         f.state.duel_window.emplace();
         f.state.npc_trade_panel = NpcTradePanel{{{&items::logs, 3}}, 4, nullptr};
         f.state.map_open = true;
       }},
  };
  for (const auto& [name, open] : screens) {
    std::vector<Touched> first;
    // From 1 in steps of 29 this gives 45 columns by 25 rows, 1125 presses for each screen.
    for (float y = 1; y < H; y += 29)
      for (float x = 1; x < W; x += 29) {
        const Touched t = press_once(open, x, y);
        EXPECT_LE(t.count(), 1) << name << " at " << x << "," << y << " window " << t.window << " behind " << t.behind
                                << " gesture " << t.gesture << " request " << t.request;
        // Kept in sweep order, because the second pass finds its partner by position.
        first.push_back(t);
      }
    // The sweep reaches the panel's own handler and the world behind it.
    const auto windows = std::count_if(first.begin(), first.end(), [](const Touched& t) { return t.window; });
    const auto walks = std::count_if(first.begin(), first.end(), [](const Touched& t) { return t.request; });
    // Closing the map changes its open flag, which counts as behind, so this screen may have no
    // window change at all.
    if (std::string_view{name} != "map") {
      EXPECT_GT(windows, 0) << name;
    }
    // A modal dialog takes every press, inside or outside it.
    if (std::string_view{name} == "amount picker") {
      EXPECT_EQ(walks, 0) << name;
    } else {
      EXPECT_GT(walks, 0) << name;
    }
    // Makes the same presses again and expects the same effects, which would fail if a press left
    // something behind outside its fixture. These loops must run in the same order as the first
    // pair.
    std::size_t i = 0;
    for (float y = 1; y < H; y += 29)
      for (float x = 1; x < W; x += 29) EXPECT_EQ(press_once(open, x, y), first[i++]) << name << " again at " << x << "," << y;
  }
}

// A panel's press leaves the gestures, the walks and the grave's Take to the
// frame, which carries them out as the panel once did itself.
TEST(HandlePanelInput, TheFrameCarriesOutWhatAPanelsPressLeavesToIt) {
  {
    Fixture f = playing_screen();
    f.state.map_open = true;
    // Copied, because layout() returns a temporary that is gone after this line. The copy also
    // keeps the view as it was before the pan, which the checks below measure from.
    const MapLayout map = *f.layout().block<PanelKind::Map>();
    const shapes::Point at{map.map_view.x + map.map_view.w / 2, map.map_view.y + map.map_view.h / 2};
    run_frame(f, {Button::Press, fixed(at.x, at.y)});
    EXPECT_EQ(f.ui.map_pan.state, MapPanState::Unbounded);
    EXPECT_EQ(f.ui.map_pan.press, at);
    run_frame(f, {Button::Hold, fixed(at.x + 30, at.y)});
    ASSERT_TRUE(f.ui.places.map_centre);
    // The map follows the pointer, so 30 px to the right moves the centre left by 30 divided by
    // the zoom: at a zoom of 2, by 15. The height stays, as the pointer moved sideways alone.
    EXPECT_EQ(*f.ui.places.map_centre, (shapes::Point{map.view.centre.x - 30 / map.view.zoom, map.view.centre.y}));
    EXPECT_EQ(f.ui.places.map_scale, map.view.zoom);
    run_frame(f, {Button::Release, fixed(at.x + 30, at.y)});
    EXPECT_EQ(f.ui.map_pan.state, MapPanState::None);
  }
  {
    Fixture f;
    f.state = testing_motion::playing();
    f.state.world->pack.assign(28, std::nullopt);
    f.state.world->pack[0] = game::ItemStack{&items::knife, 1};
    f.state.world->pack[1] = game::ItemStack{&items::logs, 1};
    MakeDialog dialog;
    dialog.recipes = {&game::recipes::cut_shafts_logs};
    // Assigned as a copy, so the local dialog can still give its station to the check below.
    f.state.make_dialog = dialog;
    // An index and not a count: choice 1 comes out as the amount 5 in the message below.
    f.state.make_quantity_choice = 1;
    const Messages out = run_frame(f, {Button::Press, [](const ScreenLayout& l, const ScreenRegions&) {
                                         const MakeLayout& make = *l.block<PanelKind::MakeDialog>();
                                         const shapes::Rect card = *make_card_rect(make, 0);
                                         return shapes::Point{card.x + 20, card.y + 20};
                                       }});
    // Ends the test if the count is wrong, before the first message is read. std::get below throws
    // if that message is of another kind.
    ASSERT_EQ(out.size(), 1u);
    const auto& act = std::get<protocol::client_message::Act>(out[0]);
    EXPECT_EQ(act.action, (protocol::ClientAction{protocol::client_action::MakeRecipe{
                              &game::recipes::cut_shafts_logs, dialog.station, 5}}));
  }
  {
    Fixture f = playing_screen();
    f.state.open_grave = 4;
    f.state.inventory_view.view->grave = {{&items::logs, 3}};
    const Messages out = run_frame(f, {Button::Press, [](const ScreenLayout& l, const ScreenRegions&) {
                                         const shapes::Rect cell = grave_cell(*l.block<PanelKind::Grave>(), 0);
                                         return shapes::Point{cell.x + cell.w / 2, cell.y + cell.h / 2};
                                       }});
    // Unlike the recipe, which goes out as a message at once, the take joins the item queue and
    // the frame returns nothing.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(f.state.item_actions.to_send,
              (std::vector<protocol::ItemAction>{
                  protocol::item_action::Take{protocol::take_choice::TakeOne{0, &items::logs}}}));
  }
}

// Without any wheel, a frame still holds the open lists to their content
// and returns the log to its newest line once the pointer leaves it.
TEST(HandlePanelInput, ListsAreKeptWithinTheirLimitsEveryFrame) {
  Fixture f = playing_screen();
  f.state.bank_panel.emplace();
  f.state.bank_panel->scroll = 300;  // two piles fill far less than the grid
  // With too few lines the log's own limit could bring the scroll to 0, and the last check would
  // say nothing about where the pointer is.
  for (int i = 0; i < 40; ++i) push_log_line(f.state.log, LogLine{"line", {}, LogLineKind::QuestPoints});
  f.state.log.scroll = 3;
  // Makes sure the bank is really laid out, so that the scroll is held to the content of a panel
  // on screen.
  ASSERT_TRUE(f.layout().block<PanelKind::Bank>());
  // The pointer rests in a corner of the world view, with no button and no wheel, so the changes
  // below come from the frame alone.
  run_frame(f, {Button::Move, [](const ScreenLayout&, const ScreenRegions& r) {
                  return shapes::Point{r.world_view.x + 10, r.world_view.y + 10};
                }});
  EXPECT_EQ(f.state.bank_panel->scroll, 0);
  EXPECT_EQ(f.state.log.scroll, 0u);
}

}  // namespace
}  // namespace dm::client
