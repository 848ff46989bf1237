#include "client/screen/moderation/mute_boxes.hpp"

#include <algorithm>

namespace dm::client {

MuteDialogBoxes mute_dialog_boxes(const MuteDialogLayout& block) {
  MuteDialogBoxes boxes;
  std::copy_n(block.durations.begin(), boxes.durations.size(), boxes.durations.begin());
  boxes.typed_weeks = block.durations[7];  // the typed-weeks field is the grid's eighth cell
  boxes.reason = block.reason_field;
  boxes.confirm = block.mute;
  boxes.cancel = block.cancel;
  return boxes;
}

}  // namespace dm::client
