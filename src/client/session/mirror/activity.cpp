/*
 * Packs what the player is focused on into the fixed bytes of a header activity, lowest byte first
 * whatever the machine's own byte order.
 */
#include "client/session/mirror/activity.hpp"

#include <cstddef>
#include <cstdint>

namespace dm::client {
namespace {

template <class T>
void put_le(std::array<std::uint8_t, ACTIVITY_BYTES>& data, std::size_t at, T value) {
  // The width of T decides how many bytes are written: a tile at x 3, y 2 packs to 0x00020003 and
  // is stored as 3, 0, 2, 0.
  for (std::size_t i = 0; i < sizeof(T); ++i)
    data[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
}

}  // namespace

HeaderActivity activity_of_focus(const std::optional<protocol::ViewRef>& focus) {
  HeaderActivity activity;
  if (!focus) return activity;
  activity.kind = static_cast<std::uint16_t>(focus->kind);
  switch (focus->kind) {
    case protocol::ViewRefKind::Tile:
      put_le(activity.data, 0, pack_xy(focus->tile));
      // The packed x and y fill bytes 0 to 3, so the level starts at 4.
      put_le(activity.data, 4, focus->tile.level);
      break;
    case protocol::ViewRefKind::Id:
      put_le(activity.data, 0, focus->id);
      break;
    case protocol::ViewRefKind::Player:
      put_le(activity.data, 0, focus->player.index);
      put_le(activity.data, 4, focus->player.generation);
      break;
    case protocol::ViewRefKind::KeyA: case protocol::ViewRefKind::KeyB: case protocol::ViewRefKind::KeyC:
    case protocol::ViewRefKind::KeyD:
      put_le(activity.data, 0, focus->key);
      break;
  }
  return activity;
}

}  // namespace dm::client
