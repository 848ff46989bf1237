#pragma once
// Every character a name may hold at each end of its ranges, those just
// outside them, and a few a careless check lets in: the name field and the
// name option are each tried with all of them.
#include <string_view>

namespace dm::client::testing_names {

struct NameCharacter {
  std::string_view text;  // one character, UTF-8
  bool held;
};

inline constexpr NameCharacter NAME_CHARACTERS[] = {
    {"0", true},  {"9", true},  {"A", true},  {"Z", true},  {"a", true},  {"z", true},  {"_", true},
    {"/", false}, {":", false}, {"@", false}, {"[", false}, {"^", false}, {"`", false}, {"{", false},
    {" ", false}, {"-", false}, {"\u00e9", false},
    // A full-width digit zero, and a letter whose code ends in the byte of "0".
    {"\uff10", false}, {"\u0130", false},
};

}  // namespace dm::client::testing_names
