#include "client/process/file_identity.hpp"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace dm::client {
namespace {

using Bytes = std::vector<unsigned char>;

// One note as a program file carries it: its header, its name and its
// description, each padded to `align`, or sizes other than theirs where given.
Bytes note(std::uint32_t type, std::string_view name, const Bytes& value, std::size_t align = 4,
           std::optional<std::uint32_t> name_size = std::nullopt,
           std::optional<std::uint32_t> value_size = std::nullopt) {
  const Elf64_Nhdr header{name_size.value_or(static_cast<std::uint32_t>(name.size())),
                          value_size.value_or(static_cast<std::uint32_t>(value.size())), type};
  Bytes bytes(sizeof header);
  std::memcpy(bytes.data(), &header, sizeof header);
  const auto pad = [&] { bytes.resize((bytes.size() + align - 1) / align * align); };
  // Byte by byte: g++ 12's optimiser reads an insert from an empty name as an overread.
  for (const char c : name) bytes.push_back(static_cast<unsigned char>(c));
  pad();
  bytes.insert(bytes.end(), value.begin(), value.end());
  pad();
  return bytes;
}

Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The header of a 64-bit program file whose table of `segments` follows it.
Elf64_Ehdr program_header(std::size_t segments) {
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_DYN;
  header.e_machine = EM_X86_64;
  header.e_phoff = sizeof header;
  header.e_ehsize = sizeof header;
  header.e_phentsize = sizeof(Elf64_Phdr);
  header.e_phnum = static_cast<Elf64_Half>(segments);
  return header;
}

// A program file of one note segment holding `notes` exactly, read by the
// system as the program's own file is; the file ends where the notes do, so
// a read past them reads nothing of the file, and in memory they stand alone.
std::optional<BuildId> build_id_of_file(const Bytes& notes, std::size_t align) {
  const Elf64_Ehdr header = program_header(1);
  Elf64_Phdr segment{};
  segment.p_type = PT_NOTE;
  segment.p_offset = sizeof header + sizeof segment;
  segment.p_filesz = segment.p_memsz = notes.size();
  segment.p_align = align;
  const int file = ::memfd_create("program", MFD_CLOEXEC);
  EXPECT_GE(file, 0);
  EXPECT_EQ(::write(file, &header, sizeof header), static_cast<ssize_t>(sizeof header));
  EXPECT_EQ(::write(file, &segment, sizeof segment), static_cast<ssize_t>(sizeof segment));
  EXPECT_EQ(::write(file, notes.data(), notes.size()), static_cast<ssize_t>(notes.size()));
  std::optional<BuildId> id = file_build_id(file);
  ::close(file);
  EXPECT_EQ(id, build_id_in(notes.data(), notes.size(), align)) << "the file's notes, read alone";
  return id;
}

// The notes of whatever file stands at the program's path: a build id is
// found wherever it lies among whole notes, and notes cut short or sized
// past their end give none and are read no further than they go.
TEST(ProgramNotes, TheBuildIdIsFoundAmongWholeNotesAndNoneIsReadPastTheirEnd) {
  const Bytes id = {0x5e, 0x1f, 0x09, 0xa2, 0x33, 0x10, 0x77, 0xc4, 0x80, 0x01,
                    0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b};
  const Bytes tag = note(NT_GNU_ABI_TAG, std::string_view("GNU", 4), {0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
  const Bytes build = note(NT_GNU_BUILD_ID, std::string_view("GNU", 4), id);
  const std::uint32_t LARGEST = 0xffffffff;
  struct Case {
    const char* name;
    Bytes notes;
    std::size_t align;
    std::optional<BuildId> id;
  };
  const Case cases[] = {
      {"a build id", build, 4, id},
      {"after another note", tag + build, 4, id},
      {"after a note of no name or description", note(1, "", {}) + build, 4, id},
      {"with a note after it", build + tag, 4, id},
      {"8-aligned, after another note", note(5, std::string_view("GNU", 4), {1, 2, 3, 4}, 8) +
                                            note(NT_GNU_BUILD_ID, std::string_view("GNU", 4), id, 8),
       8, id},
      {"of two bytes, its padding cut", cut(note(NT_GNU_BUILD_ID, std::string_view("GNU", 4), {1, 2}), 18), 4,
       BuildId{1, 2}},
      {"none", tag, 4, std::nullopt},
      {"no notes", {}, 4, std::nullopt},
      {"another note of two bytes, its padding cut", cut(note(NT_GNU_ABI_TAG, std::string_view("GNU", 4), {1, 2}), 18),
       4, std::nullopt},
      {"the same, 8-aligned", cut(note(NT_GNU_ABI_TAG, std::string_view("GNU", 4), {1, 2}, 8), 18), 8,
       std::nullopt},
      {"a note's padding cut before a build id", cut(note(1, "ab", {}), 14) + build, 4, std::nullopt},
      {"a header cut short", cut(build, 11), 4, std::nullopt},
      {"a build id cut short", cut(build, build.size() - 1), 4, std::nullopt},
      {"a name cut short", cut(build, 14), 4, std::nullopt},
      {"a name longer than the notes", note(NT_GNU_BUILD_ID, std::string_view("GNU", 4), id, 4, 200), 4,
       std::nullopt},
      {"a description longer than the notes", note(NT_GNU_BUILD_ID, std::string_view("GNU", 4), id, 4, {}, 21), 4,
       std::nullopt},
      {"the largest name", note(1, "", {}, 4, LARGEST) + build, 4, std::nullopt},
      {"the largest description", note(1, "", {}, 4, {}, LARGEST) + build, 4, std::nullopt},
      {"the largest of both", note(1, "", {}, 4, LARGEST, LARGEST) + build, 4, std::nullopt},
      {"aligned to no more than a byte, read as 4", tag + build, 1, id},
      {"aligned to nothing, read as 4", tag + build, 0, id},
      {"aligned to 2, read as 4", tag + build, 2, id},
      {"aligned to 16", note(NT_GNU_BUILD_ID, std::string_view("GNU", 4), id, 16), 16, std::nullopt},
      {"laid out at 4, aligned to 16", build, 16, std::nullopt},
      {"laid out at 8, aligned to 12", note(NT_GNU_BUILD_ID, std::string_view("GNU", 4), id, 8), 12, std::nullopt},
      {"a build id by another name", note(NT_GNU_BUILD_ID, std::string_view("GNX", 4), id), 4, std::nullopt},
      {"a build id by a longer name", note(NT_GNU_BUILD_ID, std::string_view("GNU\0\0", 5), id), 4, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(build_id_of_file(c.notes, c.align), c.id) << c.name;
}

// A program file of note segments, each aligned to 4 and holding its notes
// but for its last `missing` bytes, which lie past the file's end: the file
// ends with the one segment that misses any, and one that lies wholly past
// it holds no notes.
struct Segment {
  Bytes notes;
  std::size_t missing = 0;
};
std::optional<BuildId> build_id_of_segments(const std::vector<Segment>& segments) {
  const Elf64_Ehdr header = program_header(segments.size());
  Bytes file(sizeof header + segments.size() * sizeof(Elf64_Phdr));
  std::memcpy(file.data(), &header, sizeof header);
  std::vector<Elf64_Phdr> table(segments.size());
  const auto place = [&](std::size_t i) {
    table[i].p_type = PT_NOTE;
    table[i].p_offset = file.size();
    table[i].p_filesz = table[i].p_memsz = segments[i].notes.size() + segments[i].missing;
    table[i].p_align = 4;
    file = file + segments[i].notes;
  };
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].missing == 0) place(i);
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].missing != 0) place(i);
  std::memcpy(file.data() + sizeof header, table.data(), table.size() * sizeof(Elf64_Phdr));
  const int handle = ::memfd_create("program", MFD_CLOEXEC);
  EXPECT_GE(handle, 0);
  EXPECT_EQ(::write(handle, file.data(), file.size()), static_cast<ssize_t>(file.size()));
  std::optional<BuildId> id = file_build_id(handle);
  ::close(handle);
  return id;
}

// A note segment the file does not hold whole is not read, neither past the
// file's end nor from what the file holds of it, and a segment after it
// still tells the build id.
TEST(ProgramNotes, ASegmentPastTheFilesEndIsNotReadAndTheOthersStillTell) {
  const Bytes id = {0x5e, 0x1f, 0x09, 0xa2, 0x33, 0x10, 0x77, 0xc4, 0x80, 0x01,
                    0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b};
  const Bytes build = note(NT_GNU_BUILD_ID, std::string_view("GNU", 4), id);
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    std::optional<BuildId> id;
  };
  const Case cases[] = {
      {"the build id's", {{build}}, id},
      {"the build id's, its last byte past the end", {{cut(build, build.size() - 1), 1}}, std::nullopt},
      {"the build id's, a byte past it missing", {{build, 1}}, std::nullopt},
      {"wholly past the end", {{{}, 64}}, std::nullopt},
      {"wholly past the end, before the build id's", {{{}, 64}, {build}}, id},
      {"partly past the end, before the build id's", {{build, 8}, {build}}, id},
      {"past the end, after the build id's", {{build}, {{}, 64}}, id},
  };
  for (const Case& c : cases) EXPECT_EQ(build_id_of_segments(c.segments), c.id) << c.name;
}

}  // namespace
}  // namespace dm::client
