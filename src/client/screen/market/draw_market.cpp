/*
 * Draws the market window: frame, title, tabs, coins line, a rule and then the open page.
 * draw_market turns the raw pointer into one MarketPointer that the tabs and pages share for their
 * hover looks. Horizontal limits are passed along the header: the panel frame returns where the
 * title must stop, and the tabs return where the coins line may begin. The layout passed in
 * decides which page is drawn; the browse grid and the scroll bar are drawn here, while the other
 * pages go to their own draw functions.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "client/text/amount.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/session/market/price.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/market/colours.hpp"
#include "client/screen/market/list.hpp"
#include "client/screen/market/market.hpp"
#include "client/widgets/market_rows.hpp"
#include "client/screen/market/sections.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/inset.hpp"
#include "client/widgets/panel.hpp"
#include "game/content/registry.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace mc = market_colours;

namespace {

// Seven tiles of 120 with gaps of 8 fill the 888 wide grid exactly: 7 * 128 - 8 = 888. draw_market
// divides by the same constant to size the scroll bar, so the tile step and this count have to
// change together.
constexpr std::uint64_t TILE_COLUMNS = 7;
// The category id whose chip shows the word "All". Other ids are handed to draw_skill_icon.
constexpr std::uint8_t ALL_ITEMS = 14;

// Finds the broker by id among the world's NPCs and puts its name after the heading. With no
// world, or no NPC of that id, the heading stands alone and may use the whole width up to
// title_end.
void draw_title(const PanelFrame& frame, const SessionState& state, const MarketSession& market, float title_end) {
  const float x = frame.rect.x + 16;
  const float baseline = frame.rect.y + 28;
  const game::NpcDef* broker = nullptr;
  if (state.world) {
    for (const NpcEntry& n : state.world->npcs) {
      if (n.id == market.broker) {
        broker = n.npc;
        break;
      }
    }
  }
  if (broker == nullptr) {
    market_text(x, baseline, title_end - x, "Market", 16, true, palette::LIGHT_TEXT);
    return;
  }
  // The box is cut to the measured width of the word, so the returned edge can place the broker's
  // name 10 further on. The cap at title_end still holds when the panel is narrow.
  const float right =
      market_text(x, baseline, std::min(title_end - x, text_width("Market", 16, true)), "Market", 16, true, palette::LIGHT_TEXT);
  market_text(right + 10, baseline, title_end - (right + 10), broker->name, 13, false, palette::PALE_TEXT);
}

// Returns the right end of the third tab.
float draw_tabs(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                const MarketSession& market, const MarketPointer& pointer) {
  // Held in a local because the labels array keeps only a string_view of it.
  const MarketLabel orders = orders_tab_label(state.my_orders.size(), order_limit(state));
  const std::array<std::string_view, 3> labels = {"Browse", orders.view(), "Transactions"};
  float x = frame.rect.x + 16;
  float end = x;
  for (std::uint8_t tab = 0; tab < 3; ++tab) {
    // The loop index doubles as the MarketTab value, so the order of labels has to follow the
    // enum.
    draw_outline_button({x, frame.rect.y + 56, page.tab_widths[tab], 28}, labels[tab], market.tab == static_cast<MarketTab>(tab), pointer.x,
                        pointer.y, 13);
    end = x + page.tab_widths[tab];
    x = end + 5;
  }
  return end;
}

// Right-aligns the held amount 20 in from the panel edge and puts the coin icon just before it.
// Without a view of the inventory the amount reads as 0; without a "coins" item nothing is drawn.
void draw_coins_line(const PanelFrame& frame, const SessionState& state, float tabs_end) {
  const game::ItemDef* coins = game::item_by_key("coins");
  if (coins == nullptr) return;
  std::optional<InventoryView> made;
  const InventoryView* view = current_view(state, made);
  const std::uint64_t held = view ? count_in_bank(view->slots, view->bank, *coins) : 0;
  const MarketLabel label = market_label("You have {}", coins_text(held));
  const std::string_view text = label.view();
  const float right = frame.rect.x + frame.rect.w - 20;
  const float left = tabs_end + 40;
  const float measured = text_width(text, 13, false);
  // std::min returns its first argument when the comparison is false, so a NaN width would pass
  // through it and spoil x; the test swaps in the whole free width. Since x never falls below
  // tabs_end + 40, the icon position x - 20 stays at least 20 clear of the tabs.
  const float width = std::isnan(measured) ? right - left : std::min(measured, right - left);
  const float x = right - width;
  draw_item(*coins, 10, x - 20, frame.rect.y + 68, 24);
  market_text(x, frame.rect.y + 75, width, text, 13, false, palette::PALE_TEXT, TextAlign::Right);
}

void draw_chips(const PanelFrame& frame, const MarketSession& market, const MarketPointer& pointer) {
  for (const auto& [id, rect] : category_chip_rects(frame.rect.x, frame.rect.y)) {
    const bool selected = id == market.category;
    shapes::Colour mark = palette::LIGHT_TEXT;
    if (selected) {
      // The rim is a full fill with a smaller fill on top. The inner radius shrinks by the inset,
      // 8 - 1.5 = 6.5, which keeps the rim even around the corners.
      shapes::fill_rounded_rect(rect, 8, palette::SELECTED_RIM);
      shapes::fill_rounded_rect(inset(rect, 1.5f), 6.5f, palette::SELECTED_BODY);
      mark = palette::GOLD;
    } else {
      const bool hover = point_in_rect(rect, pointer.x, pointer.y);
      shapes::fill_rounded_rect(rect, 8, palette::RIM_DARK);
      shapes::fill_rounded_rect(inset(rect, 1), 7, hover ? palette::FACE_HOVER : palette::FACE);
    }
    if (id == ALL_ITEMS) {
      market_text(rect.x + 4, rect.y + rect.h / 2 + 5, rect.w - 8, "All", 14, true, mark, TextAlign::Centre);
    } else {
      draw_skill_icon(id, rect.x + rect.w / 2, rect.y + rect.h / 2, 30);
    }
  }
}

// Returns whether any tile was listed.
bool draw_browse_page(const PanelFrame& frame, const MarketPageLayout& page, const MarketSession& market,
                      const MarketPointer& pointer) {
  const float X = frame.rect.x, Y = frame.rect.y;
  draw_chips(frame, market, pointer);
  const TextEntry& search = market.search;
  draw_search_field({X + 604, Y + 107, 300, 32}, search.text, search.caret, "Search items", market.search_focus);
  const std::vector<const game::ItemDef*>& items = kept_market_item_list(market);
  if (items.empty()) {
    market_text(X + 16, Y + 176, 888, fmt::format("No item matches \u201c{}\u201d.", search.text), 14, false,
                palette::DIM_TEXT);
    return false;
  }
  const shapes::ClipRect saved = shapes::clip_rect_slot();
  const shapes::Rect view{X + 16, Y + 156, 888, 344};
  // The clip is a shared slot, so the earlier value is saved first and put back after the loop.
  // The return for an empty list comes before this point and has nothing to restore.
  shapes::set_clip_rect({1, view});
  const float offset = market_scroll_offset(page);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The division is done on integers before the cast, which gives whole rows. Item 9 lands in
    // column 2, row 1: x = X + 16 + 256 and y = Y + 156 + 108 - offset.
    const shapes::Rect tile{X + 16 + 128 * static_cast<float>(i % TILE_COLUMNS),
                            Y + 156 + 108 * static_cast<float>(i / TILE_COLUMNS) - offset, 120, 100};
    // Tiles wholly above the view are skipped. Since y never decreases with i, the first tile
    // below the view ends the loop.
    if (tile.y + tile.h < view.y) continue;
    if (tile.y > view.y + view.h) break;
    // Hover compares the item's index in the full list, not its place on screen, so hits have to
    // be numbered from the same list.
    const bool hovered = pointer.hit == MarketHit{MarketHitTag::BrowseTile, i, 0};
    if (hovered) {
      shapes::fill_rounded_rect(tile, 9, palette::with_alpha(palette::GOLD, 0.75f));
      shapes::fill_rounded_rect({tile.x + 1.5f, tile.y + 1.5f, 117, 97}, 7.5f, {0.1233f, 0.1210f, 0.1064f, 1.0f});
    } else {
      shapes::fill_rounded_rect(tile, 9, palette::FIELD_RIM);
      shapes::fill_rounded_rect({tile.x + 1, tile.y + 1, 118, 98}, 8, palette::PANEL_BODY);
    }
    draw_item_art(item_art_of(*items[i]), tile.x + 60, tile.y + 40, 52);
    market_text(tile.x + 8, tile.y + 86, 104, items[i]->name, 12, true, palette::LIGHT_TEXT, TextAlign::Centre);
  }
  shapes::set_clip_rect(saved);
  return true;
}

// Draws nothing when the content fits, which also keeps the divisions by c below away from zero.
void draw_scroll_bar(const PanelFrame& frame, const MarketPageLayout& page, float list_top, float view,
                     double content) {
  if (static_cast<double>(view) >= content) return;
  const float offset = market_scroll_offset(page);
  const float b = frame.rect.x + frame.rect.w - 13;
  const float top = list_top + 2;
  const float h = view - 4;
  const auto c = static_cast<float>(content);
  shapes::fill_rounded_rect({b, top, 6, h}, 3, palette::FIELD_RIM);
  shapes::fill_rounded_rect({b + 1, top + 1, 4, h - 2}, 2, palette::PANEL_BODY);
  // Thumb length and position are the same fractions of the track as view and offset are of the
  // content. With view 344 and content 856 the track is 340 and the thumb about 137; at the
  // largest offset, 512, it starts about 203 down and ends exactly at the track's end.
  shapes::fill_rounded_rect({b, top + offset / c * h, 6, view / c * h}, 3, palette::RULE);
}

}  // namespace

float market_text(float x, float baseline, float width, std::string_view text, std::uint16_t size, bool bold,
                  const shapes::Colour& colour, TextAlign align) {
  return draw_text_in_box(measure_text_line(x, baseline, width, size, bold), text,
                          TextStyle{colour, size, bold}, align);
}

void draw_market(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state, std::uint64_t now,
                 float pointer_x, float pointer_y) {
  const auto& market = state.market_panel.session;
  if (!market) return;
  MarketPointer pointer;
  // Outside the market's hit areas the pointer keeps its default coordinates, so the real position
  // reaches none of the hover tests.
  pointer.hit = hit_market(frame, page, pointer_x, pointer_y);
  if (pointer.hit.tag != MarketHitTag::Outside) pointer.x = pointer_x, pointer.y = pointer_y;

  const float X = frame.rect.x, Y = frame.rect.y, W = frame.rect.w;
  const float title_end = draw_panel_frame(frame, palette::GOLD, true, Y + 44, pointer.x, pointer.y);
  draw_title(frame, state, *market, title_end);
  const float tabs_end = draw_tabs(frame, page, state, *market, pointer);
  draw_coins_line(frame, state, tabs_end);
  {
    shapes::ScratchMesh scratch;
    shapes::write_rect(scratch.mesh(), {X + 8, Y + 92, W - 16, 1}, palette::RULE);
    scratch.push();
  }
  // Page and row counts come from the layout, while the highlighted tab and the rows themselves
  // come from the state. Both must describe the same moment, or the scroll bar will not match the
  // list beside it.
  std::visit(
      base::overloaded{
        [&](const market_page::Browse& p) {
          if (!draw_browse_page(frame, page, *market, pointer)) return;
          // Rounds up to whole rows: 22 tiles make 3 + 1 = 4 rows and a content height of 4 * 108
          // - 8 = 424, the last gap left off.
          const std::uint64_t rows = p.tiles / TILE_COLUMNS + (p.tiles % TILE_COLUMNS != 0 ? 1 : 0);
          draw_scroll_bar(frame, page, Y + 156, 344, std::max(0.0, 108.0 * static_cast<double>(rows) - 8));
        },
        [&](const market_page::Item&) {
          draw_market_item_page(frame, page, state, now, pointer);
        },
        [&](const market_page::Orders& p) {
          draw_market_orders(frame, page, state, now, pointer);
          // Rows are 38 high with a gap of 2. Eight orders need 318 and fit in 326; nine need 358
          // and bring up the bar. The max turns the -2 of an empty list into 0.
          draw_scroll_bar(frame, page, Y + 174, 326, std::max(0.0, 40.0 * static_cast<double>(p.orders) - 2));
        },
        [&](const market_page::Transactions&) {
          draw_market_transactions(frame, page, state, now, pointer);
        },
      },
      page.page);
}

}  // namespace dm::client
