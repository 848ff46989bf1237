#include "client/process/own_file.hpp"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

namespace dm::client {
namespace {

namespace fs = std::filesystem;

TEST(RunningProgram, IsThisTestProgramsFile) {
  const std::optional<OwnFile> own = OwnFile::find();
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->started_as(), StartedAs::ItsFile);
  const auto self = running_program_path();
  ASSERT_TRUE(self.has_value());
  EXPECT_TRUE(self->is_absolute());
  EXPECT_TRUE(fs::equivalent(*self, "/proc/self/exe"));
}

// The listing of mapped files gives a file system's own device; stat gives
// a btrfs subvolume's own instead (here 0:2d and 0:2e on one file system
// listed as 00:2c), so the file is told by the mapped file's own status
// where the system gives it, else by the file system the mount table puts
// each candidate on.
TEST(MappedFile, IsToldWhereverStatsDeviceDiffers) {
  const std::string ext4 = "55ff65753000-55ff65754000 r--p 00000000 fe:00 10953942                   /work/dunmarsh";
  const std::string btrfs = "5559d1575000-5559d1576000 r--p 00000000 00:2c 257                        /m/dunmarsh";
  const std::uint64_t disk = makedev(0xfe, 0), top = makedev(0, 0x2d), sub = makedev(0, 0x2e),
                      whole = makedev(0, 0x2c);
  const FileStatus program{top, 257, whole};
  struct Case {
    const char* name;
    const std::string& line;
    std::optional<FileStatus> mapped;
    FileStatus candidate;
    bool is;
  };
  const Case cases[] = {
      {"stat's device is the listed one", ext4, std::nullopt, {disk, 10953942, disk}, true},
      {"and the mount table is not read", ext4, std::nullopt, {disk, 10953942, std::nullopt}, true},
      {"a subvolume's file by its own status", btrfs, program, program, true},
      {"a subvolume's file by its mount", btrfs, std::nullopt, program, true},
      {"a subvolume's file whose mount is untold, by its inode alone", btrfs, std::nullopt, {top, 257, std::nullopt},
       false},
      {"one in a second subvolume, by its own status", btrfs, FileStatus{sub, 257, whole}, {sub, 257, whole}, true},
      {"a file beside it", btrfs, program, {top, 258, whole}, false},
      {"a file beside it, by its mount", btrfs, std::nullopt, {top, 258, whole}, false},
      {"the same inode in another subvolume", btrfs, program, {sub, 257, whole}, false},
      {"the same inode on another file system", btrfs, std::nullopt, {disk, 257, disk}, false},
      {"the same inode where the mount table puts it elsewhere", btrfs, std::nullopt, {whole, 257, disk}, false},
      {"a status that is not the listed file's", ext4, FileStatus{disk, 332383, disk}, {disk, 332383, disk}, false},
      {"no file", "7ffd1c2e1000-7ffd1c302000 rw-p 00000000 00:00 0                          [stack]", std::nullopt,
       {0, 0, 0}, false},
      {"no line", "", std::nullopt, {disk, 10953942, disk}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_mapped_file(c.line, c.mapped, c.candidate), c.is) << c.name;
}

}  // namespace
}  // namespace dm::client
