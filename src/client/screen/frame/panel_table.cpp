/*
 * Builds at compile time one row of function pointers for each panel kind, so that the screen's
 * passes can run a panel's step from its kind alone. Small templates bind each panel's steps to
 * its own block of the layout, row_at gathers them into a row, and static assertions check the
 * rows, the stacking, drawing and tooltip orders and the key order against one another, so a
 * mismatch stops the build. At run time the code only looks things up: a row by its kind, the
 * receiver of the typed keys, and the first panel that answers a click or menu on a pack slot.
 */
#include "client/screen/frame/panel_table.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <concepts>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace dm::client {
namespace {

// ---- a panel's steps bound to its block of the layout ----

template <PanelKind K>
const PanelFrame* frame_of(const ScreenLayout& layout) {
  // The pointer leads into the layout itself, so it is good only as long as that layout lives and
  // its block is not laid out again.
  const auto& block = layout.block<K>();
  return block ? &block->frame : nullptr;
}

template <PanelKind K, class Steps>
void lay_out_block(const PanelSpace& s, const SessionState& state, ScreenLayout& layout) {
  // The assignment replaces the whole block, so nothing of an earlier lay-out carries over into
  // the new one.
  layout.block<K>() = Steps::lay_out(s, state);
}

// The passes run these only while the panel is open, so its block is there.
template <PanelKind K, class Steps>
ClickOutcome press_block(const PanelPressAt& at, const ScreenLayout& layout) {
  return Steps::press(at, *layout.block<K>());
}

template <PanelKind K, class Steps>
void draw_block(const PanelDrawing& d, const ScreenLayout& layout) {
  Steps::draw(d, *layout.block<K>());
}

template <PanelKind K, class Steps>
bool tooltip_block(const PanelTooltip& t, const ScreenLayout& layout) {
  return Steps::tooltip(t, *layout.block<K>());
}

template <PanelKind K, class Steps>
void wheel_block(const PanelWheel& w, const ScreenLayout& layout) {
  Steps::wheel(w, *layout.block<K>());
}

template <PanelKind K, class Steps>
void let_go_block(SessionState& state, const ScreenLayout& layout, shapes::Point p) {
  // Unlike the other steps this one also runs for a closed panel, so the block may be missing; the
  // step then gets a null pointer and has to cope with it.
  const auto& block = layout.block<K>();
  Steps::let_go(state, block ? &*block : nullptr, p);
}

template <PanelKind K, class Steps>
std::vector<MenuOption> menu_block(const PanelPointAt& at, const ScreenLayout& layout) {
  return Steps::menu(at, *layout.block<K>());
}

template <PanelKind K, class Steps>
std::optional<PanelDropSpot> drop_block(const PanelPointAt& at, const ScreenLayout& layout) {
  return Steps::drop(at, *layout.block<K>());
}

template <std::size_t I>
constexpr PanelRow row_at() {
  // The entry is a constant so that its kind can serve as a template argument below and pick the
  // block type.
  constexpr auto entry = std::get<I>(PANELS);
  constexpr PanelKind K = entry.kind;
  using Steps = typename decltype(entry)::PanelSteps;
  // Lay-out, press and draw are named without a test, so a panel lacking one of them does not
  // compile; the steps below may be absent.
  PanelRow row{.kind = K,
               .lay_out = lay_out_block<K, Steps>,
               .frame = frame_of<K>,
               .modal = entry.extras.modal,
               .press = press_block<K, Steps>,
               .draw = draw_block<K, Steps>,
               .resizing = entry.extras.resizing};
  // An optional step is found by its name alone. A panel without it keeps the null pointer from
  // PanelRow, which callers must test for; a misspelt step therefore gives no error here, just a
  // null entry.
  if constexpr (requires { Steps::tooltip; }) row.tooltip = tooltip_block<K, Steps>;
  if constexpr (requires { Steps::wheel; }) row.wheel = wheel_block<K, Steps>;
  if constexpr (requires { Steps::let_go; }) row.let_go = let_go_block<K, Steps>;
  if constexpr (requires { Steps::menu; }) row.menu = menu_block<K, Steps>;
  if constexpr (requires { Steps::drop; }) row.drop = drop_block<K, Steps>;
  if constexpr (requires { Steps::on_drop; }) row.on_drop = Steps::on_drop;
  if constexpr (requires { Steps::pack_click; }) row.pack_click = Steps::pack_click;
  if constexpr (requires { Steps::pack_menu; }) row.pack_menu = Steps::pack_menu;
  if constexpr (requires { Steps::release_pile; }) row.release_pile = Steps::release_pile;
  static_assert(requires { Steps::drop; } == requires { Steps::on_drop; },
                "a panel with a drop spot says what a drop on it does, and only such a panel");
  return row;
}

template <std::size_t... I>
constexpr std::array<PanelRow, sizeof...(I)> rows_of(std::index_sequence<I...>) {
  return {row_at<I>()...};
}

// The rows are counted by PANEL_COUNT and the table by PANEL_KIND_COUNT; the two array types match
// only when the counts agree, so a kind without a list entry fails to compile.
constexpr std::array<PanelRow, PANEL_KIND_COUNT> PANEL_TABLE = rows_of(std::make_index_sequence<PANEL_COUNT>{});

constexpr std::size_t index_of(PanelKind kind) { return static_cast<std::size_t>(kind); }

// Row i is the row of kind i. (Whether every row has its steps is a test:
// a function's address is no constant to compare where only its
// declaration is seen.)
constexpr bool rows_in_kind_order() {
  // panel_row indexes the table by kind without searching, so a row out of place would hand one
  // panel the steps of another.
  for (std::size_t i = 0; i < PANEL_TABLE.size(); ++i)
    if (index_of(PANEL_TABLE[i].kind) != i) return false;
  return true;
}

// Each kind at most once; `all` asks for every kind.
template <std::size_t N>
constexpr bool kinds_once(const std::array<PanelKind, N>& order, bool all) {
  std::array<bool, PANEL_KIND_COUNT> seen{};
  for (const PanelKind kind : order) {
    // The range test comes first, as it guards the read of `seen`. With three kinds, {2, 0, 1}
    // passes, while {2, 0, 2} fails at its third entry.
    if (index_of(kind) >= seen.size() || seen[index_of(kind)]) return false;
    seen[index_of(kind)] = true;
  }
  // No repeats and as many entries as there are kinds together mean that none is missing, so the
  // length is all that is left to compare.
  return !all || N == PANEL_KIND_COUNT;
}

// Whether the panel of kind I has a tooltip step.
template <std::size_t... I>
constexpr std::array<bool, sizeof...(I)> tooltip_steps(std::index_sequence<I...>) {
  return {requires { PanelStepsOf<static_cast<PanelKind>(I)>::tooltip; }...};
}
constexpr std::array<bool, PANEL_KIND_COUNT> WITH_TOOLTIP = tooltip_steps(std::make_index_sequence<PANEL_COUNT>{});

// The tooltip order lists exactly the panels with a tooltip step.
constexpr bool tooltips_listed() {
  std::size_t with_tooltip = 0;
  for (std::size_t i = 0; i < WITH_TOOLTIP.size(); ++i) {
    if (!WITH_TOOLTIP[i]) continue;
    ++with_tooltip;
    if (std::ranges::find(TOOLTIP_KINDS, static_cast<PanelKind>(i)) == TOOLTIP_KINDS.end()) return false;
  }
  // Each panel with a tooltip step was found above, so equal counts rule out extra entries: two
  // such panels against an order of three gives 2 == 3, false. This relies on kinds_once having
  // ruled out repeats.
  return with_tooltip == TOOLTIP_KINDS.size();
}

static_assert(PANEL_TABLE.size() == PANEL_KIND_COUNT, "one row for every panel kind");
static_assert(rows_in_kind_order(), "the panel table's rows follow the kinds");
static_assert(kinds_once(STACKING_KINDS, true), "the stacking order lists every kind once");
static_assert(kinds_once(DRAWING_KINDS, true), "the drawing order lists every kind once");
static_assert(kinds_once(TOOLTIP_KINDS, false) && tooltips_listed(),
              "the tooltip order lists every panel with a tooltip step once, and no other");

// ---- the receivers of the typed keys ----

template <class Steps>
concept TakesKeys = requires(const SessionState& state, const PanelKeys& k) {
  { Steps::takes_keys(state) } -> std::same_as<bool>;
  Steps::typed_keys(k);
};

// The tuple pointer only carries the receiver types for deduction. It is null and never read, so
// no receiver is ever constructed.
template <class... R>
constexpr std::array<KeyReceiverRow, sizeof...(R)> receivers_of(std::tuple<R...>*) {
  return {KeyReceiverRow{R::takes_keys, R::typed_keys}...};
}

constexpr std::array KEY_RECEIVERS = receivers_of(static_cast<KeyOrder*>(nullptr));

// How often the key order lists the steps T.
template <class T, class... R>
constexpr std::size_t times_in_key_order(std::tuple<R...>*) {
  return (std::size_t{std::is_same_v<T, R>} + ...);
}
template <class T>
constexpr std::size_t key_places = times_in_key_order<T>(static_cast<KeyOrder*>(nullptr));

template <class... R>
constexpr bool receivers_once(std::tuple<R...>*) {
  return ((TakesKeys<R> && key_places<R> == 1) && ...);
}

// A panel with the typed-keys steps is in the key order, one without is not.
template <std::size_t... I>
constexpr bool key_panels_listed(std::index_sequence<I...>) {
  // The count must be 1 for a panel with both key steps and 0 for one without. Receivers that are
  // no panel are not looked at here; receivers_once covers them.
  return ((key_places<PanelStepsOf<static_cast<PanelKind>(I)>> ==
           (TakesKeys<PanelStepsOf<static_cast<PanelKind>(I)>> ? 1u : 0u)) &&
          ...);
}

static_assert(receivers_once(static_cast<KeyOrder*>(nullptr)),
              "the key order lists each receiver once, each with its typed-keys steps");
static_assert(key_panels_listed(std::make_index_sequence<PANEL_COUNT>{}),
              "the key order lists every panel with typed-keys steps, and no other panel");

}  // namespace

// constinit makes the compiler prove that the span is set before any code runs, so initialisers in
// other source files can read it. The same goes for the orders below.
constinit const std::span<const KeyReceiverRow> KEY_ORDER{KEY_RECEIVERS};

const KeyReceiverRow& key_receiver(const SessionState& state) {
  for (const KeyReceiverRow& receiver : KEY_RECEIVERS)
    if (receiver.takes_keys(state)) return receiver;
  // The last receiver gets the keys even when its own takes_keys says no, so whatever stands last
  // in KeyOrder is the fallback and must stay there.
  return KEY_RECEIVERS.back();
}

constinit const std::span<const PanelKind> STACKING_ORDER{STACKING_KINDS};
constinit const std::span<const PanelKind> DRAW_ORDER{DRAWING_KINDS};
constinit const std::span<const PanelKind> TOOLTIP_ORDER{TOOLTIP_KINDS};

// The index is not checked, so `kind` must be one of the real panel kinds.
const PanelRow& panel_row(PanelKind kind) { return PANEL_TABLE[index_of(kind)]; }

std::span<const PanelRow> panel_rows() { return PANEL_TABLE; }

namespace {

// The first answer of the panels' `step`, front first; one walk for the
// pack's click and its menu, so both ask the panels in one order.
template <class Answer, class At>
std::optional<Answer> first_answer(PanelRows rows, std::optional<Answer> (*PanelRow::*step)(const At&), const At& at) {
  // A panel is passed over when `rows` is too short to hold it, when it has no such step, or when
  // its step returns nothing. An empty list of menu options still counts as an answer and ends the
  // walk.
  for (const PanelKind kind : STACKING_ORDER) {
    if (index_of(kind) >= rows.size()) continue;
    const auto answer_of = rows[index_of(kind)].*step;
    if (answer_of == nullptr) continue;
    if (std::optional<Answer> answer = answer_of(at)) return answer;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PackClickAnswer> pack_click_answer(PanelRows rows, const PackSlotAt& at) {
  return first_answer(rows, &PanelRow::pack_click, at);
}

std::optional<std::vector<MenuOption>> pack_menu_answer(PanelRows rows, const PackSlotMenuAt& at) {
  return first_answer(rows, &PanelRow::pack_menu, at);
}

}  // namespace dm::client
