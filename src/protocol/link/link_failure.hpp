#pragma once
// Why a message does not fit the session's link copies: a delta before its
// copy, an edit past the end of its list, a view step that breaks a rule.
// The session ends with it as a malformed message.
#include <cstdint>
#include <string>

namespace dm::protocol {

struct LinkFailure {
  enum class Kind : std::uint8_t {
    DeltaBeforeCopy,    // a delta arrived before the copy it changes; the detail names the copy
    OrdersBeforeCopy,   // a delta of my orders arrived before my orders
    SlotPastPack,       // a pack change names a slot past the pack's end
    PieceWithinPieces,  // a split message's piece is itself a piece
    EditRefused,        // a list edit breaks its list's rule; the detail is the rule
    BankRefused,        // the changed bank breaks a bank rule; the detail is the rule
    ViewRefused,        // a view step breaks a rule; the detail is the rule
  };
  Kind kind = Kind::EditRefused;
  std::string detail;
  bool operator==(const LinkFailure&) const = default;
};

// The rule the message broke, as the player reads it.
[[nodiscard]] std::string text(const LinkFailure& failure);

}  // namespace dm::protocol
