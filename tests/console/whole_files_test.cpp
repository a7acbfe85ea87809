/*
 * Checks the whole-file helpers: read_whole_file gives a regular file's bytes up to a limit or
 * nothing at all, write_whole_file replaces a file through links, applying the umask to a new file
 * and leaving errno to say why it failed, and absolute_path anchors a relative name at the current
 * directory. Each test works in a TemporaryDirectory that is made the current directory.
 */
#include "console/whole_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>

#include "tests/support/harness.h"

// Most of the writing is seen through the colour file, in tests/engine/colour_file_test.cpp: the
// links, the permissions kept, the order in which the data reaches the disk. Here is what its
// later users count on besides.
namespace quelbex::testing {
namespace {

TEST(ReadWholeFile, GivesTheBytesOfARegularFileUpToTheLimit) {
  TemporaryDirectory directory;
  write_file("short", "12,34\r\n");
  write_file("empty", "");
  ASSERT_EQ(::mkdir("folder", 0700), 0);
  ASSERT_EQ(::symlink("short", "link"), 0);
  // A FIFO that nobody writes to is no file to read, and never holds the program up.
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);

  struct Case {
    const char* path;
    std::size_t limit;
    std::optional<std::string> bytes;
  };
  // A limit cuts the bytes short, and a limit of 0 still gives an empty string rather than
  // nothing; only a path that, followed through links, is no regular file gives nothing.
  const Case cases[] = {
      {"short", 100, "12,34\r\n"},
      {"short", 3, "12,"},
      {"short", 0, ""},
      {"empty", 100, ""},
      {"link", 100, "12,34\r\n"},
      {"missing", 100, std::nullopt},
      {"folder", 100, std::nullopt},
      {"fifo", 100, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_whole_file(c.path, c.limit), c.bytes) << c.path << " " << c.limit;
  }
}

TEST(WriteWholeFile, MakesANewFileWithTheModeAskedForLessTheUmask) {
  struct Case {
    unsigned mode;
    mode_t umask;
    unsigned made;
  };
  // The new mode is the asked mode with the umask bits cleared: 0666 under 027 becomes 0640, and
  // 0600 under 022 stays 0600.
  for (const Case& c : {Case{0600, 022, 0600}, Case{0666, 022, 0644}, Case{0666, 027, 0640}}) {
    TemporaryDirectory directory;
    // The umask is restored before any assertion, so a failing case cannot leave it changed for
    // the cases and tests after it.
    const mode_t previous = ::umask(c.umask);
    const bool written = write_whole_file("tape.csv", "line,code\n", c.mode);
    ::umask(previous);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat("tape.csv", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.made) << std::oct << c.mode << " " << c.umask;
    EXPECT_EQ(read_file("tape.csv"), "line,code\n");
  }
}

TEST(WriteWholeFile, WritesThroughALinkToAnAbsolutePath) {
  TemporaryDirectory directory;
  ASSERT_EQ(::mkdir("settings", 0700), 0);
  const std::string target = directory.path().string() + "/settings/quelbex";
  write_file(target, "rate = 7\n");
  ASSERT_EQ(::symlink(target.c_str(), "settings-link"), 0);

  ASSERT_TRUE(write_whole_file("settings-link", "rate = 19\n", 0600));
  EXPECT_EQ(read_file(target), "rate = 19\n");
  struct stat st {};
  ASSERT_EQ(::lstat("settings-link", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // Only the target is in settings, so the write left no temporary file beside it.
  EXPECT_EQ(directory_names("settings"), std::set<std::string>{"quelbex"});
}

TEST(WriteWholeFile, SaysWhyItFailed) {
  TemporaryDirectory directory;
  ASSERT_EQ(::mkdir("tape.csv", 0700), 0);
  // errno is cleared first so that a value left by an earlier call cannot make the check pass.
  errno = 0;
  EXPECT_FALSE(write_whole_file("tape.csv", "line\n", 0600));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(directory_names(), std::set<std::string>{"tape.csv"});

  ASSERT_EQ(::symlink("b", "a"), 0);
  ASSERT_EQ(::symlink("a", "b"), 0);
  errno = 0;
  EXPECT_FALSE(write_whole_file("a", "line\n", 0600));
  EXPECT_EQ(errno, ELOOP);
}

TEST(AbsolutePath, TakesARelativePathFromTheCurrentDirectory) {
  TemporaryDirectory directory;
  EXPECT_EQ(absolute_path("quelbex-tape.txt"), directory.path().string() + "/quelbex-tape.txt");
  EXPECT_EQ(absolute_path("/var/tmp/x"), "/var/tmp/x");
}

}  // namespace
}  // namespace quelbex::testing
