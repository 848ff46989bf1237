// Build-time tool: unpacks a WOFF 1.0 file into the TrueType file it wraps and
// writes that file twice: as itself, and as a C++ source holding its bytes.
//   embed_font IN.woff OUT.ttf OUT.cpp SYMBOL
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs as one straight pass: main reads the whole WOFF file into memory, unpack rebuilds the
// TrueType image from it, and main writes that image raw and then as a hex array. Multi-byte
// values are read by be32 and be16 and written by put32 and put16, most significant byte first
// whatever the host's order. Errors go through fail, which exits with status 1, so callers never
// handle a failed result. Unpacking finishes before either output is opened, so a bad font leaves
// earlier outputs as they were.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "embed_font: %s\n", what.c_str());
  std::exit(1);
}

// `at` is compared with the size first, because the unsigned subtraction would wrap for an offset
// past the end.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (at > b.size() || b.size() - at < 4) fail("truncated WOFF file");
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
         std::uint32_t{b[at + 3]};
}

std::uint16_t be16(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (at > b.size() || b.size() - at < 2) fail("truncated WOFF file");
  return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

// Writes in place without growing `out`, so the four bytes must already exist.
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 24);
  out[at + 1] = static_cast<std::uint8_t>(v >> 16);
  out[at + 2] = static_cast<std::uint8_t>(v >> 8);
  out[at + 3] = static_cast<std::uint8_t>(v);
}

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 8);
  out[at + 1] = static_cast<std::uint8_t>(v);
}

// A WOFF directory entry; unpack fills it by position, so the members keep the stored order.
struct Table {
  std::uint32_t tag, offset, comp_length, orig_length, checksum;
};

std::vector<std::uint8_t> unpack(const std::vector<std::uint8_t>& woff) {
  if (be32(woff, 0) != 0x774F4646) fail("not a WOFF file");  // "wOFF"
  const std::uint32_t flavor = be32(woff, 4);
  const std::uint16_t count = be16(woff, 12);
  const std::uint32_t total = be32(woff, 16);
  if (count == 0) fail("WOFF file without tables");

  std::vector<Table> tables;
  for (std::size_t i = 0; i < count; ++i) {
    // Entries of 20 bytes follow the 44-byte header, so entry 2 starts at 84.
    const std::size_t at = 44 + 20 * i;
    tables.push_back({be32(woff, at), be32(woff, at + 4), be32(woff, at + 8), be32(woff, at + 12),
                      be32(woff, at + 16)});
  }

  // The header and directory, tables sorted by tag, then each table's data
  // 4-byte aligned in the order the WOFF file stores them.
  std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
  // For the header's search fields: 10 tables give power 8 and log2 3, so the fields hold 128, 3
  // and 160 - 128 = 32.
  std::uint16_t power = 1, log2 = 0;
  while (power * 2 <= count) power = static_cast<std::uint16_t>(power * 2), ++log2;

  std::vector<std::uint8_t> out(12 + 16 * std::size_t{count}, 0);
  put32(out, 0, flavor);
  put16(out, 4, count);
  put16(out, 6, static_cast<std::uint16_t>(power * 16));
  put16(out, 8, log2);
  put16(out, 10, static_cast<std::uint16_t>(count * 16 - power * 16));

  // Sorts indices rather than the tables, so `i` still names the tag-ordered directory slot while
  // the data goes out in file order.
  std::vector<std::size_t> by_offset(count);
  for (std::size_t i = 0; i < count; ++i) by_offset[i] = i;
  std::sort(by_offset.begin(), by_offset.end(),
            [&](std::size_t a, std::size_t b) { return tables[a].offset < tables[b].offset; });

  for (std::size_t i : by_offset) {
    const Table& t = tables[i];
    if (t.offset > woff.size() || woff.size() - t.offset < t.comp_length) fail("table outside the file");
    if (t.comp_length > t.orig_length) fail("table larger packed than unpacked");
    const std::size_t start = out.size();
    out.resize(start + t.orig_length);
    // Equal lengths mark a table stored without compression.
    if (t.comp_length == t.orig_length) {
      std::copy_n(woff.begin() + t.offset, t.orig_length, out.begin() + static_cast<std::ptrdiff_t>(start));
    } else {
      // Holds the room available going in and the inflated size coming out, so a table that
      // inflates short is caught too.
      uLongf length = t.orig_length;
      if (uncompress(out.data() + start, &length, woff.data() + t.offset, t.comp_length) != Z_OK ||
          length != t.orig_length) {
        fail("a table does not inflate to its stated length");
      }
    }
    const std::size_t record = 12 + 16 * i;
    put32(out, record, t.tag);
    put32(out, record + 4, t.checksum);
    put32(out, record + 8, static_cast<std::uint32_t>(start));
    put32(out, record + 12, t.orig_length);
    // Pads with zeros to the next multiple of 4, 173 becoming 176; the directory keeps the
    // unpadded length, while the total checked below includes the padding.
    out.resize((out.size() + 3) & ~std::size_t{3}, 0);
  }
  if (out.size() != total) fail("unpacked size differs from the size the WOFF header states");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: embed_font IN.woff OUT.ttf OUT.cpp SYMBOL");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) fail(std::string("cannot read ") + argv[1]);
  const std::vector<std::uint8_t> woff{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<std::uint8_t> ttf = unpack(woff);

  std::ofstream font(argv[2], std::ios::binary | std::ios::trunc);
  font.write(reinterpret_cast<const char*>(ttf.data()), static_cast<std::streamsize>(ttf.size()));
  // Flushing brings out buffered write errors, and a failed open shows here too.
  if (!font.flush()) fail(std::string("cannot write ") + argv[2]);

  std::string source =
      "// Generated at build time from a fetched WOFF file; not edited by hand.\n"
      "#include <cstddef>\n#include <cstdint>\n#include <span>\n\n"
      "namespace dm::client {\nnamespace {\nalignas(4) const std::uint8_t bytes[] = {";
  static const char digits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < ttf.size(); ++i) {
    source += i % 24 == 0 ? "\n" : "";
    source += "0x";
    source += digits[ttf[i] >> 4];
    source += digits[ttf[i] & 15];
    source += ',';
  }
  source += "\n};\n}  // namespace\n\nstd::span<const std::uint8_t> ";
  // Pasted in as given, so it must be a valid C++ function name.
  source += argv[4];
  source += "() { return bytes; }\n}  // namespace dm::client\n";
  std::ofstream cpp(argv[3], std::ios::binary | std::ios::trunc);
  cpp << source;
  if (!cpp.flush()) fail(std::string("cannot write ") + argv[3]);
  return 0;
}
