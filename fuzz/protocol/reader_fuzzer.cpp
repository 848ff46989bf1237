// Drives the reader's primitives, the refusal reader and the text rules in an
// order the input picks; what decodes must write back to a form that decodes the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "protocol/messages/login_refusal.hpp"
#include "protocol/wire/codec.hpp"
#include "protocol/wire/text_rules.hpp"

using namespace dm::protocol;

namespace {

// Each pass of the loop takes one byte from the input to pick a decoder, then runs that decoder on
// the bytes that follow, all through one shared Reader, so a step starts where the last one
// stopped. Values that can be written back go into a fresh buffer and through a second Reader, and
// a difference aborts the process. The first read that fails ends the run as a normal result.
void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in({data, size});
  while (in.remaining() > 0) {
    const auto op = in.read_u8();
    if (!op) return 0;
    Bytes out;
    // Byte 14 gives 14 % 11 = 3, the signed 64-bit case; only remainder 10, as from byte 21,
    // reaches the default.
    switch (*op % 11) {
      case 0: {
        auto v = in.read_u16();
        if (!v) return 0;
        write_varint(out, *v);
        // The value held in v is known to exist here, so a second read that fails also counts as a
        // difference.
        check(Reader(out).read_u16() == v);
        break;
      }
      case 1: {
        auto v = in.read_u32();
        if (!v) return 0;
        write_varint(out, *v);
        check(Reader(out).read_u32() == v);
        break;
      }
      case 2: {
        auto v = in.read_u64();
        if (!v) return 0;
        write_varint(out, *v);
        check(Reader(out).read_u64() == v);
        break;
      }
      case 3: {
        auto v = in.read_i64();
        if (!v) return 0;
        write_i64(out, *v);
        check(Reader(out).read_i64() == v);
        break;
      }
      case 4: {
        auto v = in.read_text();
        if (!v) return 0;
        write_text(out, *v);
        check(Reader(out).read_text() == v);
        break;
      }
      case 5: {
        auto v = in.read_list<std::int32_t>(1024, [](Reader& r) { return r.read_i32(); });
        if (!v) return 0;
        write_count(out, v->size());
        for (auto x : *v) write_i32(out, x);
        Reader back(out);
        // The second read uses the same limit of 1024, so a list accepted once must be accepted
        // again.
        check(back.read_list<std::int32_t>(1024, [](Reader& r) { return r.read_i32(); }) == v);
        break;
      }
      case 6: {
        auto v = in.read_optional<bool>([](Reader& r) { return r.read_bool(); });
        if (!v) return 0;
        break;
      }
      case 7: {
        auto v = in.read_byte_list();
        if (!v) return 0;
        write_byte_list(out, *v);
        check(Reader(out).read_byte_list() == v);
        break;
      }
      case 8: {
        // A refusal's text formats any server values, times included.
        auto v = read_login_refusal(in);
        if (!v) return 0;
        check(!text(*v).empty());
        break;
      }
      case 9: {
        // Typed-text rules on whatever text arrives.
        auto v = in.read_text();
        if (!v) return 0;
        // Text the rule has accepted must pass again and come out unchanged.
        if (auto s = check_short_text(*v)) check(check_short_text(*s) == s);
        if (auto l = check_long_text(*v)) check(check_long_text(*l) == l);
        (void)check_username(*v);
        break;
      }
      default: {
        auto v = in.read_variant(7);
        if (!v) return 0;
        check(*v < 7);
        break;
      }
    }
  }
  return 0;
}
