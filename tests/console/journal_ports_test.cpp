/*
 * These tests cover FileJournalPort and journal_port_from_environment. FileJournalPort appends
 * each tape line a Calculator produces to a file named by the day, under a journal directory.
 * journal_port_from_environment picks that directory, or no journal at all, from the environment.
 * A fixed clock from clock_at sets both the file name and the header line. The tests check file
 * contents, permissions, the number of write calls, the failure reasons kept, and that a failing
 * journal leaves the screen exactly as a run with no journal.
 */
#include "console/journal_ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/environment.h"
#include "tests/support/harness.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

namespace fs = std::filesystem;

// The returned clock gives the same time on every call. std::tm counts years from 1900 and months
// from 0, so 2026 and 12 are stored as 126 and 11.
std::function<std::tm()> clock_at(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return [tm] { return tm; };
}

// This keeps the permission bits plus the set-id and sticky bits. It gives 0 when stat fails, so a
// missing path never matches 0700.
unsigned permissions(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Runs the calculator on the keys with the journal going to `port`.
Calculator& run_with(Calculator& calc, JournalPort& port, std::string_view keys) {
  // The port is set before the keys run, so every tape line of this run reaches it.
  calc.con.use_journal_port(port);
  return calc.type(keys).run();
}

TEST(FileJournal, TheFirstLineMakesTheDirectoryTheFileAndItsHeader) {
  TemporaryDirectory dir;
  const fs::path journal = dir.path() / "state" / "quelbex";
  // The file name comes from the clock's date.
  const fs::path file = journal / "tape-2026-12-12.txt";

  FileJournalPort port(journal, clock_at(2026, 12, 12, 9, 30, 5));
  Calculator calc;
  // These keys make three tape lines: two amounts and a subtotal.
  run_with(calc, port, "5+2.25+S");
  EXPECT_EQ(read_file(file), "-- 2026-12-12 09:30:05 --\n" + line("   ", "5 ") +
                                 line("   ", "2.25 ") + " \n" + line("SUB", "7.25 ") + " \n");
  EXPECT_EQ(port.path(), file.string());
  // Directories the port makes are 0700 and the file is 0600, whatever the surrounding umask
  // leaves.
  EXPECT_EQ(permissions(dir.path() / "state"), 0700u);
  EXPECT_EQ(permissions(journal), 0700u);
  EXPECT_EQ(permissions(file), 0600u);
  // One write(2) for each line, the header going out with the first.
  EXPECT_EQ(port.write_calls(), 3);
  EXPECT_TRUE(port.failure_reasons().empty());

  // Another run the same day appends, after an empty line; a run whose first line comes on a new
  // day starts that day's file.
  FileJournalPort later(journal, clock_at(2026, 12, 12, 17, 2, 0));
  Calculator second;
  run_with(second, later, "7+");
  // The later run adds an empty line and its own header to the same day's file.
  EXPECT_TRUE(read_file(file).ends_with(" \n\n-- 2026-12-12 17:02:00 --\n" + line("   ", "7 ")));
  FileJournalPort next_day(journal, clock_at(2026, 12, 13, 0, 0, 1));
  Calculator third;
  run_with(third, next_day, "8+");
  // The next day's clock sends the first line to a new file named by that date.
  EXPECT_EQ(read_file(journal / "tape-2026-12-13.txt"),
            "-- 2026-12-13 00:00:01 --\n" + line("   ", "8 "));
}

TEST(FileJournal, ARunWithNoLineMakesNothing) {
  TemporaryDirectory dir;
  FileJournalPort port(dir.path() / "state" / "quelbex", clock_at(2026, 12, 12, 9, 30, 5));
  Calculator calc;
  calc.con.use_journal_port(port);
  // These keys put no line on the tape, so the port never makes the directory.
  calc.type("12L").press({keys::f8, "y"}).run();
  EXPECT_FALSE(fs::exists(dir.path() / "state"));
}

// A journal that cannot be written leaves the calculator exactly as it is without one, and the
// reason is kept for the end of the run. The port tries no more after the first failure.
TEST(FileJournal, AJournalThatCannotBeWrittenStopsForTheRun) {
  struct FailureCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::string reason;
    int write_calls;
  };
  // In the first case, a plain file stands where the state directory goes, so the directory cannot
  // be made and nothing is written. In the second, the day's file is a symlink to /dev/full, so
  // the first write fails for a full disk after one write call.
  const FailureCase cases[] = {
      {"a directory that cannot be made",
       [](const fs::path& journal) { write_file(journal.parent_path().string(), "a file"); },
       "cannot make the directory ", 0},
      {"a disk that is full",
       [](const fs::path& journal) {
         fs::create_directories(journal);
         fs::create_symlink("/dev/full", journal / "tape-2026-12-12.txt");
       },
       "cannot write ", 1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory dir;
    const fs::path journal = dir.path() / "state" / "quelbex";
    c.prepare(journal);
    FileJournalPort port(journal, clock_at(2026, 12, 12, 9, 30, 5));
    Calculator calc;
    run_with(calc, port, "5+2.25+S1*2=");
    // The same keys with no journal give the screen that the failing run must match.
    NoJournalPort none;
    Calculator without;
    run_with(without, none, "5+2.25+S1*2=");

    EXPECT_TRUE(same_screen(calc.con.screen, without.con.screen));
    // All six tape lines are still recorded despite the failure.
    EXPECT_EQ(calc.m.tape_count, 6);
    // There is exactly one reason because the port stops trying after its first failure.
    ASSERT_EQ(port.failure_reasons().size(), 1u);
    EXPECT_TRUE(
        port.failure_reasons()[0].starts_with("this run's tape is not in the journal: " + c.reason))
        << port.failure_reasons()[0];
    EXPECT_EQ(port.write_calls(), c.write_calls);
  }
}

std::vector<fs::path> journal_files_under(const fs::path& top) {
  std::vector<fs::path> found;
  // This walks the whole tree and collects every entry whose name starts with tape-, wherever it
  // lands.
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (entry.path().filename().string().starts_with("tape-")) found.push_back(entry.path());
  }
  return found;
}

TEST(FileJournal, WhereTheEnvironmentPutsIt) {
  struct PlaceCase {
    const char* name;
    std::optional<std::string> state_home;  // under the test's directory when it starts with /
    const char* setting;                    // QUELBEX_JOURNAL
    std::string directory;                  // where the file lands; empty: nowhere
  };
  // An absolute XDG_STATE_HOME is used with quelbex appended. Unset, empty or relative, it falls
  // back to HOME's .local/state/quelbex. Off and OFF turn the journal off, and any other setting
  // keeps it on.
  const PlaceCase cases[] = {
      {"XDG_STATE_HOME", "/xdg", nullptr, "xdg/quelbex"},
      {"XDG_STATE_HOME unset", std::nullopt, nullptr, "home/.local/state/quelbex"},
      {"XDG_STATE_HOME empty", "", nullptr, "home/.local/state/quelbex"},
      {"XDG_STATE_HOME relative, so ignored", "xdg", nullptr, "home/.local/state/quelbex"},
      {"off", "/xdg", "off", ""},
      {"OFF", std::nullopt, "OFF", ""},
      {"any other setting leaves it on", "/xdg", "on", "xdg/quelbex"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory dir;
    fs::create_directory(dir.path() / "home");
    Environment environment;
    environment.set("HOME", (dir.path() / "home").c_str());
    std::string state_home;
    if (c.state_home) {
      // A value starting with / is moved under the test's directory, so /xdg becomes that
      // directory's xdg. A relative value is passed on as it is.
      state_home =
          c.state_home->starts_with('/') ? dir.path().string() + *c.state_home : *c.state_home;
    }
    environment.set("XDG_STATE_HOME", c.state_home ? state_home.c_str() : nullptr);
    environment.set("QUELBEX_JOURNAL", c.setting);

    // The port is chosen from the environment just set, so it must be made after every set above.
    const auto port = journal_port_from_environment();
    Calculator calc;
    run_with(calc, *port, "5+");
    const std::vector<fs::path> files = journal_files_under(dir.path());
    if (c.directory.empty()) {
      EXPECT_TRUE(files.empty());
      continue;
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].parent_path(), dir.path() / c.directory);
    EXPECT_TRUE(read_file(files[0]).ends_with(line("   ", "5 ")));
    // Every directory the journal made is private.
    for (fs::path made = files[0].parent_path(); made != dir.path() && made != dir.path() / "home";
         made = made.parent_path()) {
      EXPECT_EQ(permissions(made), 0700u) << made;
    }
  }
}

}  // namespace
}  // namespace quelbex::testing
