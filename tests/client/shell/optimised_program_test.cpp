// The hardening of the builds users run, read from the optimised program's
// file as scripts/run builds it: each shows as a call the program imports
// from the C or C++ library.
#if defined(DM_OPTIMISED_PROGRAM)
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace dm::client {
namespace {

// A T at `offset` of the file's bytes; false where the file is too short.
template <class T>
bool read_at(const std::string& bytes, std::uint64_t offset, T& out) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, bytes.data() + offset, sizeof(T));
  return true;
}

// The symbols the program leaves to the libraries it loads: the undefined
// entries of its dynamic symbol table.
std::set<std::string> imports_of(const std::string& bytes) {
  std::set<std::string> names;
  Elf64_Ehdr header{};
  if (!read_at(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64)
    return names;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  for (std::size_t i = 0; i < sections.size(); ++i)
    if (!read_at(bytes, header.e_shoff + i * header.e_shentsize, sections[i])) return names;
  for (const Elf64_Shdr& table : sections) {
    if (table.sh_type != SHT_DYNSYM || table.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[table.sh_link];
    for (std::uint64_t at = 0; at + sizeof(Elf64_Sym) <= table.sh_size; at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol{};
      if (!read_at(bytes, table.sh_offset + at, symbol)) break;
      if (symbol.st_shndx != SHN_UNDEF || symbol.st_name == 0 || symbol.st_name >= strings.sh_size) continue;
      const std::uint64_t start = strings.sh_offset + symbol.st_name;
      if (start >= bytes.size()) continue;
      names.insert(std::string(bytes.c_str() + start, ::strnlen(bytes.c_str() + start, bytes.size() - start)));
    }
  }
  return names;
}

TEST(OptimisedProgram, CarriesTheStackProtectorFortifiedCallsAndLibraryAssertions) {
  std::ifstream in(DM_OPTIMISED_PROGRAM, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::set<std::string> imports = imports_of(bytes);
  // Any program of ours imports these; without them the table was not read.
  ASSERT_TRUE(imports.contains("_Znwm") && imports.contains("memcpy")) << DM_OPTIMISED_PROGRAM;

  EXPECT_TRUE(imports.contains("__stack_chk_fail")) << "no stack protector: -fstack-protector-strong";
  std::set<std::string> fortified;
  for (const std::string& name : imports)
    if (name.ends_with("_chk") && name != "__stack_chk_fail") fortified.insert(name);
  EXPECT_FALSE(fortified.empty()) << "no fortified libc call: -D_FORTIFY_SOURCE";
  // std::__glibcxx_assert_fail: what a failed check of libstdc++ calls.
  EXPECT_TRUE(imports.contains("_ZSt21__glibcxx_assert_failPKciS0_S0_"))
      << "no libstdc++ assertions: -D_GLIBCXX_ASSERTIONS";
}

}  // namespace
}  // namespace dm::client
#endif
