/*
 * Tests how the calculator loads its colour file at start-up and how save_colour_file writes it.
 * Loading is judged by the colour variables and by the attributes and text of cells on the drawn
 * face; a record that is too short, lowercase or holds a value out of range leaves the defaults.
 * Saving must replace the whole file, keep the replaced file's permissions and owner, write
 * through symbolic links without replacing them, and leave no temporary file. Pointing sync_watch
 * at a SyncWatch makes the fsync and rename wrappers record each call, so the order of file sync,
 * rename and directory sync can be checked, and lets a file sync be made to fail.
 */
#include "engine/colour_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/harness.h"

// The test program is linked with fsync and rename wrapped (see tests/CMakeLists.txt), so that
// these tests can see in which order a save makes its data last. Each call is passed on.
namespace quelbex::testing {
namespace {

// One recorded call; compared whole with the defaulted operator== so a test can match the full
// sequence.
struct SyncCall {
  std::string what;    // "fsync file", "fsync directory" or "rename"
  std::string detail;  // the bytes of the file, the directory's inode, the new name
  friend bool operator==(const SyncCall&, const SyncCall&) = default;
};

// calls collects each wrapped call in order; fail_file_fsync makes every fsync of a non-directory
// report EIO.
struct SyncWatch {
  std::vector<SyncCall> calls;
  bool fail_file_fsync = false;
};
// Tests point it at a local SyncWatch only around a save and set it back to null straight after,
// before the watch goes out of scope.
SyncWatch* sync_watch = nullptr;  // set while a test watches

}  // namespace
}  // namespace quelbex::testing

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

// Replaces fsync in the whole test program; with no watch, or when fstat fails, it only passes the
// call on. A directory is recorded by its inode number, a file by its first 64 bytes, read with
// pread so the offset the caller writes at is left alone.
extern "C" int __wrap_fsync(int fd) {
  using quelbex::testing::sync_watch;
  struct stat st {};
  if (sync_watch != nullptr && ::fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      sync_watch->calls.push_back({"fsync directory", std::to_string(st.st_ino)});
    } else {
      char bytes[64];
      const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
      sync_watch->calls.push_back(
          {"fsync file", std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(n, 0)))});
      // The injected failure returns before the real fsync, so that file's data is never synced.
      if (sync_watch->fail_file_fsync) {
        errno = EIO;
        return -1;
      }
    }
  }
  return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
  using quelbex::testing::sync_watch;
  // Only the destination is recorded: the name the saved file ends up under.
  if (sync_watch != nullptr) sync_watch->calls.push_back({"rename", to});
  return __real_rename(from, to);
}

namespace quelbex::testing {
namespace {

// What start-up made of a colour file: the colour variables and three cells of the face.
struct Outcome {
  int outline;
  int key;
  int box_attribute;
  int box_text;
  int box_back;
  // 'Y' when colours are shown, 'N' for the monochrome set-up.
  char colour_display;
};

struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file at all
  Outcome expected;
};

// What start-up holds when no usable record is read.
constexpr Outcome defaults{9, 14, 30, 14, 9, 'Y'};
// The five record values 12, 10, 74, 10, 12 behind light_red_record: saving them writes exactly
// that record, as a test below checks.
constexpr Outcome light_red{12, 10, 74, 10, 12, 'Y'};
// The monochrome set-up keeps the chosen colours and replaces the box colours.
constexpr Outcome mono{9, 14, 30, 0, 7, 'N'};

class ColourFileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ColourFileLoad, StartsInTheColoursTheFileHolds) {
  const LoadCase& c = GetParam();
  Calculator calc;
  // run performs start-up, including the read of colour_file_name, so the file must exist before
  // it is called.
  if (c.file) write_file(colour_file_name, *c.file);
  calc.run();

  const ColourScheme& s = calc.m.colours;
  const Outcome& e = c.expected;
  EXPECT_EQ(s.chosen_outline_colour, e.outline);
  EXPECT_EQ(s.chosen_key_colour, e.key);
  EXPECT_EQ(s.box_attribute, e.box_attribute);
  EXPECT_EQ(s.box_text_colour, e.box_text);
  EXPECT_EQ(s.box_back_colour, e.box_back);
  EXPECT_EQ(s.colour_display, e.colour_display);

  // Frames in the outline colour, labels in the key colour, the title panel in the box colours.
  const bool colour = e.colour_display == 'Y';
  // A colour display draws with the chosen colours; the monochrome set-up uses attribute 7
  // whatever the record says.
  EXPECT_EQ(calc.attr(2, 1), colour ? e.outline : 7);
  EXPECT_EQ(calc.attr(3, 47), colour ? e.key : 7);
  EXPECT_EQ(calc.attr(3, 59), attribute_of(e.box_text, e.box_back));
  EXPECT_EQ(calc.text(23, 51, 29), colour ? " Press Alt-C To Change Color " : blanks(29));
  // dialog_side_attrs is 63 attributes, a side attribute at each end around 61 of attribute 7; the
  // side is the box attribute in colour and 112 in monochrome.
  const auto side = static_cast<char>(colour ? e.box_attribute : 112);
  EXPECT_EQ(s.dialog_side_attrs, side + std::string(61, 7) + side);
}

// Records holding zero bytes are built with an explicit length of 7, since a C string would end at
// the first zero. A single value out of range makes the whole record count for nothing, so every
// field falls back to its default, not just the bad one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourFileLoad,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, defaults},
        LoadCase{"LightRedOutlinesLightGreenKeys", light_red_record, light_red},
        LoadCase{"Monochrome", std::string("MONO \r\n"), mono},
        LoadCase{"SixBytesAreNoRecord", light_red_record.substr(0, 6), defaults},
        LoadCase{"EmptyFile", std::string(), defaults},
        LoadCase{"OnlyTheFirstFiveBytesCount", light_red_record + "MONO \r\n", light_red},
        LoadCase{"MonoWithoutLineEnd", std::string("MONO ??"), mono},
        LoadCase{"LowercaseMonoIsNoRecord", std::string("mono \r\n"), defaults},
        LoadCase{"HighestColours", std::string("\x0f\x0f\x7f\x0f\x0f\r\n", 7),
                 Outcome{15, 15, 127, 15, 15, 'Y'}},
        LoadCase{"LowestColours", std::string("\x01\x01\x00\x00\x01\r\n", 7),
                 Outcome{1, 1, 0, 0, 1, 'Y'}},
        LoadCase{"OutlineZero", std::string("\x00\x0e\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"OutlineSixteen", std::string("\x10\x0e\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"KeyZero", std::string("\x09\x00\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"KeyDarkGrey", std::string("\x09\x08\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"KeySixteen", std::string("\x09\x10\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"BoxAttributeWithBlink", std::string("\x09\x0e\x80\x0e\x09\r\n", 7), defaults},
        LoadCase{"BoxTextSixteen", std::string("\x09\x0e\x1e\x10\x09\r\n", 7), defaults},
        LoadCase{"BoxBackZero", std::string("\x09\x0e\x1e\x0e\x00\r\n", 7), defaults},
        LoadCase{"BoxBackSixteen", std::string("\x09\x0e\x1e\x0e\x10\r\n", 7), defaults},
        LoadCase{"TextFile", std::string("hello, world\n"), defaults}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A directory under the file's name is not read and is no error: start-up keeps the defaults.
TEST(ColourFile, DirectoryOfThatNameLeavesTheDefaults) {
  Calculator calc;
  std::filesystem::create_directory(colour_file_name);
  calc.run();
  EXPECT_EQ(calc.m.colours.chosen_outline_colour, 9);
  EXPECT_EQ(calc.m.colours.colour_display, 'Y');
  EXPECT_EQ(calc.attr(2, 1), 9);
}

TEST(ColourFile, MonochromeDisplayIgnoresTheFile) {
  for (const std::string& file : {light_red_record, std::string("MONO \r\n")}) {
    Calculator calc;
    write_file(colour_file_name, file);
    // Set before run, so start-up already knows the display is monochrome when it comes to the
    // colour file.
    calc.con.monochrome = true;
    calc.run();
    EXPECT_EQ(calc.m.colours.colour_display, 'N');
    EXPECT_EQ(calc.m.colours.chosen_outline_colour, 9);
    EXPECT_EQ(calc.attr(2, 1), 7);
    EXPECT_EQ(calc.attr(3, 59), 112);
    // The file is left exactly as written: start-up on a monochrome display does not rewrite it.
    EXPECT_EQ(read_file(colour_file_name), file);
  }
}

TEST(ColourFileSave, ReplacesTheWholeFileWithTheRecord) {
  TemporaryDirectory directory;
  // The old file is longer than any record, so a tail left behind would show in the comparison.
  write_file(colour_file_name, "an older and much longer colour file\r\n");
  ASSERT_TRUE(save_colour_file({12, 10, 74, 10, 12}));
  EXPECT_EQ(read_file(colour_file_name), light_red_record);
  ASSERT_TRUE(save_colour_file(mono_record));
  EXPECT_EQ(read_file(colour_file_name), "MONO \r\n");
  // Only the colour file remains, so the temporary file the save used is gone.
  EXPECT_EQ(directory_names(), std::set<std::string>{colour_file_name});
}

TEST(ColourFileSave, MakesAnOrdinaryFileOfTheUser) {
  TemporaryDirectory directory;
  const mode_t previous = ::umask(022);
  const bool saved = save_colour_file(mono_record);
  ::umask(previous);
  ASSERT_TRUE(saved);
  struct stat st {};
  ASSERT_EQ(::stat(colour_file_name, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // Under umask 022 a newly made colour file comes out 0644.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(ColourFileSave, FailureLeavesNothingBehind) {
  TemporaryDirectory directory;
  std::filesystem::create_directory(colour_file_name);
  // A directory in the way makes the save fail; it stays a directory and nothing is added beside
  // it.
  EXPECT_FALSE(save_colour_file(mono_record));
  EXPECT_TRUE(std::filesystem::is_directory(colour_file_name));
  EXPECT_EQ(directory_names(), std::set<std::string>{colour_file_name});
}

TEST(ColourFileSave, KeepsThePermissionsOfTheFileItReplaces) {
  for (const mode_t mode : {0600, 0640, 0604, 0664, 0444}) {
    SCOPED_TRACE(mode);
    TemporaryDirectory directory;
    write_file(colour_file_name, light_red_record);
    ::chmod(colour_file_name, mode);
    const bool root = ::geteuid() == 0;
    // Root may write a read-only file and must leave it someone else's.
    if (root) {
      // Owned by uid and gid 1 so the check below can see the save keep an owner other than the
      // one saving.
      ASSERT_EQ(::chown(colour_file_name, 1, 1), 0);
    }

    // Under umask 077 a new file would come out 0600, so every other mode coming out unchanged
    // shows it is taken from the replaced file.
    const mode_t previous = ::umask(077);
    const bool saved = save_colour_file(mono_record);
    ::umask(previous);

    struct stat st {};
    ASSERT_EQ(::lstat(colour_file_name, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    // Root's save of a 0444 file succeeds and still leaves the mode 0444; only other users are
    // refused.
    if (mode == 0444 && !root) {
      // Made read-only by its user: left as it is, like a file no program can write into.
      EXPECT_FALSE(saved);
      EXPECT_EQ(read_file(colour_file_name), light_red_record);
    } else {
      EXPECT_TRUE(saved);
      EXPECT_EQ(read_file(colour_file_name), "MONO \r\n");
    }
    if (root) {
      EXPECT_EQ(std::pair(st.st_uid, st.st_gid), std::pair(uid_t{1}, gid_t{1}));
    }
    EXPECT_EQ(directory_names(), std::set<std::string>{colour_file_name});
  }
}

// A colour file that is a symbolic link, as people make to keep one set of colours for every
// directory they work in.
struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
  std::string target;                                      // the file written in the end
  bool target_exists;
};

// Lets gtest name a case by its name alone in failure messages.
void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourFileLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ColourFileLink, WritesThroughTheLinkAndTheLinkStays) {
  const LinkCase& c = GetParam();
  TemporaryDirectory directory;
  std::filesystem::create_directories("home/colours");
  std::filesystem::create_directory("work");
  // Working from work makes the ../home paths in the links reach the home directory made above.
  std::filesystem::current_path("work");
  if (c.target_exists) {
    write_file(c.target, light_red_record);
    ::chmod(c.target.c_str(), 0640);
  }
  // Links are made in the listed order, and a relative link resolves from its own directory: in
  // ThroughTwoLinks, ../home/PALDRIN.CLR leads to colours/mine.clr inside home.
  for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, link);

  const mode_t previous = ::umask(022);
  const bool saved = save_colour_file(mono_record);
  ::umask(previous);
  ASSERT_TRUE(saved);
  for (const auto& [link, to] : c.links) {
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    EXPECT_EQ(std::filesystem::read_symlink(link), to) << link;
  }
  EXPECT_EQ(read_file(c.target), "MONO \r\n");
  EXPECT_EQ(read_file(colour_file_name), "MONO \r\n");
  struct stat st {};
  ASSERT_EQ(::stat(c.target.c_str(), &st), 0);
  // An existing target keeps its 0640; a target the save creates gets 0644 under umask 022.
  EXPECT_EQ(st.st_mode & 0777, c.target_exists ? 0640u : 0644u);

  // The temporary file went beside the target and is gone.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory.path())) {
    // is_regular_file follows links, so links are left out explicitly, or colour_file_name would
    // be counted a second time as the target's file.
    if (!entry.is_symlink() && entry.is_regular_file())
      names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::set<std::string>{std::filesystem::path(c.target).filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourFileLink,
    ::testing::Values(LinkCase{"Relative",
                               {{colour_file_name, "../home/colours/PALDRIN.CLR"}},
                               "../home/colours/PALDRIN.CLR",
                               true},
                      LinkCase{"ThroughTwoLinks",
                               {{colour_file_name, "../home/PALDRIN.CLR"},
                                {"../home/PALDRIN.CLR", "colours/mine.clr"}},
                               "../home/colours/mine.clr",
                               true},
                      LinkCase{"ToAFileNotYetMade",
                               {{colour_file_name, "../home/colours/PALDRIN.CLR"}},
                               "../home/colours/PALDRIN.CLR",
                               false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(ColourFileLink, ALoopOfLinksIsNoFileToWrite) {
  TemporaryDirectory directory;
  std::filesystem::create_symlink("other", colour_file_name);
  std::filesystem::create_symlink(colour_file_name, "other");
  EXPECT_FALSE(save_colour_file(mono_record));
  // The loop makes the save fail, and both links stay as they were with nothing added.
  EXPECT_EQ(directory_names(), (std::set<std::string>{colour_file_name, "other"}));
}

// Inode number of path as text, compared with what the fsync wrapper records for a directory; a
// failing stat leaves it "0".
std::string inode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return std::to_string(st.st_ino);
}

TEST(ColourFileSave, DataReachesTheDiskBeforeTheRenameAndTheRenameAfter) {
  TemporaryDirectory directory;
  std::filesystem::create_directory("colours");
  for (const bool through_link : {false, true}) {
    SCOPED_TRACE(through_link);
    // Clears what the previous round left; remove returns false without throwing when there is
    // nothing there.
    std::filesystem::remove(colour_file_name);
    if (through_link) std::filesystem::create_symlink("colours/PALDRIN.CLR", colour_file_name);
    const std::string target = through_link ? "colours/PALDRIN.CLR" : colour_file_name;
    const std::string target_directory = through_link ? "colours" : ".";

    SyncWatch watch;
    sync_watch = &watch;
    const bool saved = save_colour_file(mono_record);
    sync_watch = nullptr;
    EXPECT_TRUE(saved);
    // The new bytes are synced first, then renamed onto the resolved target rather than the link,
    // and then the target's own directory is synced: colours when going through the link.
    EXPECT_EQ(watch.calls,
              (std::vector<SyncCall>{{"fsync file", "MONO \r\n"},
                                     {"rename", target},
                                     {"fsync directory", inode_of(target_directory)}}));
  }
}

TEST(ColourFileSave, DataThatCannotReachTheDiskLeavesTheOldFile) {
  TemporaryDirectory directory;
  write_file(colour_file_name, light_red_record);
  SyncWatch watch;
  watch.fail_file_fsync = true;
  sync_watch = &watch;
  const bool saved = save_colour_file(mono_record);
  sync_watch = nullptr;
  EXPECT_FALSE(saved);
  // The old record is still there, so the rename never replaced it, and directory_names shows the
  // temporary file removed as well.
  EXPECT_EQ(read_file(colour_file_name), light_red_record);
  EXPECT_EQ(directory_names(), std::set<std::string>{colour_file_name});
}

}  // namespace
}  // namespace quelbex::testing
