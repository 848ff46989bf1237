// A grid of pointers over every page: what the drawing shows under the
// pointer is what the hit test answers, and nothing drawn is not a number.
#include <gtest/gtest.h>

#include <cmath>

#include "client/widgets/palette.hpp"
#include "market_fixture.hpp"

namespace dm::client {
namespace {

using testing::H;
using testing::market_frame;
using testing::NOW;
using testing::W;
using testing::X;
using testing::Y;

const shapes::Colour HOVERS[] = {palette::FACE_HOVER, palette::GOLD_HOVER, palette::with_alpha(palette::GOLD, 0.75f)};

std::optional<shapes::Rect> hover_drawn() {
  std::optional<shapes::Rect> out;
  for (const shapes::Colour& c : HOVERS) {
    const auto b = testing::bounds_in(c);
    if (!b) continue;
    if (!out) {
      out = b;
      continue;
    }
    const float x1 = std::max(out->x + out->w, b->x + b->w), y1 = std::max(out->y + out->h, b->y + b->h);
    out->x = std::min(out->x, b->x), out->y = std::min(out->y, b->y);
    out->w = x1 - out->x, out->h = y1 - out->y;
  }
  return out;
}

bool shows_no_hover(MarketHitTag tag) {
  return tag == MarketHitTag::Inside || tag == MarketHitTag::Outside || tag == MarketHitTag::TitleBar ||
         tag == MarketHitTag::Search;
}

// Controls that always show hover when hit.
bool always_hovered(MarketHitTag tag) {
  return tag == MarketHitTag::Close || tag == MarketHitTag::BrowseTile || tag == MarketHitTag::CancelOrder ||
         tag == MarketHitTag::QuantityStep || tag == MarketHitTag::QuantityAll;
}

// An open order's button scrolled partly out of the list lights under the
// pointer over its hidden part too, though only its part in the list hits.
bool over_a_hidden_part(const MarketPageLayout& page, const shapes::Rect& hover, float px, float py) {
  if (!std::holds_alternative<market_page::Orders>(page.page)) return false;
  const shapes::Rect list{X + 16, Y + 174, 888, 326};
  const bool pointer_in_list = px >= list.x && px <= list.x + list.w && py >= list.y && py <= list.y + list.h;
  const bool crosses_an_edge = hover.y < list.y || hover.y + hover.h > list.y + list.h;
  return !pointer_in_list && crosses_an_edge;
}

class MarketSweep : public testing::MarketPagesTest {
 protected:
  void sweep(const MarketPageLayout& page, const char* name) {
    const PanelFrame frame = market_frame();
    draw(page);
    for (const auto& v : list().vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << name;
    ASSERT_FALSE(hover_drawn()) << name << ": the far pointer of a modal dialog";
    for (float py = Y - 12; py <= Y + H + 12; py += 13) {
      for (float px = X - 12; px <= X + W + 12; px += 19) {
        const MarketHit hit = hit_market(frame, page, px, py);
        draw(page, px, py);
        const auto hover = hover_drawn();
        if (hover) {
          if (!over_a_hidden_part(page, *hover, px, py)) {
            ASSERT_FALSE(shows_no_hover(hit.tag)) << name << " at " << px << ", " << py << " hit "
                                                  << static_cast<int>(hit.tag);
          }
          // The hover face is the control inset by up to 1.5 units.
          constexpr float E = 1.51f;
          ASSERT_TRUE(hover->x - E <= px && px <= hover->x + hover->w + E && hover->y - E <= py &&
                      py <= hover->y + hover->h + E)
              << name << " at " << px << ", " << py;
        } else {
          ASSERT_FALSE(always_hovered(hit.tag)) << name << " at " << px << ", " << py << " hit "
                                                << static_cast<int>(hit.tag);
        }
        for (const auto& v : list().vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << name;
      }
    }
  }
};

TEST_F(MarketSweep, Browse) {
  sweep(browse_page(14, 130), "browse, all items, scrolled");
  sweep(browse_page(9, 0), "browse, one skill");
}

TEST_F(MarketSweep, ItemPage) {
  sweep(item_page(ChartKind::Price), "price history");
  sweep(item_page(ChartKind::Orders), "order depth");
}

TEST_F(MarketSweep, OrdersAndTransactions) {
  sweep(orders_page(75), "open orders, scrolled");
  sweep(transactions(1), "transactions, second page");
}

}  // namespace
}  // namespace dm::client
