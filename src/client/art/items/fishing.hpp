#pragma once
// The two fishing tools' pictures: a hand net and a rod with reel, line and
// float, in fixed colours. Centred on (x, y) in design units of `scale`
// pixels.
namespace dm::client {

void draw_item_fishing_net(float x, float y, float scale);
void draw_item_fishing_rod(float x, float y, float scale);

}  // namespace dm::client
