/*
 * Exercises the port that keeps the calculator's tape in a file: take_up opens or makes the file
 * and reads what it holds, write replaces its whole contents, and a port that fails says why
 * through reason and failure_reasons. Each test runs in a TemporaryDirectory that is the current
 * directory, so relative names land there. Only one port holds a file at a time: a second port on
 * the same file, directly or through a link, gets in_use until the first is destroyed. A port that
 * found the tape in use, or failed, takes writes without touching the file.
 */
#include "console/tape_file_ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "tests/support/environment.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

using Opening = FileTapePort::Opening;
using Directory = FileTapePort::Directory;

// The first contents given to every take_up: a missing file is made holding exactly this line, and
// every expected file below is built on it.
const std::string header = "line,code,amount,decimals,shown\n";
// 1 << 20 is 1,048,576, passed unchanged as the last argument of every take_up.
constexpr std::size_t limit = 1 << 20;

// Permission bits of path with the file-type bits masked off; 0 when stat fails, so a missing path
// never matches an expected mode.
unsigned mode_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

TEST(FileTapePort, MakesAMissingFileWithTheFirstContentsAlone) {
  TemporaryDirectory directory;
  // Neither state nor state/quelbex exists yet, so Directory::make has to create both levels.
  const std::string path = directory.path().string() + "/state/quelbex/tape.csv";
  FileTapePort port(path);
  ASSERT_EQ(port.take_up(Directory::make, header, limit), Opening::taken);
  EXPECT_EQ(port.contents(), header);
  EXPECT_EQ(read_file(path), header);
  // The file comes out 0600 and its directory 0700, and directory_names shows no other entry, so
  // nothing temporary is left beside the tape.
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_EQ(mode_of(directory.path().string() + "/state/quelbex"), 0700u);
  EXPECT_EQ(directory_names(directory.path().string() + "/state/quelbex"),
            std::set<std::string>{"tape.csv"});
}

TEST(FileTapePort, ReadsWhatTheFileHoldsAndReplacesItWhole) {
  TemporaryDirectory directory;
  write_file("month.csv", header + "1,,12,0,12\n");
  // 0640 is a mode no new file here gets by default, so finding it unchanged after the write shows
  // the port kept it.
  ASSERT_EQ(::chmod("month.csv", 0640), 0);
  FileTapePort port("month.csv");
  ASSERT_EQ(port.take_up(Directory::given, header, limit), Opening::taken);
  EXPECT_EQ(port.contents(), header + "1,,12,0,12\n");
  // Taking it up changes nothing.
  EXPECT_EQ(read_file("month.csv"), header + "1,,12,0,12\n");

  port.write(header + "1,,12,0,12\n2,,5,0,5\n");
  EXPECT_EQ(read_file("month.csv"), header + "1,,12,0,12\n2,,5,0,5\n");
  EXPECT_EQ(mode_of("month.csv"), 0640u);  // the user's permissions stay
  EXPECT_EQ(directory_names(), std::set<std::string>{"month.csv"});
  // Successful writes add nothing to the reasons reported as the calculator ends.
  EXPECT_TRUE(port.failure_reasons().empty());
}

TEST(FileTapePort, WritesThroughASymbolicLink) {
  TemporaryDirectory directory;
  ASSERT_EQ(::mkdir("tapes", 0700), 0);
  write_file("tapes/march.csv", header);
  ASSERT_EQ(::symlink("tapes/march.csv", "current.csv"), 0);
  FileTapePort port("current.csv");
  ASSERT_EQ(port.take_up(Directory::given, header, limit), Opening::taken);
  port.write(header + "1,,7,0,7\n");
  EXPECT_EQ(read_file("tapes/march.csv"), header + "1,,7,0,7\n");
  struct stat st {};
  ASSERT_EQ(::lstat("current.csv", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The link leads to a file that this port holds.
  FileTapePort second("tapes/march.csv");
  // This port names the link's target directly and still finds the tape in use, so holding follows
  // the file the link leads to, not the name used.
  EXPECT_EQ(second.take_up(Directory::given, header, limit), Opening::in_use);
}

// One calculator per tape: a second finds it in use and writes nothing, also after the first
// has written it anew (each write puts a new file in its place); once the first is gone, the
// tape is free.
TEST(FileTapePort, OneCalculatorHoldsTheTape) {
  TemporaryDirectory directory;
  // Held through a unique_ptr so that reset below can destroy the first port in the middle of the
  // test and free the tape.
  auto first = std::make_unique<FileTapePort>("tape.csv");
  ASSERT_EQ(first->take_up(Directory::given, header, limit), Opening::taken);

  FileTapePort second("tape.csv");
  EXPECT_EQ(second.take_up(Directory::given, header, limit), Opening::in_use);
  first->write(header + "1,,1,0,1\n");
  first->write(header + "1,,1,0,1\n2,,2,0,2\n");
  FileTapePort third("tape.csv");
  EXPECT_EQ(third.take_up(Directory::given, header, limit), Opening::in_use);
  // Written by a port that found the tape in use; the check below shows the file still holds the
  // first port's last write.
  third.write("nothing\n");
  EXPECT_EQ(read_file("tape.csv"), header + "1,,1,0,1\n2,,2,0,2\n");

  first.reset();
  FileTapePort fourth("tape.csv");
  // With the first port destroyed, a new port takes the tape and reads back the two lines the
  // first port wrote.
  ASSERT_EQ(fourth.take_up(Directory::given, header, limit), Opening::taken);
  EXPECT_EQ(fourth.contents(), header + "1,,1,0,1\n2,,2,0,2\n");
}

TEST(FileTapePort, SaysWhyATapeCannotBeTakenUp) {
  TemporaryDirectory directory;
  ASSERT_EQ(::mkdir("folder", 0700), 0);
  write_file("blocker", "");
  ASSERT_EQ(::symlink("gone.csv", "dangling.csv"), 0);
  struct Case {
    std::string path;
    Directory directory;
    std::string reason;
  };
  const Case cases[] = {
      {"missing/tape.csv", Directory::given,
       "cannot make missing/tape.csv: No such file or directory"},
      {"folder", Directory::given, "folder is not a regular file"},
      {"dangling.csv", Directory::given, "cannot open dangling.csv: No such file or directory"},
      {"blocker/quelbex/tape.csv", Directory::make,
       "cannot make the directory blocker/quelbex: Not a directory"},
      {"", Directory::make, "there is no home directory to keep it in (HOME is unset)"},
  };
  for (const Case& c : cases) {
    FileTapePort port(c.path);
    EXPECT_EQ(port.take_up(c.directory, header, limit), Opening::failed) << c.path;
    // Most reasons are the path followed by the system's error text; the folder and empty-path
    // cases have fixed wording.
    EXPECT_EQ(port.reason(), c.reason);
    // Told as the calculator ends.
    EXPECT_EQ(port.failure_reasons(),
              std::vector<std::string>{"the tape is not kept in a file: " + c.reason});
    port.write(header);  // a port that failed writes nothing
  }
  // No failed port created anything: no missing directory, no gone.csv behind the dangling link,
  // and blocker stays an empty file.
  EXPECT_EQ(directory_names(), (std::set<std::string>{"blocker", "dangling.csv", "folder"}));
}

// Where the user may not write, the tape is not taken up: a day's work would be lost at the end.
// Root may write anywhere, so this is seen by other users alone.
TEST(FileTapePort, AFileThatCannotBeWrittenIsNotTakenUp) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  TemporaryDirectory directory;
  write_file("old.csv", header);
  ASSERT_EQ(::chmod("old.csv", 0400), 0);
  FileTapePort read_only("old.csv");
  // The file exists and can be read, yet take_up fails because it could not be written, before any
  // work goes into the tape.
  EXPECT_EQ(read_only.take_up(Directory::given, header, limit), Opening::failed);
  EXPECT_EQ(read_only.reason(), "cannot write old.csv: Permission denied");

  // A write that fails later stops the port; the file keeps what it held.
  ASSERT_EQ(::mkdir("tapes", 0700), 0);
  FileTapePort port("tapes/tape.csv");
  ASSERT_EQ(port.take_up(Directory::given, header, limit), Opening::taken);
  // Only the directory loses write permission, after the port has taken the tape; tape.csv itself
  // stays writable, yet the writes below fail.
  ASSERT_EQ(::chmod("tapes", 0500), 0);
  port.write(header + "1,,1,0,1\n");
  port.write(header + "1,,1,0,1\n2,,2,0,2\n");
  EXPECT_EQ(read_file("tapes/tape.csv"), header);
  // Two writes failed but a single reason is listed, because the first failure stops the port.
  EXPECT_EQ(port.failure_reasons(),
            std::vector<std::string>{"the tape file lacks the latest changes of the tape: cannot "
                                     "write tapes/tape.csv: Permission denied"});
  ::chmod("tapes", 0700);
}

TEST(DefaultTape, InTheStateDirectoryUnlessItIsOff) {
  Environment environment;
  environment.set("XDG_STATE_HOME", "/var/state");
  environment.set("QUELBEX_TAPE", nullptr);
  // A set XDG_STATE_HOME is used as given, with quelbex/tape.csv appended.
  EXPECT_EQ(default_tape_path(), "/var/state/quelbex/tape.csv");
  EXPECT_FALSE(default_tape_is_off());
  environment.set("XDG_STATE_HOME", "");
  environment.set("HOME", "/home/ann");
  // An empty XDG_STATE_HOME counts as unset and falls back to .local/state under HOME.
  EXPECT_EQ(default_tape_path(), "/home/ann/.local/state/quelbex/tape.csv");
  // Both spellings turn the tape off; any other value, such as on, leaves it on.
  for (const char* off : {"off", "OFF"}) {
    environment.set("QUELBEX_TAPE", off);
    EXPECT_TRUE(default_tape_is_off());
  }
  environment.set("QUELBEX_TAPE", "on");
  EXPECT_FALSE(default_tape_is_off());
}

}  // namespace
}  // namespace quelbex::testing
